#pragma once
// The shipped symbol library, read from its readable source in data/archivi/, so that the
// editor's tests place the very symbols the program ships. The format is described at the top
// of SIMBOLI.LBS.txt: "simbolo N", "punto X Y", "arrivo DX DY" (the last point of a pipe run,
// in the second table), "linea A B", "rettangolo A B", "tratto A B".

#include "model/LibreriaSimboli.h"
#include "model/SimboloLibreria.h"
#include "platform/Files.h"

#include <sstream>
#include <string>
#include <vector>

inline std::vector<SimboloLibreria> SimboliSpediti() {
    const auto testo =
        platform::ReadWholeFile(std::string(TALVO_SOURCE_DIR) + "/data/archivi/SIMBOLI.LBS.txt");
    std::istringstream in(std::string(testo.begin(), testo.end()));
    std::vector<SimboloLibreria> simboli(LibreriaSimboli::NumeroSimboli);
    SimboloLibreria* s = nullptr;
    for (std::string riga; std::getline(in, riga);) {
        riga = riga.substr(0, riga.find('#'));
        std::istringstream parole(riga);
        std::string chiave;
        int a = 0;
        int b = 0;
        if (!(parole >> chiave)) continue;
        parole >> a >> b;
        if (chiave == "simbolo") {
            s = &simboli.at(static_cast<std::size_t>(a - 1));
        } else if (chiave == "punto" || chiave == "arrivo") {
            auto& tabella = chiave == "punto" ? s->Punti1 : s->Punti2;
            tabella.at(s->NumeroPunti++) = {a, b};
        } else {
            const std::uint8_t tipo = chiave == "linea"        ? SimboloLibreria::Linea
                                      : chiave == "rettangolo" ? SimboloLibreria::Rettangolo
                                                               : SimboloLibreria::LineaLibera;
            s->Elementi.at(s->NumeroElementi++) = {tipo, static_cast<std::uint8_t>(a),
                                                   static_cast<std::uint8_t>(b)};
        }
    }
    return simboli;
}

// Writes the shipped library as "SIMBOLI.LBS" into an archive directory.
inline void ScriviSimboliSpediti(const std::string& dirArchivi) {
    platform::WriteFileAtomic(dirArchivi + LibreriaSimboli::NomeFile,
                              LibreriaSimboli::Componi(SimboliSpediti()));
}
