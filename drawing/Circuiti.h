#pragma once
// The plant-circuit data that a drawing model carries for the plan drawings: the model-wide
// circuit slots, the circuit associations of each layer, the hydraulic data of the circuits
// and the texts of the current element's legends. The model creates them with their initial
// values and keeps them through a reset; the molecule and entity references in them are
// cleared whenever their target is freed.

#include "Molecola.h"
#include "RangeArray.h"

#include "platform/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Slot k pairs a terminal molecule number with its circuit-end number.
struct TSlotCircuitoRec {
    std::int32_t NumeroTerminale = 0;
    std::int32_t NumeroFine = 0;
    TMolecolaRec* Terminale = nullptr;
    TMolecolaRec* Fine = nullptr;
};

// Entry j of a layer's association record: entry 1 the trunk, entry j = 2..14 branch j - 1.
struct TAssociazioneRec {
    std::int32_t NumeroTubo = 0; // fixed: the molecule number of the entry's pipe
    TMolecolaRec* Tubo = nullptr;
    TEntitaRec* Attacco = nullptr; // transparent line of the reference molecule
    TMolecolaRec* Terminale = nullptr;
    TEntitaRec* TestoNumero = nullptr; // tag 999 in the terminal
    TEntitaRec* Diagonali = nullptr;   // tag 1234 in the terminal
    TMolecolaRec* LegendaTerminale = nullptr;
    TMolecolaRec* LegendaTubo = nullptr;
    TMolecolaRec* EtichettaNomeLocale = nullptr;
    TMolecolaRec* EtichettaCodiceLocale = nullptr;
    std::int32_t NumeroCircuito = -1;
    TMolecolaRec* PrimaEtichetta = nullptr;
    TMolecolaRec* SecondaEtichetta = nullptr;
};

// The plant circuits drawn in one layer.
struct TAssociazioniLivelloRec {
    std::int32_t NumeroElemento = -1;
    TMolecolaRec* LegendaPrincipale = nullptr;
    TMolecolaRec* SecondaLegenda = nullptr;
    TMolecolaRec* TerzaLegenda = nullptr;
    std::int32_t NumeroCircuiti = 0;
    std::int16_t ValoreMemorizzato = 0;
    double ScostamentoPernoX = 0;
    double ScostamentoPernoY = 0;
    RangeArray<TAssociazioneRec, 1, 14> Voci;
};

// Hydraulic data of circuit n (1..13) shown in the legends.
struct TDatiCircuitoRec {
    std::string CodiceCorpo;     // up to 4 characters; the first is the kind: E, P or V
    std::string NomeCorpo;       // up to 20
    double Potenza = 0;          // W; -1 when not shown
    double Portata = 0;          // l/h
    std::int16_t Dimensione = 0; // mm; 0 when not shown
    std::string Regolazione;     // up to 20
    std::string DiametroTubo;    // up to 10
    std::string NomeLocale;      // up to 50
    std::string CodiceLocale;    // up to 10
    std::uint8_t CodiceAttacco = 0;
    // false when the manifold's calculation stopped: the circuit's results (power, size,
    // setting, pipe, flow) are of other data and its legends show none of them.
    bool Calcolato = true;
};

// Texts of the current element's legends.
struct TDatiLegendaRec {
    // The flow: l/h for manifolds and pipe runs, m³/h for generators.
    double PrimoValore = 0;
    // Pressure drop or pump head, in the unit that the picture names.
    double SecondoValore = 0;
    std::string Maschera; // up to 20: number picture, a blank and the pressure unit
    std::int16_t NumeroNodo = 0;
    std::string TestoBreve;  // up to 10: a number already formatted "###"
    std::string Descrizione; // up to 20: generator code, or a pipe run's "node:node"
    // Set when the element's results are not of its data (a stopped calculation, a run in
    // error, totals resting on one): the legends show this mark in the flow's place and no
    // pump head; a manifold's Dpi, its data, stays.
    std::string Errore;
};

// The block of assignments (136 bytes) that an element's record keeps for its drawing: pair j
// = (pipe number of entry j, -1 while never drawn; circuit number, -1 or 0 none) at 8 (j - 1),
// the stored value at 112, 6 filler bytes, the pivot offsets x at 120 and y at 128. The filler
// keeps what the image holds.
struct TBloccoAssegnazioni {
    static constexpr std::size_t Size = 136;

    struct Coppia {
        std::int32_t NumeroTubo = -1;
        std::int32_t Circuito = -1;
        friend bool operator==(const Coppia&, const Coppia&) = default;
    };

    RangeArray<Coppia, 1, 14> Coppie;
    std::int16_t ValoreMemorizzato = 0;
    double ScostamentoPernoX = 0;
    double ScostamentoPernoY = 0;

    platform::Bytes Image{Size};

    // Throws std::invalid_argument for an image of another size.
    static TBloccoAssegnazioni FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};
