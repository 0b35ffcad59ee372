#pragma once
// One painting of the painting control: the canvas, the part of it that shows, the lines
// waiting to go to the canvas in one call, and the level of detail of the fast painting.

#include "PaintVettoriale.h"

#include "platform/Canvas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

// The work buffers of a painting, kept by the control between paintings.
struct TPaintVettoriale::Lavagna {
    std::vector<platform::Point> linee;
    // A figure's points.
    std::vector<platform::Point> vertici;
    // The short lines of the level of detail among the waiting lines, by starting pixel and
    // shape: an open-addressed table (0 empty), clear between batches, and its used slots.
    std::vector<std::uint64_t> minuti = std::vector<std::uint64_t>(kPosti, 0);
    std::vector<std::size_t> usati;
    static constexpr std::size_t kPosti = 4096;
};

struct TPaintVettoriale::Pittura {
    Pittura(platform::Canvas& canvas, TPaintVettoriale& controllo)
        : Pittura(canvas, controllo, *controllo.lavagna_) {}
    Pittura(platform::Canvas& canvas, TPaintVettoriale& controllo, Lavagna& lavagna)
        : c(canvas), linee(lavagna.linee), vertici(lavagna.vertici), usati(lavagna.usati),
          minuti(lavagna.minuti), veloce(controllo.PitturaVeloce) {
        linee.clear();
        DimenticaMinuti();
    }
    ~Pittura() { Svuota(); }
    Pittura(const Pittura&) = delete;
    Pittura& operator=(const Pittura&) = delete;

    void DimenticaMinuti() {
        for (const std::size_t i : usati) minuti[i] = 0;
        usati.clear();
    }
    // Draws the waiting lines with the pen they were given.
    void Svuota() {
        if (!linee.empty()) {
            const platform::Pen attuale = c.pen;
            c.pen = penLinee;
            c.Lines(linee);
            c.pen = attuale;
            linee.clear();
        }
        DimenticaMinuti();
        if (fineInSospeso) c.MoveTo(fine);
        fineInSospeso = false;
    }
    // A line with the canvas's pen: drawn at once, or kept for one call with the lines of the
    // same pen that follow it; one that cannot show only moves the pen position. A line that
    // stands for another figure (`muovi` false) leaves the pen position as it is.
    void Linea(platform::Point a, platform::Point b, bool muovi = true) {
        if (!veloce) {
            c.Line(a, b);
            return;
        }
        if (muovi) {
            fine = b;
            fineInSospeso = true;
        }
        // A line of no length draws nothing.
        if (a == b || !Visibile(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                std::max(a.y, b.y)))
            return;
        if (!linee.empty() && !(c.pen == penLinee)) {
            const bool sospeso = fineInSospeso;
            Svuota();
            fineInSospeso = sospeso && muovi;
        }
        penLinee = c.pen;
        linee.push_back(a);
        linee.push_back(b);
    }
    // The figures that both painters may draw at a lower level of detail, or leave out when
    // they cannot show: they keep the waiting lines until they draw with the canvas.
    static bool Figura(std::int16_t tipo) {
        switch (tipo) {
        case TipoEntita::Linea:
        case TipoEntita::Rettangolo:
        case TipoEntita::Ellisse:
        case TipoEntita::Cerchio:
        case TipoEntita::Poligono:
        case TipoEntita::Polilinea:
        case TipoEntita::Arco:
        case TipoEntita::Corda:
            return true;
        default:
            return false;
        }
    }
    // Level of detail: a figure whose points (in the box, borders included) lie within a pixel
    // of each other, painted with a pen that draws over what is there. Such a figure is drawn
    // as the raster engine's pen draws it: nothing when its points meet in one pixel, else the
    // pixels of a short line across the box, which joins the waiting lines. A short line that
    // the waiting lines already hold is not added again.
    bool Minuto(int minX, int minY, int maxX, int maxY) const {
        return veloce && c.pen.mode == platform::PenMode::Copy &&
               c.pen.style != platform::PenStyle::Clear && maxX - minX <= 1 && maxY - minY <= 1;
    }
    void DisegnaMinuto(int minX, int minY, int maxX, int maxY) {
        if (minX == maxX && minY == maxY) return;
        if (!linee.empty() && !(c.pen == penLinee)) Svuota();
        if (minX < 0 || minY < 0 || minX >= (1 << 28) || minY >= (1 << 28)) {
            Linea({minX, minY}, {maxX + 1, maxY + 1}, false);
            return;
        }
        // The start and the shape (one of three) of the short line, never 0.
        const std::uint64_t chiave =
            (static_cast<std::uint64_t>(minX) << 32 | static_cast<std::uint64_t>(minY) << 2) +
            static_cast<std::uint64_t>(maxX - minX + 2 * (maxY - minY));
        // Linear probing from the key's hash; a table three quarters full takes no more.
        std::size_t posto = static_cast<std::size_t>((chiave * 0x9E3779B97F4A7C15ull) >> 52);
        while (minuti[posto] != 0) {
            if (minuti[posto] == chiave) return;
            posto = (posto + 1) % Lavagna::kPosti;
        }
        const std::size_t prima = linee.size();
        Linea({minX, minY}, {maxX + 1, maxY + 1}, false);
        if (linee.size() == prima || usati.size() >= Lavagna::kPosti * 3 / 4) return;
        minuti[posto] = chiave;
        usati.push_back(posto);
    }
    // Whether a figure in the box (borders included, widened by the pen) may show.
    bool Visibile(int minX, int minY, int maxX, int maxY) const {
        if (!veloce) return true;
        const int m = c.pen.width + 2;
        return maxX + m >= visibile.left && minX - m < visibile.right && maxY + m >= visibile.top &&
               minY - m < visibile.bottom;
    }

    platform::Canvas& c;
    std::vector<platform::Point>& linee;
    std::vector<platform::Point>& vertici;
    std::vector<std::size_t>& usati;
    std::vector<std::uint64_t>& minuti;
    bool veloce;
    platform::Rect visibile;
    platform::Pen penLinee;
    platform::Point fine;
    bool fineInSospeso = false;
};

template <typename F>
void TPaintVettoriale::PerOgniEntita(Pittura& p, TMolecolaRec& m, int livello, bool inserzione,
                                     F&& f) {
    const IndiceEntita* indice =
        p.veloce && !inserzione && livello >= 0 && FScalaX > 0 && FScalaY > 0 ? Indice(m) : nullptr;
    if (!indice) {
        for (TEntitaRec& e : m.Entita) f(p, e);
        return;
    }
    const double margine = std::max(indice->PennaMassima(), pen_.width) + 3;
    const std::vector<std::uint32_t>& visibili =
        indice->Visibili((p.visibile.left - margine - FOrigineX) / FScalaX,
                         (p.visibile.top - margine - FOrigineY) / FScalaY,
                         (p.visibile.right + margine - FOrigineX) / FScalaX,
                         (p.visibile.bottom + margine - FOrigineY) / FScalaY);
    if (visibili.size() < indice->Quante()) schermiSaltati_ = true;
    const int registratori = superficie_ ? superficie_->Registratori() : 0;
    const int parti = std::min<int>(registratori, static_cast<int>(visibili.size() / kEntitaParte));
    if (parti < 2 || !indice->SoloFigure()) {
        indice->PerOgni(visibili, 0, visibili.size(), [&](TEntitaRec& e) { f(p, e); });
        return;
    }

    // A molecule of figures only, in parts painted at the same time on recorders handed to the
    // picture in order. The tools a figure leaves are the control's after a line (of two
    // vertices): each part but the first starts after one, with the control's tools.
    std::vector<std::size_t> inizi(static_cast<std::size_t>(parti) + 1, 0);
    inizi.back() = visibili.size();
    for (int j = 1; j < parti; ++j) {
        std::size_t k = std::max(visibili.size() * j / parti, inizi[j - 1] + 1);
        while (k < visibili.size() && !(indice->Tipo(visibili[k - 1]) == TipoEntita::Linea &&
                                        indice->Vertici(visibili[k - 1]) >= 2))
            ++k;
        inizi[j] = std::min(k, visibili.size());
    }
    p.Svuota();
    platform::Canvas& c = p.c;
    // Where a part leaves the pen, when it moves it.
    constexpr platform::Point kFermo{INT32_MIN, INT32_MIN};
    std::vector<platform::Canvas*> r(static_cast<std::size_t>(parti));
    for (int j = 0; j < parti; ++j) {
        r[j] = superficie_->Registratore(j);
        r[j]->pen = j == 0 ? c.pen : pen_;
        r[j]->brush = j == 0 ? c.brush : brush_;
        r[j]->font = c.font;
        r[j]->MoveTo(kFermo);
    }
    std::optional<platform::Point> fine;
    struct {
        platform::Pen pen;
        platform::Brush brush;
        platform::Font font;
    } strumenti{c.pen, c.brush, c.font};
    while (lavagneParallele_.size() < static_cast<std::size_t>(parti))
        lavagneParallele_.push_back(std::make_unique<Lavagna>());
    // Each part goes to the picture as soon as the parts before it have: the bands paint the
    // first while the last are still being filled.
    std::mutex consegna;
    std::vector<char> pronte(static_cast<std::size_t>(parti), 0);
    int consegnate = 0;
    superficie_->InParallelo(parti, [&](int j) {
        {
            Pittura q(*r[j], *this, *lavagneParallele_[j]);
            q.visibile = p.visibile;
            indice->PerOgni(visibili, inizi[j], inizi[j + 1], [&](TEntitaRec& e) { f(q, e); });
            q.Svuota();
        }
        std::lock_guard lock(consegna);
        pronte[j] = 1;
        for (; consegnate < parti && pronte[consegnate]; ++consegnate) {
            // The canvas as the part leaves it, for the parts after it and the painting.
            if (!(r[consegnate]->PenPos() == kFermo)) fine = r[consegnate]->PenPos();
            strumenti = {r[consegnate]->pen, r[consegnate]->brush, r[consegnate]->font};
            superficie_->Accoda(consegnate);
        }
    });
    // The canvas as the last part leaves it.
    if (fine) c.MoveTo(*fine);
    c.pen = strumenti.pen;
    c.brush = strumenti.brush;
    c.font = strumenti.font;
}
