/*
 * Checks the compiler that turns a line-based UTF-8 source into the binary files TC_MATTORB reads.
 * LeggiSorgenteCatalogo parses the text into nodes or throws a runtime_error, CompilaCatalogo lays
 * the nodes out as byte vectors, and ScriviCatalogo puts those in a directory. Two tests stop at
 * the byte vectors and compare them with records built by hand, one goes on to the files and reads
 * articles back, and the last feeds bad sources to the parser alone.
 */
#include "materials/CatalogoSorgente.h"

#include "CatalogoProva.h"
#include "model/Avvisi.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Mixes what the format tolerates: a comment, a blank line, decimal commas and points, a space in
// a material list, a CR LF ending, an indented line with trailing blanks. TAGLIA gives code, two
// columns, time, price and materials, so C-1 takes 0.30 and costs 9.80; RecordTaglia wants the
// price first.
const char* const Sorgente = "# commento\n"
                             "NODO 0 | Radice\n"
                             "\n"
                             "NODO 1 | Capitolo | 201\n"
                             "DESCR Prima riga\n"
                             "DESCR Seconda riga\n"
                             "TITOLI Attacco | !\n"
                             "TAGLIA C-1 | 3/8\" |  | 0,30 | 9.80 | 3\n"
                             "TAGLIA C-2 | 1/2\" |  | 0.35 | 11,40 | 1, 5\r\n"
                             "  NODO 2 | Voce Ø  \n";

// Argument order becomes file order, which matters because associations and outline records refer
// to other records by position.
ByteVec Unisci(std::initializer_list<ByteVec> record) {
    ByteVec file;
    for (const ByteVec& r : record) file.insert(file.end(), r.begin(), r.end());
    return file;
}

} // namespace

// Comparing whole files also checks their length and the bytes no field covers, such as 78 and 79
// of an outline record, which must be 0.
TEST(CatalogoSorgente, CompilesNodesDescriptionsSpansAndAssociations) {
    const FileCatalogo f = CompilaCatalogo(LeggiSorgenteCatalogo(Sorgente));

    // Descriptions one after the other; lines joined by CR LF; a node without DESCR lines
    // is described by its text; texts in Windows-1252.
    const std::string descri = "Radice"
                               "Prima riga\r\nSeconda riga"
                               "Voce \xD8";
    EXPECT_EQ(f.Descrizioni, ByteVec(descri.begin(), descri.end()));

    // Each offset is the sum of the lengths before it: 6 for the root, then 10 + 2 + 12 = 24 for
    // the two joined lines, so the last node starts at 30. Ø is two bytes in the source but one
    // here, hence length 6. Capitolo has 3 size records from record 0, titles included; a context
    // not given becomes 100.
    EXPECT_EQ(f.Otl, Unisci({RecordOtl("Radice", 0, 6, 0, 0, 0),
                             RecordOtl("Capitolo", 6, 24, 0, 3, 1, 201),
                             RecordOtl("Voce \xD8", 30, 6, 0, 0, 2)}));

    // The span starts with its titles record; code, price and time of a titles record stay
    // empty.
    EXPECT_EQ(f.Taglie, Unisci({RecordTaglia("", "Attacco", "!", 0, 0),
                                RecordTaglia("C-1", "3/8\"", "", 9.8, 0.3),
                                RecordTaglia("C-2", "1/2\"", "", 11.4, 0.35)}));

    // One association per number up to the highest; numbers without a size stay 0.
    EXPECT_EQ(f.Associa, Unisci({RecordAssocia(1, 2), RecordAssocia(0, 0), RecordAssocia(1, 1),
                                 RecordAssocia(0, 0), RecordAssocia(1, 2)}));
}

TEST(CatalogoSorgente, EveryNodeHasADescriptionOfItsOwn) {
    // A lone empty DESCR line would leave the node an empty description at the next node's
    // offset, and the listing would take the two for one: the node's text stands in.
    const FileCatalogo f = CompilaCatalogo(LeggiSorgenteCatalogo("NODO 0 | R\n"
                                                                 "NODO 1 | Vuota\n"
                                                                 "DESCR\n"
                                                                 "NODO 1 | S\n"));
    // The five bytes of "Vuota" push S to offset 6; with an empty description both nodes would sit
    // at offset 1.
    const std::string descri = "RVuotaS";
    EXPECT_EQ(f.Descrizioni, ByteVec(descri.begin(), descri.end()));
    EXPECT_EQ(f.Otl, Unisci({RecordOtl("R", 0, 1, 0, 0, 0), RecordOtl("Vuota", 1, 5, 0, 0, 1),
                             RecordOtl("S", 6, 1, 0, 0, 1)}));
}

TEST(CatalogoSorgente, WrittenFilesReadBackThroughTheCatalogue) {
    TempDir cartella;
    ScriviCatalogo(CompilaCatalogo(LeggiSorgenteCatalogo(Sorgente)), cartella.path());
    TC_MATTORB catalogo(cartella.path());
    // Drops the warnings raised so far, so the check at the end sees only those of the two reads.
    PrendiAvvisi();
    // Number 5 is the fifth association, (1, 2): node 1 and its size record 2, counting the titles
    // as 0, which is C-2.
    const Articolo a = Leggi(catalogo, 5);
    EXPECT_TRUE(a.Trovato);
    EXPECT_EQ(a.Descrizione, "Prima riga\r\nSeconda riga");
    EXPECT_EQ(a.Codice, "C-2");
    EXPECT_DOUBLE_EQ(a.Prezzo, 11.4);
    EXPECT_DOUBLE_EQ(a.Tempo, 0.35);
    // Number 4 has a place in the association file, but its entry is 0, 0: a miss that must raise
    // no warning.
    EXPECT_FALSE(Leggi(catalogo, 4).Trovato);
    EXPECT_TRUE(PrendiAvvisi().empty());
}

TEST(CatalogoSorgente, MalformedSourcesNameTheirLine) {
    const std::string radice = "NODO 0 | R\nNODO 1 | C\n";
    const std::string titoli = radice + "TITOLI a | b\n";
    struct Caso {
        std::string testo;
        // A fragment the exception's text must contain, not the whole message.
        const char* messaggio;
    };
    // Several cases sit just past a limit: 70 x and two Ø make 72 bytes against 71, and materials
    // 0 and 65536 fall either side of 1..65535. A material given twice must name both lines, the
    // second use and the first.
    const Caso casi[] = {
        {"", "il catalogo non ha voci"},
        {"# solo commenti\n\n", "il catalogo non ha voci"},
        {"DESCR x\n", "riga 1: manca la prima NODO"},
        {"NODO 1 | C\n", "riga 1: la prima voce è la radice"},
        {"NODO 0 | R\nNODO 0 | S\n", "riga 2: solo la prima voce è di livello 0"},
        {"NODO 0 | R\nNODO 2 | S\n", "riga 2: la voce scende di più di un livello"},
        {"NODO 0 | R\nNODO 7 | S\n", "riga 2: livello non valido"},
        {"NODO x | R\n", "riga 1: livello non valido"},
        {"NODO 0\n", "riga 1: NODO vuole"},
        {"NODO 0 | R | 100 | x\n", "riga 1: NODO vuole"},
        {"NODO 0 | R | -1\n", "riga 1: contesto di aiuto non valido"},
        {"NODO 0 |  \n", "riga 1: la voce non ha testo"},
        {"NODO 0 | " + std::string(72, 'x') + "\n", "riga 1: testo della voce più lungo di 71"},
        // 71 characters fit, counted in Windows-1252 bytes (Ø is one).
        {"NODO 0 | " + std::string(70, 'x') + "ØØ\n", "riga 1: testo della voce più lungo"},
        // Characters Windows-1252 lacks, or bytes that are not UTF-8, would become '?'.
        {"NODO 0 | Tubo \u0100\n", "riga 1: testo della voce con caratteri che il catalogo non"},
        {radice + "DESCR a \xFF b\n", "riga 3: descrizione con caratteri che il catalogo non"},
        {titoli + "TAGLIA \u2264 1 | b | c | 1 | 2\n", "riga 4: codice con caratteri"},
        {radice + "VOCE x\n", "riga 3: parola sconosciuta \"VOCE\""},
        {radice + "TAGLIA a | b | c | 1 | 2\n", "riga 3: TAGLIA senza TITOLI"},
        {titoli + "TITOLI a | b\n", "riga 4: TITOLI già dato"},
        {titoli + "DESCR x\n", "riga 4: la descrizione va prima"},
        {radice + "TITOLI a\n", "riga 3: TITOLI vuole due titoli"},
        {radice + "TITOLI " + std::string(16, 't') + " | b\n", "riga 3: titolo più lungo di 15"},
        {titoli + "TAGLIA a | b | c | 1\n", "riga 4: TAGLIA vuole"},
        {titoli + "TAGLIA a | b | c | 1 | 2 | 3 | 4\n", "riga 4: TAGLIA vuole"},
        {titoli + "TAGLIA " + std::string(16, 'k') + " | b | c | 1 | 2\n",
         "riga 4: codice più lungo di 15"},
        {titoli + "TAGLIA a | b | c | x | 2\n", "riga 4: tempo non valido"},
        {titoli + "TAGLIA a | b | c | 1 | -2\n", "riga 4: prezzo non valido"},
        {titoli + "TAGLIA a | b | c | 1 | 2 | 0\n", "riga 4: materiale non valido"},
        {titoli + "TAGLIA a | b | c | 1 | 2 | 65536\n", "riga 4: materiale non valido"},
        {titoli + "TAGLIA a | b | c | 1 | 2 | 3,,4\n", "riga 4: materiale non valido"},
        {titoli + "TAGLIA a | b | c | 1 | 2 | 3\nTAGLIA d | b | c | 1 | 2 | 4, 3\n",
         "riga 5: il materiale 3 è già alla riga 4"},
        {"NODO 0 | R\nTITOLI a | b\nTAGLIA a | b | c | 1 | 2 | 3\n",
         "riga 3: la radice non può avere materiali"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        // An exception of another type is not caught here: it ends the loop and fails the whole
        // test.
        try {
            (void)LeggiSorgenteCatalogo(c.testo);
            // Reached only if the parser throws nothing; the failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accettato";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.messaggio), std::string::npos) << e.what();
        }
    }
}
