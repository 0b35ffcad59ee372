/*
 * Checks the ring manifold model by editing it in memory, saving it and comparing the job's files
 * byte by byte with expected images. Four files take part: .COA holds the manifold records and
 * .DEA the branch records, while .ICA and .IDA list their record numbers. NuovoRecord appends the
 * manifold in memory, SalvaCollettore(k) rewrites record k, and CaricaCollettore(k) brings it
 * back. A ring refers to its branches through the seven numbers of RecordDerivazioni, where -1
 * means that the branch has no record yet and will get one when it is saved. Edits act on the
 * global AnelloCorrente and DerivazioneCorrente, which count from 1, while the vectors count from
 * 0.
 */
#include "model/ColAnello.h"

#include "LavoroAperto.h"
#include "model/Collettore.h"
#include "model/Configurazioni.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

using Dati = std::vector<std::uint8_t>;
// One manifold record is the header followed by nine ring slots, used or not: 160 + 9 * 168 =
// 1672.
constexpr std::size_t kRecord = 1672;
constexpr std::size_t kTestata = 160;
// Ring slot a, from 0, starts at kTestata + a * kAnello, so the second ring begins at byte 328.
constexpr std::size_t kAnello = 168;
// Branch record r starts at byte r * 160 of .DEA. The header has the same size, but the two
// layouts are unrelated, so keep both constants.
constexpr std::size_t kDer = 160;

// The expected content of an index file: 16-bit numbers, low byte first. {0, 1, 2} gives the bytes
// 00 00 01 00 02 00.
Dati Le(std::initializer_list<std::uint16_t> voci) {
    Dati out;
    for (std::uint16_t v : voci) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return out;
}

// The top byte is made unsigned before the shift, because a value of 0x80 or more moved up by 24
// does not fit a signed int. Four FF bytes thus come back as -1. A read past the end throws,
// through at().
std::int32_t I32(const Dati& b, std::size_t off) {
    return static_cast<std::int32_t>(b.at(off) | (b.at(off + 1) << 8) | (b.at(off + 2) << 16) |
                                     (static_cast<std::uint32_t>(b.at(off + 3)) << 24));
}

// A ring branch whose every byte is marked, its texts sane.
Dati DerivazioneAMano(const std::string& descrizione, double potenza) {
    Dati b(kDer);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(0x61 + i % 23);
    // Texts start with a length byte. The mark left at offset 10 would be 0x6B, a length of 107,
    // far beyond what the field holds, so the texts are written over the marks.
    PutStr(b, 10, "1");
    PutStr(b, 13, descrizione);
    PutF64(b, 72, potenza);
    PutStr(b, 88, "P001");
    return b;
}

// Starts each test with a job called PROVA and a new building. No ring manifold file exists until
// a test saves or writes one.
class ColAnello_ : public LavoroAperto {
protected:
    // The base class opens the working tree first. The job gets its name before AssegnaFile, and
    // the tests then look for the ring files as Lavori/PROVA plus an extension.
    void SetUp() override {
        LavoroAperto::SetUp();
        Nomina("PROVA");
        Edificio->Nuovo();
        ColAnello->AssegnaFile();
    }
    Dati File(const std::string& estensione) const {
        return albero.LeggiBytes("Lavori/PROVA" + estensione);
    }
    bool Esiste(const std::string& estensione) const {
        return albero.Esiste("Lavori/PROVA" + estensione);
    }
    // Bytes r * dim up to (r + 1) * dim, so record 2 of .DEA is bytes 320 to 479. The range is not
    // checked: the file must hold at least r + 1 records.
    Dati Parte(const std::string& estensione, std::size_t r, std::size_t dim) const {
        const Dati f = File(estensione);
        return Dati(f.begin() + static_cast<std::ptrdiff_t>(r * dim),
                    f.begin() + static_cast<std::ptrdiff_t>((r + 1) * dim));
    }
    // A manifold of rings with the given branch counts; each branch is named "a.b" and has
    // the power 100 a + b.
    static void Costruisci(std::uint16_t numero, std::initializer_list<int> rami) {
        // A new manifold already has one ring with one branch. That is why rings are added from
        // the second on and branches from 2 to n. A count must be at least 1, since 0 would still
        // leave the default branch, without a name.
        ColAnello->NuovoCollettore(numero, 0);
        std::size_t a = 0;
        for (int n : rami) {
            if (a > 0) ColAnello->AggiungiAnello();
            for (int b = 2; b <= n; ++b) ColAnello->AggiungiDerivazione();
            for (int b = 0; b < n; ++b) {
                // Branch 3 of ring 2 becomes "2.3" with power 203, so a test can tell where a
                // branch came from after it has moved. The last ring built stays current.
                DerivazioneAnello& d = ColAnello->Derivazioni[a][b];
                d.Descrizione = std::to_string(a + 1) + "." + std::to_string(b + 1);
                d.Potenza = 100.0 * (a + 1) + b + 1;
            }
            ++a;
        }
    }
    static std::vector<std::string> Nomi(std::size_t anello) {
        std::vector<std::string> nomi;
        for (const DerivazioneAnello& d : ColAnello->Derivazioni[anello])
            nomi.push_back(d.Descrizione);
        return nomi;
    }

    // The callback turns the text it gets into a test failure. A test that has to answer a
    // question queues the answer with Expect before the call that asks it. Notices are collected
    // apart and read with PrendiAvvisi.
    platform::ScriptedMessages messaggi{[](const std::string& m) { ADD_FAILURE() << m; }};
};

} // namespace

TEST_F(ColAnello_, NewRingManifoldMatchesTheTableByteForByte) {
    ImpiantoCorrente = 1;
    // 2 is the manifold number, expected at offset 8, and 4 the node, at offset 102. With no third
    // argument the plant at offset 104 comes from ImpiantoCorrente.
    ASSERT_EQ(ColAnello->NuovoCollettore(2, 4), 0);
    EXPECT_EQ(AnelloCorrente, 1);
    EXPECT_EQ(DerivazioneCorrente, 1);

    Dati e(kRecord, 0);
    PutStr(e, 1, "   ");
    PutU8(e, 5, 1);
    PutU16(e, 8, 2);
    PutU8(e, 66, 'C'); // the default 'H' is no ring type
    PutU8(e, 67, 'A');
    PutF64(e, 72, 2000.0);
    PutU8(e, 100, 1);
    PutU16(e, 102, 4);
    PutU16(e, 104, 1);
    PutU8(e, 120, 'R');
    PutU8(e, 121, 71);
    PutStr(e, 152, "   ");
    PutU8(e, 160 + 0, 1);
    // None of the seven slots has a branch record yet. A 0 here would be wrong, as 0 is the number
    // of the first record in .DEA.
    for (std::size_t i = 0; i < 7; ++i) PutI32(e, 160 + 4 + 4 * i, -1);
    PutU8(e, 160 + 34, 1);
    PutF64(e, 160 + 104, 2.0);
    // The whole record is compared, so ring slots 2 to 9 must be zero, and so must the gaps
    // between fields.
    EXPECT_EQ(ColAnello->ComponiRecord().vector(), e);

    // The branch itself is not part of the manifold record. It lives in Derivazioni and goes to
    // .DEA as a record of its own.
    Dati d(kDer, 0);
    PutU8(d, 0, 1);
    PutStr(d, 10, "  ");
    PutF64(d, 64, 20.0);
    PutStr(d, 88, "E001");
    PutU8(d, 93, 7);
    PutStr(d, 108, "   ");
    ASSERT_EQ(ColAnello->Derivazioni[0].size(), 1u);
    EXPECT_EQ(ColAnello->Derivazioni[0][0].ToBytes().vector(), d);
}

// Ring types C, D, E and F are kept, while H and A become C. The supply side follows the settings
// for C and D, but types E and F get 'O' whatever the settings say.
TEST_F(ColAnello_, NewRingManifoldTypeAndSupplyFromTheDefaults) {
    const struct {
        char tipo, verso, tipoAtteso, versoAtteso;
    } casi[] = {{'H', 'B', 'C', 'B'}, {'A', 'A', 'C', 'A'}, {'C', 'B', 'C', 'B'},
                {'D', 'A', 'D', 'A'}, {'E', 'A', 'E', 'O'}, {'F', 'B', 'F', 'O'}};
    for (const auto& c : casi) {
        // The settings are changed before the call because NuovoCollettore reads them while it
        // builds the header.
        Configurazioni->Dati.TipoCollettore = c.tipo;
        Configurazioni->Dati.VersoAlimentazione = c.verso;
        ColAnello->NuovoCollettore(1, 0, 3);
        EXPECT_EQ(ColAnello->DatiColAnello.TipoCollettore, c.tipoAtteso) << c.tipo;
        EXPECT_EQ(ColAnello->DatiColAnello.VersoAlimentazione, c.versoAtteso) << c.tipo;
        EXPECT_EQ(ColAnello->DatiColAnello.NumeroImpianto, 3);
    }
}

TEST_F(ColAnello_, FirstSaveGivesTheBranchItsRecordAndLaterSavesReuseIt) {
    ColAnello->NuovoCollettore(1, 0);
    // The return value is the number of the new manifold record, 0 in an empty file.
    EXPECT_EQ(ColAnello->NuovoRecord(), 0);
    for (const char* e : {".COA", ".ICA", ".DEA", ".IDA"}) EXPECT_TRUE(Esiste(e)) << e;
    EXPECT_EQ(File(".ICA"), Le({0}));
    EXPECT_EQ(File(".IDA"), Le({0}));
    EXPECT_EQ(ColAnello->Anelli[0].RecordDerivazioni[0], 0);
    // The branch number has to reach the file as well as memory. The branch must therefore have
    // its number before the manifold record is written.
    EXPECT_EQ(I32(File(".COA"), kTestata + 4), 0);

    ColAnello->Derivazioni[0][0].Potenza = 750.0;
    ColAnello->SalvaCollettore(0);
    // The index still has one entry: a branch with a record number is rewritten in place, not
    // appended again.
    EXPECT_EQ(File(".IDA"), Le({0}));
    EXPECT_EQ(File(".DEA"), ColAnello->Derivazioni[0][0].ToBytes().vector());
    EXPECT_EQ(File(".COA"), ColAnello->ComponiRecord().vector());

    DerivazioneAnello letta;
    EXPECT_EQ(ColAnello->LeggiDerivazione(0, letta), 0);
    EXPECT_EQ(letta.Potenza, 750.0);
}

TEST_F(ColAnello_, SavingWithoutTheManifoldFileStoresNoBranch) {
    ColAnello->NuovoCollettore(1, 0);
    // SalvaCollettore rewrites an existing record, so it needs .COA. It must fail before the
    // branch is appended, or .DEA would keep a branch that no manifold refers to.
    EXPECT_THROW(ColAnello->SalvaCollettore(0), platform::IoError);
    EXPECT_FALSE(Esiste(".DEA"));
    // The number stays -1, so a later save still treats the branch as new.
    EXPECT_EQ(ColAnello->Anelli[0].RecordDerivazioni[0], -1);

    // A directory with the name of the manifold file makes writing it fail, which shows that the
    // index is not created when the record could not be stored.
    fs::create_directory(albero / "Lavori/PROVA.COA");
    EXPECT_THROW(ColAnello->NuovoRecord(), platform::IoError);
    EXPECT_FALSE(Esiste(".ICA"));
}

TEST_F(ColAnello_, RingAndBranchEditingAtTheirLimits) {
    const std::string anelli = "Si possono creare per ogni collettore\ral max.  9  anelli.";
    const std::string rami = "Si possono creare per ogni anello\ral max.  7  derivazioni.";
    // Nine rings, with seven branches in the last and current one, put both limits within reach of
    // the calls below.
    Costruisci(1, {1, 1, 1, 1, 1, 1, 1, 1, 7});
    EXPECT_EQ(AnelloCorrente, 9);
    EXPECT_TRUE(PrendiAvvisi().empty());
    EXPECT_EQ(ColAnello->AggiungiAnello(), 1);
    EXPECT_EQ(ColAnello->InserisciAnello(), 1);
    EXPECT_EQ(ColAnello->AggiungiDerivazione(), 1);
    EXPECT_EQ(ColAnello->InserisciDerivazione(), 1);
    // Splitting adds a branch too, so it meets the same limit of seven as adding and inserting do.
    EXPECT_EQ(ColAnello->SdoppiaDerivazione(1, 2), 1);
    // Each refused call returns 1 and leaves one notice, in call order: two about rings, then
    // three about branches.
    EXPECT_EQ(PrendiAvvisi(), (std::vector<std::string>{anelli, anelli, rami, rami, rami}));
    EXPECT_EQ(ColAnello->Anelli.size(), 9u);
    EXPECT_EQ(ColAnello->Derivazioni[8].size(), 7u);

    ColAnello->NuovoCollettore(1, 0);
    // The last ring and the last branch cannot be deleted, so a manifold keeps at least one of
    // each.
    EXPECT_EQ(ColAnello->EliminaAnello(), 1);
    EXPECT_EQ(ColAnello->EliminaDerivazione(), 1);
    EXPECT_EQ(PrendiAvvisi(), (std::vector<std::string>{
                                  "La funzione non è attiva quando esiste\run solo anello",
                                  "La funzione non è attiva quando esiste\runa sola derivazione"}));
    EXPECT_EQ(ColAnello->Anelli.size(), 1u);
    EXPECT_EQ(ColAnello->Derivazioni[0].size(), 1u);
}

// Record numbers belong to slots, not to branches. With branches in records 0, 1 and 2, deleting
// the second moves the third into slot 2, and the save writes it to record 1. Slot 3 keeps number
// 2 although the count is now 2.
TEST_F(ColAnello_, DeletedBranchLeavesItsSlotsWhereTheyAre) {
    Costruisci(1, {3});
    ColAnello->NuovoRecord();
    const Dati terzaSalvata = Parte(".DEA", 2, kDer);
    AnelloCorrente = 1;
    DerivazioneCorrente = 2;
    ASSERT_EQ(ColAnello->EliminaDerivazione(), 0);
    // The current number stays 2 and now means the former third branch.
    EXPECT_EQ(DerivazioneCorrente, 2);
    ColAnello->SalvaCollettore(0);

    const Dati coa = File(".COA");
    EXPECT_EQ(coa[kTestata], 2);
    EXPECT_EQ(I32(coa, kTestata + 4), 0);
    EXPECT_EQ(I32(coa, kTestata + 8), 1);
    EXPECT_EQ(I32(coa, kTestata + 12), 2); // kept, no longer read
    EXPECT_EQ(File(".IDA"), Le({0, 1, 2}));
    EXPECT_EQ(Parte(".DEA", 1, kDer), terzaSalvata); // slot 2 now holds the former third
    EXPECT_EQ(Parte(".DEA", 2, kDer), terzaSalvata);

    ColAnello->CaricaCollettore(0);
    EXPECT_EQ(Nomi(0), (std::vector<std::string>{"1.1", "1.3"}));

    // A branch added again takes the kept record of its slot.
    ColAnello->AggiungiDerivazione();
    ColAnello->SalvaCollettore(0);
    EXPECT_EQ(File(".IDA"), Le({0, 1, 2}));
}

// Unlike a branch, a ring moves together with its record numbers, so its branches stay in the
// records they had and are not written over those of the deleted rings.
TEST_F(ColAnello_, DeletingTwoOfThreeRingsThenSaving) {
    Costruisci(1, {1, 2, 3});
    ColAnello->NuovoRecord();
    const RecAnello terzo = ColAnello->Anelli[2];

    AnelloCorrente = 1;
    ASSERT_EQ(ColAnello->EliminaAnello(), 0);
    EXPECT_EQ(AnelloCorrente, 1);
    EXPECT_EQ(Nomi(0), (std::vector<std::string>{"2.1", "2.2"}));
    EXPECT_EQ(Nomi(1), (std::vector<std::string>{"3.1", "3.2", "3.3"}));
    // Removing a ring shifts the branch lists down and must empty the one left behind at the end.
    EXPECT_TRUE(ColAnello->Derivazioni[2].empty());
    AnelloCorrente = 1;
    ASSERT_EQ(ColAnello->EliminaAnello(), 0);
    ColAnello->SalvaCollettore(0);

    ColAnello->CaricaCollettore(0);
    ASSERT_EQ(ColAnello->Anelli.size(), 1u);
    // The ring keeps its own number 3 although it is now the first; deleting does not renumber.
    EXPECT_EQ(ColAnello->Anelli[0].NumeroAnello, 3);
    EXPECT_EQ(ColAnello->Anelli[0].RecordDerivazioni, terzo.RecordDerivazioni);
    EXPECT_EQ(Nomi(0), (std::vector<std::string>{"3.1", "3.2", "3.3"}));
    for (std::size_t i = 1; i < 9; ++i) EXPECT_TRUE(ColAnello->Derivazioni[i].empty());
    // The ring slots beyond the count are written as zeros.
    const Dati coa = File(".COA");
    // The file holds one record, so the zeros run from byte 328 to its end: 1344 bytes, or 8 slots
    // of 168.
    EXPECT_TRUE(std::all_of(coa.begin() + kTestata + kAnello, coa.end(),
                            [](std::uint8_t x) { return x == 0; }));

    // Deleting the last ring while it is current moves the current ring back.
    Costruisci(2, {1, 1, 1});
    AnelloCorrente = 3;
    ASSERT_EQ(ColAnello->EliminaAnello(), 0);
    EXPECT_EQ(AnelloCorrente, 2);
}

TEST_F(ColAnello_, InsertingARingAfterLoadingALargerManifold) {
    Costruisci(1, {2, 2, 2, 2, 2});
    ColAnello->NuovoRecord();
    Costruisci(2, {1, 3});
    ColAnello->NuovoRecord();

    ColAnello->CaricaCollettore(0);
    ColAnello->CaricaCollettore(1);
    // Five rings were loaded before these two. Lists left over from them could turn up under a new
    // ring once inserting shifts the lists.
    for (std::size_t i = 2; i < 9; ++i) EXPECT_TRUE(ColAnello->Derivazioni[i].empty()) << i;
    AnelloCorrente = 1;
    // The new ring takes the current position and the others move up by one, keeping their
    // numbers, names and branches.
    ASSERT_EQ(ColAnello->InserisciAnello(), 0);
    EXPECT_EQ(AnelloCorrente, 1);
    EXPECT_EQ(DerivazioneCorrente, 1);
    ASSERT_EQ(ColAnello->Anelli.size(), 3u);
    EXPECT_EQ(ColAnello->DatiColAnello.NumeroAnelli, 3);
    ASSERT_EQ(ColAnello->Derivazioni[0].size(), 1u);
    EXPECT_EQ(ColAnello->Derivazioni[0][0].Descrizione, "");
    // The new ring must not inherit the numbers of the one it pushed up, or the save would write
    // its blank branch over "1.1".
    EXPECT_EQ(ColAnello->Anelli[0].RecordDerivazioni[0], -1);
    EXPECT_EQ(Nomi(1), (std::vector<std::string>{"1.1"}));
    EXPECT_EQ(Nomi(2), (std::vector<std::string>{"2.1", "2.2", "2.3"}));
    EXPECT_EQ(ColAnello->Anelli[1].NumeroAnello, 1);
    EXPECT_EQ(ColAnello->Anelli[2].NumeroAnello, 2);
    EXPECT_TRUE(ColAnello->Derivazioni[3].empty());

    // Saved and read back, the inserted ring has a branch record of its own.
    ColAnello->SalvaCollettore(1);
    ColAnello->CaricaCollettore(1);
    EXPECT_EQ(Nomi(1), (std::vector<std::string>{"1.1"}));
    EXPECT_EQ(Nomi(2), (std::vector<std::string>{"2.1", "2.2", "2.3"}));
    // Two bytes an entry: 10 for the five rings of two, 4 for the second manifold and 1 for the
    // inserted branch.
    EXPECT_EQ(File(".IDA").size() / 2, 10u + 4u + 1u);
}

TEST_F(ColAnello_, BranchEditingWithinTheCurrentRing) {
    Costruisci(1, {2, 5});
    AnelloCorrente = 2;
    DerivazioneCorrente = 3;
    // The current branch is doubled, with name and all. The copy at the current position takes the
    // second power, 400, and the one after it the first, 600. The old power of 203 is not compared
    // with their sum.
    ASSERT_EQ(ColAnello->SdoppiaDerivazione(600, 400), 0);
    EXPECT_EQ(DerivazioneCorrente, 3);
    EXPECT_EQ(Nomi(1), (std::vector<std::string>{"2.1", "2.2", "2.3", "2.3", "2.4", "2.5"}));
    EXPECT_EQ(ColAnello->Derivazioni[1][2].Potenza, 400.0);
    EXPECT_EQ(ColAnello->Derivazioni[1][3].Potenza, 600.0);
    EXPECT_EQ(ColAnello->Anelli[1].NumeroDerivazioni, 6);
    EXPECT_EQ(Nomi(0), (std::vector<std::string>{"1.1", "1.2"}));

    DerivazioneCorrente = 1;
    ASSERT_EQ(ColAnello->InserisciDerivazione(), 0);
    EXPECT_EQ(ColAnello->Derivazioni[1][0].Descrizione, "");
    // After the split and the insertion the ring has seven branches. Deleting the last one, "2.5",
    // moves the current number back to 6.
    DerivazioneCorrente = 7;
    ASSERT_EQ(ColAnello->EliminaDerivazione(), 0);
    EXPECT_EQ(DerivazioneCorrente, 6);
    EXPECT_EQ(ColAnello->Derivazioni[1].back().Descrizione, "2.4");

    // The argument is a percentage and applies to all rings, not just the current one: 101 in ring
    // 1 becomes 111.1, and the 400 from the split becomes 440.
    ColAnello->MaggioraPotenze(10);
    EXPECT_DOUBLE_EQ(ColAnello->Derivazioni[0][0].Potenza, 101.0 * 1.1);
    EXPECT_DOUBLE_EQ(ColAnello->Derivazioni[1][3].Potenza, 440.0);
    ColAnello->DatiColAnello.Flag = 9;
    ColAnello->InvertiBilanciamento();
    // Inverting the balancing takes 8 off a Flag of 9 and leaves the 1 as it was.
    EXPECT_EQ(ColAnello->DatiColAnello.Flag, 1);
}

TEST_F(ColAnello_, PastedManifoldNeverSharesABranchRecordWithItsSource) {
    // The source: one ring of two branches whose third slot still holds the record of a
    // branch deleted earlier.
    Costruisci(1, {3});
    ColAnello->NuovoRecord();
    AnelloCorrente = 1;
    DerivazioneCorrente = 3;
    ColAnello->EliminaDerivazione();
    ColAnello->SalvaCollettore(0);
    const Dati coaPrima = File(".COA");
    const Dati deaPrima = File(".DEA");

    // The target gets its own number, node and plant first. The paste brings in rings and branches
    // but must keep these three.
    ColAnello->NuovoCollettore(5, 6, 2);
    ColAnello->CopiaCollettore(0);
    messaggi.Expect(TC_Collettore::DomandaIncolla, platform::MessageAnswer::Yes);
    ASSERT_EQ(ColAnello->IncollaCollettore(5), 0);
    EXPECT_EQ(ColAnello->DatiColAnello.NumeroCollettore, 5);
    EXPECT_EQ(ColAnello->DatiColAnello.NumeroNodo, 6);
    EXPECT_EQ(ColAnello->DatiColAnello.NumeroImpianto, 2);
    EXPECT_EQ(Nomi(0), (std::vector<std::string>{"1.1", "1.2"}));
    // All seven slots are reset, including the unused third, where the source still has number 2.
    // Otherwise the branch added next would be written into the source's record.
    for (std::int32_t r : ColAnello->Anelli[0].RecordDerivazioni) EXPECT_EQ(r, -1);

    // A branch added after the paste goes to a record of its own too.
    ColAnello->AggiungiDerivazione();
    ColAnello->Derivazioni[0][2].Descrizione = "nuova";
    EXPECT_EQ(ColAnello->NuovoRecord(), 1);
    EXPECT_EQ(ColAnello->Anelli[0].RecordDerivazioni,
              (std::array<std::int32_t, 7>{3, 4, 5, -1, -1, -1, -1}));
    const Dati dea = File(".DEA");
    EXPECT_EQ(Dati(dea.begin(), dea.begin() + static_cast<std::ptrdiff_t>(deaPrima.size())),
              deaPrima);
    EXPECT_EQ(Parte(".COA", 0, kRecord), coaPrima);

    // Nothing copied, or No: nothing changes.
    const platform::Bytes corrente = ColAnello->ComponiRecord();
    ColAnello->CollettoreCopiato = -1;
    messaggi.Expect(TC_Collettore::DomandaIncolla, platform::MessageAnswer::Yes);
    EXPECT_EQ(ColAnello->IncollaCollettore(9), 1);
    ColAnello->CopiaCollettore(0);
    messaggi.Expect(TC_Collettore::DomandaIncolla, platform::MessageAnswer::No);
    EXPECT_EQ(ColAnello->IncollaCollettore(9), 1);
    EXPECT_EQ(ColAnello->ComponiRecord(), corrente);
}

TEST_F(ColAnello_, ReservedBytesSurviveALoadAndASave) {
    // Header and two rings marked; ring 1 with branches in records 1 and 0, ring 2 with one
    // branch in record 2.
    Dati coa(kRecord, 0);
    // Marks cover the header and two rings, 496 bytes in all. Slots 3 to 9 stay zero because a
    // save writes zeros there.
    for (std::size_t i = 0; i < kTestata + 2 * kAnello; ++i)
        coa[i] = static_cast<std::uint8_t>(0x41 + i % 29);
    for (std::size_t off : {10, 15, 152}) PutStr(coa, off, "");
    PutU8(coa, 100, 2);
    for (std::size_t a = 0; a < 2; ++a) {
        const std::size_t s = kTestata + kAnello * a;
        PutStr(coa, s + 38, "anello");
        PutStr(coa, s + 162, "");
        for (std::size_t i = 0; i < 7; ++i) PutI32(coa, s + 4 + 4 * i, -1);
    }
    PutU8(coa, kTestata, 2);
    // Slot 1 points to record 1 and slot 2 to record 0, against the file order. A load that read
    // .DEA in sequence would return "secondo" first.
    PutI32(coa, kTestata + 4, 1);
    PutI32(coa, kTestata + 8, 0);
    PutU8(coa, kTestata + kAnello, 1);
    PutI32(coa, kTestata + kAnello + 4, 2);
    Dati dea = DerivazioneAMano("secondo", 200.0);
    const Dati primo = DerivazioneAMano("primo", 100.0);
    const Dati terzo = DerivazioneAMano("terzo", 300.0);
    dea.insert(dea.end(), primo.begin(), primo.end());
    dea.insert(dea.end(), terzo.begin(), terzo.end());
    albero.ScriviBytes("Lavori/PROVA.COA", coa);
    albero.ScriviBytes("Lavori/PROVA.DEA", dea);

    // Positions beyond this manifold's rings and branches, to show that loading sets both back to
    // 1.
    AnelloCorrente = DerivazioneCorrente = 4;
    ColAnello->CaricaCollettore(0);
    EXPECT_EQ(AnelloCorrente, 1);
    EXPECT_EQ(DerivazioneCorrente, 1);
    EXPECT_EQ(Nomi(0), (std::vector<std::string>{"primo", "secondo"}));
    EXPECT_EQ(Nomi(1), (std::vector<std::string>{"terzo"}));
    ColAnello->SalvaCollettore(0);
    EXPECT_EQ(File(".COA"), coa);
    EXPECT_EQ(File(".DEA"), dea);
    // All branches already had records, so the save appended nothing and had no reason to create
    // the index.
    EXPECT_FALSE(Esiste(".IDA"));
}

TEST_F(ColAnello_, DamagedRecordsAreRefusedAndLeaveTheManifoldInMemory) {
    Costruisci(1, {2});
    ColAnello->NuovoRecord();
    const Dati buono = File(".COA");
    const platform::Bytes corrente = ColAnello->ComponiRecord();

    // Each row damages one value of a sound record: too many rings, too many branches, a counted
    // branch without a record, and a record number past the end of .DEA, which holds two.
    const struct {
        std::size_t offset;
        std::int32_t valore;
        int larghezza;
        const char* motivo;
    } casi[] = {
        {100, 10, 1,
         "il collettore ad anelli del record 0 dichiara 10 anelli invece di 9 al "
         "massimo"},
        {kTestata, 8, 1,
         "il collettore ad anelli del record 0: l'anello 1 dichiara 8 "
         "derivazioni invece di 7 al massimo"},
        {kTestata + 8, -1, 4,
         "il collettore ad anelli del record 0: la derivazione 2 "
         "dell'anello 1 non è mai stata memorizzata"},
        {kTestata + 8, 40, 4, "il record 40 è oltre la fine del file"},
    };
    for (const auto& c : casi) {
        Dati guasto = buono;
        PutLE(guasto, c.offset, static_cast<std::uint32_t>(c.valore), c.larghezza);
        albero.ScriviBytes("Lavori/PROVA.COA", guasto);
        try {
            ColAnello->CaricaCollettore(0);
            ADD_FAILURE() << c.motivo;
        } catch (const platform::IoError& e) {
            EXPECT_EQ(e.reason(), c.motivo);
        }
        // The load has to read and check everything, branches included, before it replaces what is
        // in memory.
        EXPECT_EQ(ColAnello->ComponiRecord(), corrente);
        EXPECT_EQ(File(".COA"), guasto);
    }
    // 1000 of the 1672 bytes: a record cut short is refused by the load and by the accessor alike.
    albero.ScriviBytes("Lavori/PROVA.COA", Dati(buono.begin(), buono.begin() + 1000));
    EXPECT_THROW(ColAnello->CaricaCollettore(0), platform::IoError);
    double portata = 0;
    std::uint8_t valvola = 0;
    EXPECT_THROW(ColAnello->LeggiDatiCollettore(0, portata, valvola), platform::IoError);
    EXPECT_EQ(ColAnello->ComponiRecord(), corrente);
}

TEST_F(ColAnello_, DamagedSlotsBeyondTheCountAreNeverWrittenInto) {
    Costruisci(1, {1});
    ColAnello->NuovoRecord();
    Dati coa = File(".COA");
    PutI32(coa, kTestata + 8, 500); // slot 2: a record the branch file does not hold
    PutI32(coa, kTestata + 12, -7); // slot 3: no record at all
    albero.ScriviBytes("Lavori/PROVA.COA", coa);

    // The load accepts this record because the count is 1 and it checks just the slots within the
    // count.
    ColAnello->CaricaCollettore(0);
    ColAnello->AggiungiDerivazione();
    ColAnello->AggiungiDerivazione();
    ColAnello->SalvaCollettore(0);
    // A kept number is reused if .DEA holds that record. 500 and -7 fail that test, so the
    // branches are appended as 1 and 2. Writing at 500 would have stretched the file to 501
    // records.
    EXPECT_EQ(ColAnello->Anelli[0].RecordDerivazioni[1], 1);
    EXPECT_EQ(ColAnello->Anelli[0].RecordDerivazioni[2], 2);
    EXPECT_EQ(File(".DEA").size(), 3 * kDer);
    EXPECT_EQ(File(".IDA"), Le({0, 1, 2}));
    ColAnello->CaricaCollettore(0);
    EXPECT_EQ(ColAnello->Derivazioni[0].size(), 3u);
}

TEST_F(ColAnello_, AccessorsReadAnotherRecordWithoutTouchingMemory) {
    const std::string tipi = "CDEFG";
    // The valve code follows from the type letter: C gives 3, D and E give 4, F gives 5 and G
    // gives 0.
    const std::uint8_t valvole[] = {3, 4, 4, 5, 0};
    for (std::size_t i = 0; i < tipi.size(); ++i) {
        ColAnello->NuovoCollettore(static_cast<std::uint16_t>(i + 1), 0);
        ColAnello->DatiColAnello.TipoCollettore = tipi[i];
        ColAnello->DatiColAnello.Portata = 50.0 + i;
        ColAnello->DatiColAnello.PerditaNodo = 3000.0 + i;
        ColAnello->NuovoRecord();
    }
    Costruisci(9, {2, 2});
    const platform::Bytes corrente = ColAnello->ComponiRecord();
    for (std::size_t i = 0; i < tipi.size(); ++i) {
        double portata = 0;
        // Starts at a value no type gives, so the 0 expected for G must really have been written.
        std::uint8_t valvola = 99;
        const auto k = static_cast<std::int32_t>(i);
        // The node's pressure loss is the return value; flow and valve come back through the
        // references. Record k is read straight from the file while manifold 9 stays in memory.
        EXPECT_EQ(ColAnello->LeggiDatiCollettore(k, portata, valvola), 3000.0 + i);
        EXPECT_EQ(portata, 50.0 + i);
        EXPECT_EQ(valvola, valvole[i]) << tipi[i];
        EXPECT_EQ(ColAnello->PortataCollettore(k), 50.0 + i);
    }
    EXPECT_EQ(ColAnello->ComponiRecord(), corrente);
    EXPECT_EQ(Nomi(1), (std::vector<std::string>{"2.1", "2.2"}));
}
