// Builds the manifold equipment pictures of the utilities directory: "min_2rad_talvo" and
// "min_2rad_anello" (a two-pipe and a ring manifold) and "min_equip_" + letter + digit (the
// manifold with its node valves: letter a supply from above, b from below, c, e and f the
// manifold families; digit 1..4 the valve set). Our own drawings, 24-bit BMP files.
//
// Usage: talvo_build_immagini <output directory>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kLarghezza = 96;
constexpr int kAltezza = 64;

struct Colore {
    std::uint8_t R, G, B;
};

const Colore kBianco{255, 255, 255};
const Colore kNero{0, 0, 0};
const Colore kRosso{200, 30, 30};
const Colore kBlu{30, 60, 200};
const Colore kOttone{200, 160, 60};
const Colore kGrigio{120, 120, 120};
const Colore kVerde{20, 140, 60};

class Immagine {
public:
    Immagine() : pixel_(static_cast<std::size_t>(kLarghezza * kAltezza), kBianco) {}

    void Punto(int x, int y, Colore c) {
        if (x < 0 || y < 0 || x >= kLarghezza || y >= kAltezza) return;
        pixel_[static_cast<std::size_t>(y * kLarghezza + x)] = c;
    }

    void Linea(int x0, int y0, int x1, int y1, Colore c) {
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            Punto(x0, y0, c);
            if (x0 == x1 && y0 == y1) break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }

    void Pieno(int x0, int y0, int x1, int y1, Colore c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Punto(x, y, c);
    }

    void Cornice(int x0, int y0, int x1, int y1, Colore c) {
        Linea(x0, y0, x1, y0, c);
        Linea(x1, y0, x1, y1, c);
        Linea(x1, y1, x0, y1, c);
        Linea(x0, y1, x0, y0, c);
    }

    // 24-bit BMP, bottom-up rows padded to 4 bytes.
    bool Salva(const std::string& percorso) const {
        const int riga = (kLarghezza * 3 + 3) / 4 * 4;
        const std::uint32_t dati = static_cast<std::uint32_t>(riga * kAltezza);
        std::vector<std::uint8_t> b;
        auto u16 = [&](std::uint16_t v) {
            b.push_back(static_cast<std::uint8_t>(v));
            b.push_back(static_cast<std::uint8_t>(v >> 8));
        };
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        b.push_back('B');
        b.push_back('M');
        u32(54 + dati);
        u32(0);
        u32(54);
        u32(40);
        u32(kLarghezza);
        u32(kAltezza);
        u16(1);
        u16(24);
        u32(0);
        u32(dati);
        u32(2835);
        u32(2835);
        u32(0);
        u32(0);
        for (int y = kAltezza - 1; y >= 0; --y) {
            for (int x = 0; x < kLarghezza; ++x) {
                const Colore& c = pixel_[static_cast<std::size_t>(y * kLarghezza + x)];
                b.push_back(c.B);
                b.push_back(c.G);
                b.push_back(c.R);
            }
            for (int k = kLarghezza * 3; k < riga; ++k) b.push_back(0);
        }
        std::ofstream f(percorso, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        return static_cast<bool>(f);
    }

private:
    std::vector<Colore> pixel_;
};

// The two bars of a two-pipe manifold with their branch stubs.
void Collettore(Immagine& im, int y0, int x0, int x1) {
    im.Pieno(x0, y0, x1, y0 + 4, kRosso);
    im.Pieno(x0, y0 + 12, x1, y0 + 16, kBlu);
    for (int x = x0 + 6; x < x1 - 2; x += 9) {
        im.Linea(x, y0 + 5, x, y0 + 9, kOttone);
        im.Linea(x + 2, y0 + 17, x + 2, y0 + 21, kOttone);
    }
}

// A shut-off valve (a bow tie) or a balancing valve (a bow tie crossed by an arrow) on a
// vertical pipe at x around y.
void Valvola(Immagine& im, int x, int y, bool bilanciamento) {
    for (int d = 0; d <= 4; ++d) {
        im.Linea(x - d, y - 4 + d, x + d, y - 4 + d, kNero);
        im.Linea(x - d, y + 4 - d, x + d, y + 4 - d, kNero);
    }
    if (bilanciamento) {
        im.Linea(x - 6, y + 6, x + 6, y - 6, kVerde);
        im.Linea(x + 6, y - 6, x + 3, y - 6, kVerde);
        im.Linea(x + 6, y - 6, x + 6, y - 3, kVerde);
    }
}

// A zone valve: a valve with its actuator box.
void ValvolaZona(Immagine& im, int x, int y) {
    Valvola(im, x, y, false);
    im.Linea(x, y, x + 7, y, kNero);
    im.Cornice(x + 7, y - 3, x + 13, y + 3, kNero);
    im.Linea(x + 9, y + 1, x + 9, y - 1, kNero);
    im.Linea(x + 11, y + 1, x + 11, y - 1, kNero);
}

void Tubi(Immagine& im, int x, int yA, int yB) {
    im.Linea(x, yA, x, yB, kRosso);
    im.Linea(x + 1, yA, x + 1, yB, kRosso);
    im.Linea(x + 12, yA, x + 12, yB, kBlu);
    im.Linea(x + 13, yA, x + 13, yB, kBlu);
}

// Letter: the supply side and the family's bar layout; digit: the valve set.
Immagine Equipaggiamento(char lettera, int cifra) {
    Immagine im;
    const bool alto = lettera == 'a';
    const bool orizzontale = lettera == 'e' || lettera == 'f';
    Collettore(im, 24, 26, 90);
    // The node pipes reach the manifold from above, from below, or from the side.
    int x = 8;
    if (orizzontale) {
        im.Pieno(0, 24, 26, 28, kRosso);
        im.Pieno(0, 36, 26, 40, kBlu);
        x = 8;
    } else if (alto) {
        Tubi(im, x, 2, 24);
        im.Linea(x, 24, 26, 24, kRosso);
        im.Linea(x + 12, 24, x + 12, 38, kBlu);
        im.Linea(x + 12, 38, 26, 38, kBlu);
    } else {
        Tubi(im, x, 40, 62);
        im.Linea(x, 26, 26, 26, kRosso);
        im.Linea(x + 12, 38, 26, 38, kBlu);
        im.Linea(x, 26, x, 40, kRosso);
        im.Linea(x + 12, 38, x + 12, 40, kBlu);
    }
    const int yv = orizzontale ? 50 : (alto ? 12 : 52);
    // Digits by family: C, D, E, F give 1 shut-off, 2 balancing, 3 shut-off + zone, 4
    // balancing + zone; A, B, H, I the reverse order.
    const bool cdef = lettera == 'c' || lettera == 'e' || lettera == 'f';
    const int set = cdef ? cifra : 5 - cifra;
    const bool bilanciamento = set == 2 || set == 4;
    const bool zona = set >= 3;
    Valvola(im, x + 1, yv, false);
    Valvola(im, x + 13, yv, bilanciamento);
    if (zona) ValvolaZona(im, x + 1, yv + (alto ? 8 : -8));
    im.Cornice(0, 0, kLarghezza - 1, kAltezza - 1, kGrigio);
    return im;
}

Immagine DueTubi() {
    Immagine im;
    Collettore(im, 20, 10, 86);
    im.Cornice(0, 0, kLarghezza - 1, kAltezza - 1, kGrigio);
    return im;
}

Immagine Anelli() {
    Immagine im;
    im.Pieno(10, 18, 86, 22, kRosso);
    im.Pieno(10, 40, 86, 44, kBlu);
    // Each ring leaves the supply bar and comes back to the return bar through its emitters.
    for (int x = 16; x < 84; x += 22) {
        im.Linea(x, 23, x, 30, kOttone);
        im.Cornice(x, 30, x + 12, 34, kGrigio);
        im.Linea(x + 12, 34, x + 12, 39, kOttone);
    }
    im.Cornice(0, 0, kLarghezza - 1, kAltezza - 1, kGrigio);
    return im;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: talvo_build_immagini <cartella>\n");
        return 2;
    }
    const std::string cartella = argv[1];
    bool ok = DueTubi().Salva(cartella + "min_2rad_talvo.bmp");
    ok = Anelli().Salva(cartella + "min_2rad_anello.bmp") && ok;
    for (char lettera : {'a', 'b', 'c', 'e', 'f'})
        for (int cifra = 1; cifra <= 4; ++cifra)
            ok = Equipaggiamento(lettera, cifra)
                     .Salva(cartella + "min_equip_" + lettera + std::to_string(cifra) + ".bmp") &&
                 ok;
    if (!ok) {
        std::fprintf(stderr, "scrittura delle immagini non riuscita in %s\n", cartella.c_str());
        return 1;
    }
    return 0;
}
