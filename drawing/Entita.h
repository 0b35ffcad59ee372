#pragma once
// Entities of a drawing: one graphic primitive or one drawing-state command (pen, brush,
// font) of a molecule, with its own vertices.
//
// Lists are std::list: appending is O(1) and a reference to an element stays valid until that
// element is erased, however the list around it changes. Callers keep pointers to entities
// and vertices across edits (selection, circuit associations), so no container here may move
// its elements.

#include "platform/Canvas.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>

// Entity types, named by the keywords of the drawing scripts.
namespace TipoEntita {
inline constexpr std::int16_t MoveTo = 1;
inline constexpr std::int16_t LineTo = 2;
inline constexpr std::int16_t Rettangolo = 3; // two corners
inline constexpr std::int16_t Cerchio = 4;    // vertex 1 the radius in x, vertex 2 the centre
inline constexpr std::int16_t Poligono = 5;
inline constexpr std::int16_t Penna = 6;
inline constexpr std::int16_t Brush = 7;
inline constexpr std::int16_t TestoFont = 8; // text with its own font
inline constexpr std::int16_t Polilinea = 9;
inline constexpr std::int16_t Arco = 10;  // box corners, start point, end point
inline constexpr std::int16_t Corda = 11; // as Arco
inline constexpr std::int16_t Bezier = 12;
inline constexpr std::int16_t CurvaDati = 13; // stored and transformed like Bezier, not painted
inline constexpr std::int16_t FloodFill = 15;
inline constexpr std::int16_t LineaDoppia = 19;
inline constexpr std::int16_t Punto = 20;
inline constexpr std::int16_t Linea = 21;
inline constexpr std::int16_t LineaTrasparente = 22;
inline constexpr std::int16_t Ellisse = 23;
inline constexpr std::int16_t LineaTratteggiata = 24;
inline constexpr std::int16_t Font = 25;
inline constexpr std::int16_t BSpline = 26;
inline constexpr std::int16_t Curva = 30;
inline constexpr std::int16_t Testo = 80;
inline constexpr std::int16_t Inserisci = 100;
// Vertex 1 the radius in x, vertex 2 the centre, vertex 3 the start and end angles.
inline constexpr std::int16_t ArcoAngoli = 210;
inline constexpr std::int16_t ArcoAngoli2 = 211;
} // namespace TipoEntita

// A number for an element of a drawing (molecule, entity or vertex), given when it is made and
// never again in the run, so that a host can find the element later, or learn that it was
// freed, without keeping a pointer to it. Ids live in memory only; the files do not store them.
std::uint64_t NuovoIdDisegno();

struct TVerticeRec {
    // Written by the painters: the rounded product of the coordinates and the scale.
    std::int32_t XSchermo = 0;
    std::int32_t YSchermo = 0;
    // Relative to the molecule position.
    double X = 0;
    double Y = 0;
    // Where a block vertex returns after an insert expansion.
    double XCopia = 0;
    double YCopia = 0;
    std::uint64_t Id = NuovoIdDisegno(); // last: brace lists give the coordinates only
};

// A block insert: the block molecule at BloccoIndice (0-based position in layer -1) placed in
// an array of cells. Columns step along x, rows along y.
struct TInserzioneBloccoRec {
    std::int32_t BloccoIndice = -1;
    std::string NomeBlocco; // up to 25 characters
    double ScalaX = 1.0;
    double ScalaY = 1.0;
    double Scala = 1.0;
    double Rotazione = 0; // degrees
    std::int16_t Colonne = 1;
    double SpaziaturaColonne = 0;
    std::int16_t Righe = 1;
    double SpaziaturaRighe = 0;
};

// The font of a text or font entity. Altezza is in model units (the painters scale it);
// Colore is the palette colour.
struct FontEntita {
    std::string Nome = "Arial"; // up to 20 characters in the files
    std::int32_t Altezza = 8;
    platform::Color Colore = platform::clBlack;
    bool Grassetto = false;
    bool Corsivo = false;
    bool Sottolineato = false;
    bool Barrato = false;
    friend bool operator==(const FontEntita&, const FontEntita&) = default;
};

// One of the two lines of a double line.
struct LineaDoppiaLato {
    std::int32_t Colore = 0;
    std::int32_t Larghezza = 1;
    std::int32_t Valore = 0;
};

struct TEntitaRec {
    // Identifies an entity inside its molecule; -1 or 0 when it does not matter.
    std::int32_t Tag = 0;
    std::int16_t Tipo = 0;
    std::list<TVerticeRec> Vertici;
    // The first is what the archive writer stores as the second field of curve entities.
    std::int32_t Riserva1 = 0;
    std::int32_t Riserva2 = 0;
    // The point, relative to the molecule position, and where a block entity returns.
    double X = 0;
    double Y = 0;
    double XCopia = 0;
    double YCopia = 0;
    std::optional<platform::Pen> Penna;       // type 6
    std::optional<platform::Brush> Pennello;  // type 7
    std::optional<FontEntita> Font;           // types 8, 25, 80
    std::string Testo;                        // types 8, 80; up to 255 characters
    platform::Color ColoreRiempimento = 0;    // type 15
    std::uint8_t ModoRiempimento = 0;         // type 15: 0 surface, 1 up to a border
    std::uint8_t CodiciDirezione[2] = {0, 0}; // type 19, 0..3
    // Offset of a double line, tangent factor of a curve, order of a B-spline.
    double Parametro = 0;
    std::int32_t FlagLineaDoppia = 0; // 1 for a new double line; not stored in files
    LineaDoppiaLato Linea1;
    LineaDoppiaLato Linea2;
    std::uint8_t Chiusura = 0; // types 19 and 30; a double line with 4 is drawn closed
    std::unique_ptr<TInserzioneBloccoRec> Inserzione; // type 100
    std::uint64_t Id = NuovoIdDisegno();
};

// The number of vertices an entity of the type reads: 2 for rectangles, circles, lines,
// transparent lines and ellipses, 4 for arcs and chords, 3 for the arcs by angles, 0 for the
// rest (types drawn through all their vertices, points and drawing-state commands).
int VerticiRichiesti(std::int16_t tipo);

// Whether the entity holds what its type reads: enough vertices, and the pen, brush, font or
// insert record that its type carries. Entities that fail it are refused where they are made or
// read.
bool EntitaCompleta(const TEntitaRec& entita);
