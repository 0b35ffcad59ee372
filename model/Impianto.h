#pragma once
// The current plant of the job: its 784-byte record DatiImpianto and the plant files, the
// record family .IMP (data), .IIM (index: entry n-1 is the record of plant n) and .LIM (free
// list), and the job's schematic file .SCI, of which only the path and size are kept here.

#include "model/FamigliaRecord.h"
#include "platform/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The plan-drawing block (80 bytes) of the plant and pipe-run records. Beyond the sheet and
// the drawing's chain in the block store it holds the plan editor's placement data, which
// stays in the image: references at 48 and 52 (-1 none) and placement data at 16..47; the
// placement word and the layer offsets of the plan drawing are named.
struct DatiDisegno2D {
    static constexpr std::size_t Size = 80;
    static constexpr std::size_t OffsetTavola = 0;
    static constexpr std::size_t OffsetPrimoBlocco = 4;
    static constexpr std::size_t OffsetUltimoBlocco = 8;

    std::int32_t Tavola = 0;            // 1 = not placed on a sheet
    std::int32_t PrimoBlocco = 0;       // -1 = not drawn
    std::int32_t UltimoBlocco = 0;      // -1 = not drawn
    std::int16_t ValoreMemorizzato = 0; // placement word of the element's layer, at 56
    double ScostamentoPernoX = 0.0;     // x offset of the element's layer, model units, at 64
    double ScostamentoPernoY = 0.0;     // y offset, at 72

    platform::Bytes Image{Size};

    // The block of a new element: not placed, not drawn, no references, everything else 0.
    static DatiDisegno2D Nuovo();
    // Back to not placed and not drawn; the reserved bytes at 12..15 and 58..63 are kept.
    void Azzera();

    static DatiDisegno2D FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};

// The plant record (784 bytes). Values in W, l/h, l, m, bar and mm of water column.
struct DatiImpianto {
    static constexpr std::size_t Size = 784;
    // Offset of NumeroImpianto, rewritten alone when plants are renumbered.
    static constexpr std::size_t OffsetNumeroImpianto = 306;
    static constexpr std::size_t OffsetPosizioneSCI = 504;
    static constexpr std::size_t OffsetDisegno2D = 704;

    std::uint8_t FlagImpianto = 0; // bit value 2: main pipe diameter forced
    double TMandata = 0.0;
    double SaltoTermico = 0.0;
    double TMedia = 0.0;
    double IndiceTubi = 0.0;
    char MaterialeDerivazioni = 0; // 'R', 'P' or 'M'
    std::uint8_t DiametroMinimo = 0;
    std::uint8_t Bilanciamento = 0;
    std::string DescrizioneImpianto; // string[255]
    std::uint16_t CodiceErrore = 0;
    std::uint16_t NumeroImpianto = 0;
    double PotCollettori = 0.0;
    double UltFabbisogni = 0.0;
    std::uint8_t Aumento = 0;
    double PotNetta = 0.0;
    std::string CodiceGeneratore; // string[7]
    double LeqPrincipale = 0.0;
    char MaterialePrincipale = 0; // 'A', 'R' or 'P'
    double DIPrincipale = 0.0;
    double AcquaCaldaia = 0.0;
    double AcquaTubi = 0.0;
    double AcquaCorpi = 0.0;
    double AcquaUlteriore = 0.0;
    double AcquaTotale = 0.0;
    double AltezzaIdrostatica = 0.0;
    double PressioneValvola = 0.0;
    double VolVaso = 0.0;
    double PortataComplessiva = 0.0;
    double UltPortata = 0.0;
    double DpColSfav = 0.0;
    double DpPrincipale = 0.0;
    double UltPerdite = 0.0;
    double PortataElettropompa = 0.0;    // m3/h
    double PrevalenzaElettropompa = 0.0; // m of water column
    std::string CodicePompa;             // string[5]; "int." the boiler's own pump
    std::int32_t PosizioneSCI = 0;       // -1 no schematic
    std::int16_t LunghezzaSCI = 0;
    char TipoErrore = 0;      // 'T' pipe run, 'C' manifold, 'i' plant, ' ' none
    std::string NumeroErrore; // string[11]
    std::uint8_t SegnalaErrori = 0;
    ::DatiDisegno2D DatiDisegno2D;

    // The image the record was read from; a new record starts from zeros.
    platform::Bytes Image{Size};

    static DatiImpianto FromBytes(const platform::Bytes& bytes);
    platform::Bytes ToBytes() const;
};

class TC_IMPIANTO {
public:
    // Every field zero, no file bound.
    TC_IMPIANTO();

    ::DatiImpianto DatiImpianto;
    // Whether the .SCI file existed when the files were bound.
    bool EsisteSCI = false;
    // Water content of the pipe runs, a work value of the calculation; not stored.
    double AcquaTronchi = 0.0;

    // Binds the plant files of the open job, DIR_LAVORI + NomeProgetto.
    void AssegnaFileProgetto();
    // The plant's plan-drawing block in memory back to not placed and not drawn.
    void AzzeraDisegno() { DatiImpianto.DatiDisegno2D.Azzera(); }
    // Binds base + ".IMP", ".IIM", ".LIM" and ".SCI" and records whether the .SCI exists.
    void AssegnaFile(std::string_view base);

    // Fills a whole record with the values of a new plant numbered n, from the design
    // defaults, and makes n the current plant.
    void DatiDefault(std::uint16_t n, ::DatiImpianto& record) const;

    // Makes plant n current: reads index entry n-1, then that record; ImpiantoCorrente
    // becomes n. 1 when the index file does not exist (nothing changes), otherwise the
    // status of LeggiRecord. A plant number outside the index, or an index entry that must
    // not be opened (FamigliaRecord::DifettoVoce), raises platform::IoError.
    std::uint16_t Carica(std::uint16_t n);
    // Carica for the work objects that go through every plant: plant n's record number, or
    // nullopt when the index or the data file does not exist (nothing is loaded then). The
    // number comes from the index, never from a schematic, which a plant may lack.
    std::optional<std::int32_t> CaricaRecord(std::uint16_t n);
    // Reads record r into DatiImpianto: 0, or 1 when the data file does not exist. A record
    // beyond the end raises platform::IoError; DatiImpianto changes only on success.
    std::uint16_t LeggiRecord(std::int32_t r);
    // Writes DatiImpianto over record r; 0.
    std::uint16_t ScriviRecord(std::int32_t r);
    // Allocates a record for a new plant with the job's free-list count, appends it to the
    // index and writes DatiImpianto into it; returns the record number. A bill file of the
    // new plant's number, which no plant's can be, is removed first (TogliDistintaStantia).
    std::int32_t NuovoRecord();
    // The same for a plant whose schematic must name its record: `prima` gets the record
    // number chosen, writes the schematic and fills DatiImpianto's place of it; the record is
    // then written and listed, so the plant is listed only once all of it is on disk.
    std::int32_t NuovoRecord(const std::function<void(std::int32_t)>& prima);
    // Number of index entries; 0 when the index file does not exist.
    std::uint16_t NumeroImpianti() const;
    // Size of the .SCI file when it existed at binding time, else 0.
    std::int64_t DimensioneSCI() const;

    FamigliaRecord& Famiglia() { return famiglia_; }
    const FamigliaRecord& Famiglia() const { return famiglia_; }
    const std::string& FileSCI() const { return fileSCI_; }
    // The base the files were bound to: the job's files without their extensions.
    const std::string& Base() const { return base_; }

private:
    FamigliaRecord famiglia_;
    std::string fileSCI_;
    std::string base_;
};

// Deletes plant n of the open job: its record number goes to the free list, its index entry
// is removed, every remaining plant's NumeroImpianto is rewritten to its new position, the
// plants' bills follow them (the deleted plant's goes: CambioDistinte), ContaImpianti follows
// the index and the job file is saved. The plant's manifolds, pipe runs, schematic and
// drawings stay unreferenced in their files. A plant number outside the job, or the job's only
// plant (a job must keep one to be opened), is refused with a message through Avvisa and
// nothing changes; the result is then false. A failure raises platform::IoError with the
// plants and bills as they were, or, when the deletion had switched, finished at the next
// open.
bool CancellaImpianto(std::uint16_t n);
