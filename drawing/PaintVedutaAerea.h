#pragma once
// The overview painter: paints the whole of a drawing it borrows from the plan surface, with
// a rectangle around the part that the plan surface shows. The rectangle lies over the
// picture, as the rubber band does, so drawing it never touches the picture.

#include "PaintVettoriale.h"

#include "platform/Canvas.h"

#include <cstdint>

class TPaintVedutaAerea : public TPaintVettoriale {
public:
    struct Rettangolo {
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        friend bool operator==(const Rettangolo&, const Rettangolo&) = default;
    };

    // A full painting, then the rectangle shown again.
    void Paint() override;
    // The band and the cross-hair of the base, and the rectangle while it is shown.
    void DisegnaSovrapposizioni(platform::Canvas& canvas) const override;

    // Shows the rectangle as it stands now, once one has been given.
    void DisegnaRettangolo();
    void NascondiRettangolo();
    // Stores the rectangle without showing it.
    void ImpostaRettangolo(int x1, int y1, int x2, int y2);
    Rettangolo LeggiRettangolo() const { return rettangolo_; }
    // Moves the rectangle by pixels and shows it there.
    void SpostaRettangolo(int dx, int dy);
    // The rectangle on the screen (the last one shown).
    Rettangolo RettangoloMostrato() const { return disegnato_; }

    bool RettangoloImpostato = false;
    bool RettangoloVisibile = false;

private:
    Rettangolo rettangolo_;
    Rettangolo disegnato_;
};
