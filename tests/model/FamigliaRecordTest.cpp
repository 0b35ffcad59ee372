#include "model/FamigliaRecord.h"

#include "../CamminoGuasti.h"

#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

using platform::Bytes;
using platform::IoError;
using Voci = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kDim = 16;

// A record whose bytes all carry one tag, so a record read back shows which one it is.
Bytes Record(std::uint8_t tag) {
    return Bytes(std::vector<std::uint8_t>(kDim, tag));
}

Voci Le(std::initializer_list<std::uint16_t> voci) {
    Voci out;
    for (std::uint16_t v : voci) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return out;
}

Voci Contenuto(const std::string& path) {
    return platform::ReadWholeFile(path);
}

void Scrivi(const std::string& path, const Voci& bytes) {
    platform::WriteFileAtomic(path, bytes);
}

// A family of plants-like files in a temporary directory.
struct Famiglia {
    TempDir dir;
    FamigliaRecord fam{kDim};
    std::string dati = dir / "LAVORO.IMP";
    std::string indice = dir / "LAVORO.IIM";
    std::string liberi = dir / "LAVORO.LIM";

    Famiglia() { fam.AssegnaFile(dati, indice, liberi); }

    // A data file of n records tagged 0..n-1, an index and a free list.
    void Prepara(std::size_t n, std::initializer_list<std::uint16_t> vive,
                 std::initializer_list<std::uint16_t> libere) {
        Voci d;
        for (std::size_t r = 0; r < n; ++r) d.insert(d.end(), kDim, static_cast<std::uint8_t>(r));
        Scrivi(dati, d);
        Scrivi(indice, Le(vive));
        if (libere.size() > 0) Scrivi(liberi, Le(libere));
    }
};

} // namespace

TEST(FamigliaRecord, FirstAllocationCreatesDataAndIndex) {
    Famiglia f;
    std::uint16_t liberi = 0;
    EXPECT_EQ(f.fam.NumeroVoci(), 0u);
    EXPECT_EQ(f.fam.NuovoRecord(Record(0xA5), liberi), 0);
    EXPECT_EQ(Contenuto(f.indice), Le({0}));
    EXPECT_EQ(Contenuto(f.dati), Record(0xA5).vector());
    EXPECT_FALSE(fs::exists(f.liberi));
    EXPECT_EQ(liberi, 0);
    // With no free list the next number is the index length, written at its own offset.
    EXPECT_EQ(f.fam.NuovoRecord(Record(0xB6), liberi), 1);
    EXPECT_EQ(Contenuto(f.indice), Le({0, 1}));
    EXPECT_EQ(f.fam.LeggiRecord(1), Record(0xB6));
    EXPECT_EQ(f.fam.NumeroVoci(), 2u);
}

TEST(FamigliaRecord, FreeListIsUsedFromItsEndThenRemoved) {
    Famiglia f;
    // Ten records; 5 and 9 are free.
    f.Prepara(10, {0, 1, 2, 3, 4, 6, 7, 8}, {5, 9});
    std::uint16_t liberi = 2;

    EXPECT_EQ(f.fam.NuovoRecord(Record(0xE9), liberi), 9);
    EXPECT_EQ(liberi, 1);
    EXPECT_EQ(Contenuto(f.liberi), Le({5}));
    EXPECT_EQ(f.fam.LeggiIndice(), (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 6, 7, 8, 9}));
    EXPECT_EQ(f.fam.LeggiRecord(9), Record(0xE9));
    EXPECT_EQ(f.fam.LeggiRecord(8), Record(8));

    EXPECT_EQ(f.fam.NuovoRecord(Record(0xE5), liberi), 5);
    EXPECT_EQ(liberi, 0);
    EXPECT_FALSE(fs::exists(f.liberi));
    EXPECT_EQ(f.fam.LeggiRecord(5), Record(0xE5));

    EXPECT_EQ(f.fam.NuovoRecord(Record(0xEA), liberi), 10);
    EXPECT_EQ(f.fam.NumeroVoci(), 11u);
    EXPECT_EQ(fs::file_size(f.dati), 11 * kDim);
    EXPECT_EQ(f.fam.LeggiVoce(10), std::optional<std::uint16_t>(10));
}

TEST(FamigliaRecord, DeletingAPlantFreesItsRecordForTheNextOne) {
    Famiglia f;
    f.Prepara(3, {0, 1, 2}, {});
    std::uint16_t liberi = 0;

    EXPECT_EQ(f.fam.CancellaVoce(1, liberi), 1);
    EXPECT_EQ(liberi, 1);
    EXPECT_EQ(Contenuto(f.liberi), Le({1}));
    EXPECT_EQ(Contenuto(f.indice), Le({0, 2}));
    // The caller renumbers what follows with a two-byte write inside the record.
    f.fam.ScriviCampo(2, 6, {0x02, 0x00});
    Voci atteso(kDim, 2);
    atteso[6] = 0x02;
    atteso[7] = 0x00;
    EXPECT_EQ(f.fam.LeggiRecord(2).vector(), atteso);

    EXPECT_EQ(f.fam.NuovoRecord(Record(0x11), liberi), 1);
    EXPECT_EQ(liberi, 0);
    EXPECT_FALSE(fs::exists(f.liberi));
    EXPECT_EQ(Contenuto(f.indice), Le({0, 2, 1}));

    EXPECT_THROW(f.fam.CancellaVoce(3, liberi), IoError);
    EXPECT_THROW(f.fam.ScriviCampo(3, 0, {1}), IoError);
    EXPECT_THROW(f.fam.ScriviCampo(0, kDim - 1, {1, 2}), std::out_of_range);
}

// The count of the job record may be stale: the free-list file is what counts.
TEST(FamigliaRecord, CountThatDisagreesWithTheFreeListFollowsTheFile) {
    struct Caso {
        const char* nome;
        std::initializer_list<std::uint16_t> libere;
        std::uint16_t conteggio;
        std::uint16_t atteso;
        std::uint16_t restanti;
    };
    const Caso casi[] = {
        {"count above the file", {7}, 3, 7, 0},
        {"count without a file", {}, 2, 7, 0},
        {"count 0 with a file", {4}, 0, 4, 0},
        {"count below the file", {4, 7}, 1, 7, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Famiglia f;
        f.Prepara(9, {0, 1, 2, 3, 5, 6, 8}, c.libere);
        EXPECT_EQ(f.fam.ContaLiberi(), c.libere.size());
        std::uint16_t liberi = c.conteggio;
        const std::uint16_t r = f.fam.NuovoRecord(Record(0xCC), liberi);
        EXPECT_EQ(r, c.atteso);
        EXPECT_EQ(liberi, c.restanti);
        EXPECT_EQ(f.fam.ContaLiberi(), c.restanti);
        EXPECT_EQ(fs::exists(f.liberi), c.restanti > 0);
        EXPECT_EQ(f.fam.LeggiRecord(r), Record(0xCC));
    }
    // The 8-bit count of the manifold families behaves the same.
    Famiglia f;
    f.Prepara(3, {0, 2}, {1});
    std::uint8_t liberi8 = 5;
    EXPECT_EQ(f.fam.NuovoRecord(Record(1), liberi8), 1);
    EXPECT_EQ(liberi8, 0);
}

TEST(FamigliaRecord, NeverHandsOutALiveRecord) {
    {
        // An interrupted deletion left record 1 both listed and free: it is dropped.
        Famiglia f;
        f.Prepara(4, {0, 1, 3}, {2, 1});
        std::uint16_t liberi = 2;
        EXPECT_EQ(f.fam.NuovoRecord(Record(0x22), liberi), 2);
        EXPECT_EQ(liberi, 0);
        EXPECT_FALSE(fs::exists(f.liberi));
        EXPECT_EQ(f.fam.LeggiRecord(1), Record(1));
    }
    {
        // The free list is lost: the index length (2) is live, so the number goes past every
        // record of the data file.
        Famiglia f;
        f.Prepara(3, {0, 2}, {});
        std::uint16_t liberi = 0;
        EXPECT_EQ(f.fam.NuovoRecord(Record(0x33), liberi), 3);
        EXPECT_EQ(f.fam.LeggiRecord(2), Record(2));
    }
    {
        // A long run of deletions and allocations keeps every live record distinct and intact.
        Famiglia f;
        std::uint16_t liberi = 0;
        std::vector<std::uint16_t> vive;
        std::vector<std::uint8_t> tag(64, 0);
        std::uint8_t prossimo = 1;
        for (int passo = 0; passo < 60; ++passo) {
            if (passo % 3 == 2 && vive.size() > 1) {
                const std::size_t pos = (passo * 7) % vive.size();
                EXPECT_EQ(f.fam.CancellaVoce(pos, liberi), vive[pos]);
                vive.erase(vive.begin() + static_cast<std::ptrdiff_t>(pos));
            } else {
                const std::uint16_t r = f.fam.NuovoRecord(Record(prossimo), liberi);
                EXPECT_EQ(std::count(vive.begin(), vive.end(), r), 0) << "record " << r;
                vive.push_back(r);
                tag[r] = prossimo++;
            }
            ASSERT_EQ(f.fam.LeggiIndice(), vive);
            EXPECT_EQ(liberi, f.fam.ContaLiberi());
        }
        for (std::uint16_t r : vive) EXPECT_EQ(f.fam.LeggiRecord(r), Record(tag[r]));
        EXPECT_EQ(std::set<std::uint16_t>(vive.begin(), vive.end()).size(), vive.size());
    }
}

TEST(FamigliaRecord, OnlyAMissingFileMeansNoFamilyYet) {
    {
        // A directory in place of the data file: an error, and nothing is created.
        Famiglia f;
        fs::create_directory(f.dati);
        std::uint16_t liberi = 0;
        EXPECT_THROW(f.fam.NuovoRecord(Record(1), liberi), IoError);
        EXPECT_TRUE(fs::is_directory(f.dati));
        EXPECT_FALSE(fs::exists(f.indice));
        EXPECT_THROW(f.fam.LeggiRecord(0), IoError);
        EXPECT_THROW(f.fam.LeggiRecordSeEsiste(0), IoError);
    }
    {
        // A directory in place of the index or of the free list: the data file is untouched.
        for (int quale = 0; quale < 2; ++quale) {
            Famiglia f;
            f.Prepara(2, {0, 1}, {});
            const std::string& cartella = quale == 0 ? f.indice : f.liberi;
            fs::remove(cartella);
            fs::create_directory(cartella);
            std::uint16_t liberi = 1;
            EXPECT_THROW(f.fam.NuovoRecord(Record(9), liberi), IoError);
            EXPECT_EQ(fs::file_size(f.dati), 2 * kDim);
            EXPECT_EQ(liberi, 1);
        }
    }
    {
        // The data file exists but the index does not: an error, not a new family.
        Famiglia f;
        Scrivi(f.dati, Record(4).vector());
        std::uint16_t liberi = 0;
        EXPECT_THROW(f.fam.NuovoRecord(Record(1), liberi), IoError);
        EXPECT_EQ(Contenuto(f.dati), Record(4).vector());
        EXPECT_FALSE(fs::exists(f.indice));
    }
    {
        // Missing files read as absent; present ones as what they hold.
        Famiglia f;
        EXPECT_EQ(f.fam.NumeroVoci(), 0u);
        EXPECT_TRUE(f.fam.LeggiIndice().empty());
        EXPECT_FALSE(f.fam.LeggiVoce(0).has_value());
        EXPECT_FALSE(f.fam.LeggiRecordSeEsiste(0).has_value());
        EXPECT_EQ(f.fam.ContaLiberi(), 0u);
        EXPECT_THROW(f.fam.LeggiRecord(0), IoError);
        EXPECT_THROW(f.fam.ScriviRecord(0, Record(1)), IoError);
        fs::create_directory(f.indice);
        EXPECT_THROW(f.fam.NumeroVoci(), IoError);
        EXPECT_THROW(f.fam.LeggiIndice(), IoError);
    }
}

TEST(FamigliaRecord, RecordsAreReadWholeOrNotAtAll) {
    Famiglia f;
    f.Prepara(2, {0, 1}, {});
    f.fam.ScriviRecord(1, Record(0x77));
    EXPECT_EQ(f.fam.LeggiRecord(1), Record(0x77));
    EXPECT_EQ(f.fam.LeggiRecordSeEsiste(0), Record(0));
    EXPECT_THROW(f.fam.LeggiRecord(2), IoError);
    EXPECT_THROW(f.fam.LeggiRecord(-1), IoError);
    // A truncated last record is not read as a short one.
    fs::resize_file(f.dati, 2 * kDim - 1);
    EXPECT_THROW(f.fam.LeggiRecord(1), IoError);
    EXPECT_THROW(f.fam.LeggiVoce(2), IoError);
    EXPECT_THROW(f.fam.ScriviRecord(0, Bytes(kDim + 1)), std::invalid_argument);
}

TEST(FamigliaRecord, TrailingOddByteIsIgnoredAndOverwritten) {
    {
        Famiglia f;
        f.Prepara(2, {0, 1}, {});
        Voci indice = Le({0, 1});
        indice.push_back(0x07);
        Scrivi(f.indice, indice);
        EXPECT_EQ(f.fam.NumeroVoci(), 2u);
        EXPECT_EQ(f.fam.LeggiIndice(), (std::vector<std::uint16_t>{0, 1}));
        std::uint16_t liberi = 0;
        EXPECT_EQ(f.fam.NuovoRecord(Record(2), liberi), 2);
        EXPECT_EQ(Contenuto(f.indice), Le({0, 1, 2}));
    }
    for (const bool due : {false, true}) {
        SCOPED_TRACE(due ? "two entries" : "one entry");
        Famiglia f;
        f.Prepara(10, {0, 1, 2, 3, 4, 6, 7, 8}, {});
        Voci libere = due ? Le({5, 9}) : Le({5});
        libere.push_back(0x01);
        Scrivi(f.liberi, libere);
        EXPECT_EQ(f.fam.ContaLiberi(), due ? 2u : 1u);
        std::uint16_t liberi = due ? 2 : 1;
        EXPECT_EQ(f.fam.NuovoRecord(Record(1), liberi), due ? 9 : 5);
        if (due)
            EXPECT_EQ(Contenuto(f.liberi), Le({5}));
        else
            EXPECT_FALSE(fs::exists(f.liberi));
    }
    {
        // A freed record goes after the last whole entry.
        Famiglia f;
        f.Prepara(3, {0, 1, 2}, {});
        Scrivi(f.liberi, {0x09});
        std::uint16_t liberi = 0;
        EXPECT_EQ(f.fam.CancellaVoce(0, liberi), 0);
        EXPECT_EQ(Contenuto(f.liberi), Le({0}));
        EXPECT_EQ(liberi, 1);
    }
}

TEST(FamigliaRecord, FilesKeptOpenWriteWhatTheUnscopedOperationsWrite) {
    // The same operations with and without the scope leave the same bytes on disk.
    auto esegui = [](Famiglia& f) {
        f.Prepara(4, {0, 1, 2, 3}, {});
        std::uint16_t liberi = 0;
        f.fam.ScriviRecord(2, Record(0xC2));
        EXPECT_EQ(f.fam.LeggiRecord(2), Record(0xC2));
        f.fam.ScriviCampo(1, 3, {0x11, 0x22});
        EXPECT_EQ(f.fam.LeggiRecord(1).vector()[4], 0x22);
        EXPECT_EQ(f.fam.CancellaVoce(0, liberi), 0);
        EXPECT_EQ(f.fam.LeggiIndice(), (std::vector<std::uint16_t>{1, 2, 3}));
        EXPECT_EQ(f.fam.ContaLiberi(), 1u);
        EXPECT_EQ(f.fam.NuovoRecord(Record(0xD0), liberi), 0);
        EXPECT_FALSE(fs::exists(f.liberi));
        EXPECT_EQ(f.fam.ContaLiberi(), 0u);
        EXPECT_EQ(f.fam.NuovoRecord(Record(0xD4), liberi), 4);
        EXPECT_EQ(f.fam.LeggiVoce(4), std::optional<std::uint16_t>(4));
        EXPECT_EQ(f.fam.LeggiRecord(4), Record(0xD4));
        EXPECT_EQ(f.fam.CancellaVoce(1, liberi), 2);
        EXPECT_EQ(liberi, 1);
    };
    Famiglia senza;
    esegui(senza);
    Famiglia con;
    {
        FileFamiglieAperti aperti;
        esegui(con);
    }
    EXPECT_EQ(Contenuto(con.dati), Contenuto(senza.dati));
    EXPECT_EQ(Contenuto(con.indice), Contenuto(senza.indice));
    EXPECT_EQ(Contenuto(con.liberi), Contenuto(senza.liberi));
}

TEST(FamigliaRecord, FilesKeptOpenSeeAFamilyCreatedUnderTheScope) {
    Famiglia f;
    FileFamiglieAperti aperti;
    {
        FileFamiglieAperti interno; // nested scopes share the outer one's files
        EXPECT_EQ(f.fam.NumeroVoci(), 0u);
        EXPECT_EQ(f.fam.LeggiRecordSeEsiste(0), std::nullopt);
    }
    std::uint16_t liberi = 0;
    EXPECT_EQ(f.fam.NuovoRecord(Record(0xA1), liberi), 0);
    EXPECT_EQ(f.fam.NuovoRecord(Record(0xA2), liberi), 1);
    EXPECT_EQ(f.fam.LeggiRecordSeEsiste(1), Record(0xA2));
    EXPECT_EQ(f.fam.NumeroVoci(), 2u);
    Voci atteso = Record(0xA1).vector();
    atteso.insert(atteso.end(), kDim, 0xA2);
    EXPECT_EQ(Contenuto(f.dati), atteso);
}

// The first allocation stopped at each of its operations: the family is never left with a
// data file and no index, and the next allocation makes record 0 the family's first element.
TEST(FamigliaRecord, AnInterruptedFirstAllocationNeverLeavesDataWithoutIndex) {
    Famiglia f;
    using namespace cammino_guasti;
    Percorri(
        [&] {
            fs::remove(f.dati);
            fs::remove(f.indice);
        },
        [&] {
            std::uint16_t liberi = 0;
            f.fam.NuovoRecord(Record(0xA5), liberi);
        },
        [&](Esito esito, const Guasto&) {
            EXPECT_FALSE(f.fam.DifettoFile()) << *f.fam.DifettoFile();
            if (esito == Esito::Fatto) EXPECT_EQ(Contenuto(f.indice), Le({0}));
            std::uint16_t liberi = 0;
            EXPECT_EQ(f.fam.NuovoRecord(Record(0xB6), liberi), 0);
            EXPECT_EQ(Contenuto(f.indice), Le({0}));
            EXPECT_EQ(f.fam.LeggiRecord(0), Record(0xB6));
        });
}

// Only a data file of exactly one record without an index is what an interrupted first
// allocation of the earlier order left: its index is written listing record 0.
TEST(FamigliaRecord, AFirstRecordLeftWithoutItsIndexIsListedAgain) {
    struct Caso {
        const char* nome;
        std::size_t record;
        bool indice;
        bool ripreso;
    };
    const Caso casi[] = {
        {"un record", 1, false, true},
        {"due record", 2, false, false},
        {"con l'indice", 1, true, false},
        {"nessun record", 0, false, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Famiglia f;
        Voci d;
        for (std::size_t r = 0; r < c.record; ++r)
            d.insert(d.end(), kDim, static_cast<std::uint8_t>(r + 1));
        Scrivi(f.dati, d);
        if (c.indice) Scrivi(f.indice, Le({}));
        EXPECT_EQ(f.fam.RiprendiPrimoElemento(), c.ripreso);
        if (c.ripreso) {
            EXPECT_EQ(Contenuto(f.indice), Le({0}));
            EXPECT_EQ(f.fam.LeggiRecord(0), Record(1));
        } else {
            EXPECT_EQ(fs::exists(f.indice), c.indice);
        }
        EXPECT_EQ(Contenuto(f.dati), d);
    }
}

// Several records written at one point: the data file replaced whole with those records new
// and every other byte as it was; a record past the end refuses the whole write.
TEST(FamigliaRecord, RecordsWrittenTogetherAreAllOldOrAllNew) {
    Famiglia f;
    f.Prepara(4, {0, 1, 2, 3}, {});
    Voci d = Contenuto(f.dati);
    d.push_back(0x77); // a stray byte past the last record stays
    Scrivi(f.dati, d);
    EXPECT_THROW(f.fam.ScriviRecordInsieme({{1, Record(0xB1)}, {4, Record(0xB4)}}), IoError);
    EXPECT_EQ(Contenuto(f.dati), d);
    EXPECT_THROW(f.fam.ScriviRecordInsieme({{-1, Record(0xB1)}}), IoError);
    f.fam.ScriviRecordInsieme({{1, Record(0xB1)}, {3, Record(0xB3)}});
    std::fill(d.begin() + kDim, d.begin() + 2 * kDim, 0xB1);
    std::fill(d.begin() + 3 * kDim, d.begin() + 4 * kDim, 0xB3);
    EXPECT_EQ(Contenuto(f.dati), d);

    using namespace cammino_guasti;
    PercorriScrittura(f.dir.path(), {"."}, [&] {
        f.fam.ScriviRecordInsieme({{0, Record(0xC0)}, {2, Record(0xC2)}});
    });
}
