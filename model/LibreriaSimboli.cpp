/*
 * Reads one symbol record by its code and joins symbols into the bytes of a library. The file has
 * no index, so a symbol's place follows from its code alone, and the order given to Componi
 * decides which code each symbol answers to.
 */
#include "model/LibreriaSimboli.h"

#include "platform/Bytes.h"
#include "platform/Files.h"

using platform::Bytes;
using platform::IoError;

SimboloLibreria LibreriaSimboli::Leggi(const std::string& percorso, int codice) {
    if (codice < 1 || codice > NumeroSimboli)
        throw IoError(percorso, "lettura",
                      "codice di simbolo " + std::to_string(codice) +
                          " fuori dall'intervallo 1..59");
    const platform::BinaryFile file(percorso, platform::BinaryFile::Mode::ReadOnly);
    // Code 3 is read at byte 432 and needs a file of at least 648 bytes.
    const auto posizione = static_cast<std::uint64_t>(codice - 1) * SimboloLibreria::Size;
    if (file.Size() < posizione + SimboloLibreria::Size)
        throw IoError(percorso, "lettura",
                      "la libreria non contiene il simbolo " + std::to_string(codice));
    const Bytes record(file.ReadAt(posizione, SimboloLibreria::Size));
    SimboloLibreria simbolo = SimboloLibreria::FromBytes(record);
    // The check needs the decoded fields, so it comes after FromBytes; a record that fails it
    // never reaches the caller.
    if (!simbolo.Valido())
        throw IoError(percorso, "lettura",
                      "il simbolo " + std::to_string(codice) + " non è valido");
    return simbolo;
}

std::vector<std::uint8_t> LibreriaSimboli::Componi(std::span<const SimboloLibreria> simboli) {
    std::vector<std::uint8_t> out;
    out.reserve(simboli.size() * SimboloLibreria::Size);
    for (const SimboloLibreria& s : simboli) {
        const Bytes b = s.ToBytes();
        out.insert(out.end(), b.vector().begin(), b.vector().end());
    }
    return out;
}
