#pragma once
// The symbol library "SIMBOLI.LBS": 216-byte symbol records with no head; record n-1 holds
// the symbol of object code n (1..59). The program only reads it; the data tool writes it.

#include "model/SimboloLibreria.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class LibreriaSimboli {
public:
    static constexpr const char* NomeFile = "SIMBOLI.LBS";
    static constexpr int NumeroSimboli = 59;

    // The symbol of object code n from the library file. A code outside 1..59, a file without
    // that record or a record that is not a valid symbol raise platform::IoError.
    static SimboloLibreria Leggi(const std::string& percorso, int codice);

    // The library bytes of the symbols, record after record.
    static std::vector<std::uint8_t> Componi(std::span<const SimboloLibreria> simboli);
};
