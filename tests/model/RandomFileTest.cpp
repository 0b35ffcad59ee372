#include "model/RandomFile.h"

#include "platform/Bytes.h"
#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>

using platform::Bytes;
using platform::IoError;
using Dati = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

namespace {

Dati Contenuto(const std::string& path) {
    return platform::ReadWholeFile(path);
}

// Bytes that differ from piece to piece, so a misplaced piece shows.
Dati Campione(std::size_t n, std::uint8_t seme = 0) {
    Dati d(n);
    for (std::size_t i = 0; i < n; ++i) d[i] = static_cast<std::uint8_t>(i * 7 + i / 1024 + seme);
    return d;
}

struct Pezzo {
    std::int32_t record;
    std::int32_t handle;
    std::uint16_t lunghezza;
};

// The chain from a first record, as the store holds it.
std::vector<Pezzo> Catena(TC_RANDOM_FILE& store, std::int32_t primo) {
    std::vector<Pezzo> pezzi;
    for (std::int32_t r = primo; r != -1 && pezzi.size() < 100;) {
        Pezzo p{r, 0, 0};
        std::int32_t successivo = -1;
        store.LeggiRecordIDF(r, p.handle, successivo, p.lunghezza);
        pezzi.push_back(p);
        r = successivo;
    }
    return pezzi;
}

std::vector<std::uint16_t> Lunghezze(const std::vector<Pezzo>& pezzi) {
    std::vector<std::uint16_t> out;
    for (const Pezzo& p : pezzi) out.push_back(p.lunghezza);
    return out;
}

struct Archivio {
    TempDir dir;
    std::string base = dir / "LAVORO";
    std::string rdf = base + ".RDF";
    std::string idf = base + ".IDF";
    std::string esterno = dir / "layer.tmp";
    std::string letto = dir / "letto.tmp";

    void Esterno(const Dati& d) const { platform::WriteFileAtomic(esterno, d); }
};

} // namespace

TEST(RandomFile, NewStoreHasOneEmptyDirectoryAndTheHeaderRecord) {
    Archivio a;
    { TC_RANDOM_FILE store(a.base); }
    const Dati rdf = Contenuto(a.rdf);
    ASSERT_EQ(rdf.size(), 6148u);
    Dati attesa(6148, 0);
    attesa[0] = attesa[1] = attesa[2] = attesa[3] = 0xFF;
    for (std::size_t i = 0; i < 512; ++i) attesa[4 + 12 * i] = 0x01;
    EXPECT_EQ(rdf, attesa);
    EXPECT_EQ(Contenuto(a.idf), (Dati{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Opening it again changes nothing.
    { TC_RANDOM_FILE store(a.base); }
    EXPECT_EQ(Contenuto(a.rdf), attesa);
    EXPECT_EQ(fs::file_size(a.idf), 12u);
}

TEST(RandomFile, FilesAreStoredInPiecesOfUpTo1024Bytes) {
    struct Caso {
        std::size_t dimensione;
        std::vector<std::uint16_t> pezzi;
    };
    const Caso casi[] = {
        {1, {1}},
        {1024, {1024}},
        {2048, {1024, 1024}},
        {2500, {1024, 1024, 452}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.dimensione);
        Archivio a;
        const Dati d = Campione(c.dimensione);
        a.Esterno(d);
        TC_RANDOM_FILE store(a.base);
        std::int32_t primo = -1, ultimo = -1;
        EXPECT_EQ(store.ScriviFile(a.esterno, primo, ultimo), 0);
        EXPECT_EQ(primo, 1);
        EXPECT_EQ(ultimo, static_cast<std::int32_t>(c.pezzi.size()));
        const std::vector<Pezzo> catena = Catena(store, primo);
        EXPECT_EQ(Lunghezze(catena), c.pezzi);
        EXPECT_EQ(catena.back().record, ultimo);
        for (std::size_t i = 0; i < catena.size(); ++i)
            EXPECT_EQ(catena[i].handle, static_cast<std::int32_t>(i));
        EXPECT_EQ(store.LeggiFile(a.letto, primo, ultimo), 0);
        EXPECT_EQ(Contenuto(a.letto), d);
        store.Chiudi();
        EXPECT_EQ(fs::file_size(a.idf), 12 * (1 + c.pezzi.size()));
        EXPECT_EQ(fs::file_size(a.rdf), 6148 + c.dimensione);
    }
}

TEST(RandomFile, RecordsAndDirectoryEntriesHaveTheirBytes) {
    Archivio a;
    const Dati d = Campione(2500);
    a.Esterno(d);
    {
        TC_RANDOM_FILE store(a.base);
        std::int32_t primo = -1, ultimo = -1;
        store.ScriviFile(a.esterno, primo, ultimo);
    }
    const Dati idf = Contenuto(a.idf);
    ASSERT_EQ(idf.size(), 48u);
    // Record 1: block 0, 1,024 bytes, next 2. Record 3: block 2, 452 bytes, last.
    EXPECT_EQ(Dati(idf.begin() + 12, idf.begin() + 24),
              (Dati{0, 0, 0, 0, 0x00, 0x04, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(Dati(idf.begin() + 36, idf.begin() + 48),
              (Dati{2, 0, 0, 0, 0xC4, 0x01, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    const Dati rdf = Contenuto(a.rdf);
    ASSERT_EQ(rdf.size(), 6148u + 2500u);
    // Entry 0 in use, 1,024 bytes at 6,148; entry 2, 452 bytes at 8,196; entry 3 never used.
    EXPECT_EQ(Dati(rdf.begin() + 4, rdf.begin() + 16),
              (Dati{3, 0, 0, 0, 0x00, 0x04, 0, 0, 0x04, 0x18, 0, 0}));
    EXPECT_EQ(Dati(rdf.begin() + 28, rdf.begin() + 40),
              (Dati{3, 0, 0, 0, 0xC4, 0x01, 0, 0, 0x04, 0x20, 0, 0}));
    EXPECT_EQ(rdf[40], 1);
    EXPECT_EQ(Dati(rdf.begin() + 6148, rdf.end()), d);
}

TEST(RandomFile, AnEmptyFileStoresNothing) {
    Archivio a;
    a.Esterno({});
    TC_RANDOM_FILE store(a.base);
    std::int32_t primo = -1, ultimo = -1;
    EXPECT_EQ(store.ScriviFile(a.esterno, primo, ultimo), 1);
    EXPECT_EQ(primo, -1);
    EXPECT_EQ(ultimo, -1);
    EXPECT_EQ(store.LeggiFile(a.letto, primo, ultimo), 1);
    EXPECT_FALSE(fs::exists(a.letto));
    // Emptying a stored file leaves both references at -1.
    a.Esterno(Campione(100));
    store.ScriviFile(a.esterno, primo, ultimo);
    EXPECT_EQ(primo, 1);
    a.Esterno({});
    EXPECT_EQ(store.ScriviFile(a.esterno, primo, ultimo), 1);
    EXPECT_EQ(primo, -1);
    EXPECT_EQ(ultimo, -1);
    store.Chiudi();
    EXPECT_EQ(fs::file_size(a.idf), 24u);
}

TEST(RandomFile, RewritesKeepPiecesOfTheSameLengthInPlace) {
    struct Caso {
        const char* nome;
        std::size_t prima;
        std::size_t dopo;
        std::vector<std::uint16_t> pezzi;
        std::vector<std::int32_t> record;
        std::vector<std::int32_t> handle;
        std::size_t nuoviBlocchi; // bytes added to .RDF
    };
    const Caso casi[] = {
        {"same size", 2500, 2500, {1024, 1024, 452}, {1, 2, 3}, {0, 1, 2}, 0},
        {"longer", 2500, 4000, {1024, 1024, 1024, 928}, {1, 2, 3, 4}, {0, 1, 3, 4}, 1952},
        {"shorter", 2500, 1500, {1024, 476}, {1, 2}, {0, 3}, 476},
        {"exact boundary", 2500, 2048, {1024, 1024}, {1, 2}, {0, 1}, 0},
        {"exact boundary, one piece", 3072, 1024, {1024}, {1}, {0}, 0},
        {"from a boundary, longer", 2048, 2049, {1024, 1024, 1}, {1, 2, 3}, {0, 1, 2}, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Archivio a;
        TC_RANDOM_FILE store(a.base);
        std::int32_t primo = -1, ultimo = -1;
        a.Esterno(Campione(c.prima));
        store.ScriviFile(a.esterno, primo, ultimo);
        store.Heap().SalvaDirectory();
        const std::uintmax_t rdfPrima = fs::file_size(a.rdf);
        const std::uintmax_t idfPrima = fs::file_size(a.idf);

        const Dati d = Campione(c.dopo, 99);
        a.Esterno(d);
        EXPECT_EQ(store.ScriviFile(a.esterno, primo, ultimo), 0);
        EXPECT_EQ(primo, 1);
        EXPECT_EQ(ultimo, c.record.back());
        const std::vector<Pezzo> catena = Catena(store, primo);
        EXPECT_EQ(Lunghezze(catena), c.pezzi);
        std::vector<std::int32_t> record, handle;
        for (const Pezzo& p : catena) {
            record.push_back(p.record);
            handle.push_back(p.handle);
        }
        EXPECT_EQ(record, c.record);
        EXPECT_EQ(handle, c.handle);
        EXPECT_EQ(fs::file_size(a.rdf), rdfPrima + c.nuoviBlocchi);
        const std::size_t nuoviRecord =
            c.record.size() > idfPrima / 12 - 1 ? c.record.size() - (idfPrima / 12 - 1) : 0;
        EXPECT_EQ(fs::file_size(a.idf), idfPrima + 12 * nuoviRecord);
        EXPECT_EQ(store.LeggiFile(a.letto, primo, ultimo), 0);
        EXPECT_EQ(Contenuto(a.letto), d);
    }
}

TEST(RandomFile, SeveralFilesShareTheStoreAcrossSessions) {
    Archivio a;
    std::int32_t p1 = -1, u1 = -1, p2 = -1, u2 = -1;
    const Dati d1 = Campione(1500, 1), d2 = Campione(3000, 2);
    {
        TC_RANDOM_FILE store(a.base);
        a.Esterno(d1);
        store.ScriviFile(a.esterno, p1, u1);
        a.Esterno(d2);
        store.ScriviFile(a.esterno, p2, u2);
    }
    EXPECT_EQ(p2, 3);
    EXPECT_EQ(u2, 5);
    TC_RANDOM_FILE store(a.base);
    EXPECT_EQ(store.LeggiFile(a.letto, p1, u1), 0);
    EXPECT_EQ(Contenuto(a.letto), d1);
    EXPECT_EQ(store.LeggiFile(a.letto, p2, u2), 0);
    EXPECT_EQ(Contenuto(a.letto), d2);
}

TEST(HeapFile, The513thBlockStartsASecondDirectoryBlock) {
    Archivio a;
    {
        TC_HEAP_FILE heap;
        heap.Apri(a.rdf);
        for (int i = 0; i < 512; ++i) {
            const std::uint8_t b = static_cast<std::uint8_t>(i);
            EXPECT_EQ(heap.Alloca(&b, 1), i);
        }
        const std::uint8_t ultimo[3] = {7, 8, 9};
        EXPECT_EQ(heap.Alloca(ultimo, 3), 512);
        EXPECT_EQ(heap.BaseDirectory(), 512);
        EXPECT_EQ(heap.PosizioneDirectory(), 6148u + 512u);
        // Going back to the first block and forth again reads both.
        EXPECT_EQ(heap.Leggi(5), Dati{5});
        EXPECT_EQ(heap.BaseDirectory(), 0);
        EXPECT_EQ(heap.Leggi(512), (Dati{7, 8, 9}));
        heap.Chiudi();
    }
    const Bytes rdf(Contenuto(a.rdf));
    ASSERT_EQ(rdf.size(), 6148u + 512u + 6148u + 3u);
    EXPECT_EQ(rdf.I32(0), 6660);
    EXPECT_EQ(rdf.U8(4 + 12 * 511), 3);
    EXPECT_EQ(rdf.I32(4 + 12 * 511 + 8), 6148 + 511);
    // The second block: no successor, entry 0 in use at the end, entry 1 never used.
    EXPECT_EQ(rdf.I32(6660), -1);
    EXPECT_EQ(rdf.U8(6664), 3);
    EXPECT_EQ(rdf.I32(6664 + 4), 3);
    EXPECT_EQ(rdf.I32(6664 + 8), 6660 + 6148);
    EXPECT_EQ(rdf.U8(6664 + 12), 1);

    TC_HEAP_FILE heap;
    heap.Apri(a.rdf);
    EXPECT_EQ(heap.Leggi(512), (Dati{7, 8, 9}));
    EXPECT_EQ(heap.LunghezzaBloccoInUso(513), std::nullopt);
    // A handle past the chain is an error when reading, and the file does not grow.
    EXPECT_THROW(heap.Leggi(1024), IoError);
    EXPECT_THROW(heap.Leggi(-1), IoError);
    heap.Chiudi();
    EXPECT_EQ(fs::file_size(a.rdf), rdf.size());
}

TEST(RandomFile, OnlyMissingFilesAreCreated) {
    for (const bool rdf : {true, false}) {
        SCOPED_TRACE(rdf ? ".RDF" : ".IDF");
        Archivio a;
        fs::create_directory(rdf ? a.rdf : a.idf);
        EXPECT_THROW(TC_RANDOM_FILE store(a.base), IoError);
        EXPECT_TRUE(fs::is_directory(rdf ? a.rdf : a.idf));
        if (rdf) {
            EXPECT_FALSE(fs::exists(a.idf));
        }
    }
    // A directory given as the external file is not an empty file.
    Archivio a;
    fs::create_directory(a.esterno);
    TC_RANDOM_FILE store(a.base);
    std::int32_t primo = -1, ultimo = -1;
    EXPECT_THROW(store.ScriviFile(a.esterno, primo, ultimo), IoError);
    fs::remove(a.esterno);
    EXPECT_THROW(store.ScriviFile(a.esterno, primo, ultimo), IoError);
    EXPECT_EQ(primo, -1);
}

// Damaged stores: each case breaks a store holding one 2,500-byte file (records 1..3, blocks
// 0..2). Reading must fail with IoError, leave both files as they were and write nothing.
TEST(RandomFile, DamagedStoresAreErrorsNotGarbage) {
    struct Caso {
        const char* nome;
        std::function<void(Bytes& rdf, Bytes& idf)> guasta;
        bool apertura; // the store cannot even be opened
    };
    const Caso casi[] = {
        {"truncated .RDF", [](Bytes& rdf, Bytes&) { rdf.vector().resize(6000); }, true},
        {".IDF shorter than its header", [](Bytes&, Bytes& idf) { idf.vector().resize(5); }, true},
        {"entry not in use", [](Bytes& rdf, Bytes&) { rdf.SetU8(4 + 12, 1); }, false},
        {"entry released", [](Bytes& rdf, Bytes&) { rdf.SetU8(4 + 24, 2); }, false},
        {"Posizione beyond the end", [](Bytes& rdf, Bytes&) { rdf.SetI32(4 + 12 + 8, 9000); },
         false},
        {"negative Posizione", [](Bytes& rdf, Bytes&) { rdf.SetI32(4 + 8, -4); }, false},
        {"LunghezzaBlocco beyond the end",
         [](Bytes& rdf, Bytes&) { rdf.SetI32(4 + 24 + 4, 100000); }, false},
        {"piece longer than its block", [](Bytes& rdf, Bytes&) { rdf.SetI32(4 + 24 + 4, 400); },
         false},
        {"piece of 0 bytes", [](Bytes&, Bytes& idf) { idf.SetU16(24 + 4, 0); }, false},
        {"piece above 1,024 bytes", [](Bytes&, Bytes& idf) { idf.SetU16(36 + 4, 1025); }, false},
        {"looping chain", [](Bytes&, Bytes& idf) { idf.SetI32(36 + 8, 1); }, false},
        {"chain into itself", [](Bytes&, Bytes& idf) { idf.SetI32(12 + 8, 1); }, false},
        {"chain into the header", [](Bytes&, Bytes& idf) { idf.SetI32(24 + 8, 0); }, false},
        {"chain past the .IDF", [](Bytes&, Bytes& idf) { idf.SetI32(24 + 8, 99); }, false},
        {"odd .IDF size cutting the last record",
         [](Bytes&, Bytes& idf) { idf.vector().resize(43); }, false},
        {"handle past the directory chain", [](Bytes&, Bytes& idf) { idf.SetI32(24, 700); }, false},
        {"negative handle", [](Bytes&, Bytes& idf) { idf.SetI32(24, -1); }, false},
        {"directory successor past the file",
         [](Bytes& rdf, Bytes& idf) {
             rdf.SetI32(0, 8000);
             idf.SetI32(24, 600);
         },
         false},
        {"directory chain looping to itself",
         [](Bytes& rdf, Bytes& idf) {
             rdf.SetI32(0, 0);
             idf.SetI32(24, 600000);
         },
         false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Archivio a;
        std::int32_t primo = -1, ultimo = -1;
        a.Esterno(Campione(2500));
        {
            TC_RANDOM_FILE store(a.base);
            store.ScriviFile(a.esterno, primo, ultimo);
        }
        Bytes rdf(Contenuto(a.rdf)), idf(Contenuto(a.idf));
        c.guasta(rdf, idf);
        platform::WriteFileAtomic(a.rdf, rdf.vector());
        platform::WriteFileAtomic(a.idf, idf.vector());
        if (c.apertura) {
            EXPECT_THROW(TC_RANDOM_FILE store(a.base), IoError);
        } else {
            TC_RANDOM_FILE store(a.base);
            try {
                store.LeggiFile(a.letto, primo, ultimo);
                ADD_FAILURE() << "no error";
            } catch (const IoError& e) {
                EXPECT_FALSE(e.reason().empty());
            }
            store.Chiudi();
        }
        EXPECT_EQ(Contenuto(a.rdf), rdf.vector());
        EXPECT_EQ(Contenuto(a.idf), idf.vector());
        EXPECT_FALSE(fs::exists(a.letto));
    }
}

TEST(RandomFile, ExtraBytesAfterTheLastRecordAreIgnoredAndOverwritten) {
    Archivio a;
    const Dati d = Campione(2500);
    a.Esterno(d);
    std::int32_t primo = -1, ultimo = -1;
    {
        TC_RANDOM_FILE store(a.base);
        store.ScriviFile(a.esterno, primo, ultimo);
    }
    Dati idf = Contenuto(a.idf);
    idf.insert(idf.end(), {0xAA, 0xBB, 0xCC, 0xDD, 0xEE});
    platform::WriteFileAtomic(a.idf, idf);
    TC_RANDOM_FILE store(a.base);
    EXPECT_EQ(store.NuovoRecordIDF(), 4);
    EXPECT_EQ(store.LeggiFile(a.letto, primo, ultimo), 0);
    EXPECT_EQ(Contenuto(a.letto), d);
    std::int32_t p2 = -1, u2 = -1;
    a.Esterno(Campione(10));
    store.ScriviFile(a.esterno, p2, u2);
    EXPECT_EQ(p2, 4);
    store.Chiudi();
    EXPECT_EQ(fs::file_size(a.idf), 60u);
}

// A rewrite over a damaged old chain does not follow it into other records: the rest of the
// file goes to new records and the result reads back whole.
TEST(RandomFile, RewriteOverADamagedChainMakesASoundOne) {
    Archivio a;
    std::int32_t primo = -1, ultimo = -1;
    a.Esterno(Campione(2500));
    {
        TC_RANDOM_FILE store(a.base);
        store.ScriviFile(a.esterno, primo, ultimo);
    }
    Bytes idf(Contenuto(a.idf)), rdf(Contenuto(a.rdf));
    idf.SetI32(24 + 8, 1); // record 2 points back to record 1
    rdf.SetU8(4 + 12, 1);  // block 1 no longer in use
    platform::WriteFileAtomic(a.idf, idf.vector());
    platform::WriteFileAtomic(a.rdf, rdf.vector());

    TC_RANDOM_FILE store(a.base);
    const Dati d = Campione(4000, 5);
    a.Esterno(d);
    EXPECT_EQ(store.ScriviFile(a.esterno, primo, ultimo), 0);
    const std::vector<Pezzo> catena = Catena(store, primo);
    ASSERT_EQ(catena.size(), 4u);
    EXPECT_EQ(catena[0].record, 1);
    EXPECT_EQ(catena[1].record, 2);
    EXPECT_EQ(catena[2].record, 4);
    EXPECT_EQ(catena[3].record, 5);
    EXPECT_EQ(catena[0].handle, 0); // rewritten in place
    EXPECT_EQ(store.LeggiFile(a.letto, primo, ultimo), 0);
    EXPECT_EQ(Contenuto(a.letto), d);
    // A first record that does not exist is refused before anything is written.
    std::int32_t falso = 40, u = 40;
    EXPECT_THROW(store.ScriviFile(a.esterno, falso, u), IoError);
    EXPECT_EQ(falso, 40);
}

// A ScriviFile that fails half-way still writes back the directory that marks the blocks it
// has allocated, and leaves the caller's references as they were.
TEST(RandomFile, FailedStoreLeavesTheDirectoryOnDisk) {
    Archivio a;
    { TC_RANDOM_FILE nuovo(a.base); }
    {
        TC_HEAP_FILE heap;
        heap.Apri(a.rdf);
        const std::uint8_t b = 0;
        for (int i = 0; i < 511; ++i) heap.Alloca(&b, 1);
    }
    // The first block's successor now points far outside the file: growing the chain fails.
    Bytes rdf(Contenuto(a.rdf));
    rdf.SetI32(0, 0x7FFF0000);
    platform::WriteFileAtomic(a.rdf, rdf.vector());

    TC_RANDOM_FILE store(a.base);
    a.Esterno(Campione(2048));
    std::int32_t primo = -1, ultimo = -1;
    EXPECT_THROW(store.ScriviFile(a.esterno, primo, ultimo), IoError);
    EXPECT_EQ(primo, -1);
    EXPECT_EQ(ultimo, -1);
    // Entry 511 took the first piece, and the file already says so.
    const Bytes dopo(Contenuto(a.rdf));
    EXPECT_EQ(dopo.U8(4 + 12 * 511), 3);
    EXPECT_EQ(dopo.I32(4 + 12 * 511 + 4), 1024);
    EXPECT_EQ(dopo.I32(4 + 12 * 511 + 8), 6148 + 511);
    EXPECT_EQ(dopo.size(), 6148u + 511u + 1024u);
}

// A new chain is written beside the chains in use, never over them; a freed chain's records
// go on the free list (header Blocco, then each record's Successivo, LunghezzaPezzo 0) with
// their blocks, and the next new chain takes them in order, writing into the blocks that fit.
TEST(RandomFile, NewChainsGoBesideTheOldAndFreedRecordsAreTakenAgain) {
    Archivio a;
    TC_RANDOM_FILE store(a.base);
    const Dati vecchio = Campione(2500, 1);
    a.Esterno(vecchio);
    std::int32_t primo = -1, ultimo = -1;
    ASSERT_EQ(store.ScriviFile(a.esterno, primo, ultimo), 0);
    store.Chiudi();
    const Dati idfPrima = Contenuto(a.idf);
    const Dati rdfPrima = Contenuto(a.rdf);

    TC_RANDOM_FILE s(a.base);
    const Dati nuovo = Campione(2500, 2);
    a.Esterno(nuovo);
    std::int32_t p2 = 77, u2 = 77;
    ASSERT_EQ(s.ScriviCatenaNuova(a.esterno, p2, u2), 0);
    EXPECT_EQ(p2, 4);
    EXPECT_EQ(u2, 6);
    EXPECT_EQ(Lunghezze(Catena(s, p2)), (std::vector<std::uint16_t>{1024, 1024, 452}));
    s.Chiudi();
    // The old chain's records and blocks are byte for byte as they were.
    const Dati idf = Contenuto(a.idf);
    EXPECT_TRUE(std::equal(idfPrima.begin(), idfPrima.end(), idf.begin()));
    const Dati rdf = Contenuto(a.rdf);
    EXPECT_TRUE(std::equal(rdfPrima.begin() + 6148, rdfPrima.end(), rdf.begin() + 6148));

    TC_RANDOM_FILE t(a.base);
    EXPECT_EQ(t.LeggiFile(a.letto, primo, ultimo), 0);
    EXPECT_EQ(Contenuto(a.letto), vecchio);
    EXPECT_TRUE(t.RecordLiberi().empty());
    t.LiberaCatena(primo);
    EXPECT_EQ(t.RecordLiberi(), (std::vector<std::int32_t>{1, 2, 3}));
    t.Chiudi();
    const Bytes liberi(Contenuto(a.idf));
    EXPECT_EQ(liberi.I32(0), 1); // the header's Blocco: the first free record
    const std::int32_t blocco[] = {0, 1, 2}, successivo[] = {2, 3, -1};
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(liberi.I32(12 * r), blocco[r - 1]);
        EXPECT_EQ(liberi.U16(12 * r + 4), 0);
        EXPECT_EQ(liberi.I32(12 * r + 8), successivo[r - 1]);
    }
    // The new chain is untouched.
    EXPECT_TRUE(std::equal(idf.begin() + 48, idf.end(), liberi.vector().begin() + 48));

    // 2,000 bytes take records 1 and 2 and write into their blocks (the second piece padded
    // in a block of 1,024): the data file does not grow; record 3 stays free.
    TC_RANDOM_FILE u(a.base);
    const Dati terzo = Campione(2000, 3);
    a.Esterno(terzo);
    std::int32_t p3 = -1, u3 = -1;
    ASSERT_EQ(u.ScriviCatenaNuova(a.esterno, p3, u3), 0);
    EXPECT_EQ(p3, 1);
    EXPECT_EQ(u3, 2);
    const std::vector<Pezzo> catena = Catena(u, p3);
    ASSERT_EQ(catena.size(), 2u);
    EXPECT_EQ(catena[0].handle, 0);
    EXPECT_EQ(catena[1].handle, 1);
    EXPECT_EQ(Lunghezze(catena), (std::vector<std::uint16_t>{1024, 976}));
    EXPECT_EQ(u.RecordLiberi(), std::vector<std::int32_t>{3});
    EXPECT_EQ(u.LeggiFile(a.letto, p3, u3), 0);
    EXPECT_EQ(Contenuto(a.letto), terzo);
    EXPECT_EQ(u.LeggiFile(a.letto, p2, u2), 0);
    EXPECT_EQ(Contenuto(a.letto), nuovo);

    // A piece larger than the free record's block (452 bytes) gets a new block of its own.
    const Dati quarto = Campione(600, 4);
    a.Esterno(quarto);
    std::int32_t p4 = -1, u4 = -1;
    ASSERT_EQ(u.ScriviCatenaNuova(a.esterno, p4, u4), 0);
    EXPECT_EQ(p4, 3);
    EXPECT_EQ(Catena(u, p4)[0].handle, 6);
    EXPECT_TRUE(u.RecordLiberi().empty());
    EXPECT_EQ(u.LeggiFile(a.letto, p4, u4), 0);
    EXPECT_EQ(Contenuto(a.letto), quarto);
    u.Chiudi();
    EXPECT_EQ(fs::file_size(a.rdf), 6148u + 2500u + 2500u + 600u);

    // An empty file stores nothing.
    a.Esterno({});
    TC_RANDOM_FILE v(a.base);
    std::int32_t p5 = 9, u5 = 9;
    EXPECT_EQ(v.ScriviCatenaNuova(a.esterno, p5, u5), 1);
    EXPECT_EQ(p5, -1);
    EXPECT_EQ(u5, -1);
}

// A free list that is not sound (hand-made, or a header left pointing anywhere) is followed
// only while it leads through free records: it never hands out a piece of a stored chain.
// Freeing a damaged chain stops where it stops being a chain.
TEST(RandomFile, ADamagedFreeListNeverHandsOutAStoredPiece) {
    struct Caso {
        const char* nome;
        std::function<void(Bytes& idf)> guasta;
        std::size_t presi; // free records a new chain may take
    };
    // Chain A on records 1..3, chain B on records 4..6; record 7 free, its own block.
    const Caso casi[] = {
        {"head on a piece", [](Bytes& idf) { idf.SetI32(0, 5); }, 0},
        {"head past the file", [](Bytes& idf) { idf.SetI32(0, 40); }, 0},
        {"head on the header", [](Bytes& idf) { idf.SetI32(0, 0); }, 0},
        {"free record into a piece", [](Bytes& idf) { idf.SetI32(84 + 8, 2); }, 1},
        {"free record into itself", [](Bytes& idf) { idf.SetI32(84 + 8, 7); }, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Archivio a;
        const Dati datiA = Campione(2500, 1), datiB = Campione(2500, 2);
        std::int32_t pa = -1, ua = -1, pb = -1, ub = -1, pc = -1, uc = -1;
        {
            TC_RANDOM_FILE store(a.base);
            a.Esterno(datiA);
            store.ScriviFile(a.esterno, pa, ua);
            a.Esterno(datiB);
            store.ScriviFile(a.esterno, pb, ub);
            a.Esterno(Campione(100, 3));
            store.ScriviFile(a.esterno, pc, uc);
            store.LiberaCatena(pc);
            ASSERT_EQ(store.RecordLiberi(), std::vector<std::int32_t>{7});
        }
        Bytes idf(Contenuto(a.idf));
        c.guasta(idf);
        platform::WriteFileAtomic(a.idf, idf.vector());

        TC_RANDOM_FILE store(a.base);
        const Dati nuovo = Campione(3000, 4);
        a.Esterno(nuovo);
        std::int32_t p = -1, u = -1;
        ASSERT_EQ(store.ScriviCatenaNuova(a.esterno, p, u), 0);
        std::set<std::int32_t> presi;
        for (const Pezzo& pezzo : Catena(store, p)) presi.insert(pezzo.record);
        for (std::int32_t r = 1; r <= 6; ++r) EXPECT_EQ(presi.count(r), 0u) << r;
        EXPECT_EQ(presi.count(7), c.presi);
        EXPECT_EQ(store.LeggiFile(a.letto, p, u), 0);
        EXPECT_EQ(Contenuto(a.letto), nuovo);
        EXPECT_EQ(store.LeggiFile(a.letto, pa, ua), 0);
        EXPECT_EQ(Contenuto(a.letto), datiA);
        EXPECT_EQ(store.LeggiFile(a.letto, pb, ub), 0);
        EXPECT_EQ(Contenuto(a.letto), datiB);
        // Nothing of the damaged list is taken again.
        EXPECT_TRUE(store.RecordLiberi().empty());
    }

    // A chain whose second record is already free: only its first record is freed.
    Archivio a;
    TC_RANDOM_FILE store(a.base);
    a.Esterno(Campione(2500));
    std::int32_t p = -1, u = -1;
    store.ScriviFile(a.esterno, p, u);
    store.LiberaCatena(2);
    ASSERT_EQ(store.RecordLiberi(), (std::vector<std::int32_t>{2, 3}));
    store.LiberaCatena(1);
    EXPECT_EQ(store.RecordLiberi(), (std::vector<std::int32_t>{1, 2, 3}));
    store.LiberaCatena(1); // already free: nothing
    store.LiberaCatena(-1);
    EXPECT_EQ(store.RecordLiberi(), (std::vector<std::int32_t>{1, 2, 3}));
}

// A store is made anew only when neither file exists: a data file holding drawings without
// its index, or an index listing pieces without its data file, is an error that creates
// nothing, so no new drawing is ever allocated over the chains the lost file described.
TEST(RandomFile, AStoreWithOneOfItsFilesMissingIsAnErrorAndNothingIsCreated) {
    struct Caso {
        const char* nome;
        bool conDisegno;    // a drawing was stored before the file went
        bool rdfMancante;   // else the .IDF is missing
        const char* motivo; // empty: the store opens, making the missing file
    };
    const Caso casi[] = {
        {".IDF missing, drawings stored", true, false, "manca il file indice"},
        {".RDF missing, drawings stored", true, true, "manca il file"},
        {".IDF missing, nothing stored", false, false, ""},
        {".RDF missing, nothing stored", false, true, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Archivio a;
        {
            TC_RANDOM_FILE store(a.base);
            if (c.conDisegno) {
                a.Esterno(Campione(100));
                std::int32_t p = -1, u = -1;
                store.ScriviFile(a.esterno, p, u);
            }
        }
        const std::string mancante = c.rdfMancante ? a.rdf : a.idf;
        const std::string presente = c.rdfMancante ? a.idf : a.rdf;
        fs::remove(mancante);
        const Dati prima = Contenuto(presente);
        const std::optional<std::string> difetto = TC_RANDOM_FILE::DifettoFile(a.base);
        if (*c.motivo == '\0') {
            EXPECT_FALSE(difetto);
            { TC_RANDOM_FILE store(a.base); }
            EXPECT_TRUE(fs::exists(mancante));
            EXPECT_EQ(Contenuto(presente), prima);
            continue;
        }
        ASSERT_TRUE(difetto);
        EXPECT_EQ(difetto->rfind(c.motivo, 0), 0u) << *difetto;
        EXPECT_NE(difetto->find(platform::NativePath(mancante)), std::string::npos) << *difetto;
        try {
            TC_RANDOM_FILE store(a.base);
            ADD_FAILURE() << "opened";
        } catch (const IoError& e) {
            EXPECT_EQ(e.reason(), *difetto);
        }
        EXPECT_FALSE(fs::exists(mancante));
        EXPECT_EQ(Contenuto(presente), prima);
    }
}

// Free records that name a block some piece still uses, or one block both (hand-made lists),
// give no block twice: each piece of the new chain gets a block of its own, and the stored
// chain keeps its bytes.
TEST(RandomFile, FreeRecordsNeverGiveABlockInUseOrOneBlockTwice) {
    struct Caso {
        const char* nome;
        std::int32_t blocco2, blocco3; // the blocks free records 2 and 3 name
        std::int32_t atteso2;          // the block record 2's new piece gets (-1: a new one)
    };
    const Caso casi[] = {
        {"both name the stored piece's block", 0, 0, -1},
        {"both name one free block", 2, 2, 2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Archivio a;
        TC_RANDOM_FILE store(a.base);
        const Dati conservato = Campione(1024, 1);
        a.Esterno(conservato);
        std::int32_t p = -1, u = -1;
        store.ScriviFile(a.esterno, p, u); // record 1, block 0
        a.Esterno(Campione(2048, 2));
        std::int32_t q = -1, v = -1;
        store.ScriviFile(a.esterno, q, v); // records 2 and 3, blocks 1 and 2
        store.LiberaCatena(q);
        store.Chiudi();
        Bytes idf(Contenuto(a.idf));
        idf.SetI32(24, c.blocco2);
        idf.SetI32(36, c.blocco3);
        platform::WriteFileAtomic(a.idf, idf.vector());

        TC_RANDOM_FILE s(a.base);
        const Dati nuovo = Campione(2048, 3);
        a.Esterno(nuovo);
        std::int32_t r = -1, w = -1;
        ASSERT_EQ(s.ScriviCatenaNuova(a.esterno, r, w), 0);
        const std::vector<Pezzo> catena = Catena(s, r);
        ASSERT_EQ(catena.size(), 2u);
        EXPECT_EQ(catena[0].record, 2);
        EXPECT_EQ(catena[1].record, 3);
        if (c.atteso2 >= 0) EXPECT_EQ(catena[0].handle, c.atteso2);
        for (const Pezzo& pezzo : catena) EXPECT_NE(pezzo.handle, 0);
        EXPECT_NE(catena[0].handle, catena[1].handle);
        EXPECT_EQ(s.LeggiFile(a.letto, p, u), 0);
        EXPECT_EQ(Contenuto(a.letto), conservato);
        EXPECT_EQ(s.LeggiFile(a.letto, r, w), 0);
        EXPECT_EQ(Contenuto(a.letto), nuovo);
    }
}

// The records named through a chain: every piece from each first record given, a walk that
// stops where a freeing would (a free record, one outside the file, one seen before, so a
// loop ends); a chain of which one record is named is never freed, and nothing is written.
TEST(RandomFile, ChainsWithANamedRecordAreNotFreed) {
    Archivio a;
    TC_RANDOM_FILE store(a.base);
    std::int32_t pa = -1, ua = -1, pb = -1, ub = -1;
    a.Esterno(Campione(2500, 1)); // records 1..3
    store.ScriviFile(a.esterno, pa, ua);
    a.Esterno(Campione(2500, 2)); // records 4..6
    store.ScriviFile(a.esterno, pb, ub);
    ASSERT_EQ(pa, 1);
    ASSERT_EQ(pb, 4);

    EXPECT_EQ(store.RecordDelleCatene({pa, -1, 0, 99, 5}),
              (std::unordered_set<std::int32_t>{1, 2, 3, 5, 6}));
    // Record 6 led back to record 4: the walk ends at the record seen before.
    store.ImpostaSuccessivo(6, 4);
    EXPECT_EQ(store.RecordDelleCatene({5}), (std::unordered_set<std::int32_t>{4, 5, 6}));
    store.ImpostaSuccessivo(6, -1);

    const Dati idf = Contenuto(a.idf);
    EXPECT_FALSE(store.LiberaCatena(pb, {6}));
    EXPECT_FALSE(store.LiberaCatena(pb, {5, 99}));
    EXPECT_EQ(Contenuto(a.idf), idf);
    EXPECT_TRUE(store.RecordLiberi().empty());
    EXPECT_TRUE(store.LiberaCatena(pb, {1, 2, 3}));
    EXPECT_EQ(store.RecordLiberi(), (std::vector<std::int32_t>{4, 5, 6}));
    // Free records name nothing further.
    EXPECT_EQ(store.RecordDelleCatene({pb, pa}), (std::unordered_set<std::int32_t>{1, 2, 3}));
    EXPECT_FALSE(store.LiberaCatena(pb));
}
