// Writes an arbitrary block store (.RDF and .IDF) to a temporary directory, reads a few
// chains and blocks back, stores a file as a new chain (appended, then beside the others on
// free records) and over an old one, and frees a chain. A new chain must read back as the
// bytes stored.
//
// Input: flags, then the .RDF as either raw bytes or bytes laid over one empty directory block
// followed by a tail, then the .IDF; the rest is the external file to store.
#include "model/RandomFile.h"

#include "platform/Files.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Lettore {
    const std::uint8_t* p;
    std::size_t n;
    std::uint8_t U8() {
        if (n == 0) return 0;
        --n;
        return *p++;
    }
    std::uint16_t U16() { return static_cast<std::uint16_t>(U8() | (U8() << 8)); }
    std::vector<std::uint8_t> Parte(std::size_t k) {
        k = std::min(k, n);
        std::vector<std::uint8_t> out(p, p + k);
        p += k;
        n -= k;
        return out;
    }
};

const std::string& Cartella() {
    static const std::string dir = [] {
        std::string t = (std::filesystem::temp_directory_path() / "fuzz-random-XXXXXX").string();
        if (!mkdtemp(t.data())) std::abort();
        return t + "/";
    }();
    return dir;
}

std::vector<std::uint8_t> Ripeti(const std::vector<std::uint8_t>& seme, std::size_t n) {
    std::vector<std::uint8_t> out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = seme.empty() ? static_cast<std::uint8_t>(i) : seme[i % seme.size()] ^ (i >> 8);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Lettore in{data, size};
    const std::uint8_t flag = in.U8();
    std::vector<std::uint8_t> rdf;
    if (flag & 1) {
        rdf = in.Parte(in.U16());
    } else {
        rdf.assign(TC_HEAP_FILE::DimensioneDirectory, 0);
        rdf[0] = rdf[1] = rdf[2] = rdf[3] = 0xFF;
        for (std::size_t i = 0; i < 512; ++i) rdf[4 + 12 * i] = 1;
        const auto sopra = in.Parte(in.U16() % TC_HEAP_FILE::DimensioneDirectory);
        std::copy(sopra.begin(), sopra.end(), rdf.begin());
        const auto coda = in.Parte(in.U16());
        rdf.insert(rdf.end(), coda.begin(), coda.end());
    }
    const auto idf = in.Parte(in.U16());
    const std::int32_t vecchio = in.U8();
    const std::size_t lunghezza = in.U16() % 3000;
    const auto esterno = Ripeti(in.Parte(in.n), lunghezza);

    const std::string& dir = Cartella();
    const std::string base = dir + "STORE";
    platform::WriteFileAtomic(base + ".RDF", rdf);
    platform::WriteFileAtomic(base + ".IDF", idf);
    platform::WriteFileAtomic(dir + "esterno.tmp", esterno);

    try {
        TC_RANDOM_FILE store(base);
        for (std::int32_t r : {1, 2, vecchio}) {
            try {
                (void)store.LeggiFile(dir + "letto.tmp", r, r);
            } catch (const platform::IoError&) {
            }
        }
        for (std::int32_t h : {0, 1, 511, 512, 1000}) {
            try {
                (void)store.Heap().Leggi(h);
            } catch (const platform::IoError&) {
            }
        }
        std::int32_t primo = -1, ultimo = -1;
        const int esito = store.ScriviFile(dir + "esterno.tmp", primo, ultimo);
        if ((esito == 1) != esterno.empty()) std::abort();
        if (esito == 0) {
            if (store.LeggiFile(dir + "letto.tmp", primo, ultimo) != 0) std::abort();
            if (platform::ReadWholeFile(dir + "letto.tmp") != esterno) std::abort();
        }
        // A new chain beside the others, whatever the free list holds, reads back as stored;
        // then a chain of any number is freed.
        try {
            std::int32_t p3 = -1, u3 = -1;
            if (store.ScriviCatenaNuova(dir + "esterno.tmp", p3, u3) == 0) {
                if (store.LeggiFile(dir + "letto.tmp", p3, u3) != 0) std::abort();
                if (platform::ReadWholeFile(dir + "letto.tmp") != esterno) std::abort();
                // Named through its first record, the new chain is never freed.
                const auto nominati = store.RecordDelleCatene({p3});
                if (nominati && (!nominati->count(u3) || store.LiberaCatena(p3, *nominati)))
                    std::abort();
                if (store.LeggiFile(dir + "letto.tmp", p3, u3) != 0) std::abort();
            }
            store.LiberaCatena(vecchio);
            (void)store.RecordLiberi();
        } catch (const platform::IoError&) {
        }
        std::int32_t p2 = vecchio, u2 = vecchio;
        try {
            (void)store.ScriviFile(dir + "esterno.tmp", p2, u2);
            (void)store.LeggiFile(dir + "letto.tmp", p2, u2);
        } catch (const platform::IoError&) {
        }
        store.Chiudi();
    } catch (const platform::IoError&) {
    }
    return 0;
}
