// Drawing scripts: the interpreter line by line and over whole scripts, the writer, and the
// round trip of molecules through their scripts.

#include "drawing/PaintVettoriale1.h"

#include "ByteDisegno.h"
#include "Costruttori.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

using namespace platform;
namespace T = TipoEntita;

namespace {

// Reduces a molecule to its entity types in drawing order, so one comparison checks number, order
// and kind together.
std::vector<std::int16_t> Tipi(const TMolecolaRec& m) {
    std::vector<std::int16_t> t;
    for (const TEntitaRec& e : m.Entita) t.push_back(e.Tipo);
    return t;
}

// The molecule must hold at least one entity, because back() on an empty vector is undefined. The
// reference is valid only until the entity list changes.
const TEntitaRec& Ultima(const TMolecolaRec& m) {
    return m.Entita.back();
}

// One script with its expected outcome. The entity types and the extra check are looked at only
// when the script runs with result 0, which is why the failing rows leave the types empty.
struct Caso {
    const char* nome;
    const char* copione;
    // 0, -1, or 1 for any position a number conversion reports.
    int risultato;
    // The line count EseguiTesto gives back: the failing line, or the number of lines read when
    // the script succeeds. Blank lines count too, so "\n   \nPUNTO\n\n1 1\n" gives 5.
    int riga;
    std::vector<std::int16_t> tipi;
    // Left null where result, line and types already say enough; the loop tests it before the
    // call.
    std::function<void(const TMolecolaRec&)> controlla = nullptr;
};

// Cycles through a to z instead of repeating one letter, so lost or shifted characters show up.
// Lungo(255) is also the exact beginning of Lungo(300), which the title case relies on.
std::string Lungo(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

// Kept at namespace scope because the table stores only the c_str() pointer, which must stay valid
// while the cases run.
const std::string kTitoloLungo = "TESTO\n0 0\n-titolo=" + Lungo(300) + "\n-altezza=12\n";

} // namespace

// Each row runs in its own interpreter, from an empty drawing. The rows cover keywords, order of
// points and attributes, number conversion, clamping, and what happens when a command is cut short
// by the next one or by the end of the text.
TEST(Copione, ScriptsRunWithTheirResultAndFailingLine) {
    const Caso casi[] = {
        {"short form in lower case starts LINETO", "lt\n1 2\n", 0, 2, {T::LineTo}},
        {"LINEATRATTEGGIATA by its full name takes vertices",
         "LINEATRATTEGGIATA\n1 2\n3 4\n",
         0,
         3,
         {T::LineaTratteggiata},
         [](const TMolecolaRec& m) { EXPECT_EQ(Ultima(m).Vertici.size(), 2u); }},
        {"LINETO with three points makes three entities",
         "LINETO\n1 2\n3 4\n5 6\n",
         0,
         4,
         {T::LineTo, T::LineTo, T::LineTo},
         [](const TMolecolaRec& m) {
             // Each point after LINETO becomes an entity of its own, with the point in X and Y and
             // not in the vertex list; the last one therefore holds 5 6.
             EXPECT_EQ(Ultima(m).X, 5);
             EXPECT_EQ(Ultima(m).Y, 6);
         }},
        {"LINEA ends after its second point", "LINEA\n1 2\n3 4\n5 6\n", -1, 4, {}},
        {"CERCHIO radius before the centre", "CERCHIO\n-raggio=5\n1 2\n", -1, 2, {}},
        {"CERCHIO centre then radius",
         "CERCHIO\n1 2\n-raggio=5\n",
         0,
         3,
         {T::Cerchio},
         [](const TMolecolaRec& m) {
             // A circle is stored as two vertices: the radius in the X of the first and the centre
             // in the second. The script gives them the other way round, centre 1 2 and then
             // radius 5, so the order in memory differs from the order in the text.
             EXPECT_EQ(Ultima(m).Vertici.front().X, 5);
             EXPECT_EQ(Ultima(m).Vertici.back().X, 1);
             EXPECT_EQ(Ultima(m).Vertici.back().Y, 2);
         }},
        {"colour names ignore case",
         "PENNA\n-colore=ROSSO\n-MODO=pmxor\n",
         0,
         3,
         {T::Penna},
         [](const TMolecolaRec& m) {
             // The attribute key ignores case as well as the value: -MODO=pmxor has the key in
             // capitals and the mode in small letters.
             EXPECT_EQ(Ultima(m).Penna->color, clRed);
             EXPECT_EQ(Ultima(m).Penna->mode, PenMode::Xor);
         }},
        {"a colour not in the table", "PENNA\n-colore=viola\n", -1, 2, {}},
        {"a negative x is a point, not an attribute",
         "POLILINEA\n-1 -2\n3 4\n",
         0,
         3,
         {T::Polilinea},
         [](const TMolecolaRec& m) {
             // Attributes also start with a minus, so the interpreter has to tell "-1 -2" from
             // something like "-raggio=5" before it picks a branch.
             EXPECT_EQ(Ultima(m).Vertici.front().X, -1);
             EXPECT_EQ(Ultima(m).Vertici.front().Y, -2);
         }},
        {"a name and a point on one line", "LINEA 1 2\n", -1, 1, {}},
        {"a line that is no command", "PUNTINO\n", -1, 1, {}},
        {"a point before any command", "1 2\n", -1, 1, {}},
        {"a LINEA waiting at the end adds nothing", "PUNTO\n1 1\nLINEA\n1 2\n", 0, 4, {T::Punto}},
        {"empty and blank lines", "\n   \nPUNTO\n\n1 1\n", 0, 5, {T::Punto}},
        {"a malformed number reports its position", "LINEA\n1 2x\n", 1, 2, {}},
        {"a number beyond the reals", "LINEA\n1e999 2\n", 1, 2, {}},
        {"a width beyond the integers is clamped",
         "PENNA\n-spessore=1e12\n",
         0,
         2,
         {T::Penna},
         [](const TMolecolaRec& m) { EXPECT_EQ(Ultima(m).Penna->width, INT_MAX); }},
        {"a text height beyond the integers is clamped",
         "FONT\n-font.altezza=-1e15\n",
         0,
         2,
         {T::Font},
         [](const TMolecolaRec& m) { EXPECT_EQ(Ultima(m).Font->Altezza, INT_MIN); }},
        {"an insert attribute before its block", "INSERISCI\n1 2\n-fx=2\n", -1, 3, {}},
        {"an insert attribute before its point", "INSERISCI\n-blocco=2\n", -1, 2, {}},
        {"an insert with its array",
         "INSERISCI\n5 6\n-blocco=2\n-fx=2\n-Righe=3\n-Colonne=4\n-dr=7\n"
         "-dc=8\n-Rotazione=90\n",
         0,
         9,
         {T::Inserisci},
         [](const TMolecolaRec& m) {
             // The insertion point stays on the entity itself, while block, scale, array and
             // rotation go into the Inserzione record.
             const TInserzioneBloccoRec& i = *Ultima(m).Inserzione;
             EXPECT_EQ(Ultima(m).X, 5);
             EXPECT_EQ(i.BloccoIndice, 2);
             EXPECT_EQ(i.ScalaX, 2);
             // The array keywords are crossed with the fields: -Righe=3 is expected in Colonne and
             // -Colonne=4 in Righe, and likewise -dr=7 in SpaziaturaColonne and -dc=8 in
             // SpaziaturaRighe. Changing one side alone breaks this row.
             EXPECT_EQ(i.Colonne, 3);
             EXPECT_EQ(i.Righe, 4);
             EXPECT_EQ(i.SpaziaturaColonne, 7);
             EXPECT_EQ(i.SpaziaturaRighe, 8);
             EXPECT_EQ(i.Rotazione, 90);
         }},
        {"counts beyond 16 bits are clamped",
         "INSERISCI\n0 0\n-blocco=1e10\n-Righe=99999\n",
         0,
         4,
         {T::Inserisci},
         [](const TMolecolaRec& m) {
             // The two limits differ: the block index stops at the largest int, while the array
             // count stops at 32767, the largest signed 16-bit value. The count given with -Righe
             // is again found in Colonne.
             EXPECT_EQ(Ultima(m).Inserzione->BloccoIndice, INT_MAX);
             EXPECT_EQ(Ultima(m).Inserzione->Colonne, 32767);
         }},
        {"the closure name no",
         "CURVA\n-chiusura=no\n-tangente=0.5\n1 2\n",
         0,
         4,
         {T::Curva},
         [](const TMolecolaRec& m) {
             // Closure names are stored as numbers: "no" is 0 here, and "totale" is 3 in the
             // double line below.
             EXPECT_EQ(Ultima(m).Chiusura, 0);
             EXPECT_EQ(Ultima(m).Parametro, 0.5);
         }},
        {"a double line with its attributes",
         "LINEADOPPIA\n-scostamento=2\n-colore1=blu scuro\n-spessore1=3\n-colore2=rosso\n"
         "-chiusura=totale\n0 0\n10 0\n",
         0,
         8,
         {T::LineaDoppia},
         [](const TMolecolaRec& m) {
             const TEntitaRec& e = Ultima(m);
             // The offset of a double line shares the Parametro field with the tangent factor of a
             // curve and the order of a B-spline.
             EXPECT_EQ(e.Parametro, 2);
             EXPECT_EQ(e.Linea1.Colore, static_cast<std::int32_t>(clNavy));
             EXPECT_EQ(e.Linea1.Larghezza, 3);
             EXPECT_EQ(e.Linea2.Colore, static_cast<std::int32_t>(clRed));
             // The script has no -spessore2, so the second line shows the default width of 1.
             EXPECT_EQ(e.Linea2.Larghezza, 1);
             EXPECT_EQ(e.Chiusura, 3);
             EXPECT_EQ(e.Vertici.size(), 2u);
         }},
        {"a B-spline order out of range is clamped",
         "BSPLINE\n-k=1e9\n0 0\n",
         0,
         3,
         {T::BSpline},
         [](const TMolecolaRec& m) { EXPECT_EQ(Ultima(m).Parametro, 20); }},
        {"an arc joins the molecule with its four points",
         "ARCO\n0 0\n10 10\n10 5\n0 5\nPUNTO\n",
         0,
         6,
         {T::Arco}},
        {"an arc short of points at the next command",
         "ARCO\n0 0\n10 10\n10 5\nPUNTO\n",
         -1,
         5,
         {}},
        {"an arc short of points at the end of the file", "CORDA\n0 0\n10 10\n", -1, 3, {}},
        {"a text with leading blanks in its title and a style",
         "TESTO\n1 2\n-titolo=  due spazi \n-font.stile=[CorsivoNeretto]\n-font.colore=verde\n",
         0,
         5,
         {T::Testo},
         [](const TMolecolaRec& m) {
             // Everything after "=" belongs to the title, including leading and trailing blanks;
             // trimming the value would lose them.
             EXPECT_EQ(Ultima(m).Testo, "  due spazi ");
             // The style is one run of names inside brackets, with no separator. CorsivoNeretto
             // must set both flags, and Sottolineato is checked to show that a name not given
             // stays off.
             EXPECT_TRUE(Ultima(m).Font->Grassetto);
             EXPECT_TRUE(Ultima(m).Font->Corsivo);
             EXPECT_FALSE(Ultima(m).Font->Sottolineato);
             EXPECT_EQ(Ultima(m).Font->Colore, clGreen);
         }},
        {"a 300-character title is read whole and kept to 255",
         kTitoloLungo.c_str(),
         0,
         4,
         {T::Testo},
         [](const TMolecolaRec& m) {
             EXPECT_EQ(Ultima(m).Testo, Lungo(255));
             EXPECT_EQ(Ultima(m).Font->Altezza, 12);
         }},
        {"a flood fill without arguments",
         "FLOODFILL\n-ignoto=1\nPUNTO\n1 1\n",
         0,
         4,
         {T::FloodFill, T::Punto},
         [](const TMolecolaRec& m) { EXPECT_EQ(m.Entita.front().X, 0); }},
        {"a flood fill with its point, colour and mode",
         "FLOODFILL\n3 4\n-colore=giallo\n-modo=1\n",
         0,
         4,
         {T::FloodFill},
         [](const TMolecolaRec& m) {
             EXPECT_EQ(Ultima(m).X, 3);
             EXPECT_EQ(Ultima(m).Y, 4);
             EXPECT_EQ(Ultima(m).ColoreRiempimento, clYellow);
             EXPECT_EQ(Ultima(m).ModoRiempimento, 1);
         }},
        {"a 1252 letter ends a command", "FLOODFILL\n\xc3\xa8x\n", -1, 2, {}},
        {"a 1252 sign does not", "FLOODFILL\n\xc2\xa7x\n", 0, 2, {T::FloodFill}},
        {"CR LF line ends", "PUNTO\r\n1 2\r\n", 0, 2, {T::Punto}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A new object for every row, so that no molecule, code or selection from one script can
        // affect the next.
        TPaintVettoriale1 p;
        int righe = 0;
        const int r = p.EseguiTesto(nullptr, c.copione, righe);
        if (c.risultato > 0)
            EXPECT_GT(r, 0);
        else
            EXPECT_EQ(r, c.risultato);
        // Checked for failing scripts as well, since the line number is what locates the error in
        // the script.
        EXPECT_EQ(righe, c.riga);
        if (r != 0) continue;
        // An ASSERT and not an EXPECT, because the lines below dereference the pointer. A failure
        // here ends the whole test, and the remaining rows are not run.
        ASSERT_NE(p.MolecolaCorrente(), nullptr);
        EXPECT_EQ(Tipi(*p.MolecolaCorrente()), c.tipi);
        if (c.controlla) c.controlla(*p.MolecolaCorrente());
    }
}

// With a null molecule the interpreter builds a new one on layer 0, in place of whatever the layer
// held.
TEST(Copione, ANewMoleculeReplacesTheLayerAndTakesTheNextCode) {
    TPaintVettoriale1 p;
    int righe = 0;
    ASSERT_EQ(p.EseguiTesto(nullptr, "PUNTO\n1 1\n", righe), 0);
    ASSERT_EQ(p.EseguiTesto(nullptr, "PUNTO\n2 2\n", righe), 0);
    ASSERT_EQ(p.Modello().Molecole(0).size(), 1u);
    const TMolecolaRec& m = p.Modello().Molecole(0).front();
    // The addresses are compared: the current molecule is the very object held by the layer, not a
    // copy of it.
    EXPECT_EQ(&m, p.MolecolaCorrente());
    // The code keeps counting although the first molecule is gone: the first script took 1, the
    // second takes 2.
    EXPECT_EQ(m.Codice, 2);
    EXPECT_EQ(m.Numero, 0);
    EXPECT_EQ(m.X, 0);
    EXPECT_TRUE(p.MioMetaCaricato());
    EXPECT_TRUE(p.FRiadatta);
}

// A script takes effect as a whole or not at all. The test selects the molecule, its entity and a
// vertex first, because those pointers would dangle if a failed run had touched the entity list.
TEST(Copione, AFailingScriptLeavesTheMoleculeAndTheLayerAsTheyWere) {
    TPaintVettoriale1 p;
    TC_VETTORIALE& v = p.Modello();
    TMolecolaRec* m = v.AggiungiMolecola(0, NuovaMolecola(5, 5));
    TEntitaRec* linea =
        TC_VETTORIALE::AggiungiEntita(*m, NuovaEntita(T::Linea, {{0, 0}, {10, 10}}));
    v.MolecolaSelezionata = m;
    v.EntitaSelezionata = linea;
    v.VerticeSelezionato = &linea->Vertici.front();

    int righe = 0;
    EXPECT_EQ(p.EseguiTesto(m, "PUNTO\n1 1\nCERCHIO\n-raggio=2\n", righe), -1);
    EXPECT_EQ(righe, 4);
    ASSERT_EQ(m->Entita.size(), 1u);
    // Comparing the address shows that the old entity was left in place, not removed and rebuilt
    // with equal contents.
    EXPECT_EQ(&m->Entita.front(), linea);
    EXPECT_EQ(v.EntitaSelezionata, linea);
    EXPECT_EQ(v.VerticeSelezionato, &linea->Vertici.front());

    // Without a molecule the layer is not emptied either.
    EXPECT_EQ(p.EseguiTesto(nullptr, "PUNTO\nx\n", righe), -1);
    EXPECT_EQ(v.Molecole(0).size(), 1u);

    // A script that runs replaces the entities and drops the references into the old ones.
    EXPECT_EQ(p.EseguiTesto(m, "PUNTO\n1 1\n", righe), 0);
    EXPECT_EQ(Tipi(*m), std::vector<std::int16_t>{T::Punto});
    // The old line is destroyed with the replaced list, so from here on the local pointer linea
    // must not be used.
    EXPECT_EQ(v.EntitaSelezionata, nullptr);
    EXPECT_EQ(v.VerticeSelezionato, nullptr);
    // The molecule is refilled in place, so references to it remain valid, unlike those to its
    // entities.
    EXPECT_EQ(v.MolecolaSelezionata, m);
    EXPECT_EQ(p.MolecolaCorrente(), m);
}

// Values are rounded to three decimals and trailing zeros dropped: 0.9996 becomes 1.000 and is
// written "1". A negative that rounds to zero loses its sign, so -0.0004 gives "0", and large
// values never switch to exponent notation, which 1e20 checks.
TEST(Copione, RealsAreWrittenWithThreeDecimalsAtEveryMagnitude) {
    const std::pair<double, const char*> casi[] = {
        {45123.4567, "45123.457"}, {-0.0005, "-0.001"}, {500.3, "500.3"},
        {1000.25, "1000.25"},      {2.0, "2"},          {0.9996, "1"},
        {-0.9996, "-1"},           {-0.0004, "0"},      {1e20, "100000000000000000000"},
    };
    for (const auto& [x, atteso] : casi) EXPECT_EQ(InterpreteCopione::TestoReale(x), atteso) << x;
}

// The first writing may lose digits, as 1000.0004 becomes 1000. What is written must then be read
// back exactly, so the second half starts from the written text and not from the original numbers.
TEST(Copione, RealsReadBackAsWritten) {
    TPaintVettoriale1 p;
    int righe = 0;
    ASSERT_EQ(p.EseguiTesto(nullptr, "RETTANGOLO\n45123.4567 -0.0005\n1.23456 1000.0004\n", righe),
              0);
    std::string testo = p.TestoCopione(false, false, p.MolecolaCorrente());
    EXPECT_EQ(testo, "RETTANGOLO\r\n  45123.457 -0.001\r\n  1.235 1000\r\n\r\n\r\n");
    ASSERT_EQ(p.EseguiTesto(nullptr, testo, righe), 0);
    const TEntitaRec& e = Ultima(*p.MolecolaCorrente());
    // Exact equality is intended: the text "45123.457" must convert to the same double as the
    // literal, with no tolerance.
    EXPECT_EQ(e.Vertici.front().X, 45123.457);
    EXPECT_EQ(e.Vertici.front().Y, -0.001);
    EXPECT_EQ(e.Vertici.back().X, 1.235);
    EXPECT_EQ(e.Vertici.back().Y, 1000);
}

namespace {

// A molecule of every entity type the scripts name.
const char* const kTuttiITipi = R"(PENNA
-spessore=2
-colore=rosso
-modo=pmNotXor
-stile=psDash
BRUSH
-colore=azzurro
-stile=bsCross
FONT
-nome=Courier New
-colore=blu scuro
-altezza=14
-stile=[sottolineatobarrato]
MOVETO
1 2
LINETO
3.5 4
PUNTO
-5 6
LINEA
0 0
10 10
LINEATRASPARENTE
1 1
2 2
RETTANGOLO
0 0
20 10
ELLISSE
-1 -1
1 1
CERCHIO
7 8
-raggio=2.25
POLIGONO
0 0
10 0
10 10
POLILINEA
0 0
5 5
ARCO
0 0
10 10
10 5
0 5
CORDA
0 0
10 10
0 5
10 5
BEZIER
0 0
1 1
2 1
3 0
LINEADOPPIA
-scostamento=1.5
-colore1=verde
-spessore1=2
-colore2=porpora
-spessore2=3
-chiusura=finale
0 0
10 0
10 10
CURVA
-tangente=0.5
-chiusura=si
0 0
10 0
10 10
0 10
BSPLINE
-k=3
0 0
10 0
10 10
LINEATRATTEGGIATA
TESTO
12.5 -3
-titolo=  Caldaia a condensazione è
-font.nome=Arial
-font.colore=nero
-font.altezza=8
-font.stile=[neretto]
INSERISCI
100 200
-blocco=0
-fx=1.5
-fy=2
-f=1
-Rotazione=45
-Colonne=2
-Righe=3
-dr=10
-dc=20
FLOODFILL
4 4
-colore=lime
-modo=1
)";

} // namespace

// The comparison starts from the first written text, not from the hand-written script, because the
// writer adds blanks and CR LF line ends. After that one normalisation, reading and writing must
// change nothing.
TEST(Copione, EveryTypeWrittenReadAndWrittenAgainGivesTheSameText) {
    TPaintVettoriale1 p;
    int righe = 0;
    ASSERT_EQ(p.EseguiTesto(nullptr, kTuttiITipi, righe), 0) << "line " << righe;
    const std::string primo = p.TestoCopione(false, false, p.MolecolaCorrente());
    ASSERT_EQ(p.EseguiTesto(nullptr, primo, righe), 0) << "line " << righe;
    EXPECT_EQ(p.TestoCopione(false, false, p.MolecolaCorrente()), primo);
    // Every entity came back, the dashed line as its keyword only.
    EXPECT_EQ(p.MolecolaCorrente()->Entita.size(), 23u);

    // The same text through a file, in Windows-1252.
    TempDir dir;
    const std::string nome = dir / "TempCAD.txt";
    p.SalvaCopione(false, false, nome, p.MolecolaCorrente());
    const auto byte = ReadWholeFile(nome);
    // Script text is UTF-8 in memory and Windows-1252 on disk, so the expected bytes are the
    // converted text.
    EXPECT_EQ(std::string(byte.begin(), byte.end()), Utf8To1252(primo));
    // 0xE8 is "è" in Windows-1252, the last letter of the title. Finding it shows that the sample
    // holds a letter whose encoding really differs; with plain ASCII the check above would pass
    // without any conversion.
    EXPECT_NE(std::find(byte.begin(), byte.end(), 0xE8), byte.end());
    // A second object reads the file, so the result can come only from the file and not from state
    // left in the first one.
    TPaintVettoriale1 q;
    ASSERT_EQ(q.EseguiCopione(nullptr, nome, righe), 0) << "line " << righe;
    EXPECT_EQ(q.TestoCopione(false, false, q.MolecolaCorrente()), primo);
}

// Compares whole files byte by byte, so indentation, CR LF and the encoding are covered too. The
// round trip alone would miss a change that the reader and writer share.
TEST(Copione, TheWriterOfEachEntityType) {
    TPaintVettoriale1 p;
    int righe = 0;
    ASSERT_EQ(p.EseguiTesto(nullptr, kTuttiITipi, righe), 0);
    const std::string golden = std::string(TALVO_FIXTURES_DIR) + "/copioni/tutti_i_tipi.txt";
    const auto atteso = ReadWholeFile(golden);
    TempDir dir;
    p.SalvaCopione(false, false, dir / "c.txt", p.MolecolaCorrente());
    const auto scritto = ReadWholeFile(dir / "c.txt");
    EXPECT_EQ(std::string(scritto.begin(), scritto.end()),
              std::string(atteso.begin(), atteso.end()));
}

// The golden script checked by hand: it is the hand-written script above, line for line, once
// the writer's blanks are set aside (two before every line, the pictures' blanks after "="),
// with the tangent factor in its picture "#.##" (0.5 written 0.50) and the two empty lines
// that end a molecule.
TEST(Copione, TheGoldenScriptIsTheHandWrittenOne) {
    // Splits a text at the given line end and removes the blanks the writer adds, so that both
    // scripts can be compared line by line.
    const auto righe = [](std::string_view testo, std::string_view fine) {
        std::vector<std::string> r;
        // The bound includes the size itself, so a text that ends with a line end yields one last
        // empty string: "a\n" gives "a" and "". The checks on the closing empty lines depend on
        // this.
        for (std::size_t i = 0; i <= testo.size();) {
            std::size_t f = testo.find(fine, i);
            if (f == std::string_view::npos) f = testo.size();
            std::string l(testo.substr(i, f - i));
            l.erase(0, l.find_first_not_of(' '));
            const std::size_t u = l.find('=');
            // Titles are left alone because the blanks after their "=" are content, as in
            // "-titolo=  Caldaia".
            if (u != std::string::npos && !l.starts_with("-titolo=")) {
                const std::size_t v = l.find_first_not_of(' ', u + 1);
                // Removes only the blanks right after "=". In "-tangente= 0.50" the sign is at 9
                // and the value at 11, so one character is erased at 10. With nothing but blanks
                // after the sign, the rest of the line goes.
                l.erase(u + 1, (v == std::string::npos ? l.size() : v) - u - 1);
            }
            r.push_back(l);
            i = f + fine.size();
        }
        return r;
    };
    const auto b = ReadWholeFile(std::string(TALVO_FIXTURES_DIR) + "/copioni/tutti_i_tipi.txt");
    // The golden file is Windows-1252 and the script in this source is UTF-8, so one of them has
    // to be converted before the comparison.
    std::vector<std::string> golden = righe(Utf8From1252(std::string(b.begin(), b.end())), "\r\n");
    std::vector<std::string> scritto = righe(kTuttiITipi, "\n");
    // The hand-written script ends with a line end, which gives one empty string; the two added
    // below make the three that the closing lines of the golden file produce.
    ASSERT_EQ(scritto.back(), "");
    scritto.insert(scritto.end(), {"", ""});
    *std::find(scritto.begin(), scritto.end(), "-tangente=0.5") = "-tangente=0.50";
    EXPECT_EQ(golden, scritto);
}

TEST(Copione, NothingToWriteGivesAnEmptyFile) {
    TPaintVettoriale1 p;
    TempDir dir;
    // With neither a molecule nor a list the file is still created, but with no bytes at all, not
    // even the two empty lines that normally close a script.
    p.SalvaCopione(false, false, dir / "vuoto.txt", nullptr);
    EXPECT_TRUE(ReadWholeFile(dir / "vuoto.txt").empty());
    // A list of molecules is written one after the other.
    TMolecolaRec a = NuovaMolecola(0, 0), b = NuovaMolecola(0, 0);
    TC_VETTORIALE::AggiungiEntita(a, NuovaEntita(T::Punto, {}, 1, 2));
    TC_VETTORIALE::AggiungiEntita(b, NuovaEntita(T::MoveTo, {}, 3, 4));
    // The list goes in as a fourth argument with a null single molecule. The closing empty lines
    // come once, after the last molecule, and not between them.
    const TMolecolaRec* lista[] = {&a, &b};
    EXPECT_EQ(p.TestoCopione(false, false, nullptr, lista),
              "PUNTO\r\n  1 2\r\nMOVETO\r\n  3 4\r\n\r\n\r\n");
}

namespace {

// Returns the bytes as they are, without converting encoding or line ends, so the literals
// compared with it must spell out "\r\n".
std::string Golden(const std::string& nome) {
    const auto b = ReadWholeFile(std::string(TALVO_FIXTURES_DIR) + "/copioni/" + nome);
    return std::string(b.begin(), b.end());
}

} // namespace

// The output is compared with the golden file, and the file in turn with a literal written by
// hand. Regenerating the file from a changed writer therefore still fails until the literal is
// changed on purpose.
TEST(Copione, ListingOfAllLayers) {
    TPaintVettoriale1 p;
    TC_VETTORIALE& v = p.Modello();
    // The listing goes up to this layer, so it must be raised before a molecule on layer 2 can be
    // expected in the output.
    v.LivelloMassimo = 2;
    // The last argument is the code shown after ":MOLECOLA ="; the first two are the position
    // shown as Offset.
    TMolecolaRec* blocco = v.AggiungiMolecola(-1, NuovaMolecola(0, 0, -1, 7));
    TC_VETTORIALE::AggiungiEntita(*blocco, NuovaEntita(T::Linea, {{0, 0}, {1, 1}}));
    TMolecolaRec* sfondo = v.AggiungiMolecola(0, NuovaMolecola(10.5, -20, -1, 1));
    TC_VETTORIALE::AggiungiEntita(*sfondo, NuovaEntita(T::Punto, {}, 1, 2));
    TMolecolaRec* due = v.AggiungiMolecola(2, NuovaMolecola(3, 4, 5, 9));
    // Radius 2 in the first vertex and centre 5 6 in the second, written in script order as "5 6"
    // and then "-raggio=2".
    TC_VETTORIALE::AggiungiEntita(*due, NuovaEntita(T::Cerchio, {{2, 0}, {5, 6}}));
    TC_VETTORIALE::AggiungiEntita(*due, NuovaEntita(210, {{2, 0}, {5, 6}, {0, 90}}));
    // A molecule without entities still gets its heading and offset, so the listing shows that it
    // exists.
    v.AggiungiMolecola(2, NuovaMolecola(0, 0, 6, 10));
    // The molecule arguments are ignored with all layers.
    EXPECT_EQ(p.TestoCopione(false, true, sfondo), Golden("tutti_i_livelli.txt"));
    // The golden file by hand: layers -1, 0 and 2 (1 has no molecule), each molecule by its
    // code and position; the circle as its centre and the x of its first vertex; the arc of
    // type 210 and the empty molecule 10 with no entity lines.
    EXPECT_EQ(Golden("tutti_i_livelli.txt"), "*** LIVELLO = -1\r\n\r\n"
                                             "\r\n:MOLECOLA = 7\r\n  Offset  0 0\r\n"
                                             "LINEA\r\n  0 0\r\n  1 1\r\n\r\n"
                                             "*** LIVELLO = 0\r\n\r\n"
                                             "\r\n:MOLECOLA = 1\r\n  Offset  10.5 -20\r\n"
                                             "PUNTO\r\n  1 2\r\n\r\n"
                                             "*** LIVELLO = 2\r\n\r\n"
                                             "\r\n:MOLECOLA = 9\r\n  Offset  3 4\r\n"
                                             "CERCHIO\r\n  5 6\r\n  -raggio=2\r\n\r\n"
                                             "\r\n:MOLECOLA = 10\r\n  Offset  0 0\r\n\r\n\r\n");
}

// Builds a small gallery byte by byte, so the reading of the archive is tested together with the
// listing.
TEST(Copione, ListingOfAllDrawingsOfAnArchive) {
    ByteDisegno uno;
    uno.Stringa("Caldaia", 256).Molecola(3, 1, 2, -1).Entita(T::Linea, 0).Vertici({{0, 0}, {4, 4}});
    uno.FineMolecola().Fine();
    ByteDisegno due;
    // A point has no vertex list in the file; its coordinates follow directly as two reals.
    due.Stringa("Radiatore", 256).Molecola(4, 0, 0, -1).Entita(T::Punto, 0).R(7).R(8);
    // The -3 between the molecules moves what follows to layer 3, so molecule 5 is listed under
    // "LIVELLO = 3" while molecule 4 stays on layer 0.
    due.FineMolecola().I32(-3).Molecola(5, 0, 0, 1).Entita(T::MoveTo, 0).R(1).R(1);
    due.FineMolecola().Fine();
    ByteDisegno archivio;
    // The archive starts with 1000 32-bit offsets, 4000 bytes in all. The first drawing therefore
    // begins at 4000 and the second at 4000 plus the length of the first; -1 marks an empty place.
    for (int n = 1; n <= 1000; ++n)
        archivio.I32(n == 1 ? 4000 : n == 2 ? 4000 + static_cast<std::int32_t>(uno.b.size()) : -1);
    // The drawings must be appended in the order used for the offsets above, or the second entry
    // would point into the wrong bytes.
    archivio.Accoda(uno.b).Accoda(due.b);
    TempDir dir;
    WriteFileAtomic(dir / "Galleria.brn", archivio.b);

    TPaintVettoriale1 p;
    // The listing of all drawings reads them from this file, so the name must be set before
    // SalvaCopione is called.
    p.SetNomeFileGal(dir / "Galleria.brn");
    p.SalvaCopione(true, true, dir / "Galleria-1.txt", nullptr);
    const auto b = ReadWholeFile(dir / "Galleria-1.txt");
    EXPECT_EQ(std::string(b.begin(), b.end()), Golden("tutti_i_disegni.txt"));
    // The golden file by hand: each drawing by its number and title, then its layers.
    EXPECT_EQ(Golden("tutti_i_disegni.txt"),
              "--- DISEGNO = 1\r\n--- Caldaia\r\n\r\n*** LIVELLO = 0\r\n\r\n"
              "\r\n:MOLECOLA = 3\r\n  Offset  1 2\r\nLINEA\r\n  0 0\r\n  4 4\r\n\r\n\r\n"
              "--- DISEGNO = 2\r\n--- Radiatore\r\n\r\n*** LIVELLO = 0\r\n\r\n"
              "\r\n:MOLECOLA = 4\r\n  Offset  0 0\r\nPUNTO\r\n  7 8\r\n\r\n"
              "*** LIVELLO = 3\r\n\r\n"
              "\r\n:MOLECOLA = 5\r\n  Offset  0 0\r\nMOVETO\r\n  1 1\r\n\r\n\r\n");
    // The model holds the last drawing.
    EXPECT_EQ(p.Modello().NumeroDisegno, 2);
}

// A file that cannot be read is reported by an exception, not through the result code, which is
// kept for errors inside the script.
TEST(Copione, AMissingScriptFileRaisesAnIoError) {
    TPaintVettoriale1 p;
    TempDir dir;
    int righe = 0;
    EXPECT_THROW(p.EseguiCopione(nullptr, dir / "manca.txt", righe), IoError);
}

TEST(Copione, CommandLookupFollowsTheTableOrder) {
    VoceComando v;
    // Blanks around the name and its case are ignored. The short form "lt" must find LINETO and
    // not LINEATRATTEGGIATA, whose initials are the same.
    ASSERT_TRUE(InterpreteCopione::CercaComando("  lt  ", v));
    EXPECT_EQ(v.Tipo, T::LineTo);
    ASSERT_TRUE(InterpreteCopione::CercaComando("LineaTratteggiata", v));
    EXPECT_EQ(v.Tipo, T::LineaTratteggiata);
    // The whole line has to be the name, which is why a command with a point on the same line
    // fails when a script is run.
    EXPECT_FALSE(InterpreteCopione::CercaComando("LINEA 1", v));
    EXPECT_EQ(InterpreteCopione::NomeComando(T::TestoFont), "TESTO");
    // A type without a keyword gives an empty string and no error.
    EXPECT_EQ(InterpreteCopione::NomeComando(13), "");
    // A colour outside the table is written as black, so it does not survive a round trip through
    // a script.
    EXPECT_EQ(InterpreteCopione::NomeColore(0x123456), "nero");
    EXPECT_EQ(InterpreteCopione::NomeColore(clWhite), "bianco");
}

// The writer puts out non-finite numbers as "nan" and "inf" without failing; it is the reader that
// rejects them, with the position of the bad number and its line.
TEST(Copione, AValueNoScriptCanHoldMakesTheScriptFailAtItsLine) {
    TPaintVettoriale1 p;
    TMolecolaRec m = NuovaMolecola(0, 0);
    TC_VETTORIALE::AggiungiEntita(m, NuovaEntita(T::Punto, {}, 1, 2));
    TC_VETTORIALE::AggiungiEntita(
        m, NuovaEntita(T::Linea, {{0, std::numeric_limits<double>::quiet_NaN()}, {1, 1}}));
    TEntitaRec curva = NuovaEntita(T::Curva, {{0, 0}});
    curva.Parametro = std::numeric_limits<double>::infinity();
    // A closure value that has no name is written as "no", as the expected text below shows.
    curva.Chiusura = 9;
    TC_VETTORIALE::AggiungiEntita(m, std::move(curva));
    const std::string testo = p.TestoCopione(false, false, &m);
    EXPECT_EQ(testo, "PUNTO\r\n  1 2\r\nLINEA\r\n  0 nan\r\n  1 1\r\nCURVA\r\n  -tangente=inf\r\n"
                     "  -chiusura=no\r\n  0 0\r\n\r\n\r\n");
    int righe = 0;
    EXPECT_GT(p.EseguiTesto(nullptr, testo, righe), 0);
    EXPECT_EQ(righe, 4);
    // The molecule m is local and was never added to the drawing, and the failed script adds
    // nothing, although its first point was valid.
    EXPECT_TRUE(p.Modello().Molecole(0).empty());
}
