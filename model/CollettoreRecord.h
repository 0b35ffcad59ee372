#pragma once
// The records of a standard manifold: the 536-byte header DatiCollettore and the 256-byte
// branch DerivazioneCollettore; and TestataCollettore, the first 160 bytes of the header,
// which the ring manifold header shares.
//
// Values in l/h, W, mm of water column, m, mm and °C. Every record decodes its named fields
// from the image it was read from and writes them back onto it, so reserved bytes and the
// plan-drawing data only the plan editor interprets survive a load and a save.

#include "platform/Bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct DatiConfigurazioni;

// The design defaults of new manifolds, rings, branches and pipe runs: the 88-byte block of
// the design-defaults record at offset 1096, with the manifold type and supply direction.
struct DefaultCollettori {
    // Offset of the block in the design-defaults record.
    static constexpr std::size_t Inizio = 1096;
    static constexpr std::size_t Dimensione = 88;

    double LeqNodo = 0.0;
    char MaterialeNodo = 0;
    std::uint8_t ValvolaNodo = 0;
    std::uint8_t Bilanciamento = 0;
    char MaterialeTronco = 0;
    double LeqTronco = 0.0;
    double AltreLeqTronco = 0.0;
    char TipoCollettore = 0;
    char VersoAlimentazione = 0;
    double DpiCollettore = 0.0; // standard manifolds
    double DpiAnello = 0.0;     // ring manifolds
    std::string CodiceCorpo;
    double LunghezzaAnello = 0.0;
    double LunghezzaDerivazione = 0.0;
    std::uint8_t ValvolaDerivazione = 0;       // branches of standard manifolds
    std::uint8_t ValvolaDerivazioneAnello = 0; // branches of rings
    double TemperaturaAmbiente = 0.0;

    static DefaultCollettori Da(const DatiConfigurazioni& cfg);
    // Writes the block, the type and the supply direction back; the block's other bytes
    // stay as the record holds them.
    void Scrivi(DatiConfigurazioni& cfg) const;
    // The defaults of the global Configurazioni.
    static DefaultCollettori Correnti();
};

// The manifold fields shared by the standard and the ring manifold headers (offsets 0..159;
// the count at 100 is kept by each header).
struct TestataCollettore {
    // FlagNodo: the node-pipe diameter is forced by the user.
    static constexpr std::uint8_t FlagDiametroForzato = 2;
    // Flag: flow balancing on (no valve presetting is chosen).
    static constexpr std::uint8_t FlagBilanciamento = 8;

    std::uint8_t FlagNodo = 0;
    std::uint8_t Flag = 0;
    std::int16_t CodiceErrore = 0;
    std::uint16_t NumeroCollettore = 0; // component number in the schematic
    std::string Codice;                 // string[4], optional code
    std::string Descrizione;            // string[50]
    char TipoCollettore = 0;            // 'A'..'I'
    char VersoAlimentazione = 0;        // 'A', 'B' or 'O'
    double Dpi = 0.0;                   // available pressure difference
    double Portata = 0.0;               // total flow
    double Potenza = 0.0;               // total power
    std::int16_t NumeroNodo = 0;
    std::int16_t NumeroImpianto = 0;
    double LeqNodo = 0.0;         // equivalent length of the node pipe, m
    char MaterialeNodo = 0;       // 'R', 'A', 'P' or 'M'
    std::uint8_t ValvolaNodo = 0; // 0, 60, 61, 70, 71, 80, 81, 90 or 91
    double KvAggiuntivo = 0.0;    // Kv of a further node-pipe valve; 0 none
    double DiametroNodo = 0.0;    // inner diameter of the node pipe, mm
    double PerditaNodo = 0.0;     // pressure drop from the node through the manifold circuit
    std::string TaraturaZona;     // string[3], zone-valve presetting

protected:
    // The values of a new header: flags 1, the node pipe from the defaults, the reserved
    // text at 1 and the zone-valve presetting three blanks, everything else 0 or empty. Type,
    // supply direction and available pressure difference are left to the header's kind.
    void ImpostaNuova(platform::Bytes& b, std::uint16_t numero, std::int16_t nodo,
                      std::int16_t impianto, const DefaultCollettori& def);
    void LeggiTestata(const platform::Bytes& b);
    void ScriviTestata(platform::Bytes& b) const;
};

// The standard manifold header (536 bytes).
struct DatiCollettore : TestataCollettore {
    static constexpr std::size_t Size = 536;
    static constexpr std::size_t NumeroCollegamenti = 28; // 14 pairs
    // Offset of the plan sheet, rewritten alone by ImpostaStatoDisegno.
    static constexpr std::size_t OffsetTavola = 160;
    static constexpr std::size_t OffsetPrimoBlocco = 164;
    static constexpr std::size_t OffsetUltimoBlocco = 168;

    std::uint8_t NumeroDerivazioni = 0; // 1..11
    // Plan drawing: sheet (1 = not placed), first and last block of the drawing in the
    // job's block store (-1 = not drawn).
    std::int32_t Tavola = 0;
    std::int32_t PrimoBlocco = 0;
    std::int32_t UltimoBlocco = 0;
    std::array<std::int32_t, NumeroCollegamenti> CollegamentiDisegno{};
    // Pipe number and circuit number of each circuit of the plan drawing; -1 none.
    std::array<std::int32_t, NumeroCollegamenti> CollegamentiCircuiti{};
    std::int32_t DerivazioniDisegnate = 0; // branch count of the last drawing; -1 never
    std::int16_t ValoreMemorizzato = 0;
    double ScostamentoPernoX = 0.0;
    double ScostamentoPernoY = 0.0;

    // The image the header was read from; a new header starts from zeros.
    platform::Bytes Image{Size};

    // A new header with the defaults and its plan drawing reset; no branches yet.
    static DatiCollettore Nuovo(std::uint16_t numero, std::int16_t nodo, std::int16_t impianto,
                                const DefaultCollettori& def);
    // The plan-drawing fields back to their values at creation: sheet 1, blocks -1, links -1,
    // drawn branch count -1, placement data 0. The reserved bytes among them are kept.
    void AzzeraDisegno();

    static DatiCollettore FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};

// One branch of a standard manifold (256 bytes): one emitter in one room.
struct DerivazioneCollettore {
    static constexpr std::size_t Size = 256;
    // Flag: pipe diameter forced; flow forced (fan coils only).
    static constexpr std::uint8_t FlagDiametroForzato = 2;
    static constexpr std::uint8_t FlagPortataForzata = 4;

    std::uint8_t Flag = 0;
    std::int16_t CodiceErrore = 0;
    std::string Etichetta;   // string[2], the room label
    std::string Descrizione; // string[50], the room name
    double TemperaturaAmbiente = 0.0;
    double Potenza = 0.0;       // heat load of the room
    double Lunghezza = 0.0;     // equivalent length, supply plus return
    std::string CodiceCorpo;    // string[4]: kind letter E, P or V and archive number
    std::uint8_t Valvola = 0;   // valve type 1..9
    double Portata = 0.0;       // result, or the forced flow
    std::uint16_t Diametro = 0; // inner diameter, result or forced
    double PotenzaNominale = 0.0;
    std::uint8_t Elementi = 0;        // elements of a sectional radiator
    std::uint16_t LunghezzaCorpo = 0; // mm
    std::string Taratura;             // string[3], valve presetting label
    double SaltoTermicoEffettivo = 0.0;
    double PerditaTubo = 0.0;
    double PerditaTotale = 0.0;
    double PerditaValvola = 0.0;
    // Emitter data from the archive.
    double QnCorpo = 0.0;
    double EsponenteCorpo = 0.0;
    double LeqCorpo = 0.0;
    std::uint8_t TipoCorpo = 0; // 0 sectional (E), 1 panel (P), 2 fan coil (V)
    std::uint16_t SpessoreElemento = 0;
    double PotenzaFrigorifera = 0.0;
    double KvCorpo = 0.0;

    platform::Bytes Image{Size};

    // A new branch with the defaults: flags 1, the label two blanks, the presetting three
    // blanks, the emitter kind of the code's letter.
    static DerivazioneCollettore Nuova(const DefaultCollettori& def);

    static DerivazioneCollettore FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};

// The emitter kind of a code's kind letter (either case): 0 E, 1 P, 2 V; -1 for any other.
int TipoCorpoDaCodice(const std::string& codice);
