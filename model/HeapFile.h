#pragma once
// The heap of a block store (.RDF): variable-length data blocks found through a chain of
// directory blocks.
//
// A directory block is 6,148 bytes: int32 Successivo (file offset of the next directory block,
// -1 = none) and 512 entries RecVoceHeap. Data blocks and further directory blocks are appended
// at the end of the file. A block's handle is 512 x (position of its directory block in the
// chain) + its entry index. Only the current directory block is held in memory; it is written
// back when another block is loaded, by SalvaDirectory and by Chiudi.
//
// Reading or rewriting a block never grows the file: a handle past the chain, an entry not in
// use or a block that lies outside the file raise platform::IoError. Only allocation extends
// the directory chain.

#include "platform/Bytes.h"
#include "platform/Files.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A directory entry (12 bytes): Stato at 0 (1 never used, 3 in use), 3 spare bytes, int32
// LunghezzaBlocco at 4, int32 Posizione at 8.
struct RecVoceHeap {
    static constexpr std::size_t Size = 12;
    static constexpr std::uint8_t MaiUsata = 1;
    static constexpr std::uint8_t InUso = 3;

    std::uint8_t Stato = MaiUsata;
    std::int32_t LunghezzaBlocco = 0;
    std::int32_t Posizione = 0;

    static RecVoceHeap Leggi(const platform::Bytes& immagine, std::size_t offset);
    // Writes the three fields into the image; the spare bytes keep what the image holds.
    void Scrivi(platform::Bytes& immagine, std::size_t offset) const;
};

class TC_HEAP_FILE {
public:
    static constexpr std::int32_t VociPerBlocco = 512;
    static constexpr std::size_t DimensioneDirectory = 4 + VociPerBlocco * RecVoceHeap::Size;

    TC_HEAP_FILE() = default;
    // Closes quietly: a failure to write the directory back is lost here; call Chiudi to see it.
    ~TC_HEAP_FILE();
    TC_HEAP_FILE(const TC_HEAP_FILE&) = delete;
    TC_HEAP_FILE& operator=(const TC_HEAP_FILE&) = delete;

    // Opens the file; only when it does not exist, creates it (whole, through a temporary
    // file) with one empty directory block.
    // The first directory block becomes current.
    void Apri(std::string_view nome);
    // Stores n bytes as a new block at the end of the file and returns its handle.
    std::int32_t Alloca(const void* dati, std::size_t n);
    // The bytes of a block in use.
    std::vector<std::uint8_t> Leggi(std::int32_t handle);
    // Writes n bytes over a block in use, in place; n must be the block's length.
    void Riscrivi(std::int32_t handle, const void* dati, std::size_t n);
    // Makes current the directory block that holds the handle. When the chain ends before it,
    // one new directory block is appended and linked (this is how allocation grows the chain).
    void CaricaDirectory(std::int32_t handle);
    // Writes the current directory block back when dirty and closes the file.
    void Chiudi();

    // Writes the current directory block back when dirty.
    void SalvaDirectory();
    // Writes the directory block back and puts the file on disk.
    void Sincronizza();
    // The length of a block in use that lies inside the file; nullopt for any other handle.
    // Never grows the file.
    std::optional<std::int32_t> LunghezzaBloccoInUso(std::int32_t handle);

    bool Aperto() const { return file_.has_value(); }
    const std::string& Nome() const { return nome_; }
    // The handle of entry 0 of the current directory block, and that block's file offset.
    std::int32_t BaseDirectory() const { return base_; }
    std::uint64_t PosizioneDirectory() const { return posizione_; }

private:
    // Makes current the block holding the handle; when the chain ends before it, appends a
    // block if asked to, otherwise returns false.
    bool CercaDirectory(std::int32_t handle, bool cresci, const char* operazione);
    void CaricaBlocco(std::uint64_t posizione, std::int32_t base);
    RecVoceHeap VoceInUso(std::int32_t handle, const char* operazione);
    RecVoceHeap Voce(std::int32_t indice) const;
    platform::BinaryFile& File();
    [[noreturn]] void Errore(const char* operazione, const std::string& motivo) const;

    std::optional<platform::BinaryFile> file_;
    std::string nome_;
    platform::Bytes directory_{DimensioneDirectory};
    std::int32_t base_ = 0;
    std::uint64_t posizione_ = 0;
    bool sporca_ = false;
};
