#pragma once
// The current pipe run ("tronco", global Tronchi): a run of pipe from the generator or a node
// to the next node of a plant's schematic. Its 424-byte record RecTronco lives in the job's
// pipe-run family .TRO (data), .ITR (index), .LTR (free list); the schematic branch holds the
// record number. Beside the record the object keeps, in memory only, the outlets of the two
// nodes at the ends of the selected branch, which the run's page shows.

#include "model/FamigliaRecord.h"
#include "model/Impianto.h"
#include "platform/Bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TC_SCHEMA_BASE;
class NodoSchema;

// The pipe-run record (424 bytes). Values in m, l/h, mm and mm of water column. Byte 2 (set
// by the plan-drawing generation) and the reserved bytes stay in the image.
struct RecTronco {
    static constexpr std::size_t Size = 424;
    static constexpr std::size_t OffsetDisegno2D = 344;
    // FlagTronco: the inner diameter is forced by the user.
    static constexpr std::uint8_t FlagDiametroForzato = 2;

    std::uint8_t FlagTronco = 0;
    std::uint8_t NumeroTronco = 0; // number of the run in the schematic
    double Leq = 0.0;              // equivalent length, m
    double AltreLeq = 0.0;         // further equivalent length, m
    double Kv = 0.0;               // Kv of a further resistance; 0 none
    char MaterialeTronco = 0;      // 'A', 'R' or 'P'
    double PortataTronco = 0.0;    // l/h
    double DITronco = 0.0;         // inner diameter, mm
    double DpTronco = 0.0;         // pressure drop, mm of water column
    std::int16_t CodiceErroreTronco = 0;
    ::DatiDisegno2D DatiDisegno2D;

    // The image the record was read from; a new record starts from zeros.
    platform::Bytes Image{Size};

    static RecTronco FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;

    // The run number as the run's page shows it: "@#" below 100, "@##" from 100.
    static std::string TestoNumero(std::uint8_t numero);
};

// One outlet of a node: a manifold component with its network results.
struct UscitaNodo {
    std::int16_t Numero = 0; // component number
    double PerditaTotale = 0.0;
    double PerditaCircuito = 0.0;
    double KvRichiesto = 0.0;
    double PortataPreregolazione = 0.0;
    std::uint8_t DimensioneValvola = 0;      // balancing valve size: 15, 20, 25, 32; 0 none
    double PortataCollettore = 0.0;          // total flow of the manifold, l/h
    std::int16_t CodiceErroreCollettore = 0; // the manifold header's error code
};

class TC_TRONCHI {
public:
    static constexpr std::size_t MassimoUscite = 3;
    using Uscite = std::array<UscitaNodo, MassimoUscite>;

    // Both outlet counts 0; nothing bound.
    TC_TRONCHI();

    ::RecTronco RecTronco;
    // Outlets of the selected node and of the node at the far end of the selected branch.
    Uscite UsciteNodo{};
    std::uint8_t NumeroUsciteNodo = 0;
    Uscite UsciteNodoFinale{};
    std::uint8_t NumeroUsciteNodoFinale = 0;

    // Binds .TRO, .ITR and .LTR of the open job, DIR_LAVORI + NomeProgetto.
    void AssegnaFile();
    // Binds base + ".TRO", ".ITR", ".LTR".
    void AssegnaFile(std::string_view base);

    // A whole new run: number 1, the lengths and material of the design defaults, not placed
    // and not drawn, everything else 0.
    void TroncoPredefinito(::RecTronco& record) const;

    // Reads record k into RecTronco; 0. A missing file or a record beyond its end raises
    // platform::IoError and RecTronco stays as it was.
    int LeggiTronco(std::int32_t k);
    // Writes RecTronco over record k; 0.
    int ScriviTronco(std::int32_t k);
    // Allocates a record with the job's free-list count LiberiTronchi, appends it to the index
    // and writes RecTronco there; returns the record number.
    std::int32_t NuovoRecord();

    // Fills both outlet lists from the working window's schematic (global Schema), or from
    // the given one.
    void CopiaUsciteNodo();
    void CopiaUsciteNodo(const TC_SCHEMA_BASE& schema);

    // The run's plan drawing back to not placed and not drawn; reserved bytes are kept.
    void AzzeraPosizione();

    // The balancing-valve size of a component's valve kind: 2 gives 15, 3 gives 20, 4 gives
    // 25, 5 gives 32, any other 0.
    static std::uint8_t DimensioneValvola(std::uint8_t tipoValvola);

    FamigliaRecord& Famiglia() { return famiglia_; }
    const FamigliaRecord& Famiglia() const { return famiglia_; }

private:
    // The outlets of a node (none for no node), at most MassimoUscite.
    static std::uint8_t CopiaUscite(const NodoSchema* nodo, Uscite& uscite);

    FamigliaRecord famiglia_;
};
