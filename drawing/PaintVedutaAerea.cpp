#include "PaintVedutaAerea.h"

#include <algorithm>

using namespace platform;

void TPaintVedutaAerea::Paint() {
    TPaintVettoriale::Paint();
    RettangoloVisibile = false;
    DisegnaRettangolo();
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

void TPaintVedutaAerea::ImpostaRettangolo(int x1, int y1, int x2, int y2) {
    rettangolo_ = {x1, y1, x2, y2};
    RettangoloImpostato = true;
}

void TPaintVedutaAerea::SpostaRettangolo(int dx, int dy) {
    rettangolo_.x1 += dx;
    rettangolo_.x2 += dx;
    rettangolo_.y1 += dy;
    rettangolo_.y2 += dy;
    DisegnaRettangolo();
}

void TPaintVedutaAerea::DisegnaSovrapposizioni(Canvas& c) const {
    TPaintVettoriale::DisegnaSovrapposizioni(c);
    if (!RettangoloVisibile) return;
    c.brush = platform::Brush{clWhite, BrushStyle::Clear};
    c.pen = platform::Pen{clAqua, 3, PenStyle::Solid, PenMode::Not};
    const Rettangolo& r = disegnato_;
    c.Rectangle(
        {std::min(r.x1, r.x2), std::min(r.y1, r.y2), std::max(r.x1, r.x2), std::max(r.y1, r.y2)});
}
