#pragma once
// The manifold diagram of the manifold reports, drawn with lines, rectangles, arcs, polylines
// and texts straight onto the report page: the manifold symbol in the middle and one outlet
// symbol (emitter body, risers, valves, texts) for each of up to 11 branches.
//
// Coordinates are report units. The design is laid out for a drawing 2335 units wide; a
// different width scales every horizontal dimension by sx = width / 2335 (each truncated to
// a whole unit) and never the vertical ones. The reports fill the data block before each
// diagram.

#include <array>
#include <cstdint>
#include <string>

namespace platform {
class Report;
}

class TC_DISEGNO_CT {
public:
    static constexpr int MassimoUscite = 11;

    // One outlet: a branch in branch order.
    struct Uscita {
        std::string Numero; // two digits, at most 2 characters printed
        std::string Misura; // pipe-size label, at most 10
        std::string Sigla;  // emitter designation, at most 12
        std::uint8_t Valvola = 0;
        char Corpo = 'E'; // E sectional, P panel, V fan coil
    };

    // The drawing area: left, right, top and bottom in whole report units; modo is the
    // layout (0, outlet pitch width / 13).
    TC_DISEGNO_CT(platform::Report& report, int modo, int left, int right, int top, int bottom);

    // --- The data block ---
    std::array<Uscita, MassimoUscite> Uscite{};
    std::uint8_t NumeroUscite = 0;
    char VersoAlimentazione = 'A';
    char TipoCollettore = 'A';

    // The standard-manifold diagram of the data block on row 0 or 1 of the area.
    void DisegnaCollettoreDerivazioni(int riga);
    // Row 1 lies at y until RipristinaRiga.
    void ImpostaRiga(int y);
    void RipristinaRiga();

    // --- Operations of the diagrams ---
    void CalcolaIngombro();
    void ImpostaPosizioni(int n);
    void DisegnaCollettore(int posizione, int riga);
    void DisegnaDerivazione(int posizione, int riga, const Uscita& u);
    void LineaTrattoPunto(int x1, int y, int tratto, int punto, int spazio, int x2);
    // Pen: kind 0 solid, 1 dotted, 2 dash-dot-dot, others dashed; black, copy mode.
    void Penna(int tipo, int spessore);
    // Brush: kind 0 clear, 1 solid, 11 diagonal cross hatch, others cross hatch; black.
    void Pennello(int tipo);
    // A polyline through the first n scratch points.
    void Spezzata(int n);

    // --- Geometry (public for the tests) ---
    int Larghezza = 0;
    int Left = 0;
    std::array<bool, 13> Posizioni{}; // [1..12]; 7 the manifold
    int P = 0, PassoRiga = 0, PassoRigaSalvato = 0, Ytop = 0;
    int BodyW = 0, Off = 0, BodyH = 160, FloorY = 250, OffY = 30, Stub = 0, r1 = 0, r2 = 0;
    int XL = 0, XR = 0, Xc = 0;
    int Primo = 0, Ultimo = 0;
    double sx = 1.0;
    std::array<int, 5> PuntiX{}, PuntiY{};

    // Cell origin of a position on a row.
    int X0(int posizione) const { return posizione * P + Xc; }
    int Y0(int riga) const { return Ytop + riga * PassoRiga; }

private:
    // A horizontal design dimension at the drawing's scale.
    int X(double x) const;
    void VentMark(int ax, int ay);
    // A symbol shape offset to (ox, oy) in design units, drawn as a closed polyline; mirrored
    // about the body's centre line when specchio.
    void Forma(int forma, int ox, int oy, int cx, int cy, bool specchio);

    platform::Report& r_;
};
