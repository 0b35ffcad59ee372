// The DXF writer: golden files of a few drawings, the layout rules entity by entity, the values
// no file may hold, and a round trip through the reader.
#include "drawing/DxfEsporta.h"
#include "drawing/DxfLettura.h"

#include "Costruttori.h"

#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

TMolecolaRec& Molecola(TC_VETTORIALE& m, int livello, double x, double y, std::int32_t numero = -1,
                       std::uint8_t ruolo = RuoloMolecola::Semplice, std::uint16_t codice = 1) {
    TMolecolaRec* mol = m.AggiungiMolecola(livello, NuovaMolecola(x, y, numero, codice));
    mol->Ruolo = ruolo;
    return *mol;
}

TEntitaRec& Aggiungi(TMolecolaRec& mol, std::int16_t tipo,
                     std::initializer_list<std::pair<double, double>> vertici = {}, double x = 0,
                     double y = 0, std::int32_t tag = 0) {
    TEntitaRec* e = TC_VETTORIALE::AggiungiEntita(mol, NuovaEntita(tipo, vertici, x, y, tag));
    EXPECT_NE(e, nullptr);
    return *e;
}

TEntitaRec& Testo(TMolecolaRec& mol, double x, double y, const std::string& testo,
                  std::int32_t altezza = -1, std::int32_t tag = 0) {
    TEntitaRec e = NuovaEntita(TipoEntita::Testo, {}, x, y, tag);
    e.Testo = testo;
    if (altezza >= 0) e.Font->Altezza = altezza;
    // A text of type 8 may come without its font object.
    if (altezza < 0) {
        e.Tipo = TipoEntita::TestoFont;
        e.Font.reset();
    }
    mol.Entita.push_back(std::move(e));
    return mol.Entita.back();
}

// A drawing as the CAD window exports it: layer 0 of an imported floor plan.
void DisegnoCad(TC_VETTORIALE& m) {
    m.TabellaLivelli[0].Nome = "PIANTA";
    m.TabellaLivelli[0].Colore = 7;
    TMolecolaRec& mol = Molecola(m, 0, 100, 200);
    Aggiungi(mol, TipoEntita::Rettangolo, {{0, 0}, {50, 20}});
    Aggiungi(mol, TipoEntita::Linea, {{0, 0}, {30, 40}});
    Aggiungi(mol, TipoEntita::Cerchio, {{25, 0}, {10, 10}});
    Aggiungi(mol, TipoEntita::MoveTo, {}, 0, 0);
    Aggiungi(mol, TipoEntita::LineTo, {}, 10, 0);
    Aggiungi(mol, TipoEntita::LineTo, {}, 10, 10);
    Aggiungi(mol, TipoEntita::Poligono, {{0, 0}, {10, 0}, {15, 5}, {10, 10}, {0, 10}});
    Aggiungi(mol, TipoEntita::Polilinea, {{0, 0}, {5, 5}, {10, 0}});
    Testo(mol, 5, 5, "Caldaia è", 12);
    Testo(mol, -5, 7.5, "Senza font");
    // Letters of Windows-1252 beyond ASCII, which other programs show through the code page.
    Testo(mol, 20, -10, "Superficie 12 m² – soggiorno", 8);
    // Not exported: an arc, and the whole hidden molecule.
    Aggiungi(mol, TipoEntita::Arco, {{0, 0}, {10, 10}, {10, 5}, {5, 0}});
    TMolecolaRec& nascosta = Molecola(m, 0, 0, 0);
    nascosta.Colore = -5;
    Aggiungi(nascosta, TipoEntita::Linea, {{0, 0}, {1, 1}});
}

OpzioniEsportaDXF OpzioniCad() {
    OpzioniEsportaDXF o;
    o.Selezione = 0;
    o.DistanzaLineaDoppia = 1.0;
    o.Divisore = 10.0;
    return o;
}

// A plan sheet with one manifold element on layer 1, as the plan editor exports it.
void DisegnoTavola(TC_VETTORIALE& m) {
    m.LivelloMassimo = 1;
    m.LivelloCorrente = 1;
    m.TabellaLivelli[1].Nome = "talvo5";
    m.TabellaLivelli[1].Colore = 9;
    // The manifold body: its polygon and the connections of the trunk and of branch 1.
    TMolecolaRec& corpo = Molecola(m, 1, 0, 0, 100);
    Aggiungi(corpo, TipoEntita::Poligono, {{0, 0}, {40, 0}, {40, 10}, {0, 10}});
    Aggiungi(corpo, TipoEntita::LineaTrasparente, {{0, 5}, {-5, 5}});
    Aggiungi(corpo, TipoEntita::LineaTrasparente, {{40, 5}, {45, 5}});
    // The pipe of branch 1, ending at its connection on the manifold.
    TMolecolaRec& tubo = Molecola(m, 1, 100, 80, 1);
    Aggiungi(tubo, TipoEntita::LineaDoppia, {{100, 0}, {100, -75}, {0, -75}});
    // The terminal of branch 1.
    TMolecolaRec& terminale = Molecola(m, 1, 200, 80, 101);
    Aggiungi(terminale, TipoEntita::Poligono, {{0, 0}, {30, 0}, {30, 8}, {0, 8}});
    Aggiungi(terminale, TipoEntita::MoveTo, {}, 0, 0);
    Aggiungi(terminale, TipoEntita::LineTo, {}, 30, 8);
    Testo(terminale, 15, -6, "1", 8);
    // The boiler-side reference (role 4) and the valve label of branch 1 (role 5).
    TMolecolaRec& secondo = Molecola(m, 1, -60, 0, 114);
    Aggiungi(secondo, TipoEntita::Poligono, {{0, 0}, {10, 0}, {12, 5}, {10, 10}, {0, 10}});
    TMolecolaRec& valvola = Molecola(m, 1, 150, 80, 201);
    Aggiungi(valvola, TipoEntita::Poligono, {{0, 0}, {6, 0}, {6, 6}, {0, 6}});
    Aggiungi(valvola, TipoEntita::Cerchio, {{3, 0}, {3, 3}});
    Aggiungi(valvola, TipoEntita::Linea, {{0, 0}, {6, 6}});
    // A terminal legend with its frame, texts and reference mark (tag 2001 with 984).
    TMolecolaRec& legenda = Molecola(m, 1, 200, 120, -1, RuoloMolecola::Legenda, 1001);
    Aggiungi(legenda, TipoEntita::Rettangolo, {{0, 0}, {60, 24}});
    Testo(legenda, 30, 8, "Radiatore 1200 W", 6);
    Aggiungi(legenda, TipoEntita::Rettangolo, {{-8, 0}, {0, 8}}, 0, 0, 2001);
    Testo(legenda, -4, 4, "1", 5, 984);
    Testo(legenda, -4, 14, "T", 5, 985);
    m.ImpostaCircuiti(2, 100, 114);
    m.LivelloCorrente = 0;
}

OpzioniEsportaDXF OpzioniTavola() {
    OpzioniEsportaDXF o;
    o.Selezione = kDxfLivelliElementi;
    o.DistanzaLineaDoppia = 4;
    o.Divisore = 2;
    o.ScostamentoX = 100;
    o.ScostamentoY = 50;
    o.FattoreAltezzaTesto = 0.7;
    o.FattoreLarghezzaTesto = 0.8;
    o.FigurePiene = true;
    o.CaldaiePiene = true;
    o.TerminaliPieni = false;
    o.CollettoriPieni = true;
    o.ValvolePiene = true;
    o.LegendePiene = false;
    o.MarcheLegenda1001 = false;
    o.MarcheLegenda1000 = true;
    return o;
}

std::string Golden(const std::string& nome) {
    return std::string(TALVO_FIXTURES_DIR) + "/dxf/golden/" + nome;
}

// The group-code and value pairs of a DXF text.
std::vector<std::pair<std::string, std::string>> Coppie(const std::string& testo) {
    std::vector<std::string> righe;
    std::size_t i = 0;
    while (i < testo.size()) {
        const std::size_t f = testo.find("\r\n", i);
        EXPECT_NE(f, std::string::npos) << "every line ends in CR LF";
        if (f == std::string::npos) break;
        righe.push_back(testo.substr(i, f - i));
        i = f + 2;
    }
    std::vector<std::pair<std::string, std::string>> coppie;
    for (std::size_t k = 0; k + 1 < righe.size(); k += 2)
        coppie.emplace_back(righe[k], righe[k + 1]);
    EXPECT_EQ(righe.size() % 2, 0u);
    return coppie;
}

// The entities of the ENTITIES section, each as its pairs after the name, joined by blanks
// ("LINE|  8 0|  10 ...").
std::vector<std::string> Entita(const std::string& testo) {
    const auto coppie = Coppie(testo);
    std::vector<std::string> entita;
    bool dentro = false;
    for (const auto& [codice, valore] : coppie) {
        if (codice == "  2" && valore == "ENTITIES") {
            dentro = true;
            continue;
        }
        if (!dentro) continue;
        if (codice == "  0") {
            if (valore == "ENDSEC") break;
            entita.push_back(valore);
        } else {
            entita.back() += "|" + codice + " " + valore;
        }
    }
    return entita;
}

// The layer names the LAYER table declares.
std::vector<std::string> Livelli(const std::string& testo) {
    const auto coppie = Coppie(testo);
    std::vector<std::string> nomi;
    for (std::size_t k = 0; k + 1 < coppie.size(); ++k)
        if (coppie[k] == std::pair<std::string, std::string>{"  0", "LAYER"})
            nomi.push_back(coppie[k + 1].second);
    return nomi;
}

} // namespace

TEST(DxfEsporta, WritesGoldenFiles) {
    // Set TALVO_AGGIORNA_GOLDEN to write the files anew after a deliberate change; each was
    // checked line by line against the layout when it was made.
    const bool aggiorna = std::getenv("TALVO_AGGIORNA_GOLDEN") != nullptr;
    const struct {
        const char* file;
        void (*disegno)(TC_VETTORIALE&);
        OpzioniEsportaDXF (*opzioni)();
    } casi[] = {
        {"cad_livello0.dxf", DisegnoCad, OpzioniCad},
        {"tavola_collettore.dxf", DisegnoTavola, OpzioniTavola},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.file);
        TC_VETTORIALE m;
        caso.disegno(m);
        const std::string testo = TestoDXF(m, caso.opzioni());
        if (aggiorna) platform::WriteFileAtomic(Golden(caso.file), testo);
        const auto atteso = platform::ReadWholeFile(Golden(caso.file));
        EXPECT_EQ(testo, std::string(atteso.begin(), atteso.end()));
    }
}

namespace {

// A real as the file writes it: ten integer positions, a point, six decimals.
std::string R(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%17.6f", v);
    return b;
}

// A point at codes n0/n0+10 (10/20, 11/21, ...).
std::string P(int codice, double x, double y) {
    return "|  " + std::to_string(codice) + " " + R(x) + "|  " + std::to_string(codice + 10) + " " +
           R(y);
}

std::string LeggiGolden(const std::string& nome) {
    const auto b = platform::ReadWholeFile(Golden(nome));
    return std::string(b.begin(), b.end());
}

} // namespace

// The golden files checked by hand, entity by entity, against the writer's rules, so that they
// do not only repeat what the writer once wrote.
// CAD drawing, divisor 10, no offsets; the molecule at (100, 200): X0 = 10, Y0 = 20, so a point
// (ex, ey) goes to (ex / 10 + 10, -(ey / 10) - 20).
TEST(DxfEsporta, TheCadGoldenFileHoldsTheValuesWorkedByHand) {
    const std::string s = "|  8 PIANTA";
    const std::vector<std::string> attese = {
        // The rectangle (0, 0)-(50, 20), not filled: its four sides.
        "LINE" + s + P(10, 10, -20) + P(11, 15, -20), "LINE" + s + P(10, 15, -20) + P(11, 15, -22),
        "LINE" + s + P(10, 15, -22) + P(11, 10, -22), "LINE" + s + P(10, 10, -22) + P(11, 10, -20),
        // The line (0, 0)-(30, 40).
        "LINE" + s + P(10, 10, -20) + P(11, 13, -24),
        // The circle: centre (10, 10), radius 25 / 10.
        "CIRCLE" + s + P(10, 11, -21) + "|  40 " + R(2.5),
        // MOVETO (0, 0), LINETO (10, 0), LINETO (10, 10): two lines.
        "LINE" + s + P(10, 10, -20) + P(11, 11, -20), "LINE" + s + P(10, 11, -20) + P(11, 11, -21),
        // The polygon of five vertices, closed; the polyline of three, open.
        "POLYLINE" + s + "|  66 1|  70 1", "VERTEX" + s + P(10, 10, -20) + "|  42 0",
        "VERTEX" + s + P(10, 11, -20) + "|  42 0", "VERTEX" + s + P(10, 11.5, -20.5) + "|  42 0",
        "VERTEX" + s + P(10, 11, -21) + "|  42 0", "VERTEX" + s + P(10, 10, -21) + "|  42 0",
        "SEQEND", "POLYLINE" + s + "|  66 1|  70 0", "VERTEX" + s + P(10, 10, -20) + "|  42 0",
        "VERTEX" + s + P(10, 10.5, -20.5) + "|  42 0", "VERTEX" + s + P(10, 11, -20) + "|  42 0",
        "SEQEND",
        // Texts: height h = font height × 0.7 / 10, aligned h / 2 lower. (5, 5), 12 pt:
        // h = 0.84, 10.5, -20.5, aligned at -20.92. Without a font: height 10, aligned at its
        // point (-0.5 + 10, -0.75 - 20). (20, -10), 8 pt: h = 0.56, (12, -19), aligned -19.28.
        "TEXT|  8 Tal5-TestoTerminali" + P(10, 10.5, -20.5) + "|  40 " + R(0.84) +
            "|  41  0.7|  1 Caldaia \xE8|  72 1" + P(11, 10.5, -20.92),
        "TEXT|  8 Tal5-TestoTerminali" + P(10, 9.5, -20.75) + "|  40 " + R(10) +
            "|  41  0.7|  1 Senza font|  72 1" + P(11, 9.5, -20.75),
        "TEXT|  8 Tal5-TestoTerminali" + P(10, 12, -19) + "|  40 " + R(0.56) +
            "|  41  0.7|  1 Superficie 12 m\xB2 \x96 soggiorno|  72 1" + P(11, 12, -19.28),
        // Neither the arc nor the hidden molecule is written.
    };
    EXPECT_EQ(Entita(LeggiGolden("cad_livello0.dxf")), attese);
}

// Plan sheet, divisor 2, offsets (100, 50), texts 0.7 high and 0.8 wide: a molecule at
// (mx, my) has X0 = mx / 2 + 100, Y0 = my / 2 + 50.
TEST(DxfEsporta, TheSheetGoldenFileHoldsTheValuesWorkedByHand) {
    const std::vector<std::string> e = Entita(LeggiGolden("tavola_collettore.dxf"));
    const auto contiene = [&](const std::string& atteso) {
        return std::find(e.begin(), e.end(), atteso) != e.end();
    };
    const std::vector<std::string> attese = {
        // The manifold (0, 0): X0 100, Y0 50; its 4-vertex polygon filled, vertices 1, 2, 4, 3.
        "SOLID|  8 Tal5-Collettore" + P(10, 100, -50) + P(11, 120, -50) + P(12, 100, -55) +
            P(13, 120, -55),
        // The terminal (200, 80): X0 200, Y0 90; its polygon, its line, its text "1" at
        // (15, -6), 8 pt: h = 8 × 0.7 / 2 = 2.8 at (207.5, 3 - 90), aligned at -87 - 1.4.
        "SOLID|  8 Tal5-Terminali" + P(10, 200, -90) + P(11, 215, -90) + P(12, 200, -94) +
            P(13, 215, -94),
        "LINE|  8 Tal5-Terminali" + P(10, 200, -90) + P(11, 215, -94),
        "TEXT|  8 Tal5-TestoTerminali" + P(10, 207.5, -87) + "|  40 " + R(2.8) +
            "|  41  0.8|  1 1|  72 1" + P(11, 207.5, -88.4),
        // The boiler side (-60, 0): X0 70, Y0 50; the first four of five vertices, 1, 2, 4, 3.
        "SOLID|  8 Tal5-Caldaia" + P(10, 70, -50) + P(11, 75, -50) + P(12, 75, -55) +
            P(13, 76, -52.5),
        // The valve (150, 80): X0 175, Y0 90; TRACE of vertices 1, 4, 2, 3; circle r 3 / 2.
        "TRACE|  8 Tal5-Valvole" + P(10, 175, -90) + P(11, 175, -93) + P(12, 178, -90) +
            P(13, 178, -93),
        "CIRCLE|  8 Tal5-Valvole" + P(10, 176.5, -91.5) + "|  40 " + R(1.5),
        "LINE|  8 Tal5-Valvole" + P(10, 175, -90) + P(11, 178, -93),
        // The legend (200, 120): X0 200, Y0 110; its frame (0, 0)-(60, 24) as four lines, the
        // first on the molecule's layer; its text at (30, 8), 6 pt: h 2.1, aligned -115.05.
        "LINE|  8 talvo5" + P(10, 200, -110) + P(11, 230, -110),
        "LINE|  8 Tal5-RiquadriLegende" + P(10, 230, -110) + P(11, 230, -122),
        "LINE|  8 Tal5-RiquadriLegende" + P(10, 230, -122) + P(11, 200, -122),
        "LINE|  8 Tal5-RiquadriLegende" + P(10, 200, -122) + P(11, 200, -110),
        "TEXT|  8 Tal5-TestoLegende" + P(10, 215, -114) + "|  40 " + R(2.1) +
            "|  41  0.8|  1 Radiatore 1200 W|  72 1" + P(11, 215, -115.05),
        // The mark of legend 1000 ("T" at (-4, 14), 5 pt: h 1.75) is written...
        "TEXT|  8 Tal5-TestoLegende" + P(10, 198, -117) + "|  40 " + R(1.75) +
            "|  41  0.8|  1 T|  72 1" + P(11, 198, -117.875),
    };
    for (const std::string& a : attese) EXPECT_TRUE(contiene(a)) << a;
    // ... that of legend 1001 (its frame tagged 2001 and number "1" tagged 984) is not.
    EXPECT_FALSE(contiene("TEXT|  8 Tal5-TestoLegende" + P(10, 198, -112) + "|  40 " + R(1.75) +
                          "|  41  0.8|  1 1|  72 1" + P(11, 198, -112.875)));
    EXPECT_EQ(
        std::count_if(e.begin(), e.end(),
                      [](const std::string& x) { return x.starts_with("LINE|  8 Tal5-Riq"); }),
        3);
    // The pipe from (100, 0) in its molecule at (100, 80): the supply and return lines start
    // 4 / 2 = 2 either side of (200, -90).
    const auto inizio = [&](const char* livello) {
        const auto p = std::find(e.begin(), e.end(),
                                 std::string("POLYLINE|  8 ") + livello + "|  66 1|  70 0");
        return p == e.end() || std::next(p) == e.end() ? std::string() : *std::next(p);
    };
    EXPECT_EQ(inizio("Tal5-TuboAndata"),
              "VERTEX|  8 Tal5-TuboAndata" + P(10, 202, -90) + "|  42 0");
    EXPECT_EQ(inizio("Tal5-TuboRitorno"),
              "VERTEX|  8 Tal5-TuboRitorno" + P(10, 198, -90) + "|  42 0");
}

TEST(DxfEsporta, LaysOutTheHeaderAndTables) {
    TC_VETTORIALE m;
    m.TabellaLivelli[0].Colore = -7; // hidden: written with its negative colour
    m.TabellaLivelli[0].Flag = 4;
    const std::string testo = TestoDXF(m, OpzioniCad());
    // The header tells the version and the code page of the texts.
    const std::string atteso = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n"
                               "  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n"
                               "  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_1252\r\n  0\r\nENDSEC\r\n"
                               "  0\r\nSECTION\r\n  2\r\nTABLES\r\n"
                               "  0\r\nTABLE\r\n  2\r\nLTYPE\r\n  70\r\n1\r\n"
                               "  0\r\nLTYPE\r\n  2\r\nCONTINUOUS\r\n  70\r\n0\r\n"
                               "  3\r\nLinea continua\r\n  72\r\n65\r\n  73\r\n0\r\n  40\r\n0\r\n"
                               "0\r\nENDTAB\r\n"
                               "  0\r\nTABLE\r\n  2\r\nLAYER\r\n  70\r\n1\r\n"
                               "  0\r\nLAYER\r\n  2\r\n0\r\n  70\r\n4\r\n  62\r\n-7\r\n"
                               "  6\r\nCONTINUOUS\r\n"
                               "  0\r\nLAYER\r\n  2\r\nTal5-TuboAndata\r\n  70\r\n0\r\n"
                               "  62\r\n1\r\n  6\r\nCONTINUOUS\r\n";
    EXPECT_EQ(testo.substr(0, atteso.size()), atteso);
    EXPECT_TRUE(testo.ends_with("  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n"
                                "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
                                "  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
}

TEST(DxfEsporta, DeclaresTheLayersOfEverySelection) {
    // The nine schematic layers take plant entities whatever the selection, so every file
    // declares them after the model's layers of the selection.
    const std::vector<std::string> schema = {
        "Tal5-TuboAndata",     "Tal5-TuboRitorno",  "Tal5-RiquadriLegende",
        "Tal5-TestoTerminali", "Tal5-TestoLegende", "Tal5-Terminali",
        "Tal5-Collettore",     "Tal5-Caldaia",      "Tal5-Valvole"};
    const auto con = [&](std::vector<std::string> nomi) {
        nomi.insert(nomi.end(), schema.begin(), schema.end());
        return nomi;
    };
    const struct {
        std::int32_t selezione;
        int piuAlto;
        std::vector<std::string> livelli;
    } casi[] = {
        {kDxfTuttiLivelli, 0, con({"0"})},
        {kDxfTuttiLivelli, 3, con({"0", "1", "2", "3"})},
        {kDxfLivelliElementi, 3, con({"1", "2", "3"})},
        {3, 5, con({"3"})},
        {kDxfTuttiLivelli, -1, con({})}, // a drawing read from a DXF file without layers
        {250, 3, con({})},               // no such layer
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.selezione);
        TC_VETTORIALE m;
        m.LivelloMassimo = caso.piuAlto;
        OpzioniEsportaDXF o;
        o.Selezione = caso.selezione;
        EXPECT_EQ(Livelli(TestoDXF(m, o)), caso.livelli);
    }

    // Every layer an entity names is declared: a drawing of several layers with plant roles.
    TC_VETTORIALE m;
    DisegnoTavola(m);
    Aggiungi(Molecola(m, 0, 0, 0), TipoEntita::Linea, {{0, 0}, {1, 1}});
    OpzioniEsportaDXF o = OpzioniTavola();
    o.Selezione = kDxfTuttiLivelli;
    const std::string testo = TestoDXF(m, o);
    const auto dichiarati = Livelli(testo);
    const std::set<std::string> insieme(dichiarati.begin(), dichiarati.end());
    std::set<std::string> usati;
    for (const std::string& e : Entita(testo)) {
        const std::size_t p = e.find("|  8 ");
        if (p != std::string::npos) usati.insert(e.substr(p + 5, e.find('|', p + 1) - p - 5));
    }
    EXPECT_GE(usati.size(), 8u);
    for (const std::string& nome : usati) EXPECT_TRUE(insieme.contains(nome)) << nome;
}

TEST(DxfEsporta, WritesEachEntityByTheLayout) {
    const auto uno = [](void (*riempi)(TMolecolaRec&), std::uint8_t ruolo = 0,
                        OpzioniEsportaDXF o = {}) {
        TC_VETTORIALE m;
        riempi(Molecola(m, 0, 0, 0, -1, ruolo));
        o.Selezione = 0;
        return Entita(TestoDXF(m, o));
    };
    const std::string zero = "         0.000000";
    // A rectangle of a plain molecule, not filled: its four sides as LINEs (a LINE has only
    // two points); filled, one SOLID of its four corners.
    const auto rettangolo = [](TMolecolaRec& mol) {
        Aggiungi(mol, TipoEntita::Rettangolo, {{0, 0}, {4, 2}});
    };
    const std::string quattro = "         4.000000";
    const std::string meno2 = "        -2.000000";
    const auto linea = [](const std::string& x1, const std::string& y1, const std::string& x2,
                          const std::string& y2) {
        return "LINE|  8 0|  10 " + x1 + "|  20 " + y1 + "|  11 " + x2 + "|  21 " + y2;
    };
    EXPECT_EQ(uno(rettangolo), (std::vector<std::string>{
                                   linea(zero, zero, quattro, zero),
                                   linea(quattro, zero, quattro, meno2),
                                   linea(quattro, meno2, zero, meno2),
                                   linea(zero, meno2, zero, zero),
                               }));
    OpzioniEsportaDXF figure;
    figure.FigurePiene = true;
    EXPECT_EQ(uno(rettangolo, RuoloMolecola::Semplice, figure),
              std::vector<std::string>{"SOLID|  8 0|  10 " + zero + "|  20 " + zero + "|  11 " +
                                       quattro + "|  21 " + zero + "|  12 " + zero + "|  22 " +
                                       meno2 + "|  13 " + quattro + "|  23 " + meno2});
    // A polygon of five vertices in a manifold whose fill is off: a closed polyline of its
    // five vertices.
    const auto poligono = uno(
        [](TMolecolaRec& mol) {
            Aggiungi(mol, TipoEntita::Poligono, {{0, 0}, {1, 0}, {2, 1}, {1, 2}, {0, 2}});
        },
        RuoloMolecola::Collettore);
    ASSERT_EQ(poligono.size(), 7u);
    EXPECT_EQ(poligono[0], "POLYLINE|  8 Tal5-Collettore|  66 1|  70 1");
    EXPECT_EQ(poligono[1], "VERTEX|  8 Tal5-Collettore|  10 " + zero + "|  20 " + zero + "|  42 0");
    EXPECT_EQ(poligono[5],
              "VERTEX|  8 Tal5-Collettore|  10 " + zero + "|  20 " + meno2 + "|  42 0");
    EXPECT_EQ(poligono[6], "SEQEND");
    // Three vertices in a terminal that is filled: too few corners for SOLID, a polyline.
    OpzioniEsportaDXF pieni;
    pieni.TerminaliPieni = true;
    const auto tre = uno(
        [](TMolecolaRec& mol) {
            Aggiungi(mol, TipoEntita::Polilinea, {{0, 0}, {1, 0}, {1, 1}});
        },
        RuoloMolecola::Terminale, pieni);
    ASSERT_EQ(tre.size(), 5u);
    EXPECT_EQ(tre[0], "POLYLINE|  8 Tal5-Terminali|  66 1|  70 0");
    // A text without a font: height 10, and its alignment point is its insertion point.
    EXPECT_EQ(uno([](TMolecolaRec& mol) { Testo(mol, 3, -4, "Ciao"); }),
              std::vector<std::string>{"TEXT|  8 Tal5-TestoTerminali|  10          3.000000"
                                       "|  20          4.000000|  40         10.000000|  41  0.7"
                                       "|  1 Ciao|  72 1|  11          3.000000"
                                       "|  21          4.000000"});
    // A LINETO after anything but a MOVETO or LINETO, or with nothing before it, is skipped.
    EXPECT_EQ(uno([](TMolecolaRec& mol) {
                  Aggiungi(mol, TipoEntita::LineTo, {}, 1, 1);
                  Aggiungi(mol, TipoEntita::Linea, {{0, 0}, {1, 0}});
                  Aggiungi(mol, TipoEntita::LineTo, {}, 2, 2);
              }).size(),
              1u);
    // A double line in a layer without a reference molecule cannot be placed: left out.
    EXPECT_TRUE(uno([](TMolecolaRec& mol) {
                    Aggiungi(mol, TipoEntita::LineaDoppia, {{0, 0}, {10, 0}});
                }).empty());

    // A point at model y 100 of a molecule at y 0, divisor 10 and y offset 5: y = -15.
    TC_VETTORIALE m;
    Aggiungi(Molecola(m, 0, 0, 0), TipoEntita::Linea, {{0, 100}, {0, 100}});
    OpzioniEsportaDXF o;
    o.Selezione = 0;
    o.Divisore = 10;
    o.ScostamentoY = 5;
    EXPECT_NE(Entita(TestoDXF(m, o))[0].find("|  20        -15.000000|"), std::string::npos);
}

// An opaque legend reads in other programs as the plan editor shows it: under its frame and
// texts (written after it, as other programs draw in file order) a SOLID ground in light grey,
// which they neither print black, as they do the white of the frames' layer, nor show dark;
// the frame itself is an outline. A transparent legend has no ground. A legend whose texts are
// all blank, such as the title label of a room without a title, is not written.
TEST(DxfEsporta, OpaqueLegendsGetALightGroundUnderTheirTexts) {
    const auto esporta = [](bool piene) {
        TC_VETTORIALE m;
        TMolecolaRec& legenda = Molecola(m, 0, 0, 0, -1, RuoloMolecola::Legenda, 1002);
        Aggiungi(legenda, TipoEntita::Poligono, {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}});
        Testo(legenda, 0, -2, "120 l/h", 4);
        Testo(legenda, 0, 2, "9.81 kPa", 4);
        Aggiungi(legenda, TipoEntita::Rettangolo, {{-10, -15}, {-2, -10}}, 0, 0, 2002);
        Testo(legenda, -6, -12.5, "C1", 4, 989);
        TMolecolaRec& titolo = Molecola(m, 0, 0, 40, 1, RuoloMolecola::Legenda, 1006);
        Aggiungi(titolo, TipoEntita::Rettangolo, {{-13, -3}, {13, 3}}, 0, 0, 2006);
        Testo(titolo, 0, 0, "  ", 4, 987);
        OpzioniEsportaDXF o;
        o.Selezione = 0;
        o.LegendePiene = piene;
        std::vector<std::string> nomi;
        for (const std::string& e : Entita(TestoDXF(m, o))) {
            // The entity's name, with a SOLID's colour and a TEXT's text.
            std::string nome = e.substr(0, e.find('|'));
            const auto valore = [&](const std::string& codice) {
                const std::size_t a = e.find("|" + codice + " ") + codice.size() + 2;
                return e.substr(a, e.find('|', a) - a);
            };
            if (nome == "SOLID") nome += " " + valore("  62");
            if (nome == "TEXT") nome += " " + valore("  1");
            nomi.push_back(nome);
        }
        return nomi;
    };
    const std::string fondo = "SOLID 254";
    EXPECT_EQ(esporta(true),
              (std::vector<std::string>{fondo, "POLYLINE", "VERTEX", "VERTEX", "VERTEX", "VERTEX",
                                        "SEQEND", "TEXT 120 l/h", "TEXT 9.81 kPa", fondo, "LINE",
                                        "LINE", "LINE", "LINE", "TEXT C1"}));
    EXPECT_EQ(esporta(false),
              (std::vector<std::string>{"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "VERTEX",
                                        "SEQEND", "TEXT 120 l/h", "TEXT 9.81 kPa", "LINE", "LINE",
                                        "LINE", "LINE", "TEXT C1"}));
    // The ground covers the frame: its corners in the order 1, 2, 4, 3, on the legend frames'
    // layer.
    TC_VETTORIALE m;
    TMolecolaRec& legenda = Molecola(m, 0, 0, 0, -1, RuoloMolecola::Legenda, 1002);
    Aggiungi(legenda, TipoEntita::Poligono, {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}});
    OpzioniEsportaDXF o;
    o.Selezione = 0;
    o.LegendePiene = true;
    const std::vector<std::string> e = Entita(TestoDXF(m, o));
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e[0], "SOLID|  8 Tal5-RiquadriLegende|  62 254" + P(10, -10, 10) + P(11, 10, 10) +
                        P(12, -10, -10) + P(13, 10, -10));
}

TEST(DxfEsporta, NeverWritesAsterisksOrLineBreaksIntoValues) {
    TC_VETTORIALE m;
    TMolecolaRec& mol = Molecola(m, 0, 0, 0);
    Aggiungi(mol, TipoEntita::Linea, {{2e10, -5e9}, {1e10, 0}});
    Testo(mol, 0, 0, "a\r\nb € ✓", 10);
    OpzioniEsportaDXF o;
    o.Selezione = 0;
    o.FattoreLarghezzaTesto = 150;
    const std::string testo = TestoDXF(m, o);
    EXPECT_EQ(testo.find('*'), std::string::npos);
    const auto entita = Entita(testo);
    ASSERT_EQ(entita.size(), 2u);
    // Too large for the picture: written in full, with its six decimals.
    EXPECT_EQ(entita[0], "LINE|  8 0|  10 20000000000.000000|  20 5000000000.000000"
                         "|  11 10000000000.000000|  21          0.000000");
    // The width factor over "##.#"; the text in Windows-1252, its line break as blanks, the
    // character 1252 lacks as '?'.
    EXPECT_NE(entita[1].find("|  41 150.0|  1 a  b \x80 ?|"), std::string::npos);
}

TEST(DxfEsporta, RefusesValuesNoFileCanHold) {
    TC_VETTORIALE m;
    Aggiungi(Molecola(m, 0, 0, 0), TipoEntita::Linea, {{1, 1}, {2, 2}});
    OpzioniEsportaDXF o;
    o.Selezione = 0;
    o.Divisore = 0; // 1 / 0: no finite coordinate
    EXPECT_THROW(TestoDXF(m, o), ErroreEsportazioneDXF);
    // The export writes nothing then, and a former file stays as it was.
    const TempDir cartella;
    const std::string percorso = cartella / "rifiuto.dxf";
    platform::WriteFileAtomic(percorso, std::string("prima"));
    try {
        EsportaDXF(m, percorso, o);
        ADD_FAILURE() << "no error";
    } catch (const ErroreEsportazioneDXF& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Esportazione DXF non riuscita: un valore del livello \"0\" non è un numero "
                  "finito (controllare la scala di esportazione).");
    }
    const auto dopo = platform::ReadWholeFile(percorso);
    EXPECT_EQ(std::string(dopo.begin(), dopo.end()), "prima");
    // A good export replaces it.
    o.Divisore = 1;
    EsportaDXF(m, percorso, o);
    const auto nuovo = platform::ReadWholeFile(percorso);
    EXPECT_EQ(std::string(nuovo.begin(), nuovo.end()), TestoDXF(m, o));
    EXPECT_THROW(EsportaDXF(m, "/non/esiste/talvo.dxf", o), platform::IoError);
}

TEST(DxfEsporta, RoundTripsThroughTheReader) {
    // Every entity kind the reader knows comes back: lines (from LINEA, LINETO and the sides of
    // outlined rectangles), circles, SOLID and TRACE corners, open polylines and closed
    // polygons with their vertices, the layer table. Lost on the way: texts, which the reader
    // passes by; molecules, which become plain entities on layers; the entity types the writer
    // leaves out (arcs, curves, points, ellipses, pens, fonts, inserts); hidden molecules;
    // digits past the sixth decimal. The y axis comes back negated, and divided and offset as
    // exported.
    const auto leggi = [](const std::string& testo) {
        TC_DXF_READER r;
        std::vector<std::string> record;
        const EsitoLetturaDXF esito = LeggiTestoDXF(testo, r, [&](std::uint8_t c) {
            char b[200];
            switch (c) {
            case ParolaChiaveDXF::Layer:
                std::snprintf(b, sizeof b, "LAYER %s %d", r.Livello.Nome.c_str(), r.Livello.Colore);
                break;
            case ParolaChiaveDXF::Line:
                std::snprintf(b, sizeof b, "LINE %s (%.7g,%.7g)-(%.7g,%.7g)",
                              r.StratoEntita.c_str(), r.Linea.P1.X, r.Linea.P1.Y, r.Linea.P2.X,
                              r.Linea.P2.Y);
                break;
            case ParolaChiaveDXF::Circle:
                std::snprintf(b, sizeof b, "CIRCLE (%.7g,%.7g) r %.7g", r.Cerchio.Centro.X,
                              r.Cerchio.Centro.Y, r.Cerchio.Raggio);
                break;
            case ParolaChiaveDXF::Trace:
            case ParolaChiaveDXF::Solid:
                std::snprintf(b, sizeof b, "%s %s (%g,%g) (%g,%g) (%g,%g) (%g,%g)",
                              c == ParolaChiaveDXF::Trace ? "TRACE" : "SOLID",
                              r.StratoEntita.c_str(), r.Traccia.P[0].X, r.Traccia.P[0].Y,
                              r.Traccia.P[1].X, r.Traccia.P[1].Y, r.Traccia.P[2].X,
                              r.Traccia.P[2].Y, r.Traccia.P[3].X, r.Traccia.P[3].Y);
                break;
            case ParolaChiaveDXF::Polyline:
                std::snprintf(b, sizeof b, "POLYLINE %s tipo %d", r.StratoEntita.c_str(),
                              r.TipoPolilinea);
                break;
            case ParolaChiaveDXF::Vertex:
                std::snprintf(b, sizeof b, "VERTEX (%.7g,%.7g)", r.Vertice.P.X, r.Vertice.P.Y);
                break;
            default:
                std::snprintf(b, sizeof b, "%d", c);
            }
            record.push_back(b);
        });
        EXPECT_TRUE(esito.Riuscita) << esito.Messaggio;
        EXPECT_TRUE(esito.FineFile);
        return record;
    };
    const std::vector<std::string> livelli = {
        "LAYER Muri 3",
        "LAYER Tal5-TuboAndata 1",
        "LAYER Tal5-TuboRitorno 5",
        "LAYER Tal5-RiquadriLegende 9",
        "LAYER Tal5-TestoTerminali 2",
        "LAYER Tal5-TestoLegende 3",
        "LAYER Tal5-Terminali 3",
        "LAYER Tal5-Collettore 9",
        "LAYER Tal5-Caldaia 8",
        "LAYER Tal5-Valvole 4",
    };
    const auto conLivelli = [&](std::vector<std::string> entita) {
        entita.insert(entita.begin(), livelli.begin(), livelli.end());
        return entita;
    };

    TC_VETTORIALE m;
    m.TabellaLivelli[0].Nome = "Muri";
    m.TabellaLivelli[0].Colore = 3;
    TMolecolaRec& mol = Molecola(m, 0, 10, 20);
    Aggiungi(mol, TipoEntita::Linea, {{0, 0}, {30, 40}});
    Aggiungi(mol, TipoEntita::MoveTo, {}, 1, 1);
    Aggiungi(mol, TipoEntita::LineTo, {}, 2, 3);
    Aggiungi(mol, TipoEntita::Cerchio, {{5, 0}, {1, 2}});
    Aggiungi(mol, TipoEntita::Polilinea, {{0, 0}, {1.2345678, 2}, {3, 0}});
    Aggiungi(mol, TipoEntita::Poligono, {{0, 0}, {8, 0}, {8, 4}, {4, 6}, {0, 4}});
    Aggiungi(mol, TipoEntita::Rettangolo, {{0, 0}, {4, 2}});
    Testo(mol, 0, 0, "perso", 10);
    TMolecolaRec& valvola = Molecola(m, 0, 0, 0, -1, RuoloMolecola::EtichettaCircuito);
    Aggiungi(valvola, TipoEntita::Poligono, {{0, 0}, {6, 0}, {6, 6}, {0, 6}});
    OpzioniEsportaDXF o;
    o.Selezione = 0;
    o.Divisore = 2;
    o.ScostamentoX = 100;
    o.ScostamentoY = 50;
    o.ValvolePiene = true;
    // The molecule's origin is (10 / 2 + 100, 20 / 2 + 50) = (105, 60); a point (x, y) goes to
    // (x / 2 + 105, -y / 2 - 60).
    EXPECT_EQ(leggi(TestoDXF(m, o)),
              conLivelli({
                  "LINE Muri (105,-60)-(120,-80)",
                  "LINE Muri (105.5,-60.5)-(106,-61.5)",
                  "CIRCLE (105.5,-61) r 2.5",
                  "POLYLINE Muri tipo 0",
                  "VERTEX (105,-60)",
                  "VERTEX (105.6173,-61)",
                  "VERTEX (106.5,-60)",
                  // The polygon stays closed, each vertex once.
                  "POLYLINE Muri tipo 1",
                  "VERTEX (105,-60)",
                  "VERTEX (109,-60)",
                  "VERTEX (109,-62)",
                  "VERTEX (107,-63)",
                  "VERTEX (105,-62)",
                  // The outlined rectangle: its four sides.
                  "LINE Muri (105,-60)-(107,-60)",
                  "LINE Muri (107,-60)-(107,-61)",
                  "LINE Muri (107,-61)-(105,-61)",
                  "LINE Muri (105,-61)-(105,-60)",
                  "TRACE Tal5-Valvole (100,-50) (100,-53) (103,-50) (103,-53)",
              }));
    // Filled figures: the rectangle and the four-corner polygon of a plain molecule as SOLIDs.
    TC_VETTORIALE pieno;
    pieno.TabellaLivelli[0].Nome = "Muri";
    pieno.TabellaLivelli[0].Colore = 3;
    TMolecolaRec& figure = Molecola(pieno, 0, 10, 20, -1, RuoloMolecola::Terminale);
    Aggiungi(figure, TipoEntita::Rettangolo, {{0, 0}, {4, 2}});
    Aggiungi(figure, TipoEntita::Poligono, {{0, 0}, {4, 0}, {4, 2}, {0, 2}});
    o.FigurePiene = true;
    EXPECT_EQ(leggi(TestoDXF(pieno, o)),
              conLivelli({
                  "SOLID Muri (105,-60) (107,-60) (105,-61) (107,-61)",
                  "SOLID Tal5-Terminali (105,-60) (107,-60) (105,-61) (107,-61)",
              }));
}
