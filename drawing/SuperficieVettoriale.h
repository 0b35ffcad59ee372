#pragma once
// What a painting control paints on: the off-screen picture with its kept background, the
// screen it is shown on and the cursor. A window implements it with images (drawing/view/);
// tests with recordings.

#include "platform/Canvas.h"

#include <functional>

// The cursors a painting control and its hosts ask for: the system's, and the nine that the
// program draws itself (named as the program knows them).
enum class CursoreVettoriale {
    Predefinito,
    SpostaTutto,    // size-all: something under the mouse can be dragged
    IBeam,          // text tool over nothing
    ManoPan,        // "MANO_PAN"
    ZoomRettangolo, // "ZOOM_RETTANGOLO"
    CroceCerchiato, // "CROCE_CERCHIATO"
    ManoGrab,       // "MANO_GRAB"
    ZoomDinamico,   // "ZOOM_DINAMICO"
    RectLpt,        // "RECT_LPT"
    Scambia,        // "SCAMBIA"
    MuoviSchema,    // "MUOVI_SCHEMA"
    MuoviImpianto,  // "MUOVI_IMPIANTO"
    Trascina,       // the drag cursor
};

class SuperficieVettoriale {
public:
    virtual ~SuperficieVettoriale() = default;

    // Gives the picture (and the kept background) the size; the contents may be lost.
    virtual void Ridimensiona(platform::Size dimensioni) = 0;
    // Opens the canvas on the picture for one painting; FinePittura closes it. The canvas stays
    // valid between the two.
    virtual platform::Canvas& IniziaPittura() = 0;
    virtual void FinePittura() = 0;
    // While a painting is open: keeps the picture as it stands as the background.
    virtual void SalvaSfondo() = 0;
    // Before a painting: the picture becomes a copy of the kept background. False, and the
    // picture untouched, when no background is kept.
    virtual bool RipristinaSfondo() = 0;
    // Before a painting: moves the picture (and the kept background) by (dx, dy) pixels; what
    // is uncovered is left for the painting to fill. False when the surface cannot.
    virtual bool Trasla(int dx, int dy) {
        (void)dx;
        (void)dy;
        return false;
    }
    // Painting parts of a drawing at the same time, while a painting is open: recorders are
    // canvases that keep the figures drawn on them (lines, rectangles, ellipses, arcs, chords,
    // polygons, polylines, curves, pixels; no texts, fills or pixel reads), each filled by one
    // thread; Accoda hands what recorder k kept to the picture, after what the painting drew
    // before and what the recorders before k kept: recorders are handed over in their order,
    // one at a time (from any thread), while the others may still be filled. A surface without
    // them has 0.
    virtual int Registratori() { return 0; }
    // Recorder k (k < Registratori()), with the clip of the painting; nullptr without.
    virtual platform::Canvas* Registratore(int k) {
        (void)k;
        return nullptr;
    }
    // Calls lavoro(0) to lavoro(n - 1), at the same time where the surface can, and returns
    // when all are done.
    virtual void InParallelo(int n, const std::function<void(int)>& lavoro) {
        for (int k = 0; k < n; ++k) lavoro(k);
    }
    virtual void Accoda(int k) { (void)k; }
    // The picture goes to the screen.
    virtual void Mostra() = 0;
    // The control must be painted again (Paint), the overlays drawn again.
    virtual void Invalida() = 0;
    virtual void AggiornaSovrapposizioni() = 0;
    virtual void ImpostaCursore(CursoreVettoriale cursore) = 0;
};
