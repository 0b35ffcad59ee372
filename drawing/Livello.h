#pragma once
// Layer records of a drawing.

#include "Molecola.h"

#include <cstdint>
#include <limits>
#include <string>

// One entry of the layer table. The sign of the colour is the visibility (negative hidden),
// so hiding and showing keep the colour.
struct TLivelloRec {
    std::string Nome;                     // up to 50 characters
    std::int32_t Colore = 256;            // an AutoCAD colour index
    std::int32_t Flag = 0;                // the DXF reader copies the layer flags here
    std::string TipoLinea = "CONTINUOUS"; // up to 55 characters
    friend bool operator==(const TLivelloRec&, const TLivelloRec&) = default;
};

// Colour of a shown layer or molecule: the absolute value (the most negative value, which has
// none, gives the largest).
constexpr std::int32_t ColoreMostrato(std::int32_t colore) {
    if (colore >= 0) return colore;
    if (colore == std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::max();
    return -colore;
}
// Colour of a hidden layer or molecule: minus the absolute value. A colour of 0 stays 0 and
// so stays visible.
constexpr std::int32_t ColoreNascosto(std::int32_t colore) {
    return colore > 0 ? -colore : colore;
}

// Per-layer reference molecule, circuit count and box.
struct TEstensioniLivelloRec {
    TMolecolaRec* Riferimento = nullptr;
    std::int16_t NumeroCircuiti = 0;
    std::int32_t Flag = 1;
    double MinX = 0;
    double MinY = 0;
    double MaxX = 0;
    double MaxY = 0;
};
