#pragma once
// The double-line outline that turns the centre line of a pipe into two parallel outlines
// (supply and return), and the length of a pipe measured on a drawing. Both work with y
// negated (growing upwards).

#include "Entita.h"
#include "Geometria.h"

#include <array>
#include <cstdint>
#include <vector>

// One kept point of a double line with the two offset points of the segment that starts there
// and the four corner candidates where the outlines turn.
struct TContornoRec {
    double X = 0; // the point, rounded to 4 decimals, y flipped
    double Y = 0;
    // Slope of the segment that starts here: 99999 vertical, 0 horizontal.
    double Pendenza = 0;
    // -1 / slope: 0 vertical, 99999 horizontal.
    double PendenzaPerpendicolare = 0;
    std::uint8_t Tipo = 0; // 0 horizontal, 1 oblique, 2 vertical
    // The points of the perpendicular through (X, Y) at the half width: A the one with the
    // larger x (the smaller y on a horizontal segment), B the other.
    PuntoReale A;
    PuntoReale B;
    // Corners 1 to 4: 1 and 2 candidates of outline 1, 3 and 4 of outline 2.
    std::array<PuntoReale, 4> Angoli{};
    std::uint8_t Selettore1 = 1; // 1 or 2
    std::uint8_t Selettore2 = 3; // 3 or 4

    // The corner chosen for outline 1 and for outline 2.
    const PuntoReale& PuntoContorno1() const { return Angoli[Selettore1 == 2 ? 1 : 0]; }
    const PuntoReale& PuntoContorno2() const { return Angoli[Selettore2 == 4 ? 3 : 2]; }
};

// Segment kinds of TContornoRec::Tipo.
namespace TipoSegmento {
inline constexpr std::uint8_t Orizzontale = 0;
inline constexpr std::uint8_t Obliquo = 1;
inline constexpr std::uint8_t Verticale = 2;
} // namespace TipoSegmento

// Fills lista (cleared first; its capacity is reused from one painting to the next) with the
// outline of the double line's vertices at half width h.
//
// Each vertex becomes a point rounded to 4 decimals with y negated; the last `ancorati`
// vertices (never the first) are taken relative to the layer's reference molecule, (dx, dy)
// being the molecule's offset from it. A point that rounds to within 1e-6 of the previous kept
// point is dropped, so no outline segment has zero length. The first vertex of `attacco`, when
// given, ends the path (where the pipe meets the element). With `chiusa` and more than two
// points the path closes on its first point, which then carries the closing corner.
void CalcolaDoppiaLinea(int ancorati, const TEntitaRec& entita, const TEntitaRec* attacco,
                        double dx, double dy, std::vector<TContornoRec>& lista, double h,
                        bool chiusa);

// Length in metres of the pipe through the entity's vertices and, when given, the first vertex
// of `attacco` (offset by dx, dy as above): the drawing has 20 units a metre and the length
// counts supply and return. Every vertex counts. 0 with fewer than two points.
double LunghezzaPolilinea(const TEntitaRec& entita, const TEntitaRec* attacco, double dx,
                          double dy);
