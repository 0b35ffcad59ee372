#pragma once
// The plan editor's drawing surface: a painting control that paints its drawing in 2D, as its
// base does, or as a 3D picture of the plan lying at height 0 (symbol boxes standing on it):
// an oblique (cavalier) projection, or a rotation by three angles with optional perspective.

#include "MyView3DOptions.h"
#include "PaintVettoriale.h"

#include "platform/Canvas.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TPaint3D : public TPaintVettoriale {
public:
    // Box heights (model units) and colours by molecule role.
    static constexpr double kAltezzaCollettore = 10;
    static constexpr double kAltezzaTerminale = 25;
    static constexpr double kAltezzaSecondoRiferimento = 20;

    TPaint3D();
    ~TPaint3D() override;

    // 2D: the base renderer. 3D: the 3D picture of a loaded drawing, shown.
    void Disegna(int livello) override;
    // 2D: the base pan. 3D: moves the centre of the projected space against the motion.
    void SpostaVista(int dx, int dy) override;
    platform::Color GetColoreSfondo() const { return coloreSfondo_; }
    void SetColoreSfondo(platform::Color colore) { coloreSfondo_ = colore & 0xFFFFFF; }

    // Stores the view rectangle, makes the options and switches 3D on or off.
    void InizializzaVista(bool attivo, const platform::Rect& rettangolo);
    void Attiva3D(bool attivo);
    // The rotation terms of the three view angles (not in oblique mode).
    void CalcolaRotazione();
    // The centre of the projected space, its screen position and the perspective factor of
    // the view rectangle at depth d.
    void ImpostaRettangoloVista(int profondita, const platform::Rect& rettangolo);
    void ImpostaVista3D(int rotazione, int prospettiva, int elevazione, int inclinazione,
                        bool solidi);
    // Projects (X, Y, Z), Y being the screen's height axis, to the screen. Unchanged when 3D
    // is off and the projection is not oblique. False for a point at or behind the viewer
    // (perspective depth factor 0 or below), which would land mirrored through the centre.
    bool Proietta(int& x, int& y, int z) const;
    // The 3D picture on the control's surface.
    void Disegna3D();

    // The overview window that borrows this surface's model: told when the surface goes, so
    // that it lets the model go first. Empty to forget it.
    void ImpostaAvvisoChiusura(std::function<void()> avviso) {
        avvisoChiusura_ = std::move(avviso);
    }

    TMyView3DOptions& OpzioniVista() { return *opzioni_; }
    const TMyView3DOptions& OpzioniVista() const { return *opzioni_; }

    bool ModoObliquo = false;
    double TangenteObliqua = 1.0;
    double FattoreProspettiva = 0;
    double FattoreProfondita = 1.0;
    std::int32_t CentroX = 0;
    std::int32_t CentroY = 0;
    std::int32_t CentroZ = 0;
    std::int32_t OrigineSchermoX = 0;
    std::int32_t OrigineSchermoY = 0;
    bool Attivo3D = false;
    double m1 = 0, m2 = 0, m3 = 1, m4 = 1, m5 = 1, m6 = 0, m7 = 0, m8 = 0;
    long double SinA = 0, SinB = 0, SinC = 0, CosA = 1, CosC = 1;
    platform::Rect RettangoloVista;
    platform::Point FacciaCorrente[4];
    double ScostamentoVistaX = 0;
    double ScostamentoVistaY = 0;
    double ScostamentoVistaZ = 0;
    bool Modo2D = true;
    bool Solidi = true;

private:
    // A point of the plan at height h (model units scaled to pixels, up positive) projected.
    struct Proiettato {
        platform::Point p;
        bool valido = true;
    };
    Proiettato Piano(int px, int py, int altezza = 0) const;
    void Disegna3DMolecola(platform::Canvas& c, TMolecolaRec& m, int livello);
    void Scatola(platform::Canvas& c, platform::Point a, platform::Point b, double altezza,
                 platform::Color colore);
    void Faccia(platform::Canvas& c, const Proiettato (&q)[4]);
    // Draws the line through the points, leaving out segments that reach an invalid one.
    void Spezzata(platform::Canvas& c, const std::vector<Proiettato>& punti);
    // The two outlines of a pipe, red then blue; none in a layer without a reference molecule.
    void LineaDoppia3D(platform::Canvas& c, TMolecolaRec& m, TEntitaRec& e, int livello);

    std::unique_ptr<TMyView3DOptions> opzioni_;
    platform::Color coloreSfondo_ = platform::clWhite;
    platform::Color penna_ = platform::clBlack;
    int profonditaVista_ = 100;
    std::function<void()> avvisoChiusura_;
    std::vector<Proiettato> proiettati_;
};
