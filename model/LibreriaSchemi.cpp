/*
 * Finds where one schematic starts in a library file and builds the bytes of such a file from
 * separate streams. Both directions share one layout: a table of 32-bit offsets counted from the
 * start of the file, then the streams back to back. The table holds starts only, so neither method
 * records or returns a stream's length.
 */
#include "model/LibreriaSchemi.h"

#include "platform/Bytes.h"
#include "platform/Files.h"

#include <limits>
#include <stdexcept>

using platform::Bytes;
using platform::IoError;

std::int32_t LibreriaSchemi::Posizione(const std::string& percorso, int voce) {
    if (voce < 1 || voce > NumeroVoci)
        throw IoError(percorso, "lettura",
                      "voce " + std::to_string(voce) + " della libreria degli schemi inesistente");
    const platform::BinaryFile file(percorso, platform::BinaryFile::Mode::ReadOnly);
    if (file.Size() < DimensioneTesta)
        throw IoError(percorso, "lettura", "intestazione della libreria degli schemi troncata");
    const Bytes testa(file.ReadAt(0, DimensioneTesta));
    // Entries count from 1, so entry 3 has its offset at bytes 8 to 11.
    const std::int32_t posizione = testa.I32(static_cast<std::size_t>(voce - 1) * 4);
    if (posizione == -1)
        throw IoError(percorso, "lettura",
                      "la voce " + std::to_string(voce) + " della libreria degli schemi è vuota");
    // An offset below 144 would point into the table itself. This test also stops negative values
    // other than -1, so the unsigned cast after it sees only positive ones.
    if (posizione < static_cast<std::int32_t>(DimensioneTesta) ||
        static_cast<std::uint64_t>(posizione) >= file.Size())
        throw IoError(percorso, "lettura",
                      "la voce " + std::to_string(voce) +
                          " della libreria degli schemi punta fuori dal file");
    return posizione;
}

std::vector<std::uint8_t>
LibreriaSchemi::Componi(const std::vector<std::vector<std::uint8_t>>& schemi) {
    if (schemi.size() > static_cast<std::size_t>(NumeroVoci))
        throw std::invalid_argument("LibreriaSchemi: più di 36 schemi");
    Bytes testa(DimensioneTesta);
    std::vector<std::uint8_t> corpo;
    for (int i = 0; i < NumeroVoci; ++i) {
        const auto voce = static_cast<std::size_t>(i);
        // An empty stream gets the same -1 as a missing one, and Posizione reports both as empty.
        if (voce >= schemi.size() || schemi[voce].empty()) {
            testa.SetI32(voce * 4, -1);
            continue;
        }
        // With streams of 10 and 20 bytes, entry 1 starts at 144 and entry 2 at 154.
        const std::uint64_t posizione = DimensioneTesta + corpo.size();
        if (posizione > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            throw std::invalid_argument("LibreriaSchemi: libreria troppo grande");
        testa.SetI32(voce * 4, static_cast<std::int32_t>(posizione));
        corpo.insert(corpo.end(), schemi[voce].begin(), schemi[voce].end());
    }
    std::vector<std::uint8_t> out = testa.vector();
    out.insert(out.end(), corpo.begin(), corpo.end());
    return out;
}
