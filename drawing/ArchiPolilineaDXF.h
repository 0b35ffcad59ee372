#pragma once
// The arcs of a DXF 2D polyline's sides. A vertex's bulge (group code 42) makes the side from
// it to the next vertex (the first one for a closed polyline's last vertex) an arc: the bulge
// is the tangent of a quarter of the arc's included angle, positive counterclockwise about the
// polyline's extrusion direction. A drawing's polyline has straight sides only, so such a side
// arrives as vertices on its arc, close enough that the polyline's extents, picking, painting
// and export follow the arc: the chord between two of them is nowhere farther from the arc
// than kScartoRelativo of its radius.

#include "DxfReader.h"

#include <cstdint>
#include <vector>

class ArchiPolilineaDXF {
public:
    // The chord's distance from the arc, as a share of the radius: half a pixel is reached
    // only when the radius spans 50,000 pixels. 352 vertices make a half circle.
    static constexpr double kScartoRelativo = 1e-5;
    // What the arcs of one import may add, so that a file of countless bulges (every vertex a
    // near full circle) cannot exhaust the memory: the first kPuntiFini points at the step of
    // kScartoRelativo, the next kPuntiGrezzi at a sixteenth of a circle (within 2% of the
    // radius), the sides after them as their chords.
    static constexpr std::size_t kPuntiFini = 1'000'000;
    static constexpr std::size_t kPuntiGrezzi = 1'000'000;
    // Nor may they take a polyline past the vertices that its painting draws and the drawing's
    // file holds: beyond, its further arcs take the coarser steps, then their chords.
    static constexpr std::size_t kVerticiPolilinea = 65000;

    ArchiPolilineaDXF() = default;
    // With other shares than the constants (tests).
    ArchiPolilineaDXF(std::size_t puntiFini, std::size_t puntiGrezzi)
        : puntiFini_(puntiFini), puntiGrezzi_(puntiGrezzi) {}

    // A polyline begins: its extrusion direction (a unit vector) and whether its sides can be
    // arcs (a 3D polyline's never are).
    void Inizia(const EstrusioneDXF& normale, bool conArchi);
    // The polyline has ended: vertices that follow belong to none.
    void Fine() { conArchi_ = haVertice_ = false; }
    // The next vertex kept, in world coordinates, with its bulge (0 when it has none): the
    // points of the arc that ends at it, strictly between the previous vertex and this one, in
    // world coordinates; none when that side is straight.
    const std::vector<PuntoDXF>& Vertice(const PuntoDXF& p, double bulge);
    // The points of a closed polyline's closing side, from its last vertex to its first,
    // strictly between them; none when that side is straight.
    const std::vector<PuntoDXF>& Chiusura();

    // The points the arcs have added so far, and the sides past the fine share: drawn at
    // coarser steps or as their chords.
    std::size_t Aggiunti() const { return aggiunti_; }
    std::int64_t Approssimati() const { return approssimati_; }

    // Appends to `punti` the points strictly between a and b of the arc from a to b of the
    // given bulge about the unit normal n (a, b in the plane normal to n), at equal steps of
    // at most `passo` radians.
    static void PuntiArco(const PuntoDXF& a, const PuntoDXF& b, double bulge,
                          const EstrusioneDXF& n, double passo, std::vector<PuntoDXF>& punti);

private:
    EstrusioneDXF normale_;
    bool conArchi_ = false;
    bool haVertice_ = false; // a vertex of this polyline was met
    PuntoDXF primo_;
    PuntoDXF ultimo_;
    double bulge_ = 0; // of the last vertex: its side to the next one
    std::vector<PuntoDXF> punti_;
    std::size_t puntiFini_ = kPuntiFini;
    std::size_t puntiGrezzi_ = kPuntiGrezzi;
    std::size_t aggiunti_ = 0;
    std::size_t verticiPolilinea_ = 0; // of the polyline being read, its arcs' points included
    std::int64_t approssimati_ = 0;
    // The arc from a to b into punti_, at the step the points added so far allow.
    void Arco(const PuntoDXF& a, const PuntoDXF& b);
};
