#pragma once
// What the overview window does: it shows the plan surface's model in the overview painter,
// keeps the rectangle on the part the plan surface shows, and turns the mouse on the overview
// into pans and window zooms of the plan surface. The window only wires it to the screen.

#include "Paint3D.h"
#include "PaintVedutaAerea.h"

#include <cstdint>

class VedutaAerea {
public:
    // Tools (the tags of the window's buttons).
    static constexpr std::uint8_t StrumentoPan = 2;
    static constexpr std::uint8_t StrumentoFinestra = 4;

    // The mouse state as the rules read it: which of Shift, Alt, Ctrl, Left and Middle are held.
    enum Tasto : unsigned {
        Shift = 1,
        Alt = 2,
        Ctrl = 4,
        Sinistro = 8,
        Centrale = 16,
    };

    // The plan surface tells this object when it goes, and the borrowed model is let go first.
    VedutaAerea(TPaintVedutaAerea& veduta, TPaint3D& superficie);
    ~VedutaAerea();
    VedutaAerea(const VedutaAerea&) = delete;
    VedutaAerea& operator=(const VedutaAerea&) = delete;

    // Shows the model (borrowed: never freed here), fitted to the overview.
    void CollegaDisegno(TC_VETTORIALE& modello);
    // Lets the model go; the overview shows no drawing.
    void ScollegaDisegno();
    // The part the plan surface shows, in model coordinates: becomes the rectangle.
    void ImpostaFinestra(double sinistraX, double sopraY, double destraX, double sottoY);
    // The plan surface shows exactly the part under the rectangle.
    void ApplicaPan();
    // Every activation after the first follows the plan surface (below).
    void Attivazione();
    // Fits the overview again to the whole drawing and shows the rectangle of the part the plan
    // surface shows: after an activation, and whenever the plan surface's drawing was replaced
    // (another sheet, a new background).
    void SeguiSuperficie();
    // Mouse on the overview, in its pixels; stato is a set of Tasto.
    void MouseGiu(int x, int y, unsigned stato);
    void MouseMuovi(int x, int y, unsigned stato);
    void MouseSu();

    // The plan surface; null once it has gone.
    TPaint3D* Superficie() const { return superficie_; }

    std::int32_t UltimoX = 0;
    std::int32_t UltimoY = 0;
    std::uint8_t Strumento = StrumentoFinestra;
    bool GiaAttivato = false;
    // "pan tempo reale": a pan applies at every move, not at the release.
    bool PanTempoReale = false;
    struct {
        double sinistraX = 0, sopraY = 0, destraX = 0, sottoY = 0;
    } FinestraVista;

private:
    // The rectangle's corners in model coordinates, written into the shared model's extents.
    bool EstensioniDa(int x1, int y1, int x2, int y2, TPaintVettoriale::Estensioni& e);

    TPaintVedutaAerea& veduta_;
    TPaint3D* superficie_;
};
