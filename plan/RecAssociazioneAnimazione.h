#pragma once
// One record (768 bytes) of the animation export's "VetAnimazione.emy": the circuit
// associations of one layer of the plan drawing model, laid out as the layer's association
// record with its 14 entries.
//
// Header (40 bytes): int32 element number at 0, the main, second and third legend at 4, 8 and
// 12, int32 circuit count at 16, int16 stored value at 20, 2 filler bytes, the pivot offsets x
// and y (64-bit floats) at 24 and 32. Entry j (1 to 14, 52 bytes) at 40 + 52 (j - 1): int32
// pipe number at 0, the pipe at 4, the connection at 8, the terminal at 12, the number text at
// 16, the diagonals at 20, the terminal legend, pipe legend, room name label and room code
// label at 24, 28, 32 and 36, int32 circuit number at 40, the first and second label at 44
// and 48.
//
// A reference names its target in the layer's drawing as the export stores it: a molecule by
// its 1-based position in the layer, an entity by its 1-based position among the stored
// entities of its molecule; 0 is none, and so is a target the layer's drawing does not hold.

#include "drawing/RangeArray.h"
#include "platform/Bytes.h"

#include <cstddef>
#include <cstdint>

class TC_VETTORIALE;

struct RecAssociazioneAnimazione {
    static constexpr std::size_t Size = 768;
    static constexpr std::size_t DimensioneTestata = 40;
    static constexpr std::size_t DimensioneVoce = 52;
    static constexpr int NumeroVoci = 14;

    struct Voce {
        std::int32_t NumeroTubo = 0;
        std::int32_t Tubo = 0;
        std::int32_t Attacco = 0;
        std::int32_t Terminale = 0;
        std::int32_t TestoNumero = 0;
        std::int32_t Diagonali = 0;
        std::int32_t LegendaTerminale = 0;
        std::int32_t LegendaTubo = 0;
        std::int32_t EtichettaNomeLocale = 0;
        std::int32_t EtichettaCodiceLocale = 0;
        std::int32_t NumeroCircuito = -1;
        std::int32_t PrimaEtichetta = 0;
        std::int32_t SecondaEtichetta = 0;
        friend bool operator==(const Voce&, const Voce&) = default;
    };

    std::int32_t NumeroElemento = -1;
    std::int32_t LegendaPrincipale = 0;
    std::int32_t SecondaLegenda = 0;
    std::int32_t TerzaLegenda = 0;
    std::int32_t NumeroCircuiti = 0;
    std::int16_t ValoreMemorizzato = 0;
    double ScostamentoPernoX = 0;
    double ScostamentoPernoY = 0;
    RangeArray<Voce, 1, NumeroVoci> Voci;

    platform::Bytes Image{Size};

    // The associations of a layer (0 to 100) of the model, with its references resolved
    // against the layer's molecules.
    static RecAssociazioneAnimazione DalModello(const TC_VETTORIALE& modello, int livello);
    // Throws std::invalid_argument for an image of another size.
    static RecAssociazioneAnimazione FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};
