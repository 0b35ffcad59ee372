// Builds the pictures of the utilities directory: "min_2rad_talvo" and "min_2rad_anello" (a
// two-pipe and a ring manifold) and "min_equip_" + letter + digit (the manifold with its node
// valves: letter a supply from above, b from below, c, e and f the manifold families; digit
// 1..4 the valve set) for the manifold page; for the type dialogs the same equipment pictures
// twice as large ("equip_" + letter + digit), the manifold families ("col1" coplanar, "col3"
// modular, "col5" adjustable modular, "col7" and "col8" no manifold, two-pipe and ring) and
// the branch valves ("v1".."v4", "v6", the lockshields "d1", "d2", the single-pipe valves
// "v1mono".."v3mono" and the thermostatic head "148"). Our own drawings, 24-bit BMP files.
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
    explicit Immagine(int larghezza = kLarghezza, int altezza = kAltezza)
        : larghezza_(larghezza), altezza_(altezza),
          pixel_(static_cast<std::size_t>(larghezza * altezza), kBianco) {}

    void Punto(int x, int y, Colore c) {
        if (x < 0 || y < 0 || x >= larghezza_ || y >= altezza_) return;
        pixel_[static_cast<std::size_t>(y * larghezza_ + x)] = c;
    }

    Colore Pixel(int x, int y) const {
        return pixel_[static_cast<std::size_t>(y * larghezza_ + x)];
    }

    // The picture k times as large, each pixel a k x k square.
    Immagine Scala(int k) const {
        Immagine im(larghezza_ * k, altezza_ * k);
        for (int y = 0; y < im.altezza_; ++y)
            for (int x = 0; x < im.larghezza_; ++x) im.Punto(x, y, Pixel(x / k, y / k));
        return im;
    }

    void Cerchio(int cx, int cy, int r, Colore c) {
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r) Punto(cx + x, cy + y, c);
    }

    int Larghezza() const { return larghezza_; }
    int Altezza() const { return altezza_; }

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
        const int riga = (larghezza_ * 3 + 3) / 4 * 4;
        const std::uint32_t dati = static_cast<std::uint32_t>(riga * altezza_);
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
        u32(static_cast<std::uint32_t>(larghezza_));
        u32(static_cast<std::uint32_t>(altezza_));
        u16(1);
        u16(24);
        u32(0);
        u32(dati);
        u32(2835);
        u32(2835);
        u32(0);
        u32(0);
        for (int y = altezza_ - 1; y >= 0; --y) {
            for (int x = 0; x < larghezza_; ++x) {
                const Colore& c = pixel_[static_cast<std::size_t>(y * larghezza_ + x)];
                b.push_back(c.B);
                b.push_back(c.G);
                b.push_back(c.R);
            }
            for (int k = larghezza_ * 3; k < riga; ++k) b.push_back(0);
        }
        std::ofstream f(percorso, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        return static_cast<bool>(f);
    }

private:
    int larghezza_;
    int altezza_;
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

// --- The type dialogs' pictures, 128 x 96 ---

constexpr int kDialogoL = 128;
constexpr int kDialogoA = 96;

void Bordo(Immagine& im) {
    im.Cornice(0, 0, im.Larghezza() - 1, im.Altezza() - 1, kGrigio);
}

// A valve body on a horizontal pipe at (x, y): two triangles meeting in the middle.
void Corpo(Immagine& im, int x, int y) {
    im.Pieno(x - 40, y - 2, x + 40, y + 2, kGrigio);
    for (int d = 0; d <= 12; ++d) {
        im.Linea(x - 14 + d, y - 12 + d, x - 14 + d, y + 12 - d, kOttone);
        im.Linea(x + 14 - d, y - 12 + d, x + 14 - d, y + 12 - d, kOttone);
    }
    im.Pieno(x - 3, y - 22, x + 3, y - 8, kOttone);
}

// Heads on the valve stem: 0 a manual knob, 1 a thermostatic head, 2 an electric motor, 3 an
// electrothermal actuator.
void Testa(Immagine& im, int x, int y, int tipo) {
    switch (tipo) {
    case 0:
        im.Pieno(x - 10, y - 32, x + 10, y - 22, kBlu);
        break;
    case 1:
        im.Pieno(x - 9, y - 48, x + 9, y - 22, kBianco);
        im.Cornice(x - 9, y - 48, x + 9, y - 22, kNero);
        for (int k = y - 44; k < y - 24; k += 4) im.Linea(x - 8, k, x + 8, k, kGrigio);
        break;
    case 2:
        im.Pieno(x - 14, y - 44, x + 14, y - 22, kGrigio);
        im.Linea(x - 8, y - 28, x - 8, y - 38, kBianco);
        im.Linea(x - 8, y - 38, x, y - 32, kBianco);
        im.Linea(x, y - 32, x + 8, y - 38, kBianco);
        im.Linea(x + 8, y - 38, x + 8, y - 28, kBianco);
        break;
    default:
        im.Cerchio(x, y - 32, 10, kNero);
        im.Cerchio(x, y - 32, 7, kBianco);
        im.Pieno(x - 2, y - 40, x + 2, y - 24, kRosso);
        break;
    }
}

Immagine ValvolaDerivazione(int testa) {
    Immagine im(kDialogoL, kDialogoA);
    Corpo(im, 64, 60);
    Testa(im, 64, 60, testa);
    Bordo(im);
    return im;
}

// A lockshield: a valve body with a hexagonal cap; with presetting (d2) a scale on it.
Immagine Detentore(bool taratura) {
    Immagine im(kDialogoL, kDialogoA);
    Corpo(im, 64, 60);
    im.Pieno(57, 28, 71, 38, kGrigio);
    if (taratura)
        for (int x = 58; x <= 70; x += 3) im.Linea(x, 30, x, 36, kBianco);
    Bordo(im);
    return im;
}

// The manifold's own lockshield: a manifold bar with the regulating screws.
Immagine DetentoreCollettore() {
    Immagine im(kDialogoL, kDialogoA);
    im.Pieno(14, 40, 114, 52, kOttone);
    for (int x = 28; x <= 100; x += 24) {
        im.Pieno(x - 4, 26, x + 4, 40, kGrigio);
        im.Linea(x - 3, 30, x + 3, 30, kNero);
        im.Pieno(x - 2, 52, x + 2, 70, kGrigio);
    }
    Bordo(im);
    return im;
}

// A single-pipe valve: the body with its two connections to the emitter above.
Immagine ValvolaMonotubo(int testa) {
    Immagine im(kDialogoL, kDialogoA);
    Corpo(im, 64, 66);
    im.Pieno(50, 40, 54, 56, kGrigio);
    im.Pieno(74, 40, 78, 56, kGrigio);
    Testa(im, 64, 66, testa);
    Bordo(im);
    return im;
}

Immagine TestaTermostatica() {
    Immagine im(kDialogoL, kDialogoA);
    im.Pieno(44, 20, 84, 76, kBianco);
    im.Cornice(44, 20, 84, 76, kNero);
    for (int y = 26; y < 72; y += 6) im.Linea(46, y, 82, y, kGrigio);
    im.Pieno(54, 76, 74, 84, kGrigio);
    Bordo(im);
    return im;
}

// The manifold families: coplanar bars, modular blocks, adjustable modular blocks, or no
// manifold at all (the branches tee off the supply and return pipes).
Immagine Famiglia(int famiglia) {
    Immagine im(kDialogoL, kDialogoA);
    if (famiglia == 1) {
        im.Pieno(16, 30, 112, 38, kRosso);
        im.Pieno(16, 56, 112, 64, kBlu);
        for (int x = 28; x <= 100; x += 18) {
            im.Pieno(x - 2, 20, x + 2, 30, kOttone);
            im.Pieno(x - 2, 64, x + 2, 74, kOttone);
        }
    } else if (famiglia == 3 || famiglia == 5) {
        for (int x = 16; x < 112; x += 19) {
            im.Pieno(x, 28, x + 16, 40, kRosso);
            im.Pieno(x, 54, x + 16, 66, kBlu);
            im.Pieno(x + 6, 18, x + 10, 28, kOttone);
            im.Pieno(x + 6, 66, x + 10, 76, kOttone);
            if (famiglia == 5) im.Cerchio(x + 8, 34, 3, kBianco);
        }
    } else {
        const bool anello = famiglia == 8;
        im.Pieno(4, 30, 124, 34, kRosso);
        im.Pieno(4, 60, 124, 64, kBlu);
        const int derivazioni = anello ? 1 : 2;
        for (int i = 0; i < derivazioni; ++i) {
            const int x = anello ? 64 : 44 + 40 * i;
            im.Pieno(x - 2, 14, x + 2, 30, kRosso);
            im.Pieno(x + 10, 14, x + 14, 60, kBlu);
        }
    }
    Bordo(im);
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
    for (char lettera : {'a', 'b', 'c', 'e', 'f'})
        for (int cifra = 1; cifra <= 4; ++cifra)
            ok = Equipaggiamento(lettera, cifra)
                     .Scala(2)
                     .Salva(cartella + "equip_" + lettera + std::to_string(cifra) + ".bmp") &&
                 ok;
    for (int famiglia : {1, 3, 5, 7, 8})
        ok = Famiglia(famiglia).Salva(cartella + "col" + std::to_string(famiglia) + ".bmp") && ok;
    for (int testa = 0; testa < 4; ++testa)
        ok = ValvolaDerivazione(testa).Salva(cartella + "v" + std::to_string(testa + 1) + ".bmp") &&
             ok;
    ok = DetentoreCollettore().Salva(cartella + "v6.bmp") && ok;
    ok = Detentore(false).Salva(cartella + "d1.bmp") && ok;
    ok = Detentore(true).Salva(cartella + "d2.bmp") && ok;
    for (int testa = 0; testa < 3; ++testa)
        ok =
            ValvolaMonotubo(testa).Salva(cartella + "v" + std::to_string(testa + 1) + "mono.bmp") &&
            ok;
    ok = TestaTermostatica().Salva(cartella + "148.bmp") && ok;
    if (!ok) {
        std::fprintf(stderr, "scrittura delle immagini non riuscita in %s\n", cartella.c_str());
        return 1;
    }
    return 0;
}
