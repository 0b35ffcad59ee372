#pragma once
// One painting of the painting control: the canvas, the part of it that shows, and the lines
// waiting to go to the canvas in one call.

#include "PaintVettoriale.h"

#include "platform/Canvas.h"

#include <algorithm>
#include <vector>

struct TPaintVettoriale::Pittura {
    Pittura(platform::Canvas& canvas, TPaintVettoriale& controllo)
        : c(canvas), linee(controllo.linee_), veloce(controllo.PitturaVeloce) {
        linee.clear();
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
        if (fineInSospeso) c.MoveTo(fine);
        fineInSospeso = false;
    }
    // A line with the canvas's pen: drawn at once, or kept for one call with the lines of the
    // same pen that follow it; one that cannot show only moves the pen position.
    void Linea(platform::Point a, platform::Point b) {
        if (!veloce) {
            c.Line(a, b);
            return;
        }
        fine = b;
        fineInSospeso = true;
        if (!Visibile(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                      std::max(a.y, b.y)))
            return;
        if (!linee.empty() && !(c.pen == penLinee)) Svuota();
        fineInSospeso = true;
        penLinee = c.pen;
        linee.push_back(a);
        linee.push_back(b);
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
    bool veloce;
    platform::Rect visibile;
    platform::Pen penLinee;
    platform::Point fine;
    bool fineInSospeso = false;
};
