// Writes arbitrary index, free-list and data files of a record family to a temporary
// directory, then counts, reads, allocates and deletes, checking that allocation never hands
// out a live record and that the count follows the free-list file.
#include "model/FamigliaRecord.h"

#include "platform/Files.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Takes values off the front of the input without owning it. A short input is never an error: U8
// gives 0 once the bytes run out and Parte gives fewer bytes than asked, so p stays within the
// data.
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

// The folder is made once, at the first call, and every later input of the process reuses it;
// mkdtemp fills in the X's of t in place.
const std::string& Cartella() {
    static const std::string dir = [] {
        std::string t = (std::filesystem::temp_directory_path() / "fuzz-famiglia-XXXXXX").string();
        if (!mkdtemp(t.data())) std::abort();
        return t + "/";
    }();
    return dir;
}

// The file of the previous input goes first, otherwise one meant to be absent would still be
// there.
void Prepara(const std::string& path, bool presente, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (presente) platform::WriteFileAtomic(path, bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Lettore in{data, size};
    // Bits 1, 2 and 4 say which of the data, index and free-list files exist, bit 8 picks the
    // 8-bit counter, and the high half gives a record size of 1 to 16. So 0x3B means 4-byte
    // records, no free-list file and the 8-bit counter.
    const std::uint8_t flag = in.U8();
    const std::size_t dimensione = 1 + (flag >> 4);
    // An arbitrary starting count, unrelated to the free-list file: each allocation must replace
    // it with the real one.
    std::uint16_t liberi = in.U16();
    const auto indice = in.Parte(in.U16() % 512);
    const auto libere = in.Parte(in.U16() % 512);
    const auto dati = in.Parte(in.n);

    FamigliaRecord fam(dimensione);
    const std::string& dir = Cartella();
    fam.AssegnaFile(dir + "F.DAT", dir + "F.IDX", dir + "F.LIB");
    Prepara(fam.FileDati(), flag & 1, dati);
    Prepara(fam.FileIndice(), flag & 2, indice);
    Prepara(fam.FileLiberi(), flag & 4, libere);

    // Damaged files may raise IoError at any step, which just ends this input; a broken promise
    // aborts.
    try {
        (void)fam.NumeroVoci();
        (void)fam.ContaLiberi();
        // Each read has its own catch, so one bad entry does not stop the others from being tried.
        for (std::uint16_t r : fam.LeggiIndice()) {
            try {
                (void)fam.LeggiRecord(r);
            } catch (const platform::IoError&) {
            }
        }
        for (int i = 0; i < 3; ++i) {
            // With no data file and no entries listed the family starts again: record 0 and an
            // index of it alone; with entries listed the allocation raises.
            const bool nuova = !std::filesystem::exists(fam.FileDati());
            const std::vector<std::uint16_t> prima =
                nuova ? std::vector<std::uint16_t>{} : fam.LeggiIndice();
            // The fill differs each round (0xA0, 0xA1, 0xA2), so reading back an earlier round's
            // record would show.
            const platform::Bytes record(std::vector<std::uint8_t>(dimensione, 0xA0 + i));
            std::uint16_t r = 0;
            if (flag & 8) {
                std::uint8_t liberi8 = static_cast<std::uint8_t>(liberi);
                r = fam.NuovoRecord(record, liberi8);
                liberi = liberi8;
                // The 8-bit count stops at 255: with 300 free records it must say 255, not 44.
                if (liberi8 != std::min<std::size_t>(fam.ContaLiberi(), 255)) std::abort();
            } else {
                r = fam.NuovoRecord(record, liberi);
                if (liberi != fam.ContaLiberi()) std::abort();
            }
            if (std::find(prima.begin(), prima.end(), r) != prima.end()) std::abort();
            std::vector<std::uint16_t> dopo = prima;
            dopo.push_back(r);
            if (fam.LeggiIndice() != dopo) std::abort();
            if (fam.LeggiRecord(r) != record) std::abort();
            // Deleting in the second round leaves the third to allocate just after a record was
            // freed.
            if (i == 1 && fam.NumeroVoci() > 1) {
                const std::uint16_t tolto = fam.CancellaVoce(0, liberi);
                if (tolto != dopo.front() || liberi != fam.ContaLiberi()) std::abort();
            }
        }
    } catch (const platform::IoError&) {
    }
    return 0;
}
