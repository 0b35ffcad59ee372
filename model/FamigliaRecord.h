#pragma once
// A family of three files holding the elements of one kind of a job: a data file of
// fixed-size records addressed by number (record r at byte r x size), an index file of the
// uint16 record numbers of the live elements in creation order, and a free-list file of uint16
// record numbers that may be used again.
//
// The free-list count lives in the job record, which reaches the disk only when the job is
// saved, while the index and free-list files change at once. So the files are trusted: every
// operation that touches the free list takes the entries from the file and leaves the count
// equal to the entries the file holds afterwards, and ContaLiberi() gives the count a loaded
// job should carry.
//
// Each file is opened and closed around every operation, except under FileFamiglieAperti,
// which keeps the files open between operations. Only a missing file counts as
// missing: any other failure to open raises platform::IoError and nothing is created,
// truncated or overwritten. A trailing odd byte of an index or free-list file is ignored when
// reading and overwritten by the next entry appended.

#include "platform/Bytes.h"
#include "platform/Files.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// While an object of this class lives, the record families keep every file they open (by
// path) open across operations, reading and writing it at the same offsets, so what reaches
// the disk is unchanged. A file is closed before an operation deletes, replaces or recreates
// it, and all are closed when the scope ends. Scopes nest: only the outermost one holds the
// files. Nothing else may delete or replace a family's files while a scope lives.
class FileFamiglieAperti {
public:
    FileFamiglieAperti();
    ~FileFamiglieAperti();
    FileFamiglieAperti(const FileFamiglieAperti&) = delete;
    FileFamiglieAperti& operator=(const FileFamiglieAperti&) = delete;

private:
    bool proprietario_;
};

class FamigliaRecord {
public:
    explicit FamigliaRecord(std::size_t dimensioneRecord);

    // Binds the data, index and free-list files (full paths).
    void AssegnaFile(std::string fileDati, std::string fileIndice, std::string fileLiberi);

    std::size_t DimensioneRecord() const { return dimensione_; }
    const std::string& FileDati() const { return fileDati_; }
    const std::string& FileIndice() const { return fileIndice_; }
    const std::string& FileLiberi() const { return fileLiberi_; }

    // Reads record r. A missing data file, a record beyond its end or a negative number
    // raise IoError.
    platform::Bytes LeggiRecord(std::int32_t r) const;
    // The same, but nullopt when the data file does not exist.
    std::optional<platform::Bytes> LeggiRecordSeEsiste(std::int32_t r) const;
    // Writes a whole record (of the family's size) over record r.
    void ScriviRecord(std::int32_t r, const platform::Bytes& record);
    // Writes several whole records at one point: the data file is written anew through a
    // temporary file with those records changed and renamed over the old one, so an
    // interruption leaves all of them old or all new, whole. Only records inside the file
    // are written; a data file longer than any family's is refused before it is read.
    void ScriviRecordInsieme(const std::map<std::int32_t, platform::Bytes>& record);
    // Writes bytes at an offset inside record r, leaving the rest of the record as it is.
    void ScriviCampo(std::int32_t r, std::size_t offset, const std::vector<std::uint8_t>& bytes);

    // Allocates a record for a new element, writes the record into it and then appends its
    // number to the index (a reused record leaves the free list last), so that an interruption
    // never leaves an entry pointing at a record not written or at a deleted element's; returns
    // the record number. The count is the family's free-list count of the job record;
    // afterwards it equals the entries left in the free-list file. A free-list entry still
    // listed in the index is dropped, never used again, and a new record number never collides
    // with any index entry. A family is made anew only when neither its data nor its index
    // file exists: an index that lists elements without its data file, or a data file of
    // records without its index, raises platform::IoError and nothing is created or cut.
    std::uint16_t NuovoRecord(const platform::Bytes& record, std::uint16_t& liberi);
    std::uint16_t NuovoRecord(const platform::Bytes& record, std::uint8_t& liberi);
    // The same for an element whose record must name itself or be named elsewhere first:
    // `completa` gets the record number chosen before anything of the family is written, may
    // write other files (a schematic naming the record), and returns the record to write.
    // The element is listed only after all of that is on disk.
    std::uint16_t NuovoRecord(std::uint16_t& liberi,
                              const std::function<platform::Bytes(std::uint16_t)>& completa);

    // Removes the index entry at a position (0-based) and puts its record number on the free
    // list; returns that record number. The count becomes the entries of the free-list file.
    std::uint16_t CancellaVoce(std::size_t posizione, std::uint16_t& liberi);

    // Puts record r on the free list unless it is there already or listed in the index: the
    // end of a deletion interrupted between its index and its free list. The count becomes
    // the entries of the free-list file. True when r was added.
    bool Libera(std::uint16_t r, std::uint16_t& liberi);

    // Takes the last index entry out again when it lists record r (an element whose making
    // failed after its allocation); the record stays unlisted and the next allocation takes
    // it. Only the index is shortened, which needs no free disk space. True when removed.
    bool TogliUltimaVoce(std::uint16_t r);

    // Number of index entries; 0 when the index file does not exist.
    std::size_t NumeroVoci() const;
    // All index entries in order, up to the most an index can hold (MassimoVoci); empty when
    // the index file does not exist.
    std::vector<std::uint16_t> LeggiIndice() const;
    // The index entry at a position (0-based); nullopt when the index file does not exist,
    // IoError when the position lies beyond its end.
    std::optional<std::uint16_t> LeggiVoce(std::size_t posizione) const;

    // Entries of the free-list file (0 when it does not exist): the count a job should carry.
    std::size_t ContaLiberi() const;

    // An index entry that must not be opened: it points past the data file's last whole
    // record, repeats an earlier entry, or points at a record that was never written (all
    // zero bytes: a hole or a zero-filled file). Such an entry is never handed out again.
    struct VoceNonValida {
        std::size_t Posizione; // 0-based position in the index
        std::uint16_t Record;
        std::string Motivo; // Italian, e.g. "il record 3 è oltre la fine del file ..."
    };
    // Every entry that must not be opened, in index order; empty when the index or the data
    // file is missing.
    std::vector<VoceNonValida> VociNonValide() const;
    // The fault of the entry at a position, or nullopt when it may be opened.
    std::optional<std::string> DifettoVoce(std::size_t posizione) const;
    // The faults of the family as a whole, in Italian: an index that lists elements without
    // its data file, a data file of records without its index, or an index longer than any
    // index can be (its entries past MassimoVoci are never read, so nothing may be allocated).
    // Empty when none.
    std::optional<std::string> DifettoFile() const;
    // A data file of exactly one record with no index: what the first allocation of the
    // earlier write order left when it was interrupted between its record and its index
    // (nothing else writes a data file before its index). The index is written listing that
    // record, so the family opens and takes new elements again. True when it was written.
    bool RiprendiPrimoElemento();
    // An index whose size is not a whole number of entries (cut inside an entry): an element
    // may be lost. The next entry appended overwrites the odd byte. Empty when none.
    std::optional<std::string> DifettoLunghezzaIndice() const;

    // The largest record number an index entry can hold.
    static constexpr std::uint32_t MassimoRecord = 0xFFFF;
    // The most entries an index can hold without repeating a record.
    static constexpr std::size_t MassimoVoci = MassimoRecord + 1;

private:
    std::optional<std::string> Difetto(const platform::BinaryFile& dati, std::uint64_t record,
                                       std::uint16_t r, std::optional<std::size_t> primo) const;
    std::uint16_t Alloca(const std::function<platform::Bytes(std::uint16_t)>& completa,
                         std::size_t& liberi);
    void RifiutaIndiceTroppoLungo(const platform::BinaryFile& indice, const char* operazione) const;
    void Controlla(const platform::Bytes& record) const;
    std::uint64_t Posizione(std::int32_t r) const;

    std::size_t dimensione_;
    std::string fileDati_;
    std::string fileIndice_;
    std::string fileLiberi_;
};
