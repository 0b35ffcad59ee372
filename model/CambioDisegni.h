#pragma once
// Element drawings (a plant's generator, a standard manifold, a pipe run) stored beside the
// ones in use and switched at one point for the whole job.
//
// Each drawing goes to a new chain of the job's block store, which touches no chain in use;
// the store is put on disk; then a journal "<job>.DGE" lists every changed record with its
// image before and after, and its writing is the switch: each record file whose elements
// change is then written anew with all of its changed records in one atomic replacement, and
// the journal goes. An interruption after the journal is finished at the next open of the job
// (RiprendiCambioDisegni), which writes the records still old, so every element names its old
// drawing and placement or, all of them, their new ones. Only once the journal is gone are the
// old chains freed. A failure before the journal, or an object dropped before Concludi, frees
// instead the new chains that no record came to name; after it nothing is freed until the
// switch is finished. No chain is ever freed while a sheet or an element names one of its
// records: losing the space of a chain is safe, freeing one still in use is not.

#include "model/FamigliaRecord.h"
#include "model/RandomFile.h"
#include "platform/Bytes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct DatiEdificio;

class CambioDisegni {
public:
    // The job's block store, open, and the job record whose sheets name backgrounds.
    CambioDisegni(TC_RANDOM_FILE& store, const DatiEdificio& lavoro);
    // Unless concluded, frees the new chains quietly.
    ~CambioDisegni();
    CambioDisegni(const CambioDisegni&) = delete;
    CambioDisegni& operator=(const CambioDisegni&) = delete;

    // Stores a drawing file as a new chain; -1 and -1 for an empty file.
    CatenaRDF Memorizza(std::string_view file);
    // An element's record to switch: its whole new image (of the family's record size), which
    // names `nuova` (a chain from Memorizza, or -1 and -1) where the record on disk names
    // `vecchia`. A record registered again takes the later image.
    void Registra(const FamigliaRecord& famiglia, std::int32_t record, platform::Bytes immagine,
                  CatenaRDF vecchia, CatenaRDF nuova);
    // Puts the store on disk, writes the journal, each family's records (in the order the
    // families were first registered) and removes the journal, then frees the old chains. A
    // switch left unfinished by an earlier save is finished first. Throws platform::IoError:
    // before the journal nothing is switched; after it, the switch is finished at once where
    // the disk allows, or at the next open of the job, and the error says so.
    void Concludi();

private:
    struct Famiglia {
        FamigliaRecord famiglia;
        std::map<std::int32_t, platform::Bytes> record;
    };
    void Libera();

    TC_RANDOM_FILE& store_;
    const DatiEdificio& lavoro_;
    std::vector<Famiglia> famiglie_;
    // The first records of every chain the switch involves, old and new.
    std::vector<std::int32_t> catene_;
    bool liberato_ = false;
};

// The journal of an unfinished switch of element drawings of the job `base`.
std::string FileGiornaleDisegni(std::string_view base);

// Finishes at the open of the job `base` a switch of element drawings that was interrupted:
// the records its journal lists that are still as before take their new images, then the
// journal goes. A journal that does not read, or records changed since by another hand, are
// reported and nothing is written. One Italian message (`nome` is the job's name); none when
// no journal is there. A switch that cannot be finished now stays for a later open, and its
// message says so.
std::vector<std::string> RiprendiCambioDisegni(std::string_view base, std::string_view nome);

// The records of the store named by a sheet of the job record (all 100 entries, removed
// sheets too) or by an element of any record of the job's plant, manifold and pipe-run files
// (listed or not, so a deleted element's drawing is never handed out again): every first and
// last record named and every piece on the chains they start. nullopt when the files are too
// large or damaged to go through: then nothing may be freed.
std::optional<std::unordered_set<std::int32_t>> RecordNominati(TC_RANDOM_FILE& store,
                                                               const DatiEdificio& lavoro);

// Frees each chain of the list none of whose records is named, quietly: a failure leaves
// records that nothing uses. Returns how many were freed.
std::size_t LiberaCateneNonNominate(TC_RANDOM_FILE& store, const DatiEdificio& lavoro,
                                    const std::vector<std::int32_t>& primi);
