#pragma once
// The records of a ring manifold: the 160-byte header DatiColAnello (laid out as the first 160
// bytes of a standard manifold header, the count at 100 being the rings), the 168-byte ring
// RecAnello and the 160-byte ring branch DerivazioneAnello, which has a record of its own in
// the ring-branch family.
//
// As every record here, each keeps the image it was read from and writes its named fields
// back onto it.

#include "model/CollettoreRecord.h"
#include "platform/Bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The ring manifold header (160 bytes). Type letters C, D, E, F (G for none).
struct DatiColAnello : TestataCollettore {
    static constexpr std::size_t Size = 160;

    std::uint8_t NumeroAnelli = 0; // 1..9

    platform::Bytes Image{Size};

    // A new header from the defaults: the default type letter when it is C, D, E or F, else
    // C; supply direction 'O' for E and F, else the default; the ring available pressure
    // difference.
    static DatiColAnello Nuovo(std::uint16_t numero, std::int16_t nodo, std::int16_t impianto,
                               const DefaultCollettori& def);

    static DatiColAnello FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};

// One ring (168 bytes): its branches are referenced by their ring-branch record numbers,
// slot i for the ring's branch i.
struct RecAnello {
    static constexpr std::size_t Size = 168;
    static constexpr std::size_t NumeroSlot = 7;
    // Flag: ring pipe diameter forced; ring flow forced.
    static constexpr std::uint8_t FlagDiametroForzato = 2;
    static constexpr std::uint8_t FlagPortataForzata = 4;

    std::uint8_t NumeroDerivazioni = 0; // 1..7
    // Ring-branch record of each slot; -1 = not stored yet.
    std::array<std::int32_t, NumeroSlot> RecordDerivazioni{};
    std::uint8_t Flag = 0;
    std::uint8_t CodiceErrore = 0;
    std::uint8_t NumeroAnello = 0; // position when the ring was created
    std::string TestoAnello;       // string[57]
    double Potenza = 0.0;          // sum of the branch powers
    double Lunghezza = 0.0;        // equivalent length, supply plus return
    double Portata = 0.0;          // result, or the forced flow
    double SaltoTermicoEffettivo = 0.0;
    double PerditaTubo = 0.0;
    double PerditaTotale = 0.0;
    double PerditaValvole = 0.0;
    std::uint16_t Diametro = 0; // result or forced
    std::string Taratura;       // string[3], ring valve presetting label

    platform::Bytes Image{Size};

    // A new ring numbered n: no branches, every slot -1, the ring-length default.
    static RecAnello Nuovo(std::uint8_t n, const DefaultCollettori& def);

    static RecAnello FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};

// One branch of a ring (160 bytes): one emitter.
struct DerivazioneAnello {
    static constexpr std::size_t Size = 160;

    std::uint8_t Flag = 0;
    std::int16_t CodiceErrore = 0;
    std::string Etichetta;   // string[2]
    std::string Descrizione; // string[50], the room name
    double TemperaturaAmbiente = 0.0;
    double Potenza = 0.0;
    double TemperaturaIngresso = 0.0; // water temperature at the emitter's inlet
    std::string CodiceCorpo;          // string[4]
    std::uint8_t Valvola = 0;         // 7, 8 or 9
    double PotenzaNominale = 0.0;
    std::uint8_t Elementi = 0;
    std::uint16_t LunghezzaCorpo = 0; // mm
    // Emitter data from the archive.
    double QnCorpo = 0.0;
    double EsponenteCorpo = 0.0;
    double LeqCorpo = 0.0;
    std::uint8_t TipoCorpo = 0; // 0 E, 1 P, 2 V
    std::uint16_t SpessoreElemento = 0;
    double PotenzaFrigorifera = 0.0;
    double KvCorpo = 0.0;

    platform::Bytes Image{Size};

    // A new branch with the defaults: flags 1, label two blanks, the reserved text at 108
    // three blanks.
    static DerivazioneAnello Nuova(const DefaultCollettori& def);

    static DerivazioneAnello FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};
