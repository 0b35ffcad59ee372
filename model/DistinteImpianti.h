#pragma once
// The bills of materials of a job's plants follow their plants.
//
// A plant's bill is the file named by the plant's number beside the job's other files
// ("CASA.002"). When a plant is deleted the later plants move down by one, and when a plant
// is copied over another the target becomes a new plant: their bills move with them (the
// bill of the deleted or replaced plant goes), in one switch with the command's own:
//  1. a journal "<job>.DGI" says which plant command runs, how its switch is recognised in
//     the plant files (the whole plant index of a deletion before and after; the place of the
//     target's schematic in its record before a copy, which the copy always changes), and
//     which bills move;
//  2. each bill that moves is renamed aside, to "<job>.Z" and two letters or digits, a name
//     no plant takes;
//  3. the command writes its files and switches;
//  4. the files say whether it switched: the bills aside then take their new numbers (the
//     deleted or replaced plant's goes) and a deletion's later plants their new numbers, or
//     the bills go back to their old names;
//  5. the journal goes.
// While bills are aside no plant opens one; one that finds its name taken again keeps the
// newer file. Journal and bills aside are files of the job, so a save under another name
// carries them and a replaced job takes them away. An interruption is finished at the next
// open of the job (RiprendiCambioDistinte), by the same decision as step 4, and the user is
// told.
//
// A journal may belong to a command still running in another copy of the program (opening
// the job from another working tree). A plant command holds a lock on the job's folder from
// before its journal is written until it is gone (a lock the system drops when the program
// ends, however it ends), and a journal is finished only under that lock: an open, or another
// plant command, that finds the lock taken leaves the journal alone and says so.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class DirectoryLock;
}

// The bill of plant n (0: the global bill) of the job whose files are named `base` with
// their extensions: base + "." + n in three digits ("CASA.012").
std::string FileDistinta(std::string_view base, std::uint16_t n);

// The journal of the plant command under way in the job `base`, when one is.
std::string FileGiornaleDistinte(std::string_view base);

// A bill file under the number a new plant takes was left by plants no longer there: it is
// removed before the new plant n is listed, so that the plant never opens another's bill. A
// plant command left unfinished is finished first (FinisciCambioDistinte). Throws
// platform::IoError.
void TogliDistintaStantia(std::string_view base, std::uint16_t n);

struct CambioDistinte {
    enum class Comando { Cancellazione, CopiaSopra };
    Comando comando = Comando::Cancellazione;
    std::string base;           // the job's files, without extension
    std::uint16_t impianto = 0; // the plant deleted or copied over
    std::uint16_t record = 0;   // its plant record
    // The whole index (deletion), or the place of the plant's schematic in its record (copy).
    std::vector<std::uint8_t> prima;
    std::vector<std::uint8_t> dopo; // the whole index after a deletion
    struct Messa {
        std::uint16_t numero; // the plant the bill was of
        std::string coda;     // the extension it has aside, with its point
    };
    std::vector<Messa> messe;
    // The lock on the job's folder held while the command runs (none in a journal read back).
    std::shared_ptr<platform::DirectoryLock> blocco;

    // How a command ended, by its files.
    enum class Esito { Fatto, NonFatto, Incerto };
};

// Finishes a plant command left unfinished in the job `base` (RiprendiCambioDistinte, its
// message through Avvisa) before another runs: while one is, a new plant, a deletion or a copy
// would change what its ending is decided on. One that cannot be finished now, or one another
// copy of the program is running, raises platform::IoError. Nothing when none is there.
void FinisciCambioDistinte(std::string_view base);

// Starts the deletion of plant k of the job whose plant index is `indice`: the job's folder is
// locked for the command's life (the result holds the lock), the journal is written and the
// bills of plant k and of the plants after it are put aside. A journal left by an earlier
// command is finished first; one that cannot be finished now, a plant command of another copy
// of the program running in the folder, or a failure here (what was done is undone), throws
// platform::IoError.
CambioDistinte AvviaCancellazione(std::string_view base, std::uint16_t k,
                                  const std::vector<std::uint16_t>& indice);
// The same for the copy over plant k, whose record number and record bytes are given.
CambioDistinte AvviaCopiaSopra(std::string_view base, std::uint16_t k, std::uint16_t record,
                               const std::vector<std::uint8_t>& immagine);

// Ends the command by its files: done, its bills and (a deletion) its plants take their new
// numbers; not done, the bills go back; neither (the files changed by another hand), the
// bills stay aside and Avvisa names them. The journal then goes. Throws platform::IoError
// with the journal left for the next open.
CambioDistinte::Esito ConcludiCambioDistinte(const CambioDistinte& cambio);

// Finishes at the next open a plant command that was interrupted in the job `base`, by
// ConcludiCambioDistinte; one Italian message for it. A command that cannot be finished now
// stays for a later open and its message says so; nothing when no journal is there. A journal
// while another copy of the program runs a plant command in the job's folder may be that
// command's own: it is left alone, `inCorso` (when given) is set, and the message says the job
// cannot be opened until that command ends.
std::vector<std::string> RiprendiCambioDistinte(std::string_view base, std::string_view nome,
                                                bool* inCorso = nullptr);
