#pragma once
// One painting of the painting control: the canvas, the part of it that shows, the lines
// waiting to go to the canvas in one call, and the level of detail of the fast painting.

#include "PaintVettoriale.h"

#include "platform/Canvas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

struct TPaintVettoriale::Pittura {
    Pittura(platform::Canvas& canvas, TPaintVettoriale& controllo)
        : c(canvas), linee(controllo.linee_), punti(controllo.puntiMinuti_),
          occupati(controllo.occupati_), veloce(controllo.PitturaVeloce) {
        linee.clear();
        const platform::Size s = canvas.DeviceSize();
        larghezza = std::max(s.width, 0);
        altezza = std::max(s.height, 0);
        occupati.assign(static_cast<std::size_t>(larghezza) * altezza, 0);
        punti.clear();
    }
    ~Pittura() { Svuota(); }
    Pittura(const Pittura&) = delete;
    Pittura& operator=(const Pittura&) = delete;

    // Draws the waiting lines with the pen they were given.
    void Svuota() {
        if (!linee.empty()) {
            const platform::Pen attuale = c.pen;
            c.pen = penLinee;
            c.Lines(linee);
            c.pen = attuale;
            linee.clear();
        }
        for (const std::size_t i : punti) occupati[i] = 0;
        punti.clear();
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
        // One bit for each of the three short lines that start at a pixel.
        const auto forma = static_cast<std::uint8_t>(1 << (maxX - minX + 2 * (maxY - minY)));
        std::size_t i = SIZE_MAX;
        if (minX >= 0 && minY >= 0 && minX < larghezza && minY < altezza) {
            i = static_cast<std::size_t>(minY) * static_cast<std::size_t>(larghezza) +
                static_cast<std::size_t>(minX);
            if (occupati[i] & forma) return;
        }
        const std::size_t prima = linee.size();
        Linea({minX, minY}, {maxX + 1, maxY + 1}, false);
        if (i == SIZE_MAX || linee.size() == prima) return;
        if (!occupati[i]) punti.push_back(i);
        occupati[i] |= forma;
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
    // Short lines of the level of detail among the waiting lines, by starting pixel.
    std::vector<std::size_t>& punti;
    std::vector<std::uint8_t>& occupati;
    int larghezza = 0;
    int altezza = 0;
    bool veloce;
    platform::Rect visibile;
    platform::Pen penLinee;
    platform::Point fine;
    bool fineInSospeso = false;
};

template <typename F>
void TPaintVettoriale::PerOgniEntita(Pittura& p, TMolecolaRec& m, int livello, bool inserzione,
                                     F&& f) {
    const IndiceEntita* indice = nullptr;
    if (p.veloce && !inserzione && livello >= 0 && FScalaX > 0 && FScalaY > 0 &&
        IndiceEntita::Adatta(m)) {
        IndiceEntita& i = indici_[&m];
        if (!i.Valido(m)) i.Costruisci(m);
        if (i.Usabile()) indice = &i;
    }
    if (!indice) {
        for (TEntitaRec& e : m.Entita) f(e);
        return;
    }
    const double margine = std::max(indice->PennaMassima(), pen_.width) + 3;
    const bool tutte =
        indice->PerOgniVisibile((p.visibile.left - margine - FOrigineX) / FScalaX,
                                (p.visibile.top - margine - FOrigineY) / FScalaY,
                                (p.visibile.right + margine - FOrigineX) / FScalaX,
                                (p.visibile.bottom + margine - FOrigineY) / FScalaY, f);
    if (!tutte) schermiSaltati_ = true;
}
