/*
 * Stores variable-length blocks in one growing file and finds them again by handle through a
 * linked chain of directory blocks. CercaDirectory walks the chain until the wanted directory
 * block is the one in memory; the entry decoded from that image then gives the offset and length
 * of the data. directory_, base_, posizione_ and sporca_ describe that single cached block and
 * must change together, with pending entries saved before another block replaces it. Apri has to
 * come before any read, write or allocation.
 */
#include "HeapFile.h"

#include <limits>
#include <stdexcept>

using platform::BinaryFile;
using platform::Bytes;
using platform::IoError;

namespace {

constexpr std::uint64_t kMassimaPosizione = std::numeric_limits<std::int32_t>::max();

// Entries start after the 4-byte link: entry 0 is at 4, entry 1 at 16, and entry 511 at 6,136,
// ending at 6,148.
std::size_t OffsetVoce(std::int32_t indice) {
    return 4 + static_cast<std::size_t>(indice) * RecVoceHeap::Size;
}

// A directory block with no successor and every entry never used.
Bytes DirectoryVuota() {
    Bytes b(TC_HEAP_FILE::DimensioneDirectory);
    b.SetI32(0, -1);
    // An unused entry has state 1, not 0, so each one is written out; Alloca looks for that value.
    for (std::int32_t i = 0; i < TC_HEAP_FILE::VociPerBlocco; ++i)
        RecVoceHeap{}.Scrivi(b, OffsetVoce(i));
    return b;
}

} // namespace

RecVoceHeap RecVoceHeap::Leggi(const Bytes& immagine, std::size_t offset) {
    RecVoceHeap v;
    v.Stato = immagine.U8(offset);
    v.LunghezzaBlocco = immagine.I32(offset + 4);
    v.Posizione = immagine.I32(offset + 8);
    return v;
}

void RecVoceHeap::Scrivi(Bytes& immagine, std::size_t offset) const {
    immagine.SetU8(offset, Stato);
    immagine.SetI32(offset + 4, LunghezzaBlocco);
    immagine.SetI32(offset + 8, Posizione);
}

TC_HEAP_FILE::~TC_HEAP_FILE() {
    // An exception leaving a destructor would end the program.
    try {
        Chiudi();
    } catch (...) {
    }
}

void TC_HEAP_FILE::Errore(const char* operazione, const std::string& motivo) const {
    throw IoError(nome_, operazione, motivo);
}

BinaryFile& TC_HEAP_FILE::File() {
    if (!file_) throw std::logic_error("TC_HEAP_FILE: archivio dei blocchi non aperto");
    return *file_;
}

void TC_HEAP_FILE::Apri(std::string_view nome) {
    // Pending entries of the previous archive must reach its own file before nome_ and file_
    // change.
    Chiudi();
    nome_ = std::string(nome);
    file_ = BinaryFile::OpenIfExists(nome_, BinaryFile::Mode::ReadWrite);
    if (!file_) {
        // Written whole before it is opened: an interruption never leaves a file too short
        // to open again.
        platform::WriteFileAtomic(nome_, DirectoryVuota().vector());
        file_.emplace(nome_, BinaryFile::Mode::ReadWrite);
    }
    if (file_->Size() < DimensioneDirectory) {
        file_.reset();
        Errore("lettura", "archivio dei blocchi troppo corto");
    }
    CaricaBlocco(0, 0);
}

void TC_HEAP_FILE::Chiudi() {
    if (!file_) return;
    try {
        SalvaDirectory();
    } catch (...) {
        // The file is released even when the save fails, and the caller still gets the error.
        file_.reset();
        throw;
    }
    file_.reset();
}

void TC_HEAP_FILE::SalvaDirectory() {
    if (!sporca_ || !file_) return;
    file_->WriteAt(posizione_, directory_.vector());
    // Cleared only after the write returns, so a failed save can be tried again.
    sporca_ = false;
}

void TC_HEAP_FILE::Sincronizza() {
    SalvaDirectory();
    File().Flush();
}

// Replaces the cached block and drops unsaved changes, so callers save first. The read precedes
// the assignments: if it throws, the old block and its position still match.
void TC_HEAP_FILE::CaricaBlocco(std::uint64_t posizione, std::int32_t base) {
    directory_ = Bytes(File().ReadAt(posizione, DimensioneDirectory));
    base_ = base;
    posizione_ = posizione;
    sporca_ = false;
}

RecVoceHeap TC_HEAP_FILE::Voce(std::int32_t indice) const {
    return RecVoceHeap::Leggi(directory_, OffsetVoce(indice));
}

// The links only lead forward, so a handle below base_ restarts from the block at offset 0. Handle
// 1300 moves base_ from 0 to 512 to 1024 and is entry 276 there.
bool TC_HEAP_FILE::CercaDirectory(std::int32_t handle, bool cresci, const char* operazione) {
    if (handle < 0) Errore(operazione, "blocco " + std::to_string(handle) + " non valido");
    BinaryFile& file = File();
    if (handle < base_) {
        SalvaDirectory();
        CaricaBlocco(0, 0);
    }
    const std::uint64_t dimensione = file.Size();
    while (handle - base_ >= VociPerBlocco) {
        const std::int32_t successivo = directory_.I32(0);
        if (successivo == -1) break;
        if (successivo < 0 ||
            static_cast<std::uint64_t>(successivo) + DimensioneDirectory > dimensione)
            Errore(operazione, "directory dei blocchi danneggiata");
        // Each block of the chain takes its own 6,148 bytes: a longer chain loops.
        const std::uint64_t blocchi = static_cast<std::uint64_t>(base_ / VociPerBlocco) + 2;
        if (blocchi * DimensioneDirectory > dimensione)
            Errore(operazione, "catena delle directory dei blocchi ciclica");
        SalvaDirectory();
        CaricaBlocco(static_cast<std::uint64_t>(successivo), base_ + VociPerBlocco);
    }
    if (handle - base_ < VociPerBlocco) return true;
    if (!cresci) return false;

    // The chain has ended: append an empty block, then link it, so the chain on disk never
    // points at a block that is not there.
    const std::uint64_t nuova = dimensione;
    // The new offset is stored in an int32 link, so the whole block must end within that range.
    if (nuova + DimensioneDirectory > kMassimaPosizione)
        Errore("scrittura", "archivio dei blocchi troppo grande");
    const Bytes vuota = DirectoryVuota();
    file.WriteAt(nuova, vuota.vector());
    directory_.SetI32(0, static_cast<std::int32_t>(nuova));
    sporca_ = true;
    // This writes the link at posizione_, which must still be the old block's offset; the cache
    // moves to the new block only afterwards.
    SalvaDirectory();
    directory_ = vuota;
    base_ += VociPerBlocco;
    posizione_ = nuova;
    sporca_ = false;
    // One call adds one block. After a chain of a single block, handle 600 is found in the new
    // one, while handle 1100 still gives false.
    return handle - base_ < VociPerBlocco;
}

void TC_HEAP_FILE::CaricaDirectory(std::int32_t handle) {
    CercaDirectory(handle, true, "lettura");
}

// The search for a never used entry starts in the cached block and goes forward, so earlier blocks
// are not revisited.
std::int32_t TC_HEAP_FILE::Alloca(const void* dati, std::size_t n) {
    BinaryFile& file = File();
    std::int32_t indice = 0;
    for (;;) {
        while (indice < VociPerBlocco && Voce(indice).Stato != RecVoceHeap::MaiUsata) ++indice;
        if (indice < VociPerBlocco) break;
        // Asks for the first handle of the next block, which is loaded if linked and appended
        // otherwise.
        CercaDirectory(base_ + VociPerBlocco, true, "scrittura");
        indice = 0;
    }
    // Taken after the search, because a new directory block moves the end of the file.
    const std::uint64_t posizione = file.Size();
    // Subtracting instead of adding keeps a huge n from overflowing; the check also makes both
    // int32 casts below exact.
    if (posizione > kMassimaPosizione || n > kMassimaPosizione - posizione)
        Errore("scrittura", "archivio dei blocchi troppo grande");
    // The data goes first: a failed write leaves the entry unused.
    file.WriteAt(posizione, dati, n);
    RecVoceHeap voce = Voce(indice);
    voce.Stato = RecVoceHeap::InUso;
    voce.LunghezzaBlocco = static_cast<std::int32_t>(n);
    voce.Posizione = static_cast<std::int32_t>(posizione);
    voce.Scrivi(directory_, OffsetVoce(indice));
    // The entry is so far only in memory; it reaches the file at the next save.
    sporca_ = true;
    return base_ + indice;
}

RecVoceHeap TC_HEAP_FILE::VoceInUso(std::int32_t handle, const char* operazione) {
    const std::string nome = "blocco " + std::to_string(handle);
    if (!CercaDirectory(handle, false, operazione)) Errore(operazione, nome + " inesistente");
    const RecVoceHeap voce = Voce(handle - base_);
    if (voce.Stato != RecVoceHeap::InUso) Errore(operazione, nome + " non in uso");
    // The sum is made in 64 bits, since two large int32 values would overflow.
    if (voce.LunghezzaBlocco < 0 || voce.Posizione < 0 ||
        static_cast<std::uint64_t>(voce.Posizione) +
                static_cast<std::uint64_t>(voce.LunghezzaBlocco) >
            File().Size())
        Errore(operazione, nome + " fuori dal file");
    return voce;
}

std::vector<std::uint8_t> TC_HEAP_FILE::Leggi(std::int32_t handle) {
    const RecVoceHeap voce = VoceInUso(handle, "lettura");
    return File().ReadAt(static_cast<std::uint64_t>(voce.Posizione),
                         static_cast<std::size_t>(voce.LunghezzaBlocco));
}

void TC_HEAP_FILE::Riscrivi(std::int32_t handle, const void* dati, std::size_t n) {
    const RecVoceHeap voce = VoceInUso(handle, "scrittura");
    // Data blocks have no spare room, so a longer write would run over whatever follows.
    if (n != static_cast<std::size_t>(voce.LunghezzaBlocco))
        Errore("scrittura",
               "blocco " + std::to_string(handle) + " di lunghezza diversa dai dati da scrivere");
    File().WriteAt(static_cast<std::uint64_t>(voce.Posizione), dati, n);
}

std::optional<std::int32_t> TC_HEAP_FILE::LunghezzaBloccoInUso(std::int32_t handle) {
    // Negative handles are tested first because CercaDirectory throws on them. A damaged chain
    // still raises an error here.
    if (handle < 0 || !CercaDirectory(handle, false, "lettura")) return std::nullopt;
    const RecVoceHeap voce = Voce(handle - base_);
    if (voce.Stato != RecVoceHeap::InUso || voce.LunghezzaBlocco < 0 || voce.Posizione < 0 ||
        static_cast<std::uint64_t>(voce.Posizione) +
                static_cast<std::uint64_t>(voce.LunghezzaBlocco) >
            File().Size())
        return std::nullopt;
    return voce.LunghezzaBlocco;
}
