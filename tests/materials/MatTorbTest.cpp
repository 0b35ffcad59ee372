/*
 * Tests the reading of a materials catalogue made of four linked files. Riempi builds small tables
 * in memory, a test may alter them, Scrivi puts them on disk, and a TC_MATTORB taken from the same
 * folder reads them back. An article is resolved from a material number through ASSOCIA to an
 * outline record, which gives the description, and to a size record, which gives code, price and
 * time. The tests cover good entries, damaged references, missing files and the printed listing.
 * Warnings gather in a queue shared by the tests, and PrendiAvvisi both returns and empties it, so
 * where it is called matters.
 */
#include "materials/MatTorb.h"

#include "CatalogoProva.h"
#include "model/Avvisi.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using V = std::vector<std::string>;

// The description of 300 bytes: the 255th byte is the only 'Z'.
const std::string Lunga = std::string(254, 'a') + "Z" + std::string(45, 'b');

// A catalogue of five outline records and seven size records:
//   OTL 0 root; 1 "Valvole" (sizes 0..2); 2 "Valvola lunga" (300-byte description, sizes
//   3..4, second column absent); 3 shares record 2's description; 4 "Raccordo" (1252
//   description, sizes 5..6, no extra columns).
//   Materials: 1 -> (1, 1), 2 -> no entry, 3 -> (2, 4), 4 -> (4, 6), 5 -> (1, 2).
void Riempi(CatalogoProva& c) {
    // The returned offsets go into the outline records below, whose next argument is the length in
    // file bytes. The valve text counts 20 + 2 + 15 = 37 with its line break, and the fitting text
    // 22 because \xD8 is a single byte.
    const std::int32_t radice = c.Descrizione("Catalogo di prova");
    const std::int32_t valvole = c.Descrizione("Valvola termostatica\r\nCorpo in ottone");
    const std::int32_t lunga = c.Descrizione(Lunga);
    const std::int32_t raccordo = c.Descrizione("Raccordo per tubo \xD8 12");

    // After offset and length come the first size record, the number of size records and the
    // outline level. Changing the order or count of these records shifts the indices used by
    // ASSOCIA and by the expected listing.
    c.Accoda(c.Otl, RecordOtl("Catalogo", radice, 17, 0, 0, 0));
    c.Accoda(c.Otl, RecordOtl("Valvole", valvole, 37, 0, 3, 1));
    c.Accoda(c.Otl, RecordOtl("Valvola lunga", lunga, 300, 3, 2, 2));
    c.Accoda(c.Otl, RecordOtl("Stessa descrizione", lunga, 300, 3, 2, 2));
    c.Accoda(c.Otl, RecordOtl("Raccordo", raccordo, 22, 5, 2, 1, 201));

    // The first size record of a span holds column titles, not an article, and "!" as a title
    // marks an absent column. That is why the articles of this span are records 1 and 2.
    c.Accoda(c.Taglie, RecordTaglia("", "Attacco", "Tubo", 0, 0));
    c.Accoda(c.Taglie, RecordTaglia("A-1", "3/8\"", "10 mm", 9.8, 0.3));
    c.Accoda(c.Taglie, RecordTaglia("A-2", "1/2\"", "12 mm", 11.4, 0.35));
    c.Accoda(c.Taglie, RecordTaglia("", "Misura", "!", 0, 0));
    c.Accoda(c.Taglie, RecordTaglia("L-1", "unica", "ignorata", 5.0, 0.1));
    c.Accoda(c.Taglie, RecordTaglia("", "!", "!", 0, 0));
    c.Accoda(c.Taglie, RecordTaglia("R-1", "x", "y", 2.5, 0.05));

    // Material n is answered by record n - 1, so the order here matters. Outline 0 stands for "no
    // entry", which lets material 2 keep its place without an article.
    c.Accoda(c.Associa, RecordAssocia(1, 1));
    c.Accoda(c.Associa, RecordAssocia(0, 0));
    c.Accoda(c.Associa, RecordAssocia(2, 4));
    c.Accoda(c.Associa, RecordAssocia(4, 6));
    c.Accoda(c.Associa, RecordAssocia(1, 2));
}

class MatTorbTest : public ::testing::Test {
protected:
    // Emptying the queue first keeps warnings left by earlier tests out of this test's counts. The
    // catalogue is only filled in memory here, so that a test can change it before calling Scrivi.
    void SetUp() override {
        PrendiAvvisi();
        Riempi(prova);
    }
    void TearDown() override { PrendiAvvisi(); }
    CatalogoProva prova;
};

} // namespace

TEST_F(MatTorbTest, ArticleOfAMaterialIsItsNodesDescriptionAndTheNamedSize) {
    prova.Scrivi();
    TC_MATTORB catalogo = prova.Catalogo();
    struct Caso {
        std::uint16_t numero;
        bool trovato;
        std::string descrizione, codice;
        double prezzo, tempo;
    };
    const Caso casi[] = {
        // Material 1 is ASSOCIA record 0, the first entry.
        {1, true, "Valvola termostatica\r\nCorpo in ottone", "A-1", 9.8, 0.3},
        // No entry: outline record 0.
        {2, false, "", "", 0.0, 0.0},
        // A 300-byte description gives its first 255 bytes.
        {3, true, std::string(254, 'a') + "Z", "L-1", 5.0, 0.1},
        // Descriptions are Windows-1252 in the file.
        {4, true, "Raccordo per tubo Ø 12", "R-1", 2.5, 0.05},
        // The last entry: the same node, another size.
        {5, true, "Valvola termostatica\r\nCorpo in ottone", "A-2", 11.4, 0.35},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.numero);
        const Articolo a = Leggi(catalogo, c.numero);
        EXPECT_EQ(a.Trovato, c.trovato);
        EXPECT_EQ(a.Descrizione, c.descrizione);
        EXPECT_EQ(a.Codice, c.codice);
        EXPECT_DOUBLE_EQ(a.Prezzo, c.prezzo);
        EXPECT_DOUBLE_EQ(a.Tempo, c.tempo);
    }
    // A material without an entry, such as number 2, is a normal result and must not raise a
    // warning, unlike a reference that leads outside the files.
    EXPECT_EQ(PrendiAvvisi(), V{});

    // The raw pair for material 3 comes from the third ASSOCIA record. Numbers are valid from 1 to
    // 5 here, so 0 and 6 give an empty result.
    const auto associa = catalogo.LeggiAssociazione(3);
    ASSERT_TRUE(associa);
    EXPECT_EQ(associa->Otl, 2);
    EXPECT_EQ(associa->Taglia, 4);
    EXPECT_FALSE(catalogo.LeggiAssociazione(0));
    EXPECT_FALSE(catalogo.LeggiAssociazione(6));
}

TEST_F(MatTorbTest, DescriptionIsCutToTheCallersLimit) {
    prova.Scrivi();
    TC_MATTORB catalogo = prova.Catalogo();
    // Seven letters and a space make eight bytes, so the cut leaves the trailing blank in place.
    EXPECT_EQ(Leggi(catalogo, 1, 8).Descrizione, "Valvola ");
    EXPECT_EQ(Leggi(catalogo, 3, 0).Descrizione, "");
    // A limit above 255 still gives 255 bytes at most.
    EXPECT_EQ(Leggi(catalogo, 3, 2000).Descrizione.size(), 255u);
    // The limit counts file characters, so a multi-byte UTF-8 character is never split.
    EXPECT_EQ(Leggi(catalogo, 4, 19).Descrizione, "Raccordo per tubo Ø");
}

TEST_F(MatTorbTest, ADamagedEntryGivesAnEmptyArticleAndAMessage) {
    struct Caso {
        const char* nome;
        std::function<void(CatalogoProva&)> guasto;
        std::uint16_t numero;
        const char* testo; // part of the message
    };
    // Indices are chosen just past the end: outline records run 0..4 and size records 0..6, so 5
    // and 7 are the first bad ones. Removing one byte from ASSOCIA makes its last record partial,
    // and material 5 then counts as absent.
    const Caso casi[] = {
        {"numero oltre ASSOCIA", [](CatalogoProva&) {}, 6, "il materiale n. 6 non ha una voce"},
        {"ASSOCIA troncato", [](CatalogoProva& c) { c.Associa.resize(c.Associa.size() - 1); }, 5,
         "il materiale n. 5 non ha una voce"},
        {"voce OTL oltre la fine",
         [](CatalogoProva& c) { c.Accoda(c.Associa, RecordAssocia(5, 1)); }, 6,
         "rimanda alla voce n. 5"},
        {"misura oltre la fine", [](CatalogoProva& c) { c.Accoda(c.Associa, RecordAssocia(1, 7)); },
         6, "rimanda alla misura n. 7"},
        {"descrizione con offset negativo",
         [](CatalogoProva& c) {
             c.Accoda(c.Otl, RecordOtl("Guasta", -1, 4, 0, 3, 1));
             c.Accoda(c.Associa, RecordAssocia(5, 1));
         },
         6, "la descrizione della voce n. 5 esce"},
        {"descrizione oltre la fine di DESCRI",
         [](CatalogoProva& c) {
             // Starting three bytes before the end with a length of four overruns DESCRI by
             // exactly one byte, which checks the boundary itself.
             c.Accoda(c.Otl, RecordOtl("Guasta", static_cast<std::int32_t>(c.Descri.size()) - 3, 4,
                                       0, 3, 1));
             c.Accoda(c.Associa, RecordAssocia(5, 1));
         },
         6, "la descrizione della voce n. 5 esce"},
        {"offset enorme",
         [](CatalogoProva& c) {
             // The end of this text, 2147483647 + 65535, does not fit in a signed 32-bit integer.
             // A bounds check done in that width could wrap to a negative number and accept the
             // record.
             c.Accoda(c.Otl, RecordOtl("Guasta", 0x7FFFFFFF, 0xFFFF, 0, 3, 1));
             c.Accoda(c.Associa, RecordAssocia(5, 1));
         },
         6, "la descrizione della voce n. 5 esce"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Every case needs its own tables, because the damage is permanent, and its own reader,
        // because a reader that has already warned stays silent.
        CatalogoProva guasto;
        Riempi(guasto);
        c.guasto(guasto);
        guasto.Scrivi();
        TC_MATTORB catalogo = guasto.Catalogo();
        const Articolo a = Leggi(catalogo, c.numero);
        EXPECT_FALSE(a.Trovato);
        EXPECT_EQ(a.Descrizione, "");
        EXPECT_EQ(a.Codice, "");
        EXPECT_EQ(a.Prezzo, 0.0);
        EXPECT_EQ(a.Tempo, 0.0);
        const V avvisi = PrendiAvvisi();
        // Stops the test before avvisi[0] is read from an empty list.
        ASSERT_EQ(avvisi.size(), 1u);
        EXPECT_NE(avvisi[0].find("Il catalogo dei materiali è incompleto o danneggiato"),
                  std::string::npos);
        EXPECT_NE(avvisi[0].find(c.testo), std::string::npos) << avvisi[0];
    }
}

TEST_F(MatTorbTest, FaultsAreReportedOnceUntilReset) {
    prova.Scrivi();
    TC_MATTORB catalogo = prova.Catalogo();
    // Numbers 40 and 41 both lie past the five entries, yet together they leave one message. Both
    // still return an article marked as not found.
    EXPECT_FALSE(Leggi(catalogo, 40).Trovato);
    EXPECT_FALSE(Leggi(catalogo, 41).Trovato);
    EXPECT_TRUE(Leggi(catalogo, 1).Trovato); // good entries still read
    EXPECT_EQ(PrendiAvvisi().size(), 1u);

    catalogo.AzzeraSegnalazioni();
    EXPECT_FALSE(Leggi(catalogo, 42).Trovato);
    EXPECT_EQ(PrendiAvvisi().size(), 1u);
}

TEST_F(MatTorbTest, MissingFileIsAnIoError) {
    for (const char* manca : {TC_MATTORB::FileAssocia, TC_MATTORB::FileOtl,
                              TC_MATTORB::FileDescrizioni, TC_MATTORB::FileTaglie}) {
        SCOPED_TRACE(manca);
        CatalogoProva c;
        Riempi(c);
        c.Scrivi();
        std::filesystem::remove(c.cartella / manca);
        TC_MATTORB catalogo = c.Catalogo();
        // The reader is built outside the check, so building it must not throw even with a file
        // gone; the error has to come from the read.
        EXPECT_THROW(Leggi(catalogo, 1), platform::IoError);
    }
}

TEST_F(MatTorbTest, FilesAreFoundWhateverTheCaseOfTheirNames) {
    prova.Scrivi();
    // On a case-sensitive file system the exact name no longer exists, so only a lookup that
    // ignores case can find the outline.
    std::filesystem::rename(prova.cartella / "OTL.TRB", prova.cartella / "otl.trb");
    TC_MATTORB catalogo = prova.Catalogo();
    EXPECT_TRUE(Leggi(catalogo, 1).Trovato);
}

TEST_F(MatTorbTest, ListingShowsEachDescriptionOnceWithItsSizeTable) {
    prova.Scrivi();
    TC_MATTORB catalogo = prova.Catalogo();
    const std::vector<VoceStampaCatalogo> voci = catalogo.VociStampaArchivio();
    EXPECT_EQ(PrendiAvvisi(), V{});

    // Record 3 shares record 2's description: it prints nothing, its sizes included.
    ASSERT_EQ(voci.size(), 4u);
    EXPECT_EQ(voci[0].Nodo, 0u);
    EXPECT_EQ(voci[0].Descrizione, "Catalogo di prova");
    EXPECT_TRUE(voci[0].Righe.empty());

    using R = VoceStampaCatalogo::Riga;
    EXPECT_EQ(voci[1].Nodo, 1u);
    // The count includes the title record: three size records print as one heading row and two
    // articles, numbered from 01.
    EXPECT_EQ(voci[1].NumeroTaglie, 3u);
    // Time is padded to 6 characters and price to 12, both with two decimals, so the blanks are
    // part of the expected text. Time is printed before price, the reverse of the order in
    // RecordTaglia.
    EXPECT_EQ(voci[1].Righe,
              (std::vector<R>{{"nr", "CODICE", "Attacco", "Tubo", "tempi", "prezzo (€)"},
                              {"01", "A-1", "3/8\"", "10 mm", "  0.30", "        9.80"},
                              {"02", "A-2", "1/2\"", "12 mm", "  0.35", "       11.40"}}));

    // The listing prints a description whole, not cut to an article's 255 bytes.
    EXPECT_EQ(voci[2].Nodo, 2u);
    EXPECT_EQ(voci[2].Descrizione, Lunga);
    // The size record does hold "ignorata" in its second column, but the "!" title blanks it in
    // the heading and in the row.
    EXPECT_EQ(voci[2].Righe,
              (std::vector<R>{{"nr", "CODICE", "Misura", "", "tempi", "prezzo (€)"},
                              {"01", "L-1", "unica", "", "  0.10", "        5.00"}}));

    // "!" in both titles: only number, code, time and price.
    EXPECT_EQ(voci[3].Nodo, 4u);
    EXPECT_EQ(voci[3].Righe, (std::vector<R>{{"nr", "CODICE", "", "", "tempi", "prezzo (€)"},
                                             {"01", "R-1", "", "", "  0.05", "        2.50"}}));
}

TEST_F(MatTorbTest, ListingLeavesOutSpansAndDescriptionsOutsideTheirFiles) {
    CatalogoProva guasto;
    Riempi(guasto);
    // A span that leaves the size table loses all its rows, even though record 6 exists, while its
    // description is still printed.
    guasto.Accoda(guasto.Otl, RecordOtl("Misure perse", 0, 4, 6, 5, 1));     // 6..10 of 7
    guasto.Accoda(guasto.Otl, RecordOtl("Misure negative", 1, 4, -1, 2, 1)); // from -1
    guasto.Accoda(guasto.Otl, RecordOtl("Testo perso", 5000, 4, 0, 0, 1));   // past DESCRI
    guasto.Scrivi();
    TC_MATTORB catalogo = guasto.Catalogo();
    const std::vector<VoceStampaCatalogo> voci = catalogo.VociStampaArchivio();
    ASSERT_EQ(voci.size(), 7u);
    // Offset 0 with length 4 gives the start of the root's text. The entry is listed although the
    // root's description begins at the same place, so a shared offset alone does not hide a record
    // of another length.
    EXPECT_EQ(voci[4].Descrizione, "Cata");
    EXPECT_TRUE(voci[4].Righe.empty());
    EXPECT_TRUE(voci[5].Righe.empty());
    EXPECT_EQ(voci[6].Descrizione, "");
    // Three damaged records, of two different kinds, still produce a single warning from one
    // reader.
    EXPECT_EQ(PrendiAvvisi().size(), 1u);
}

TEST_F(MatTorbTest, OutlineReadsWholeRecordsOnly) {
    // The 50 added bytes are fewer than one outline record, so five records must still come back.
    prova.Otl.resize(prova.Otl.size() + 50); // a partial record at the end
    prova.Scrivi();
    TC_MATTORB catalogo = prova.Catalogo();
    const std::vector<RecOtl> otl = catalogo.LeggiOtl();
    ASSERT_EQ(otl.size(), 5u);
    EXPECT_EQ(otl[0].Livello, 0);
    EXPECT_EQ(otl[4].Testo, "Raccordo");
    EXPECT_EQ(otl[4].Contesto, 201);
}

TEST(MatTorbTitolo, ListingHeaderNamesTheCatalogue) {
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // title begins with these words.
    EXPECT_EQ(TC_MATTORB::TitoloStampaArchivio().rfind("ARCHIVIO MATERIALI", 0), 0u);
}
