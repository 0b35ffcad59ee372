/*
 * Keeps a rectangle in two forms, pixels of the present picture and corners in model units, and
 * paints it as an overlay. Setting or moving it in one form derives the other, and each painting
 * works the pixels out again from the model corners, so a new fit carries the rectangle along.
 * What is painted is a third copy, taken when the rectangle is shown, so storing a new one changes
 * nothing visible until then.
 */
#include "PaintVedutaAerea.h"

#include <algorithm>

using namespace platform;

void TPaintVedutaAerea::Paint() {
    TPaintVettoriale::Paint();
    // With no rectangle given the flag stays down; with one, a full painting brings it back even
    // after NascondiRettangolo.
    RettangoloVisibile = false;
    DisegnaRettangolo();
}

void TPaintVedutaAerea::Disegna(int livello) {
    TPaintVettoriale::Disegna(livello);
    if (!modello_) return;
    const Angoli& a = *modello_;
    Rettangolo r;
    ModelloASchermo(a.x1, a.y1, r.x1, r.y1);
    ModelloASchermo(a.x2, a.y2, r.x2, r.y2);
    // A hidden rectangle has its pixels updated too; only the showing depends on the flag.
    if (r == rettangolo_) return;
    rettangolo_ = r;
    if (RettangoloVisibile) DisegnaRettangolo();
}

void TPaintVedutaAerea::DisegnaRettangolo() {
    if (!RettangoloImpostato) return;
    disegnato_ = rettangolo_;
    RettangoloVisibile = true;
    if (Superficie()) Superficie()->AggiornaSovrapposizioni();
}

void TPaintVedutaAerea::NascondiRettangolo() {
    RettangoloVisibile = false;
    if (Superficie()) Superficie()->AggiornaSovrapposizioni();
}

void TPaintVedutaAerea::ModelloDaPixel() {
    Angoli a;
    // Without a scale the old corners are dropped, or the next painting would move the rectangle
    // back to them.
    if (SchermoAModello(rettangolo_.x1, rettangolo_.y1, a.x1, a.y1) &&
        SchermoAModello(rettangolo_.x2, rettangolo_.y2, a.x2, a.y2))
        modello_ = a;
    else
        modello_.reset();
}

void TPaintVedutaAerea::ImpostaRettangolo(int x1, int y1, int x2, int y2) {
    rettangolo_ = {x1, y1, x2, y2};
    RettangoloImpostato = true;
    ModelloDaPixel();
}

void TPaintVedutaAerea::ImpostaRettangoloModello(double x1, double y1, double x2, double y2) {
    modello_ = Angoli{x1, y1, x2, y2};
    ModelloASchermo(x1, y1, rettangolo_.x1, rettangolo_.y1);
    ModelloASchermo(x2, y2, rettangolo_.x2, rettangolo_.y2);
    RettangoloImpostato = true;
}

void TPaintVedutaAerea::SpostaRettangolo(int dx, int dy) {
    rettangolo_.x1 += dx;
    rettangolo_.x2 += dx;
    rettangolo_.y1 += dy;
    rettangolo_.y2 += dy;
    ModelloDaPixel();
    DisegnaRettangolo();
}

void TPaintVedutaAerea::DisegnaSovrapposizioni(Canvas& c) const {
    TPaintVettoriale::DisegnaSovrapposizioni(c);
    if (!RettangoloVisibile) return;
    c.brush = platform::Brush{clWhite, BrushStyle::Clear};
    c.pen = platform::Pen{clAqua, 3, PenStyle::Solid, PenMode::Not};
    const Rettangolo& r = disegnato_;
    // The corners may be stored in any order, so they are sorted here.
    c.Rectangle(
        {std::min(r.x1, r.x2), std::min(r.y1, r.y2), std::max(r.x1, r.x2), std::max(r.y1, r.y2)});
}
