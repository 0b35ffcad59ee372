// The readable archive sources and the archives the program ships, built from them as the
// build tool builds them and read back through the archive objects.
#include "model/CorpoCSSorgente.h"
#include "model/AltroMatSorgente.h"

#include "model/AltroMat.h"
#include "model/Avvisi.h"
#include "model/CorpoCS.h"
#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Turns the outcome of a call into text, so that a missing error shows up as a readable mismatch.
// It catches runtime_error alone; std::out_of_range derives from logic_error and passes through,
// so the kind checks use EXPECT_THROW instead.
std::string Errore(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "nessun errore";
}

} // namespace

TEST(ArchiviSorgente, ReadsRowsSkippingAMarkCommentsAndBlankLinesInEitherLineEnding) {
    // The three leading bytes are the UTF-8 mark, which must be dropped before the '#' can be seen
    // as the start of a comment. The rows mix both line endings, and the last one has none. Keep a
    // character that is not a hexadecimal digit right after \xBF, or the escape would swallow it.
    const std::string testo = "\xEF\xBB\xBF# radiatori\r\n"
                              "\r\n"
                              "E001 | AL 500/80 | 121 | 1,33 | 2 | 80 | 0.33 | 0.1 | 11.2 | "
                              "Radiatore in alluminio, profondità 80 mm\r\n"
                              "   # indented comment\n"
                              "E002|AL 600/80|139|1.33|2|80|0.38|0.1|12.8|Radiatore 600";
    const std::vector<RecCorpoCS> r = LeggiSorgenteCorpiCS(0, testo);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Sigla, "AL 500/80");
    EXPECT_EQ(r[0].Qn, 121.0);
    // This row writes the exponent as 1,33 and the next as 1.33: both decimal signs are read, and
    // here the comma needs no quotes because fields are split at '|'.
    EXPECT_EQ(r[0].Esponente, 1.33);
    EXPECT_EQ(r[0].Leq, 2.0);
    EXPECT_EQ(r[0].SpessoreLunghezza, 80);
    EXPECT_EQ(r[0].Acqua, 0.33);
    EXPECT_EQ(r[0].Tempo, 0.1);
    EXPECT_EQ(r[0].Prezzo, 11.2);
    EXPECT_EQ(r[0].Descrizione, "Radiatore in alluminio, profondità 80 mm");
    EXPECT_EQ(r[1].Descrizione, "Radiatore 600");

    // Kind 2 has other columns: after Qn come Qf and Kv in place of exponent, length and
    // thickness. The fields it lacks stay at 0.
    const std::vector<RecCorpoCS> v =
        LeggiSorgenteCorpiCS(2, "V001 | VC 1 | 1500 | 900 | 0.9 | 0.4 | 2.5 | 385 | Ventil");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].Qf, 900.0);
    EXPECT_EQ(v[0].Kv, 0.9);
    EXPECT_EQ(v[0].Esponente, 0.0);

    const std::vector<RecAltroMat> ca =
        LeggiSorgenteAltriMat(2, "CA001 | 24000 | 3 | 13.8 | 3.5 | 6 | 1850 | Caldaia murale");
    ASSERT_EQ(ca.size(), 1u);
    EXPECT_EQ(ca[0].PotenzaNominale(), 24000.0);
    // The source gives 13.8 and the record stores an integer count of tenths, so 13.8 becomes 138.
    EXPECT_EQ(ca[0].ProduzioneACS(), 138); // tenths of a litre per minute
    EXPECT_EQ(ca[0].LeqGeneratore(), 3.5);
    const std::vector<RecAltroMat> tu =
        LeggiSorgenteAltriMat(0, "TU001 | M | 16x2 | 12 | 0.11 | 0.11 | 3 | 16x2 in rotoli");
    ASSERT_EQ(tu.size(), 1u);
    // The letter M of the source is stored as the number 3, the same number the pipe groups below
    // expect for TU50 onwards.
    EXPECT_EQ(tu[0].Materiale(), 3);
    EXPECT_EQ(tu[0].Designazione(), "16x2");
    EXPECT_EQ(tu[0].DiametroInterno(), 12.0);
}

TEST(ArchiviSorgente, AFaultyRowIsRefusedNamingItsLine) {
    // A valid row that ends in a line break, so two copies make a two-line table whose second line
    // has the wrong code.
    const std::string e1 = "E001 | AL | 121 | 1.33 | 2 | 80 | 0.33 | 0.1 | 11.2 | Radiatore\n";
    struct Caso {
        std::function<void()> leggi;
        const char* errore;
    };
    const Caso casi[] = {
        {[&] { LeggiSorgenteCorpiCS(0, e1 + e1); }, "riga 2, campo 1: codice E001 invece di E002"},
        {[] { LeggiSorgenteCorpiCS(0, "E001 | AL | 121 | 1.33 | 2 | 80 | 0.33 | 0.1 | 11.2"); },
         "riga 1: 9 campi invece di 10"},
        {[] { LeggiSorgenteCorpiCS(0, "E001 | AL | 1x1 | 1.33 | 2 | 80 | 0.33 | 0.1 | 1 | R"); },
         "riga 1, campo 3: numero non valido"},
        {[] { LeggiSorgenteCorpiCS(1, "P001 | P | 1 | 1 | 2 | 70000 | 0.33 | 0.1 | 1 | R"); },
         "riga 1, campo 6: intero non valido"},
        {[] {
             LeggiSorgenteCorpiCS(0, "E001 | sigla di 16 lettere | 1 | 1 | 2 | 8 | 0 | 0 | 1 | R");
         },
         "riga 1, campo 2: testo più lungo di 15 caratteri"},
        {[] { LeggiSorgenteCorpiCS(0, "E001 | AL | 1 | 1 | 2 | 8 | 0 | 0 | 1 | Radiatore → 2"); },
         "riga 1, campo 10: caratteri che il file non può contenere"},
        {[] { LeggiSorgenteAltriMat(0, "TU001 | X | 16x2 | 12 | 0.1 | 0.1 | 3 | tubo"); },
         "riga 1, campo 2: materiale X invece di R, A, P o M"},
        {[] { LeggiSorgenteAltriMat(1, "IS001 | A | 22 | 13-0.040 | 0.1 | 3 | guaina"); },
         "riga 1, campo 4: testo più lungo di 7 caratteri"},
        {[] { LeggiSorgenteAltriMat(4, "\n\nOP002 | 1 | 2 | opera"); },
         "riga 3, campo 1: codice OP002 invece di OP001"},
    };
    for (const Caso& c : casi) EXPECT_EQ(Errore(c.leggi), c.errore);
    // Valid kinds are 0 to 2 for emitters and 0 to 5 for other materials. One past the end is
    // refused even with empty text, so it is the kind that is checked.
    EXPECT_THROW(LeggiSorgenteCorpiCS(3, ""), std::out_of_range);
    EXPECT_THROW(LeggiSorgenteAltriMat(6, ""), std::out_of_range);
}

namespace {

// The shipped archives, built into a temporary archives directory from the tables in data/.
class ArchiviSpediti : public ::testing::Test {
protected:
    // The path starts from the source directory given at build time, so the tables are found
    // whatever directory the tests run in.
    static std::string Tabella(const std::string& nome) {
        const auto b =
            platform::ReadWholeFile(std::string(TALVO_SOURCE_DIR) + "/data/archivi/" + nome);
        return std::string(b.begin(), b.end());
    }
    // Both record types offer ToBytes, so one template turns either list into the images that
    // ScriviArchivio writes, in list order.
    template <typename Rec>
    static std::vector<platform::Bytes> Immagini(const std::vector<Rec>& r) {
        std::vector<platform::Bytes> immagini;
        for (const Rec& x : r) immagini.push_back(x.ToBytes());
        return immagini;
    }
    void SetUp() override {
        // Discards messages left by earlier tests; the tests below require that none be raised.
        PrendiAvvisi();
        // Writes to the name that NomeFile gives, the one the archive object will read. A faulty
        // table makes the parser throw here, so the test fails before its checks start.
        for (int t = 0; t < TC_CORPO_CS::NumeroTipi; ++t) {
            const std::string nome = "CORPISCA." + std::string(TC_CORPO_CS::Estensioni[t]);
            ScriviArchivio(corpi.NomeFile(t),
                           Immagini(LeggiSorgenteCorpiCS(t, Tabella(nome + ".txt"))));
        }
        for (int t = 0; t < TC_ALTROMAT::NumeroTipi; ++t) {
            const std::string nome = "ALTRIMAT." + std::string(SigleArchiviAltriMat[t]);
            ScriviArchivio(altri.NomeFile(t),
                           Immagini(LeggiSorgenteAltriMat(t, Tabella(nome + ".txt"))));
        }
    }

    // Must stay before the two archive objects: members are built in declaration order, and both
    // take their path from it.
    TempDir dir;
    TC_CORPO_CS corpi{dir.path()};
    TC_ALTROMAT altri{dir.path()};
};

} // namespace

TEST_F(ArchiviSpediti, TheEmitterArchivesLoadWholeWithPlausibleData) {
    for (int t = 0; t < TC_CORPO_CS::NumeroTipi; ++t) {
        corpi.CaricaArchivio(t);
        // Guards the loop below, which would pass without checking anything on an empty list.
        ASSERT_GE(corpi.Lista.size(), 1u) << t;
        EXPECT_EQ(corpi.NumeroRecord(t), static_cast<std::int64_t>(corpi.Lista.size()));
        for (const RecCorpoCS& r : corpi.Lista) {
            SCOPED_TRACE(r.Descrizione);
            EXPECT_FALSE(r.Descrizione.empty());
            EXPECT_FALSE(r.Sigla.empty());
            EXPECT_GT(r.Qn, 0.0);
            EXPECT_GT(r.Acqua, 0.0);
            EXPECT_GT(r.Prezzo, 0.0);
            // Fan coils are rated by cooling output and Kv and carry no exponent, so the two
            // groups of fields are checked separately.
            if (t == 2) {
                EXPECT_GT(r.Qf, 0.0);
                EXPECT_GT(r.Kv, 0.0);
            } else {
                EXPECT_GE(r.Esponente, 1.2);
                EXPECT_LE(r.Esponente, 1.4);
                EXPECT_GT(r.Leq, 0.0);
                EXPECT_GT(r.SpessoreLunghezza, 0);
            }
        }
    }
    // The default emitter of new branches.
    std::string e001 = "E001";
    EXPECT_TRUE(corpi.Esiste(e001));
    EXPECT_GT(corpi.Qn("E001"), 0.0);
    EXPECT_TRUE(PrendiAvvisi().empty());
}

TEST_F(ArchiviSpediti, TheOtherMaterialArchivesHoldEveryCodeTheBillReads) {
    altri.CaricaArchivio(0);
    ASSERT_EQ(altri.Lista.size(), 56u);
    // The bill names the pipe of size s of a material "TU" + (s + 0, 11, 23 or 49): the
    // record must be that material with the inner diameter of the pipe table.
    struct Gruppo {
        int primo;
        std::uint8_t materiale;
        std::vector<double> di;
    };
    // Each list must have one entry per consecutive record: the first covers 1 to 11, the second
    // 12 to 23, the third 24 to 43 and the last 50 to 56. Records 44 to 49 are not compared here,
    // but the loop over the 56 codes reaches them.
    const Gruppo gruppi[] = {
        {1, 0, {6, 8, 10, 12, 14, 16, 19, 25, 33, 39, 51}},
        {12, 2, {8, 10, 13, 16, 20, 26, 32.6, 40.8, 51.4, 61.2, 73.6, 90}},
        {24, 1, {13, 16, 22,  28,  36,  43,  51,  54,  64,  70,
                 82, 95, 100, 107, 125, 132, 150, 159, 183, 207}},
        {50, 3, {10, 12, 14, 15, 16, 20, 26}},
    };
    for (const Gruppo& g : gruppi) {
        for (std::size_t s = 0; s < g.di.size(); ++s) {
            // Codes count from 1 and the list from 0: size 0 of the group that starts at 24 is
            // Lista[23], the record of TU24.
            const RecAltroMat& r = altri.Lista[g.primo - 1 + s];
            SCOPED_TRACE(r.Descrizione());
            EXPECT_EQ(r.Materiale(), g.materiale);
            EXPECT_EQ(r.DiametroInterno(), g.di[s]);
        }
    }
    for (int n = 1; n <= 56; ++n) {
        std::string testo;
        double tempo = 0, prezzo = 0;
        // The code is built without leading zeros, as in "TU1", so the lookup has to accept
        // numbers of one digit.
        altri.DescrizioneEstesa("TU" + std::to_string(n), testo, tempo, prezzo, 127);
        // rfind limited to position 0 can match at the start alone, so this tests that the text
        // begins with "Tubo ".
        EXPECT_EQ(testo.rfind("Tubo ", 0), 0u) << n;
        EXPECT_GT(prezzo, 0.0) << n;
        EXPECT_GT(tempo, 0.0) << n;
    }

    altri.CaricaArchivio(1);
    ASSERT_EQ(altri.Lista.size(), 43u);
    // The range 24 to 43 is the same as that of the 20 steel pipes, so pipe and insulation share
    // their number.
    for (int n = 24; n <= 43; ++n) { // the insulation of the steel sizes
        EXPECT_EQ(altri.Lista[n - 1].Materiale(), 1) << n;
        std::string testo;
        double tempo = 0, prezzo = 0;
        altri.DescrizioneEstesa("IS" + std::to_string(n), testo, tempo, prezzo, 255);
        EXPECT_NE(testo.find(" per tubo di acciaio (de="), std::string::npos) << testo;
        EXPECT_GT(prezzo, 0.0) << n;
    }

    EXPECT_GT(altri.PotenzaNominale("CA001"), 0.0); // the boiler of new plants
    EXPECT_GT(altri.AcquaCaldaia("CA001"), 0.0);
    for (int t = 2; t < TC_ALTROMAT::NumeroTipi; ++t) {
        altri.CaricaArchivio(t);
        EXPECT_GE(altri.Lista.size(), 1u) << t;
        for (const RecAltroMat& r : altri.Lista) {
            SCOPED_TRACE(r.Descrizione());
            EXPECT_FALSE(r.Descrizione().empty());
            EXPECT_GT(r.Prezzo(), 0.0);
            if (t == 2) {
                EXPECT_GT(r.PotenzaNominale(), 0.0);
            } else if (t == 3) {
                // One product stands for three checks, since it is 0 as soon as one factor is 0.
                EXPECT_GT(r.Portata() * r.Prevalenza() * r.Tensione(), 0.0);
            }
        }
    }
    EXPECT_TRUE(PrendiAvvisi().empty());
}

TEST_F(ArchiviSpediti, TheListingsCoverEveryRecordOfEveryArchive) {
    // Counts rows on one side and records on the other, so a record that the listing skips or
    // repeats changes the total.
    std::size_t righe = 0;
    for (const ElencoArchivio& e : corpi.ElencoArchivi()) righe += e.Righe.size();
    for (const ElencoArchivio& e : altri.ElencoArchivi()) {
        righe += e.Righe.size();
        for (const RigaElencoArchivio& r : e.Righe) {
            ASSERT_EQ(r.Valori.size(), 7u);
            // A '*' would stand for a number too wide for its column, so a shipped value that
            // outgrows the listing is caught here.
            for (const std::string& v : r.Valori)
                EXPECT_EQ(v.find('*'), std::string::npos) << r.Codice << " " << v; // all fit
        }
    }
    std::size_t records = 0;
    // The emitter count comes from the files, while the other materials are counted by loading
    // each list, which replaces the one before.
    for (int t = 0; t < TC_CORPO_CS::NumeroTipi; ++t) records += corpi.NumeroRecord(t);
    for (int t = 0; t < TC_ALTROMAT::NumeroTipi; ++t) {
        altri.CaricaArchivio(t);
        records += altri.Lista.size();
    }
    EXPECT_EQ(righe, records);
}
