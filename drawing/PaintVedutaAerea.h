#pragma once
// The overview painter: paints the whole of a drawing it borrows from the plan surface, with
// a rectangle around the part that the plan surface shows. The rectangle lies over the
// picture, as the rubber band does, so drawing it never touches the picture. It is kept in
// model coordinates too, so that it stays on the same part of the drawing whenever the
// picture is fitted anew (the window shown at its final size, resized, refitted).

#include "PaintVettoriale.h"

#include "platform/Canvas.h"

#include <cstdint>
#include <optional>

class TPaintVedutaAerea : public TPaintVettoriale {
public:
    struct Rettangolo {
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        friend bool operator==(const Rettangolo&, const Rettangolo&) = default;
    };

    // A full painting, then the rectangle shown again.
    void Paint() override;
    // The base's painting; a new fit moves the rectangle with the picture.
    void Disegna(int livello) override;
    // The band and the cross-hair of the base, and the rectangle while it is shown.
    void DisegnaSovrapposizioni(platform::Canvas& canvas) const override;

    // Shows the rectangle as it stands now, once one has been given.
    void DisegnaRettangolo();
    void NascondiRettangolo();
    // Stores the rectangle without showing it: in pixels of the present picture, or as the
    // corners of a part of the model.
    void ImpostaRettangolo(int x1, int y1, int x2, int y2);
    void ImpostaRettangoloModello(double x1, double y1, double x2, double y2);
    Rettangolo LeggiRettangolo() const { return rettangolo_; }
    // Moves the rectangle by pixels and shows it there.
    void SpostaRettangolo(int dx, int dy);
    // The rectangle on the screen (the last one shown).
    Rettangolo RettangoloMostrato() const { return disegnato_; }

    bool RettangoloImpostato = false;
    bool RettangoloVisibile = false;

private:
    struct Angoli {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    // The model corners of the pixel rectangle, while the picture has a scale.
    void ModelloDaPixel();

    Rettangolo rettangolo_;
    Rettangolo disegnato_;
    std::optional<Angoli> modello_;
};
