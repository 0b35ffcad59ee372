#pragma once
// A block store: whole external files kept in <base>.RDF (the heap of data blocks,
// TC_HEAP_FILE) and <base>.IDF (a chain index of 12-byte records RecCatenaRDF, one per piece
// of up to 1,024 bytes). A stored file is known by the record numbers of the first and last
// pieces of its chain; -1 and -1 stand for nothing stored.
//
// Both files stay open from construction to Chiudi or destruction. A store is made anew only
// when neither file exists, each file written whole before it is opened; a data file holding
// blocks without its index, or an index listing pieces without its data file, raises
// platform::IoError and nothing is created. Any other failure to open raises IoError too.
// Reading a chain checks every record, block and length against the files and bounds the walk
// by the number of records, so a damaged store gives an IoError with an Italian reason
// instead of garbage or a hang.
//
// Records freed by LiberaCatena form a list that starts at the header's Blocco and goes on
// through each free record's Successivo; a free record has LunghezzaPezzo 0 (a piece has 1 to
// 1,024 bytes) and keeps its heap block for the next piece that fits in it.

#include "HeapFile.h"

#include "platform/Bytes.h"
#include "platform/Files.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// A chain record (12 bytes): int32 Blocco (heap handle of the piece) at 0, uint16
// LunghezzaPezzo at 4, 2 spare bytes, int32 Successivo (next record, -1 for the last) at 8.
// Record 0 of .IDF is the header, with Blocco -1.
struct RecCatenaRDF {
    static constexpr std::size_t Size = 12;

    std::int32_t Blocco = -1;
    std::uint16_t LunghezzaPezzo = 0;
    std::int32_t Successivo = -1;

    static RecCatenaRDF Leggi(const platform::Bytes& immagine);
    // Writes the three fields into the image; the spare bytes keep what the image holds.
    void Scrivi(platform::Bytes& immagine) const;
};

// The first and last record of a stored file's chain; -1 and -1: nothing stored.
struct CatenaRDF {
    std::int32_t Primo = -1;
    std::int32_t Ultimo = -1;
    bool operator==(const CatenaRDF&) const = default;
};

class TC_RANDOM_FILE {
public:
    static constexpr std::size_t DimensionePezzo = 1024;

    // Opens base + ".RDF" and base + ".IDF", or creates both when neither exists.
    explicit TC_RANDOM_FILE(std::string base);
    // Closes quietly; call Chiudi to see a failure to write the directory back.
    ~TC_RANDOM_FILE();
    TC_RANDOM_FILE(const TC_RANDOM_FILE&) = delete;
    TC_RANDOM_FILE& operator=(const TC_RANDOM_FILE&) = delete;

    // Closes .IDF, then the heap (writing its directory block back).
    void Chiudi();

    // Stores an external file: as a new chain when primo is -1, otherwise over the chain that
    // starts at primo. Returns 0 and sets primo and ultimo; an empty external file stores
    // nothing, returns 1 and sets both to -1. On failure primo and ultimo keep their values
    // and the heap directory is written back all the same.
    int ScriviFile(std::string_view nomeEsterno, std::int32_t& primo, std::int32_t& ultimo);
    // Stores an external file as a new chain without touching any record or block of a chain
    // in use: the pieces go to records taken off the free list (into their own blocks when
    // the piece fits) and then to new records at the end. The records taken leave the list
    // before they are written, and the heap directory reaches the disk before primo and
    // ultimo are set, so an interruption leaves every stored chain as it was and at worst
    // records that nothing uses. The caller points its entry at the new chain and, once
    // that is on disk, frees the old one. Returns 0; an empty file stores nothing, returns 1
    // and sets both to -1. On failure primo and ultimo keep their values.
    int ScriviCatenaNuova(std::string_view nomeEsterno, std::int32_t& primo, std::int32_t& ultimo);
    // Puts the records of the chain that starts at primo on the free list, each keeping its
    // block. Only the pieces of a sound chain are taken: the walk stops at a record outside
    // the file, one already free or one seen before. Each record is marked free before the
    // header lists the chain, so an interruption leaves at worst records that nothing uses.
    // Nothing when primo is -1, and nothing when one of the chain's records is among
    // `nominati` (something still names it: losing its space is safe, freeing it is not).
    // True when the chain was freed.
    bool LiberaCatena(std::int32_t primo, const std::unordered_set<std::int32_t>& nominati = {});
    // The piece records on the chains that start at the given records, each walk stopping
    // where LiberaCatena's would. nullopt for an index too large to go through at each store.
    std::optional<std::unordered_set<std::int32_t>>
    RecordDelleCatene(const std::vector<std::int32_t>& teste);
    // Writes the heap directory back and puts both files on disk: what was stored so far
    // survives a crash before anything is made to name it.
    void Sincronizza();
    // The records of the free list in order, up to where it ends or stops being sound.
    std::vector<std::int32_t> RecordLiberi();

    // What keeps the store on a base from being opened safely, in Italian: a data file of
    // blocks without its index, or an index of pieces without its data file. Reads only.
    static std::optional<std::string> DifettoFile(const std::string& base);

    // Writes the stored file of a chain to an external file (replacing it whole). Returns 1
    // when primo or ultimo is -1 (nothing written), else 0.
    int LeggiFile(std::string_view nomeEsterno, std::int32_t primo, std::int32_t ultimo);
    // The stored file of a chain, in memory. Returns 1 when primo or ultimo is -1 (dati left
    // empty), else 0.
    int LeggiDati(std::int32_t primo, std::int32_t ultimo, std::vector<std::uint8_t>& dati);

    // Chain record operations.
    // The number of the next record at the end of .IDF.
    std::int32_t NuovoRecordIDF();
    // Writes the handle and length of a piece record; a record at the end is appended with
    // Successivo -1, an existing one keeps its Successivo.
    void ScriviRecordIDF(std::int32_t record, std::int32_t handle, std::uint16_t lunghezza);
    void LeggiRecordIDF(std::int32_t record, std::int32_t& handle, std::int32_t& successivo,
                        std::uint16_t& lunghezza);
    // Rewrites a record's Successivo; nothing when the record is -1.
    void ImpostaSuccessivo(std::int32_t record, std::int32_t successivo);

    TC_HEAP_FILE& Heap() { return heap_; }
    const std::string& Base() const { return base_; }

private:
    int Scrivi(std::string_view nomeEsterno, std::int32_t& primo, std::int32_t& ultimo);
    int ScriviNuova(std::string_view nomeEsterno, std::int32_t& primo, std::int32_t& ultimo);
    // Runs a write that allocates heap blocks; the directory that marks them reaches the
    // file whatever happens.
    template <typename F> int ConDirectory(F&& scrittura);
    // The free records from the head of the list, at most `massimo`; `resto` is the list
    // after them (-1 when it ended or stopped being sound).
    std::vector<std::int32_t> PrendiLiberi(std::size_t massimo, std::int32_t& resto);
    void ScriviTestaLiberi(std::int32_t testa);
    // The blocks named by the records that are pieces; false, with nothing gathered, for an
    // index too large to go through at each store.
    bool BlocchiDeiPezzi(std::unordered_set<std::int32_t>& blocchi);
    void ScriviRecord(std::int32_t record, const RecCatenaRDF& r);
    std::int32_t NumeroRecord();
    platform::Bytes LeggiImmagine(std::int32_t record, const char* operazione);
    void ControllaPezzo(std::int32_t record, const char* operazione);
    platform::BinaryFile& Idf();

    std::string base_;
    std::string nomeIdf_;
    TC_HEAP_FILE heap_;
    std::optional<platform::BinaryFile> idf_;
};
