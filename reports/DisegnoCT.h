#pragma once
// The manifold diagram of the manifold reports, drawn with lines, rectangles, arcs, polylines
// and texts straight onto the report page: the manifold symbol in the middle and one outlet
// symbol (emitter body, risers, valves, texts) for each of up to 11 branches. For a ring
// manifold it draws the manifold symbol with a legend column and one column a ring, and below
// each ring's table the detail of that ring with its branches in series.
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
    static constexpr int MassimoAnelli = 9;

    // One outlet: a branch in branch order.
    struct Uscita {
        std::string Numero; // two digits, at most 2 characters printed
        std::string Misura; // pipe-size label, at most 10
        std::string Sigla;  // emitter designation, at most 12
        std::uint8_t Valvola = 0;
        char Corpo = 'E'; // E sectional, P panel, V fan coil
    };

    // One ring of a ring manifold, in ring order.
    struct Anello {
        std::uint8_t NumeroDerivazioni = 0;
        std::string Codice;      // not drawn
        std::string Descrizione; // not drawn
        std::string Misura;      // pipe-size label, at most 10
        double Potenza = 0, Portata = 0, Lunghezza = 0;
        std::string Taratura; // the ring valve's setting, at most 3
        // false: the manifold's calculation stopped, its power and flow are not drawn.
        bool Calcolato = true;
    };

    // The drawing area: left, right, top and bottom in whole report units; modo is the
    // layout (0, outlet pitch width / 13).
    TC_DISEGNO_CT(platform::Report& report, int modo, int left, int right, int top, int bottom);

    // --- The data block ---
    std::array<Uscita, MassimoUscite> Uscite{};
    std::uint8_t NumeroUscite = 0;
    char VersoAlimentazione = 'A';
    char TipoCollettore = 'A';
    std::uint8_t NumeroAnelli = 0; // 0..9
    std::array<Anello, MassimoAnelli> Anelli{};
    std::uint8_t DerivazioniAnello = 0; // branches of the ring of the detail
    std::uint8_t AnelloMostrato = 1;    // the ring of the detail, 1..9
    // The power unit of the ring legend, as the block gives it.
    std::string UnitaPotenza = "W";

    // The standard-manifold diagram of the data block on row 0 or 1 of the area.
    void DisegnaCollettoreDerivazioni(int riga);
    // The ring-manifold diagram on row 0: the manifold symbol, the legend and the rings with
    // their connections.
    void DisegnaCollettoreAnelli();
    // The detail of ring AnelloMostrato on row 1: legend, ring and its branches in series.
    void DisegnaDettaglioAnello();
    // Row 1 lies at y until RipristinaRiga.
    void ImpostaRiga(int y);
    void RipristinaRiga();

    // --- Operations of the diagrams ---
    void CalcolaIngombro();
    void ImpostaPosizioni(int n);
    void DisegnaCollettore(int posizione, int riga);
    void DisegnaDerivazione(int posizione, int riga, const Uscita& u);
    // A ring column. Modes: 0 ring of the diagram, 2 legend with "reg", 3 ring of the
    // detail, 4 legend without "reg".
    void DisegnaAnello(int posizione, int riga, int modo);
    // The rounded box of a ring with its clockwise chevrons (modes 0 and 3) and the column's
    // texts: title, power, flow, length, size, setting.
    void DisegnaRiquadroAnello(int modo, int left, const std::array<std::string, 6>& testi,
                               int bottom, int right, int top);
    void DisegnaDerivazioneAnello(int posizione, int riga);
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
    int OffRing = 70, StepRing = 50;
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
    // Positions for 11 outlets, the origin that centres them.
    void PosizioniAnelli();
    void FontDiagramma();
    // A symbol shape offset to (ox, oy) in design units, drawn as a closed polyline; mirrored
    // about the body's centre line when specchio.
    void Forma(int forma, int ox, int oy, int cx, int cy, bool specchio);

    platform::Report& r_;
};
