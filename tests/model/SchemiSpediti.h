#pragma once
// The shipped schematic library, built from its readable source in data/archivi/ the way the
// data tool builds it, so that core tests load the very schematics the program ships. The
// format is described at the top of Schemi.lbs.txt: "schema N", "generatore",
// "collettore C", "tronco T" with the items of its new node indented below it.

#include "SimboliSpediti.h"
#include "model/ComponenteSchema.h"
#include "model/IntestazioneSchema.h"
#include "model/LibreriaSchemi.h"
#include "model/NodoSchema.h"
#include "model/RamoSchema.h"
#include "model/SchemaBase.h"
#include "platform/Files.h"

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

inline std::vector<std::vector<std::uint8_t>> SchemiSpediti() {
    const std::vector<SimboloLibreria> simboli = SimboliSpediti();
    const auto testo =
        platform::ReadWholeFile(std::string(TALVO_SOURCE_DIR) + "/data/archivi/Schemi.lbs.txt");
    std::istringstream in(std::string(testo.begin(), testo.end()));
    std::vector<std::vector<std::uint8_t>> schemi(LibreriaSchemi::NumeroVoci);
    std::unique_ptr<TC_SCHEMA_BASE> s;
    int voce = 0;
    std::vector<std::pair<std::size_t, NodoSchema*>> pila; // indentation and owner node
    const auto chiudi = [&] {
        if (s) schemi.at(static_cast<std::size_t>(voce - 1)) = s->ComponiStream();
        s.reset();
    };
    for (std::string riga; std::getline(in, riga);) {
        riga = riga.substr(0, riga.find('#'));
        const std::size_t rientro = riga.find_first_not_of(' ');
        std::istringstream parole(riga);
        std::string chiave;
        int codice = 0;
        if (!(parole >> chiave)) continue;
        parole >> codice;
        if (chiave == "schema") {
            chiudi();
            voce = codice;
            s = std::make_unique<TC_SCHEMA_BASE>();
            s->Intestazione = IntestazioneSchema::Nuovo();
            NodoSchema& radice = s->AggiungiRadice(NodoSchema::Nuovo(0, "N1", 0, 0));
            pila.assign(1, {0, &radice});
            continue;
        }
        while (pila.size() > 1 && pila.back().first >= rientro) pila.pop_back();
        NodoSchema& nodo = *pila.back().second;
        const SimboloLibreria& simbolo =
            simboli.at(static_cast<std::size_t>((chiave == "generatore" ? 59 : codice) - 1));
        if (chiave == "generatore") {
            s->Intestazione.Simbolo = simbolo;
            s->PosizionaSimbolo(s->Intestazione.Simbolo, 0, 0);
        } else if (chiave == "collettore") {
            const std::int32_t numero = s->ContaComponenti + 1;
            auto c = ComponenteSchema::Nuovo(static_cast<std::uint8_t>(codice), numero,
                                             std::to_string(numero), simbolo);
            s->PosizionaSimbolo(c->Simbolo, nodo.X, nodo.Y);
            s->AggiungiComponente(nodo, std::move(c));
        } else {
            const PuntoSimbolo arrivo = simbolo.Punti2[simbolo.NumeroPunti - 1U];
            auto ramo = RamoSchema::Nuovo(static_cast<std::uint8_t>(codice), s->ContaRami,
                                          "T" + std::to_string(s->ContaRami + 1), simbolo);
            s->PosizionaSimbolo(ramo->Simbolo, nodo.X, nodo.Y);
            auto figlio = NodoSchema::Nuovo(s->ContaNodi, "N" + std::to_string(s->ContaNodi + 1),
                                            nodo.X + arrivo.X, nodo.Y + arrivo.Y);
            NodoSchema* f = s->AggiungiRamo(nodo, std::move(ramo), std::move(figlio)).Figlio;
            pila.push_back({rientro, f});
        }
    }
    chiudi();
    return schemi;
}

// Writes the shipped symbol and schematic libraries into an archive directory.
inline void ScriviLibrerieSpedite(const std::string& dirArchivi) {
    ScriviSimboliSpediti(dirArchivi);
    platform::WriteFileAtomic(dirArchivi + LibreriaSchemi::NomeFile,
                              LibreriaSchemi::Componi(SchemiSpediti()));
}
