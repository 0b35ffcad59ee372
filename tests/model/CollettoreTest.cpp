/*
 * Checks how a heating manifold held in memory, a header plus a list of branches, is built,
 * edited, copied and exchanged with fixed-size binary records on disk. The usual path is
 * NuovoCollettore to fill memory, NuovoRecord or Scrivi to store it, Leggi to bring it back, and a
 * comparison of whole byte images, so reserved bytes count as much as named fields. ComponiRecord
 * also serves as a snapshot to prove that a refused operation left memory alone. Besides the
 * manifold, the tests share DerivazioneCorrente (counted from 1) and ImpiantoCorrente, which
 * several calls read or move. Small fakes stand in for the drawing engine, the pipe names and the
 * legend.
 */
#include "model/Collettore.h"

#include "LavoroAperto.h"
#include "model/CollettoreDisegno.h"
#include "model/CollettoreLegenda.h"
#include "model/CollettoreTubi.h"
#include "model/Configurazioni.h"
#include "model/CorpoCS.h"
#include "model/RandomFile.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

using Dati = std::vector<std::uint8_t>;
// The size is the header plus room for 11 branches: 536 + 11 * 256 = 3352. The three constants and
// the limit of 11 must change together.
constexpr std::size_t kRecord = 3352;
constexpr std::size_t kTestata = 536;
constexpr std::size_t kDer = 256;

// Builds the image of a 16-bit file with the low byte first: {0, 2} gives 00 00 02 00.
Dati Le(std::initializer_list<std::uint16_t> voci) {
    Dati out;
    for (std::uint16_t v : voci) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return out;
}

Dati Concatena(std::initializer_list<Dati> parti) {
    Dati out;
    for (const Dati& p : parti) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A whole record: every byte of the header and of the used slots marked, the slots beyond
// the branch count filled with rubbish, the fields that a load interprets set to sane values.
Dati RecordAMano(std::uint8_t derivazioni, std::uint16_t numero) {
    Dati b(kRecord);
    // The pattern runs from 0x30 to 0x58 and is never zero. Its period of 41 does not divide the
    // 256 bytes of a slot, so a byte copied from the same place in a neighbouring slot differs and
    // is noticed.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(0x30 + i % 41);
    PutU16(b, 8, numero);
    PutStr(b, 10, "C" + std::to_string(numero));
    PutStr(b, 15, "Collettore " + std::to_string(numero));
    PutStr(b, 152, "1");
    PutI32(b, 164, -1); // never drawn
    PutI32(b, 168, -1);
    PutU8(b, 100, derivazioni);
    for (std::uint8_t i = 0; i < derivazioni; ++i) {
        // Branch 2 (i = 1) starts at 536 + 256 = 792, and its power of 200.0 lands at 792 + 72 =
        // 864.
        const std::size_t s = kTestata + kDer * i;
        PutStr(b, s + 10, std::to_string(i + 1));
        PutStr(b, s + 13, "Locale " + std::to_string(i + 1));
        PutF64(b, s + 72, 100.0 * (i + 1));
        PutStr(b, s + 88, "E001");
        PutStr(b, s + 124, " 3 ");
    }
    return b;
}

// The record as our writer gives it back: the slots beyond the count zeroed.
Dati ComeScritto(Dati b) {
    // Byte 100 holds the branch count. With 2 branches the used part ends at 536 + 512 = 1048 and
    // bytes 1048 to 3351 are zeroed; with 11 it ends at 3352 and nothing is left to clear.
    const std::size_t fine = kTestata + kDer * b[100];
    std::fill(b.begin() + static_cast<std::ptrdiff_t>(fine), b.end(), 0);
    return b;
}

class Collettore_ : public LavoroAperto {
protected:
    // The job name set here must stay PROVA, because File and Esiste build their paths from it.
    void SetUp() override {
        LavoroAperto::SetUp();
        Nomina("PROVA");
        Edificio->Nuovo();
        Collettore->AssegnaFile();
    }
    Dati File(const std::string& estensione) const {
        return albero.LeggiBytes("Lavori/PROVA" + estensione);
    }
    bool Esiste(const std::string& estensione) const {
        return albero.Esiste("Lavori/PROVA" + estensione);
    }
    // Cuts record r, counted from 0, out of the whole file: r = 2 takes bytes 6704 to 10055. The
    // file must already be that long, since no bound is checked here.
    Dati Record(std::size_t r) const {
        const Dati f = File(".COL");
        return Dati(f.begin() + static_cast<std::ptrdiff_t>(r * kRecord),
                    f.begin() + static_cast<std::ptrdiff_t>((r + 1) * kRecord));
    }
    // Manifolds numbered 1..n allocated in order, each with one branch.
    void Crea(int n) {
        // Afterwards the last manifold is still the one in memory: after Crea(2) memory holds
        // number 2, while record 0 holds number 1.
        for (int i = 1; i <= n; ++i) {
            Collettore->NuovoCollettore(static_cast<std::uint16_t>(i), 0);
            Collettore->NuovoRecord();
        }
    }

    // Any text handed to this callback fails the running test. A test that foresees a question
    // registers it with Expect, together with the answer, before the call that asks it.
    platform::ScriptedMessages messaggi{[](const std::string& m) { ADD_FAILURE() << m; }};
};

} // namespace

TEST_F(Collettore_, NewManifoldMatchesTheTableByteForByte) {
    ImpiantoCorrente = 1;
    ASSERT_EQ(Collettore->NuovoCollettore(3, 5), 0);
    EXPECT_EQ(DerivazioneCorrente, 1);

    // The expected image starts from zeros, so an offset that is not set below is also checked, as
    // are the ten unused branch slots.
    Dati e(kRecord, 0);
    PutStr(e, 1, "   ");
    PutU8(e, 5, 1);
    PutU16(e, 8, 3);
    PutU8(e, 66, 'H');     // the built-in default type
    PutU8(e, 67, 'A');     // and supply direction
    PutF64(e, 72, 1000.0); // available pressure difference of standard manifolds
    PutU8(e, 100, 1);
    PutU16(e, 102, 5);
    PutU16(e, 104, 1);
    PutF64(e, 112, 0.0);
    PutU8(e, 120, 'R');
    PutU8(e, 121, 71); // the node-valve default, held as the letter 'G'
    PutStr(e, 152, "   ");
    PutI32(e, 160, 1);
    PutI32(e, 164, -1);
    PutI32(e, 168, -1);
    // Fills 57 consecutive 32-bit references, offsets 208 to 432, with -1. Zero would not do as
    // the empty value, since block and record numbers start from 0 in these files.
    for (std::size_t off = 208; off < 436; off += 4) PutI32(e, off, -1);
    PutStr(e, 504, "--");
    // Branch 1.
    PutU8(e, 536 + 0, 1);
    PutStr(e, 536 + 10, "  ");
    PutF64(e, 536 + 64, 20.0);
    PutF64(e, 536 + 80, 10.0);
    PutStr(e, 536 + 88, "E001");
    PutU8(e, 536 + 93, 1);
    PutStr(e, 536 + 124, "   ");
    EXPECT_EQ(Collettore->ComponiRecord().vector(), e);
}

TEST_F(Collettore_, NewManifoldCarriesThePlantItBelongsTo) {
    ImpiantoCorrente = 1;
    Collettore->NuovoCollettore(1, 0, 2);
    // The plant given as third argument wins over ImpiantoCorrente, which is 1 here; without that
    // argument the current plant is taken, as the second half shows.
    EXPECT_EQ(Collettore->DatiCollettore.NumeroImpianto, 2);
    ImpiantoCorrente = 3;
    Collettore->NuovoCollettore(1, 0);
    EXPECT_EQ(Collettore->DatiCollettore.NumeroImpianto, 3);
}

TEST_F(Collettore_, NewBranchTakesItsKindFromTheDefaultEmitterCode) {
    const struct {
        const char* codice;
        // The first letter decides the kind: P gives 1, V in either case gives 2, and a letter
        // with no kind of its own, such as X, falls back to 0. The code itself is kept as written,
        // so "v002" stays in lower case.
        std::uint8_t tipo;
    } casi[] = {{"E001", 0}, {"P003", 1}, {"V002", 2}, {"v002", 2}, {"X001", 0}};
    for (const auto& c : casi) {
        Configurazioni->Dati.CodiceCorpo = c.codice;
        const DerivazioneCollettore d = Collettore->NuovaDerivazione(4);
        EXPECT_EQ(d.TipoCorpo, c.tipo) << c.codice;
        EXPECT_EQ(d.CodiceCorpo, c.codice);
        EXPECT_EQ(DerivazioneCorrente, 4);
    }
}

TEST_F(Collettore_, AllocationCreatesTheFilesAndNumbersTheManifoldsInOrder) {
    EXPECT_FALSE(Esiste(".COL"));
    Collettore->NuovoCollettore(1, 0);
    EXPECT_EQ(Collettore->NuovoRecord(), 0);
    // The index holds one 16-bit record number for each manifold, in manifold order. It is what
    // lets the order of the manifolds differ from the order of the records.
    EXPECT_EQ(File(".ICO"), Le({0}));
    for (int n = 2; n <= 3; ++n) {
        Collettore->NuovoCollettore(static_cast<std::uint16_t>(n), 0);
        EXPECT_EQ(Collettore->NuovoRecord(), n - 1);
    }
    EXPECT_EQ(File(".ICO"), Le({0, 1, 2}));
    EXPECT_EQ(File(".COL").size(), 3 * kRecord);
    EXPECT_EQ(Record(2), Collettore->ComponiRecord().vector());
    EXPECT_FALSE(Esiste(".LCO"));
    EXPECT_EQ(Edificio->DatiEdificio.LiberiCollettori, 0);

    // A freed record (no operation of the program frees one, but a job may carry it) is
    // taken back from the free list with the job's byte count.
    albero.ScriviBytes("Lavori/PROVA.ICO", Le({0, 2}));
    albero.ScriviBytes("Lavori/PROVA.LCO", Le({1}));
    Edificio->DatiEdificio.LiberiCollettori = 1;
    // Record 1 is reused instead of adding a fourth record. The index gets it at the end, giving
    // 0, 2, 1, and the free list file disappears with its last entry.
    EXPECT_EQ(Collettore->NuovoRecord(), 1);
    EXPECT_FALSE(Esiste(".LCO"));
    EXPECT_EQ(Edificio->DatiEdificio.LiberiCollettori, 0);
    EXPECT_EQ(File(".ICO"), Le({0, 2, 1}));
}

TEST_F(Collettore_, AllocationOverAFileThatCannotBeOpenedNeverRecreatesTheFamily) {
    // A directory with the name of the record file exists but cannot be opened as a file.
    // Allocation must tell this apart from a file that is absent: treating it as absent would
    // start a new index over an existing job.
    fs::create_directory(albero / "Lavori/PROVA.COL");
    Collettore->NuovoCollettore(1, 0);
    EXPECT_THROW(Collettore->NuovoRecord(), platform::IoError);
    EXPECT_FALSE(Esiste(".ICO"));
    EXPECT_TRUE(fs::is_directory(albero / "Lavori/PROVA.COL"));
}

TEST_F(Collettore_, ReservedBytesSurviveALoadAndASave) {
    const Dati mano = RecordAMano(2, 7);
    albero.ScriviBytes("Lavori/PROVA.COL", Concatena({Dati(kRecord, 0xEE), mano}));
    // Position 5 does not exist in the two-branch record about to be loaded. Leggi must bring the
    // current branch back to 1, or later edits would start from a stale position.
    DerivazioneCorrente = 5;
    Collettore->Leggi(1);
    EXPECT_EQ(DerivazioneCorrente, 1);
    EXPECT_EQ(Collettore->DatiCollettore.NumeroCollettore, 7);
    EXPECT_EQ(Collettore->DatiCollettore.Descrizione, "Collettore 7");
    ASSERT_EQ(Collettore->Derivazioni.size(), 2u);
    EXPECT_EQ(Collettore->Derivazioni[1].Descrizione, "Locale 2");
    EXPECT_EQ(Collettore->Derivazioni[1].Potenza, 200.0);

    // Writing into the other record shows that the position comes from the argument and not from
    // the last load. The second round trip then overwrites the hand-made record, whose unused
    // slots held rubbish, and finds them zeroed.
    Collettore->Scrivi(0);
    EXPECT_EQ(Record(0), ComeScritto(mano));
    Collettore->Leggi(0);
    Collettore->Scrivi(1);
    EXPECT_EQ(Record(1), ComeScritto(mano));
}

TEST_F(Collettore_, DamagedRecordsAreRefusedAndLeaveTheManifoldInMemory) {
    Dati troppe = RecordAMano(2, 8);
    // Twelve branches would need 536 + 12 * 256 = 3608 bytes, more than a record holds, so the
    // count must be refused before any slot is read.
    PutU8(troppe, 100, 12);
    // A file cut in the middle of its second record.
    albero.ScriviBytes("Lavori/PROVA.COL", Concatena({troppe, Dati(100, 0)}));
    Collettore->NuovoCollettore(1, 0);
    const platform::Bytes prima = Collettore->ComponiRecord();

    try {
        Collettore->Leggi(0);
        ADD_FAILURE() << "a record with 12 branches was read";
    } catch (const platform::IoError& e) {
        EXPECT_EQ(e.reason(),
                  "il collettore del record 0 dichiara 12 derivazioni invece di 11 al massimo");
    }
    try {
        Collettore->Leggi(1);
        ADD_FAILURE() << "a truncated record was read";
    } catch (const platform::IoError& e) {
        EXPECT_EQ(e.reason(), "il record 1 è oltre la fine del file");
    }
    double portata = 0;
    std::uint8_t valvola = 0;
    EXPECT_THROW(Collettore->LeggiDatiCollettore(1, portata, valvola), platform::IoError);
    // One comparison covers all three failed reads: neither the oversized count nor the truncated
    // record may leave a half-loaded manifold. The size check after it shows that the short file
    // was not padded either.
    EXPECT_EQ(Collettore->ComponiRecord(), prima);
    EXPECT_EQ(File(".COL").size(), kRecord + 100);

    fs::remove(albero / "Lavori/PROVA.COL");
    EXPECT_THROW(Collettore->Leggi(0), platform::IoError);
    // Scrivi throws when the record file is absent and does not create it. Creation belongs to
    // NuovoRecord, which writes the index as well.
    EXPECT_THROW(Collettore->Scrivi(0), platform::IoError);
    EXPECT_FALSE(Esiste(".COL"));
}

TEST_F(Collettore_, BranchEditingAtItsLimits) {
    // The carriage return and the two spaces before the last word are part of the text and are
    // compared exactly.
    const std::string limite = "Si possono creare per ogni collettore\ral max. 11  derivazioni.";
    Collettore->NuovoCollettore(1, 0);
    // A new manifold already has one branch, so ten additions reach the limit of 11.
    for (int i = 2; i <= 11; ++i) ASSERT_EQ(Collettore->AggiungiDerivazione(), 0);
    EXPECT_TRUE(PrendiAvvisi().empty());
    EXPECT_EQ(Collettore->AggiungiDerivazione(), 1);
    EXPECT_EQ(Collettore->InserisciDerivazione(), 1);
    EXPECT_EQ(Collettore->SdoppiaDerivazione(1, 2), 1);
    // Adding, inserting and splitting each return 1 and leave one warning. PrendiAvvisi also
    // empties the list, so the check further down sees just its own warning.
    EXPECT_EQ(PrendiAvvisi(), (std::vector<std::string>{limite, limite, limite}));
    EXPECT_EQ(Collettore->Derivazioni.size(), 11u);
    EXPECT_EQ(Collettore->DatiCollettore.NumeroDerivazioni, 11);

    Collettore->NuovoCollettore(1, 0);
    EXPECT_EQ(Collettore->EliminaDerivazione(), 1);
    EXPECT_EQ(PrendiAvvisi(), (std::vector<std::string>{
                                  "La funzione non è attiva quando esiste\runa sola derivazione"}));
    EXPECT_EQ(Collettore->Derivazioni.size(), 1u);
}

TEST_F(Collettore_, DeletingAndInsertingMoveTheCurrentBranch) {
    Collettore->NuovoCollettore(1, 0);
    for (int i = 2; i <= 3; ++i) Collettore->AggiungiDerivazione();
    for (std::size_t i = 0; i < 3; ++i) Collettore->Derivazioni[i].Potenza = 100.0 * (i + 1);

    // Deleting the last branch would leave the position past the end, so it moves back from 3 to
    // 2.
    DerivazioneCorrente = 3;
    EXPECT_EQ(Collettore->EliminaDerivazione(), 0);
    EXPECT_EQ(DerivazioneCorrente, 2);
    EXPECT_EQ(Collettore->DatiCollettore.NumeroDerivazioni, 2);

    DerivazioneCorrente = 2;
    // The new branch goes before the current one and becomes current itself: powers 100, 200 turn
    // into 100, 0, 200.
    EXPECT_EQ(Collettore->InserisciDerivazione(), 0);
    EXPECT_EQ(DerivazioneCorrente, 2);
    ASSERT_EQ(Collettore->Derivazioni.size(), 3u);
    EXPECT_EQ(Collettore->Derivazioni[0].Potenza, 100.0);
    EXPECT_EQ(Collettore->Derivazioni[1].Potenza, 0.0);
    EXPECT_EQ(Collettore->Derivazioni[2].Potenza, 200.0);

    // A current branch outside the list is taken as the nearest one.
    DerivazioneCorrente = 9;
    // Position 9 is taken as 3, so the branch of 200 goes and the empty one becomes last. Position
    // 0 is then taken as 1, and the insertion happens at the head of the list.
    EXPECT_EQ(Collettore->EliminaDerivazione(), 0);
    EXPECT_EQ(DerivazioneCorrente, 2);
    EXPECT_EQ(Collettore->Derivazioni.back().Potenza, 0.0);
    DerivazioneCorrente = 0;
    EXPECT_EQ(Collettore->InserisciDerivazione(), 0);
    EXPECT_EQ(DerivazioneCorrente, 1);
    EXPECT_EQ(Collettore->Derivazioni.size(), 3u);
}

TEST_F(Collettore_, SplittingBranchThreeOfFive) {
    Collettore->NuovoCollettore(1, 0);
    for (int i = 2; i <= 5; ++i) Collettore->AggiungiDerivazione();
    for (std::size_t i = 0; i < 5; ++i) {
        Collettore->Derivazioni[i].Potenza = 1000.0 + i;
        Collettore->Derivazioni[i].Descrizione = "Locale " + std::to_string(i + 1);
    }
    DerivazioneCollettore& terza = Collettore->Derivazioni[2];
    terza.Image.SetU8(5, 0x77); // a reserved byte travels with the copy
    terza.Etichetta = "3";
    terza.Valvola = 4;
    // A copy by value is needed: terza refers to an element of the list that the split is about to
    // change.
    const DerivazioneCollettore prima = terza;

    DerivazioneCorrente = 3;
    // The second power stays on the current branch and the first goes to the new one right after
    // it: branch 3 gets 400 and branch 4 gets 600. Apart from the power the two are identical byte
    // for byte, and the old branches 4 and 5 move up by one.
    ASSERT_EQ(Collettore->SdoppiaDerivazione(600, 400), 0);
    ASSERT_EQ(Collettore->Derivazioni.size(), 6u);
    EXPECT_EQ(DerivazioneCorrente, 3);
    DerivazioneCollettore atteso = prima;
    atteso.Potenza = 400;
    EXPECT_EQ(Collettore->Derivazioni[2].ToBytes(), atteso.ToBytes());
    atteso.Potenza = 600;
    EXPECT_EQ(Collettore->Derivazioni[3].ToBytes(), atteso.ToBytes());
    EXPECT_EQ(Collettore->Derivazioni[1].Descrizione, "Locale 2");
    EXPECT_EQ(Collettore->Derivazioni[4].Descrizione, "Locale 4");
    EXPECT_EQ(Collettore->Derivazioni[5].Descrizione, "Locale 5");
}

TEST_F(Collettore_, PowerIncreaseAndBalancingToggle) {
    Collettore->NuovoCollettore(1, 0);
    Collettore->AggiungiDerivazione();
    Collettore->Derivazioni[0].Potenza = 1000.0;
    Collettore->Derivazioni[1].Potenza = 250.0;
    // The argument is a percentage applied to each branch: 1000 becomes 1100 and 250 becomes 275.
    Collettore->MaggioraPotenze(10);
    EXPECT_DOUBLE_EQ(Collettore->Derivazioni[0].Potenza, 1100.0);
    EXPECT_DOUBLE_EQ(Collettore->Derivazioni[1].Potenza, 275.0);

    const struct {
        std::uint8_t prima, dopo;
    } casi[] = {{1, 9}, {9, 1}, {0, 8}, {0x0F, 7}, {0xFF, 7}, {0x17, 0x1F}};
    for (const auto& c : casi) {
        Collettore->DatiCollettore.Flag = c.prima;
        Collettore->InvertiBilanciamento();
        EXPECT_EQ(Collettore->DatiCollettore.Flag, c.dopo) << int(c.prima);
    }
}

TEST_F(Collettore_, AccessorsReadAnotherRecordWithoutTouchingMemory) {
    const std::string tipi = "ABCDEFGHIX";
    // Expected valve for each type letter in tipi, in the same order. G and the unknown letter X
    // both give 0.
    const std::uint8_t valvole[] = {3, 4, 3, 4, 4, 5, 0, 3, 4, 0};
    for (std::size_t i = 0; i < tipi.size(); ++i) {
        Collettore->NuovoCollettore(static_cast<std::uint16_t>(i + 1), 0);
        Collettore->DatiCollettore.TipoCollettore = tipi[i];
        Collettore->DatiCollettore.Portata = 100.0 + i;
        Collettore->DatiCollettore.PerditaNodo = 2000.0 + i;
        Collettore->NuovoRecord();
    }
    Collettore->Leggi(0);
    const platform::Bytes corrente = Collettore->ComponiRecord();
    for (std::size_t i = 0; i < tipi.size(); ++i) {
        double portata = 0;
        // Starting from 99 proves that the valve is really written, even when the result is 0.
        std::uint8_t valvola = 99;
        const auto k = static_cast<std::int32_t>(i);
        // The return value is the node loss, while flow and valve come back through the
        // references. Each record has its own values, so reading the wrong one would show.
        EXPECT_EQ(Collettore->LeggiDatiCollettore(k, portata, valvola), 2000.0 + i);
        EXPECT_EQ(portata, 100.0 + i);
        EXPECT_EQ(valvola, valvole[i]) << tipi[i];
        EXPECT_EQ(Collettore->PortataCollettore(k), 100.0 + i);
    }
    EXPECT_EQ(Collettore->ComponiRecord(), corrente);
}

TEST_F(Collettore_, SheetOfAStoredManifoldIsRewrittenAloneOnFile) {
    Crea(2);
    const Dati prima = File(".COL");
    const platform::Bytes corrente = Collettore->ComponiRecord();
    // Memory holds manifold 2 while the sheet of record 0 changes: just the four bytes at offset
    // 160 may differ on file, and memory must not move.
    Collettore->ImpostaStatoDisegno(0, 7);
    Dati atteso = prima;
    PutI32(atteso, 160, 7);
    EXPECT_EQ(File(".COL"), atteso);
    EXPECT_EQ(Collettore->ComponiRecord(), corrente);
    // A record number of -1 is ignored without an error, whereas 5, past the two stored records,
    // throws. Neither touches the file.
    Collettore->ImpostaStatoDisegno(-1, 9);
    EXPECT_EQ(File(".COL"), atteso);
    EXPECT_THROW(Collettore->ImpostaStatoDisegno(5, 2), platform::IoError);
    EXPECT_EQ(File(".COL"), atteso);
}

TEST_F(Collettore_, DrawingResetsKeepTheReservedBytes) {
    Dati marcata(kTestata);
    for (std::size_t i = 0; i < marcata.size(); ++i)
        marcata[i] = static_cast<std::uint8_t>(0x41 + i % 13);
    // These are the offsets where RecordAMano puts its texts; the marking pattern is removed there
    // before FromBytes interprets the header.
    for (std::size_t off : {10, 15, 152}) marcata[off] = 0;
    Collettore->DatiCollettore = DatiCollettore::FromBytes(platform::Bytes(marcata));

    Collettore->AzzeraRiferimentiDisegno();
    Dati atteso = marcata;
    // This reset covers offsets 320 to 431 and leaves the reference at 432 marked; the full reset
    // below starts at 208 and includes it.
    for (std::size_t off = 320; off < 432; off += 4) PutI32(atteso, off, -1);
    EXPECT_EQ(Collettore->DatiCollettore.ToBytes().vector(), atteso);

    Collettore->AzzeraDisegno();
    PutI32(atteso, 160, 1);
    PutI32(atteso, 164, -1);
    PutI32(atteso, 168, -1);
    std::fill(atteso.begin() + 176, atteso.begin() + 208, 0);
    for (std::size_t off = 208; off < 436; off += 4) PutI32(atteso, off, -1);
    PutU16(atteso, 436, 0);
    // The end offsets are exclusive, so bytes 440 to 456 and 472 to 501 are cleared. The gaps at
    // 438 to 439 and 457 to 471 must keep their marks, which catches a reset that wipes the area
    // in one stroke.
    std::fill(atteso.begin() + 440, atteso.begin() + 457, 0);
    std::fill(atteso.begin() + 472, atteso.begin() + 502, 0);
    EXPECT_EQ(Collettore->DatiCollettore.ToBytes().vector(), atteso);
}

namespace {

// A drawing engine that marks the work file instead of moving objects.
class DisegnoFinto : public CollettoreDisegno {
public:
    void SpostaOggetti(const std::string& file, const std::string& galleria, double dx,
                       double dy) override {
        // std::to_string prints six decimals, so a move of 20 is recorded as "20.000000".
        chiamate.push_back(file + "|" + galleria + "|" + std::to_string(dx) + "," +
                           std::to_string(dy));
        std::vector<std::uint8_t> b = platform::ReadWholeFile(file);
        const std::string segno = " spostato";
        b.insert(b.end(), segno.begin(), segno.end());
        platform::WriteFileAtomic(file, b);
    }
    std::vector<std::string> chiamate;
};

// Bytes become characters one for one without any change of encoding, so the expected texts must
// be given in the encoding of the file.
std::string Testo(const std::vector<std::uint8_t>& b) {
    return std::string(b.begin(), b.end());
}

} // namespace

TEST_F(Collettore_, PasteAsksAndChangesNothingWithoutACopyOrOnNo) {
    Crea(2);
    const platform::Bytes corrente = Collettore->ComponiRecord();
    // The question comes even when nothing has been copied, so it needs an answer here too. The
    // Yes still ends in 1 and changes nothing.
    messaggi.Expect(TC_Collettore::DomandaIncolla, platform::MessageAnswer::Yes);
    EXPECT_EQ(Collettore->IncollaCollettore(5), 1);
    EXPECT_EQ(Collettore->CopiaCollettore(0), 0);
    messaggi.Expect(TC_Collettore::DomandaIncolla, platform::MessageAnswer::No);
    EXPECT_EQ(Collettore->IncollaCollettore(5), 1);
    EXPECT_EQ(Collettore->ComponiRecord(), corrente);
    ASSERT_EQ(messaggi.Shown().size(), 2u);
    EXPECT_EQ(messaggi.Shown()[0].kind, platform::MessageKind::Information);
    EXPECT_EQ(messaggi.Shown()[0].buttons, platform::MessageButtons::YesNo);
}

TEST_F(Collettore_, PasteReplacesTheManifoldKeepingItsPlaceInThePlant) {
    albero.ScriviBytes("Lavori/PROVA.COL", RecordAMano(3, 7));
    Collettore->NuovoCollettore(4, 6, 2);
    DerivazioneCorrente = 1;
    Collettore->CopiaCollettore(0);
    messaggi.Expect(TC_Collettore::DomandaIncolla, platform::MessageAnswer::Yes);
    DerivazioneCorrente = 3;
    EXPECT_EQ(Collettore->IncollaCollettore(4), 0);
    EXPECT_EQ(DerivazioneCorrente, 1);

    // The pasted manifold comes from record 0, number 7 with 3 branches, but keeps the number 4,
    // node 6 and plant 2 of the one it replaces. Its unused slots come back zeroed, as after a
    // save.
    Dati atteso = ComeScritto(RecordAMano(3, 7));
    PutU16(atteso, 8, 4);
    PutU16(atteso, 102, 6);
    PutU16(atteso, 104, 2);
    EXPECT_EQ(Collettore->ComponiRecord().vector(), atteso);
}

TEST_F(Collettore_, PastedDrawingIsACopyOfItsOwn) {
    TC_RANDOM_FILE disegni(DriveTvl->DIR_LAVORI + "PROVA");
    albero.ScriviTesto("Temp/sorgente.tmp", "disegno del collettore");
    std::int32_t primo = -1, ultimo = -1;
    // The store returns the first and last block of the chain that holds the drawing. Record 0 is
    // then saved with those two numbers, which makes it the source of the paste.
    ASSERT_EQ(disegni.ScriviFile(albero / "Temp/sorgente.tmp", primo, ultimo), 0);

    Collettore->NuovoCollettore(1, 0);
    Collettore->DatiCollettore.PrimoBlocco = primo;
    Collettore->DatiCollettore.UltimoBlocco = ultimo;
    Collettore->NuovoRecord();
    Collettore->NuovoCollettore(2, 3);
    Collettore->CopiaCollettore(0);

    // Without the block store and the drawing engine the paste is refused: the copy must not
    // share the source's chain.
    const platform::Bytes corrente = Collettore->ComponiRecord();
    messaggi.Expect(TC_Collettore::DomandaIncolla, platform::MessageAnswer::Yes);
    // The refusal comes after the question has been answered, and the manifold in memory must stay
    // as it was.
    EXPECT_EQ(Collettore->IncollaCollettore(2), 1);
    EXPECT_EQ(PrendiAvvisi(), (std::vector<std::string>{
                                  "Il disegno del collettore copiato non può essere duplicato: "
                                  "il collettore non è stato incollato."}));
    EXPECT_EQ(Collettore->ComponiRecord(), corrente);

    DisegnoFinto motore;
    messaggi.Expect(TC_Collettore::DomandaIncolla, platform::MessageAnswer::Yes);
    ASSERT_EQ(Collettore->IncollaCollettore(2, &disegni, &motore), 0);
    const std::string lavoro = DriveTvl->DIR_TEMP + "tmpIncolla.tmp";
    // The drawing is taken out to a work file and moved there by 20 in both directions, before it
    // is stored again as a new chain.
    EXPECT_EQ(motore.chiamate,
              (std::vector<std::string>{lavoro + "|" + DriveTvl->DIR_ARCHIVI +
                                        "GalleriaSimboli.brn|20.000000,20.000000"}));
    const DatiCollettore& t = Collettore->DatiCollettore;
    EXPECT_NE(t.PrimoBlocco, primo);
    EXPECT_NE(t.PrimoBlocco, -1);
    EXPECT_EQ(t.NumeroCollettore, 2);
    EXPECT_EQ(t.NumeroNodo, 3);
    ASSERT_EQ(disegni.LeggiFile(albero / "Temp/copia.tmp", t.PrimoBlocco, t.UltimoBlocco), 0);
    EXPECT_EQ(Testo(albero.LeggiBytes("Temp/copia.tmp")), "disegno del collettore spostato");
    // Reading the source chain again shows that the move was made on the copy: the mark left by
    // the fake engine is absent here.
    ASSERT_EQ(disegni.LeggiFile(albero / "Temp/sorgente.tmp", primo, ultimo), 0);
    EXPECT_EQ(Testo(albero.LeggiBytes("Temp/sorgente.tmp")), "disegno del collettore");
}

namespace {

class TubiFinti : public CollettoreTubi {
public:
    std::string NomeTubo(char materiale, std::uint16_t diametro) const override {
        // The name is longer than the legend has room for, so the test also sees where it is cut.
        return std::string(1, materiale) + " " + std::to_string(diametro) + " mm tubo lungo";
    }
};

class LegendaFinta : public CollettoreLegenda {
public:
    void ImpostaLegendaCollettore(const DatiLegendaCollettore& d) override { dati.push_back(d); }
    std::vector<DatiLegendaCollettore> dati;
};

// Writes an archive of a single record, the one that the codes ending in 001 refer to.
void ScriviCorpo(const AlberoLavoro& albero, const std::string& file, const std::string& d) {
    RecCorpoCS r;
    r.Descrizione = d;
    albero.ScriviBytes("Archivi/" + file, r.ToBytes().vector());
}

} // namespace

TEST_F(Collettore_, LegendDataOfEveryEmitterKind) {
    ScriviCorpo(albero, "CORPISCA.ELE", "Radiatore in alluminio 500");
    ScriviCorpo(albero, "CORPISCA.PIA", "Pannello 600 x 1000");
    ScriviCorpo(albero, "CORPISCA.VEN", "Ventilconvettore 2 kW");
    Edificio->DatiEdificio.SistemaUnita = 1;
    // Setting the unit system is not enough: this call applies it, and the legend then gives its
    // pressure in kPa.
    Edificio->ImpostaUnitaMisura();
    Impianto->DatiImpianto.MaterialeDerivazioni = 'P';

    Collettore->NuovoCollettore(4, 2);
    Collettore->AggiungiDerivazione();
    Collettore->AggiungiDerivazione();
    TestataCollettore& t = Collettore->DatiCollettore;
    t.Portata = 350.0;
    t.Dpi = 1019.72;
    t.DiametroNodo = 16.0;
    // One branch for each emitter kind. The zeros matter: without elements the description stays
    // whole, and without a diameter no pipe name is looked up for the legend.
    const struct {
        const char* codice;
        std::uint8_t elementi;
        std::uint16_t diametro;
    } rami[] = {{"E001", 12, 12}, {"P001", 0, 0}, {"V001", 0, 16}};
    for (std::size_t i = 0; i < 3; ++i) {
        DerivazioneCollettore& d = Collettore->Derivazioni[i];
        d.CodiceCorpo = rami[i].codice;
        d.Elementi = rami[i].elementi;
        d.Diametro = rami[i].diametro;
        d.PotenzaNominale = 1500.0 + i;
        d.LunghezzaCorpo = static_cast<std::uint16_t>(960 + i);
        d.Portata = 80.0 + i;
        d.Taratura = " 4 ";
        d.Descrizione = "Locale " + std::to_string(i + 1);
        d.Etichetta = std::to_string(i + 1);
        d.Valvola = static_cast<std::uint8_t>(2 + i);
    }

    LegendaFinta disegno;
    Collettore->DisegnaInVettoriale(disegno, TubiFinti());
    ASSERT_EQ(disegno.dati.size(), 1u);
    const DatiLegendaCollettore& l = disegno.dati[0];
    EXPECT_EQ(l.NumeroCollettore, 4);
    EXPECT_EQ(l.Portata, 350.0);
    EXPECT_NEAR(l.Pressione, 10.0, 1e-12); // 1019.72 mm c.a. are 10 kPa
    EXPECT_EQ(l.Maschera, "#########.## kPa");
    EXPECT_EQ(l.TestoBreve, " 16");
    EXPECT_EQ(l.NumeroNodo, 2);
    using C = CircuitoLegendaCollettore;
    // Texts are cut to fit: 20 characters for the description and 10 for the pipe, so "P 12 mm
    // tubo lungo" becomes "P 12 mm tu". For the radiator the 12 elements overwrite the first two
    // letters of "Radiatore". The fan coil shows -1 as nominal power and 0 as length, although the
    // branch holds 1502 and 962. A diameter of 0 is shown as "0".
    EXPECT_EQ(l.Circuiti, (std::vector<C>{
                              {"E001", "12diatore in allumin", 1500.0, 80.0, 960, " 4 ",
                               "P 12 mm tu", "Locale 1", "1", 2},
                              {"P001", "Pannello 600 x 1000", 1501.0, 81.0, 961, " 4 ", "0",
                               "Locale 2", "2", 3},
                              {"V001", "Ventilconvettore 2 k", -1.0, 82.0, 0, " 4 ", "P 16 mm tu",
                               "Locale 3", "3", 4},
                          }));
    EXPECT_TRUE(PrendiAvvisi().empty());
}

TEST_F(Collettore_, DebugDumpGoesToTheTemporaryDirectory) {
    Collettore->NuovoCollettore(1, 0);
    Collettore->DatiCollettore.Descrizione = "Cucina è";
    Collettore->NuovoRecord();
    Collettore->NuovoCollettore(2, 0);
    Collettore->DatiCollettore.Descrizione = "Sala";
    Collettore->DatiCollettore.PrimoBlocco = 4;
    Collettore->DatiCollettore.UltimoBlocco = 6;
    Collettore->NuovoRecord();

    // The current directory is noted so that the test can prove the dump was not left there.
    const fs::path qui = fs::current_path();
    Collettore->ScriviDebug();
    EXPECT_FALSE(fs::exists(qui / "DbgCollett.txt"));
    // Index lines count from 1 and record lines from 0. The accented letter is written as the
    // single byte E8, and a manifold without a drawing shows -1 for both blocks.
    EXPECT_EQ(Testo(albero.LeggiBytes("Temp/DbgCollett.txt")),
              "Indice: .ICO\r\n"
              " I     PosCol\r\n"
              "1   0\r\n"
              "2   1\r\n"
              "Fine Indice: -------------------\r\n"
              "\r\n"
              "Collettori: .COL\r\n"
              "0  COCT=1  Cucina \xE8\r\n"
              "i,fseek= -1  -1\r\n"
              "1  COCT=2  Sala\r\n"
              "i,fseek= 4  6\r\n");
}
