/*
 * Checks how the flat outline records of a catalogue become a tree, and how that tree and its
 * linked records turn into text. The first two tests build records in memory and pass them to
 * CostruisciOutlineCatalogo, whose nodes TestoIndiceCatalogo then prints. The others append raw
 * records to CatalogoProva, write them with Scrivi and only then open the catalogue, so they also
 * cover reading the files. Where notices are counted, PrendiAvvisi is called first, so that those
 * left by earlier tests stay out of the count.
 */
#include "materials/OutlineCatalogo.h"

#include "CatalogoProva.h"
#include "model/Avvisi.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

namespace {

// Only the text and the level are set, since the tree depends on the order and levels of the
// records; the other fields keep their defaults.
std::vector<RecOtl> Livelli(const std::vector<std::uint16_t>& livelli) {
    std::vector<RecOtl> otl;
    for (std::size_t i = 0; i < livelli.size(); ++i) {
        RecOtl r;
        r.Testo = "Voce " + std::to_string(i);
        r.Livello = livelli[i];
        otl.push_back(r);
    }
    return otl;
}

} // namespace

// Padre is the index of the parent record, or -1 for a root. Profondita counts the steps from the
// root and is not the stored level: in {0, 1, 9, 2, 9} the last record has level 9 but hangs under
// record 3, at depth 3.
TEST(OutlineCatalogoTest, EachRecordHangsUnderTheLatestRecordOfALowerLevel) {
    struct Caso {
        const char* nome;
        std::vector<std::uint16_t> livelli;
        std::vector<int> padri;
        std::vector<int> profondita;
    };
    const Caso casi[] = {
        // Same level: a sibling of the previous record.
        {"1, 1, 2", {1, 1, 2}, {-1, -1, 1}, {0, 0, 1}},
        {"regular", {0, 1, 2, 2, 1, 2, 0}, {-1, 0, 1, 1, 0, 4, -1}, {0, 1, 2, 2, 1, 2, 0}},
        // A level skipped downwards hangs under the previous record.
        {"1, 3", {0, 1, 3}, {-1, 0, 1}, {0, 1, 2}},
        // After going up, a deeper record hangs under the new record, not an older one.
        {"up then skip", {0, 1, 2, 3, 1, 3}, {-1, 0, 1, 2, 0, 4}, {0, 1, 2, 3, 1, 2}},
        // A first record above level 0 is a root; a later one of its level is another root.
        {"first at level 2", {2, 2, 3, 1, 2}, {-1, -1, 1, -1, 3}, {0, 0, 1, 0, 1}},
        // A level beyond 6 hangs under the nearest lower level.
        {"level 9", {0, 1, 9, 2, 9}, {-1, 0, 1, 1, 3}, {0, 1, 2, 2, 3}},
    };
    for (const Caso& c : casi) {
        const std::vector<NodoOutlineCatalogo> nodi = CostruisciOutlineCatalogo(Livelli(c.livelli));
        // An assertion that stops the test, because the loop below indexes the expected vectors by
        // node.
        ASSERT_EQ(nodi.size(), c.padri.size()) << c.nome;
        for (std::size_t i = 0; i < nodi.size(); ++i) {
            EXPECT_EQ(nodi[i].Padre, c.padri[i]) << c.nome << " record " << i;
            EXPECT_EQ(nodi[i].Profondita, c.profondita[i]) << c.nome << " record " << i;
        }
    }
    EXPECT_TRUE(CostruisciOutlineCatalogo({}).empty());
}

TEST(OutlineCatalogoTest, IndexListsEveryNodeIndentedByItsDepth) {
    std::vector<RecOtl> otl = Livelli({0, 1, 2, 1});
    otl[0].Testo = "Catalogo";
    otl[1].Testo = "Valvole";
    // The accented letter comes out as the single byte D8 in the index, while every line there
    // ends with CR LF and has one tab per depth.
    otl[2].Testo = "Detentore Ø 12";
    otl[3].Testo = "Raccordi";
    EXPECT_EQ(TestoIndiceCatalogo(otl, CostruisciOutlineCatalogo(otl)),
              "Catalogo\r\n\tValvole\r\n\t\tDetentore \xD8 12\r\n\tRaccordi\r\n");
}

TEST(OutlineCatalogoTest, LinksListSkipsMaterialsWithoutOutlineOrSize) {
    PrendiAvvisi();
    CatalogoProva c;
    // The lengths given to RecordOtl below count bytes, with CR LF as two: 7 + 2 + 9 = 18 here,
    // and 13 for the other text.
    const std::int32_t valvole = c.Descrizione("Valvola\r\nin ottone");
    const std::int32_t raccordo = c.Descrizione("Raccordo \xD8 12");
    c.Accoda(c.Otl, RecordOtl("Catalogo", 0, 0, 0, 0, 0));
    c.Accoda(c.Otl, RecordOtl("Valvole", valvole, 18, 0, 3, 1));
    c.Accoda(c.Otl, RecordOtl("Raccordo", raccordo, 13, 3, 2, 1));
    c.Accoda(c.Taglie, RecordTaglia("", "Attacco", "Tubo", 0, 0));
    c.Accoda(c.Taglie, RecordTaglia("A-1", "3/8\"", "10 mm", 9.8, 0.3));
    c.Accoda(c.Taglie, RecordTaglia("A-2", "1/2\"", "12 mm", 11.4, 0.35));
    c.Accoda(c.Taglie, RecordTaglia("", "!", "!", 0, 0));
    c.Accoda(c.Taglie, RecordTaglia("R-1", "", "", 2.5, 0.05));
    // A material is known by its position in this list, counted from 1. A zero in either field
    // means no link, so the entry gives no row.
    c.Accoda(c.Associa, RecordAssocia(1, 1)); // 1
    c.Accoda(c.Associa, RecordAssocia(0, 0)); // 2: no entry
    c.Accoda(c.Associa, RecordAssocia(1, 0)); // 3: no size
    c.Accoda(c.Associa, RecordAssocia(0, 4)); // 4: no outline node
    // The size number is an index into the whole size list, not into the node's span: node 2
    // starts at record 3, yet its second size, R-1, is linked and printed as 4.
    c.Accoda(c.Associa, RecordAssocia(2, 4)); // 5
    // Filler up to 1233 puts the next link at number 1234, which fills the four-character column
    // that the smaller numbers are padded to.
    for (int i = 6; i <= 1233; ++i) c.Accoda(c.Associa, RecordAssocia(0, 0));
    c.Accoda(c.Associa, RecordAssocia(1, 2)); // 1234
    c.Scrivi();
    TC_MATTORB catalogo = c.Catalogo();
    EXPECT_EQ(TestoAgganciCatalogo(catalogo), "   1  1.1   A-1\r\n"
                                              "Valvola\r\nin ottone\r\n"
                                              "-----\r\n"
                                              "\r\n"
                                              "   5  2.4   R-1\r\n"
                                              "Raccordo \xD8 12\r\n"
                                              "-----\r\n"
                                              "\r\n"
                                              "1234  1.2   A-2\r\n"
                                              "Valvola\r\nin ottone\r\n"
                                              "-----\r\n"
                                              "\r\n");
    EXPECT_TRUE(PrendiAvvisi().empty());
}

TEST(OutlineCatalogoTest, SizeSpanIsReadAndWrittenBackInPlace) {
    PrendiAvvisi();
    CatalogoProva c;
    c.Accoda(c.Otl, RecordOtl("Catalogo", 0, 0, 0, 0, 0));
    // This span covers records 1 to 3. The next one asks for records 3 and 4, but the file ends at
    // record 3.
    c.Accoda(c.Otl, RecordOtl("Valvole", 0, 0, 1, 3, 1));
    c.Accoda(c.Otl, RecordOtl("Fuori", 0, 0, 3, 2, 1));
    c.Accoda(c.Taglie, RecordTaglia("X", "", "", 1, 1));
    c.Accoda(c.Taglie, RecordTaglia("", "Attacco", "!", 0, 0));
    c.Accoda(c.Taglie, RecordTaglia("A-1", "3/8\"", "", 9.8, 0.3));
    c.Accoda(c.Taglie, RecordTaglia("A-2", "1/2\"", "", 11.4, 0.35));
    c.Taglie[c.Taglie.size() - 1] = 0x5A; // a reserved byte that must survive
    c.Scrivi();
    TC_MATTORB catalogo = c.Catalogo();
    const std::vector<RecOtl> otl = catalogo.LeggiOtl();

    std::vector<RecTaglia> taglie = catalogo.LeggiTaglie(otl[1]);
    ASSERT_EQ(taglie.size(), 3u);
    EXPECT_EQ(taglie[0].Colonna1, "Attacco");
    EXPECT_EQ(taglie[0].Colonna2, "!");
    EXPECT_EQ(taglie[2].Codice, "A-2");

    // Prices and times edited in the sizes proper, written from the record after the titles.
    taglie[1].Prezzo = 10.5;
    taglie[2].Tempo = 0.5;
    // The start is record 2, so the title row at record 1 is not part of the write.
    catalogo.ScriviTaglie(otl[1].PrimaTaglia + 1, {taglie[1], taglie[2]});
    const std::vector<std::uint8_t> file = platform::ReadWholeFile(c.cartella / "TAGLIE.TRB");
    ASSERT_EQ(file.size(), 4 * RecTaglia::Size);
    // The expected file is the original image with just two doubles replaced, at bytes 192 and
    // 272, so a change to another byte fails the comparison.
    ByteVec atteso = c.Taglie;
    PutF64(atteso, 2 * RecTaglia::Size + 48, 10.5);
    PutF64(atteso, 3 * RecTaglia::Size + 56, 0.5);
    EXPECT_EQ(file, atteso);

    // A span past the end of the file reads as none, and is not written.
    EXPECT_TRUE(catalogo.LeggiTaglie(otl[2]).empty());
    EXPECT_EQ(PrendiAvvisi().size(), 1u);
    // Record 3 exists and record 4 does not. The unchanged file afterwards shows that the write is
    // refused as a whole, without storing the first of the two.
    EXPECT_THROW(catalogo.ScriviTaglie(3, {taglie[1], taglie[2]}), platform::IoError);
    EXPECT_EQ(platform::ReadWholeFile(c.cartella / "TAGLIE.TRB"), atteso);
}

TEST(OutlineCatalogoTest, DescriptionOfANodeIsReadWhole) {
    PrendiAvvisi();
    CatalogoProva c;
    // The closing Z, byte 2501, shows that the text is read to its very end.
    const std::string lunga = std::string(2500, 'a') + "Z";
    const std::int32_t off = c.Descrizione(lunga);
    c.Accoda(c.Otl, RecordOtl("Lunga", off, static_cast<std::uint16_t>(lunga.size()), 0, 0, 0));
    // 3000 bytes from the same offset run past the stored text; the result is an empty description
    // and one notice, not the part that exists.
    c.Accoda(c.Otl, RecordOtl("Fuori", off, 3000, 0, 0, 1));
    c.Scrivi();
    TC_MATTORB catalogo = c.Catalogo();
    const std::vector<RecOtl> otl = catalogo.LeggiOtl();
    EXPECT_EQ(catalogo.DescrizioneNodo(otl[0]), lunga);
    EXPECT_EQ(catalogo.DescrizioneNodo(otl[1]), "");
    EXPECT_EQ(PrendiAvvisi().size(), 1u);
}
