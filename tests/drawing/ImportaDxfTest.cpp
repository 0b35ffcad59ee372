// The script painter's DXF import: entities into the first molecule of layer 0 with y flipped,
// the first LAYER entry naming layer 0, the reading aside that leaves the drawing as it was
// when the file is malformed, and the progress told block by block.

#include "SuperficieRegistrata.h"

#include "drawing/PaintVettoriale1.h"

#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace T = TipoEntita;

namespace {

using Punti = std::vector<std::pair<double, double>>;

std::string Righe(std::initializer_list<std::string_view> righe) {
    std::string s;
    for (std::string_view r : righe) {
        s += r;
        s += "\r\n";
    }
    return s;
}

// A DXF file of the given LAYER table entries (pairs after each "0 LAYER") and entities.
std::string Dxf(std::string_view entita, std::string_view livelli = {}) {
    std::string s;
    if (!livelli.empty()) {
        s += Righe({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "2"});
        s += livelli;
        s += Righe({"0", "ENDTAB", "0", "ENDSEC"});
    }
    s += Righe({"0", "SECTION", "2", "ENTITIES"});
    s += entita;
    s += Righe({"0", "ENDSEC", "0", "EOF"});
    return s;
}

struct Importa : ::testing::Test {
    TPaintVettoriale1 p;
    TC_VETTORIALE& v = p.Modello();
    TempDir dir;

    EsitoLetturaDXF Leggi(const std::string& testo, const ProgressoLetturaDXF& progresso = {}) {
        const std::string nome = dir / "pianta.dxf";
        platform::WriteFileAtomic(nome, testo);
        return p.ImportaDXF(nome, progresso);
    }
    // The entities of the first molecule of layer 0.
    const std::list<TEntitaRec>& Entita() {
        EXPECT_EQ(v.Molecole(0).size(), 1u);
        static const std::list<TEntitaRec> nessuna;
        return v.Molecole(0).empty() ? nessuna : v.Molecole(0).front().Entita;
    }
    // The types of the entities of the first molecule of layer 0.
    std::vector<std::int16_t> Tipi() {
        std::vector<std::int16_t> t;
        for (const TEntitaRec& e : Entita()) t.push_back(e.Tipo);
        return t;
    }
    // Paints the imported drawing on a recording surface of 200 x 200 pixels.
    std::vector<platform::Operation> Dipingi() {
        superficie.Ridimensiona({200, 200});
        p.ImpostaSuperficie(&superficie);
        p.ImpostaDimensioni(200, 200);
        p.Disegna(-100);
        return superficie.Operazioni();
    }
    static std::vector<platform::Operation> Di(const std::vector<platform::Operation>& operazioni,
                                               platform::OperationKind tipo) {
        std::vector<platform::Operation> r;
        for (const platform::Operation& o : operazioni)
            if (o.kind == tipo) r.push_back(o);
        return r;
    }
    SuperficieRegistrata superficie;
    static Punti Vertici(const TEntitaRec& e) {
        Punti r;
        for (const TVerticeRec& x : e.Vertici) r.emplace_back(x.X, x.Y);
        return r;
    }
};

} // namespace

TEST_F(Importa, EachEntityBecomesItsModelEntityWithYFlipped) {
    struct Caso {
        const char* nome;
        std::string entita;
        std::int16_t tipo;
        Punti vertici;
    };
    const std::vector<Caso> casi = {
        {"LINE",
         Righe({"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "100", "21", "50"}),
         T::Linea,
         {{0, 0}, {100, -50}}},
        {"3DLINE",
         Righe({"0", "3DLINE", "10", "1", "20", "2", "30", "7", "11", "3", "21", "4", "31", "0"}),
         T::Linea,
         {{1, -2}, {3, -4}}},
        // A circle's first vertex is its radius, the second its centre.
        {"CIRCLE",
         Righe({"0", "CIRCLE", "10", "5", "20", "6", "40", "2.5"}),
         T::Cerchio,
         {{2.5, 0}, {5, -6}}},
        // The box corners, then the points at the start and end angles.
        {"ARC 0-90",
         Righe({"0", "ARC", "10", "0", "20", "0", "40", "10", "50", "0", "51", "90"}),
         T::Arco,
         {{-10, -10}, {10, 10}, {10, 0}, {0, -10}}},
        // Angles are taken modulo 360: -90 is 270, 450 is 90.
        {"ARC -90-450",
         Righe({"0", "ARC", "10", "0", "20", "0", "40", "10", "50", "-90", "51", "450"}),
         T::Arco,
         {{-10, -10}, {10, 10}, {0, 10}, {0, -10}}},
        // A closed polyline gets its closing side: the first vertex again at the end.
        {"POLYLINE 70=1",
         Righe({"0", "POLYLINE", "66", "1", "70", "1", "0", "VERTEX", "10", "0", "20", "0",
                "0", "VERTEX",   "10", "4", "20", "0", "0", "VERTEX", "10", "4", "20", "3",
                "0", "VERTEX",   "10", "0", "20", "3", "0", "SEQEND"}),
         T::Polilinea,
         {{0, 0}, {4, 0}, {4, -3}, {0, -3}, {0, 0}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoLetturaDXF esito = Leggi(Dxf(c.entita));
        ASSERT_TRUE(esito.Riuscita) << esito.Messaggio;
        const auto& entita = Entita();
        ASSERT_EQ(entita.size(), 1u);
        EXPECT_EQ(entita.front().Tipo, c.tipo);
        EXPECT_EQ(Vertici(entita.front()), c.vertici);
    }
}

TEST_F(Importa, PointsArriveAndNeitherTextsNorLightweightPolylines) {
    const std::string entita =
        Righe({"0",  "POINT", "10", "7", "20", "8",    "0",  "TEXT",       "10", "0",
               "20", "0",     "40", "1", "1",  "ciao", "0",  "LWPOLYLINE", "90", "2",
               "10", "0",     "20", "0", "10", "1",    "20", "1"});
    ASSERT_TRUE(Leggi(Dxf(entita)).Riuscita);
    const auto& e = Entita();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e.front().Tipo, T::Punto);
    EXPECT_EQ(e.front().X, 7);
    EXPECT_EQ(e.front().Y, -8);
}

// Every polyline but a mesh arrives with its vertices: a wall drawn as an open polyline as
// well as a closed outline; only a closed one gets a closing side.
TEST_F(Importa, EveryPolylineButAMeshArrivesWithItsVertices) {
    // A polyline of the flags given and the vertices (x, y, vertex flags; "" for none).
    const auto polilinea = [](std::string_view flag,
                              std::initializer_list<std::array<std::string_view, 3>> vertici) {
        std::string s = Righe({"0", "POLYLINE", "66", "1"});
        if (!flag.empty()) s += Righe({"70", flag});
        for (const auto& [x, y, f] : vertici) {
            s += Righe({"0", "VERTEX", "10", x, "20", y});
            if (!f.empty()) s += Righe({"70", f});
        }
        return s + Righe({"0", "SEQEND"});
    };
    const Punti aperta = {{0, 0}, {5, 0}, {5, -5}};
    const struct {
        const char* nome;
        std::string entita;
        std::vector<Punti> attese; // the vertices of each polyline, in order
    } casi[] = {
        {"open", polilinea("0", {{"0", "0", ""}, {"5", "0", ""}, {"5", "5", ""}}), {aperta}},
        {"without flags",
         polilinea("", {{"0", "0", ""}, {"5", "0", ""}, {"5", "5", ""}}),
         {aperta}},
        {"open after a closed one's SEQEND",
         polilinea("1", {{"1", "1", ""}, {"2", "1", ""}}) +
             polilinea("0", {{"0", "0", ""}, {"5", "0", ""}, {"5", "5", ""}}),
         {{{1, -1}, {2, -1}, {1, -1}}, aperta}},
        {"open, with widths (flag 128)",
         polilinea("128", {{"0", "0", ""}, {"5", "0", ""}, {"5", "5", ""}}),
         {aperta}},
        // The vertex made by curve fitting (flag 1) is on the curve.
        {"curve-fit", polilinea("2", {{"0", "0", ""}, {"5", "0", "1"}, {"5", "5", ""}}), {aperta}},
        // The frame's control points (flag 16) are not: only the fitted vertices (flag 8).
        {"spline-fit",
         polilinea("4", {{"0", "0", "8"},
                         {"9", "-3", "16"},
                         {"5", "0", "8"},
                         {"9", "9", "16"},
                         {"5", "5", "8"}}),
         {aperta}},
        // Closed in N means nothing without the mesh flag: a 2D polyline.
        {"flag 32 alone",
         polilinea("32", {{"0", "0", ""}, {"5", "0", ""}, {"5", "5", ""}}),
         {aperta}},
        {"polygon mesh",
         polilinea("16", {{"0", "0", "64"}, {"5", "0", "64"}, {"0", "5", "64"}, {"5", "5", "64"}}),
         {}},
        {"polyface mesh",
         polilinea("64", {{"0", "0", "192"}, {"5", "0", "192"}, {"5", "5", "192"}}),
         {}},
        // A mesh between two walls takes nothing of theirs.
        {"a mesh between walls",
         polilinea("0", {{"0", "0", ""}, {"5", "0", ""}, {"5", "5", ""}}) +
             polilinea("16", {{"7", "7", "64"}, {"8", "8", "64"}}) +
             polilinea("0", {{"0", "0", ""}, {"5", "0", ""}, {"5", "5", ""}}),
         {aperta, aperta}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoLetturaDXF esito =
            Leggi(Dxf(Righe({"0", "POINT", "10", "0", "20", "0"}) + c.entita));
        ASSERT_TRUE(esito.Riuscita) << esito.Messaggio;
        std::vector<Punti> polilinee;
        for (const TEntitaRec& e : Entita())
            if (e.Tipo == T::Polilinea) polilinee.push_back(Vertici(e));
        EXPECT_EQ(polilinee, c.attese);
    }
}

// A closed outline stays closed whatever follows its last vertex, and is closed once.
TEST_F(Importa, AClosedPolylineGetsItsClosingSideOnce) {
    const auto polilinea = [](std::string_view flag, std::initializer_list<std::string_view> xy) {
        std::string s = Righe({"0", "POLYLINE", "66", "1", "70", flag});
        for (auto it = xy.begin(); it != xy.end(); it += 2)
            s += Righe({"0", "VERTEX", "10", *it, "20", *(it + 1)});
        return s + Righe({"0", "SEQEND"});
    };
    const std::string linea = Righe({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "1"});
    const Punti triangolo = {{0, 0}, {5, 0}, {5, -5}, {0, 0}};
    const struct {
        const char* nome;
        std::string entita;
        std::vector<Punti> attese; // the vertices of each polyline, in order
    } casi[] = {
        {"the last entity of the file",
         polilinea("1", {"0", "0", "5", "0", "5", "5"}),
         {triangolo}},
        {"before a line", polilinea("1", {"0", "0", "5", "0", "5", "5"}) + linea, {triangolo}},
        {"before a text the import does not take",
         polilinea("1", {"0", "0", "5", "0", "5", "5"}) +
             Righe({"0", "TEXT", "10", "0", "20", "0", "40", "1", "1", "Cucina"}) + linea,
         {triangolo}},
        {"two in a row",
         polilinea("1", {"0", "0", "5", "0", "5", "5"}) + polilinea("1", {"1", "1", "2", "1"}),
         {triangolo, {{1, -1}, {2, -1}, {1, -1}}}},
        // Closed and 3D (flags 9), and closed with linetype generation (129).
        {"flags 9 and 129",
         polilinea("9", {"0", "0", "5", "0", "5", "5"}) +
             polilinea("129", {"0", "0", "5", "0", "5", "5"}),
         {triangolo, triangolo}},
        {"first vertex written again at the end",
         polilinea("1", {"0", "0", "5", "0", "5", "5", "0", "0"}),
         {triangolo}},
        // An open 3D polyline stays open.
        {"open 3D", polilinea("8", {"0", "0", "5", "0", "5", "5"}), {{{0, 0}, {5, 0}, {5, -5}}}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(Leggi(Dxf(c.entita)).Riuscita);
        std::vector<Punti> polilinee;
        for (const TEntitaRec& e : Entita())
            if (e.Tipo == T::Polilinea) polilinee.push_back(Vertici(e));
        EXPECT_EQ(polilinee, c.attese);
    }
}

// What the import leaves out is told by kind, the largest counts first, with what to do.
TEST_F(Importa, WhatIsNotImportedIsCountedByKind) {
    const std::string testo = Righe({"0", "TEXT", "10", "0", "20", "0", "40", "1", "1", "Bagno"});
    const std::string linea = Righe({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "1"});
    const std::string aperta =
        Righe({"0",  "POLYLINE", "66", "1",      "70", "0", "0",  "VERTEX", "10", "1",
               "20", "1",        "0",  "VERTEX", "10", "2", "20", "2",      "0",  "SEQEND"});
    const std::string mesh = Righe({"0", "POLYLINE", "66", "1", "70", "16", "0", "VERTEX", "10",
                                    "1", "20", "1", "0", "SEQEND"});
    const struct {
        const char* nome;
        std::string entita;
        std::string avviso;
    } casi[] = {
        {"everything imported", linea, ""},
        {"texts only", linea + testo + testo,
         "Non importati: 2 TEXT.\rTesti e quote non vengono importati."},
        // A mesh is a surface: no way of saving the drawing makes it an outline.
        {"open and mesh polylines", aperta + linea + mesh + aperta,
         "Non importati: 1 POLYLINE (mesh)."},
        {"a mesh and blocks", linea + mesh + Righe({"0", "INSERT"}),
         "Non importati: 1 INSERT (blocchi), 1 POLYLINE (mesh).\rSalvare il disegno come DXF R12 "
         "con i blocchi esplosi."},
        {"open polylines only", aperta + linea, ""},
        // Kinds that nothing makes importable get no advice: a face, a hatch, a picture.
        {"a face, a hatch and a picture",
         linea + Righe({"0", "3DFACE", "0", "HATCH", "0", "IMAGE"}),
         "Non importati: 1 3DFACE, 1 HATCH, 1 IMAGE."},
        {"a face and blocks", linea + Righe({"0", "3DFACE", "0", "INSERT", "0", "INSERT"}),
         "Non importati: 2 INSERT (blocchi), 1 3DFACE.\rSalvare il disegno come DXF R12 con i "
         "blocchi esplosi."},
        {"a face and polylines",
         linea + Righe({"0", "3DFACE", "0", "LWPOLYLINE", "0", "SPLINE", "0", "ELLIPSE"}),
         "Non importati: 1 3DFACE, 1 LWPOLYLINE, 1 SPLINE, 1 ELLIPSE.\rEsplodere le polilinee "
         "in linee e archi e salvare il disegno come DXF R12."},
        {"blocks, polylines, dimensions",
         linea + Righe({"0", "INSERT", "0", "LWPOLYLINE", "0", "DIMENSION", "0", "REGION"}),
         "Non importati: 1 INSERT (blocchi), 1 LWPOLYLINE, 1 DIMENSION, 1 REGION.\rSalvare il "
         "disegno come DXF R12 con i blocchi esplosi e le polilinee esplose in linee e archi."
         "\rTesti e quote non vengono importati."},
        // Kinds as the file writes them, upper-cased; the count of each in one entry.
        {"kinds in lower case", linea + Righe({"0", "hatch", "0", "Insert", "0", "HATCH"}),
         "Non importati: 2 HATCH, 1 INSERT (blocchi).\rSalvare il disegno come DXF R12 con i "
         "blocchi esplosi."},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoLetturaDXF esito = Leggi(Dxf(c.entita));
        ASSERT_TRUE(esito.Riuscita) << esito.Messaggio;
        EXPECT_EQ(esito.Avviso, c.avviso);
    }
}

// A modern plan and its R12 twin written by another program: what arrives, what is told.
TEST_F(Importa, APlanOfACurrentCadProgramTellsWhatItLost) {
    const std::string fixture = std::string(TALVO_FIXTURES_DIR) + "/dxf/";
    const auto tipi = [&] {
        std::vector<std::int16_t> t;
        for (const TEntitaRec& e : Entita()) t.push_back(e.Tipo);
        return t;
    };
    EsitoLetturaDXF esito = p.ImportaDXF(fixture + "appartamento_r2000.dxf");
    ASSERT_TRUE(esito.Riuscita) << esito.Messaggio;
    EXPECT_EQ(tipi(), (std::vector<std::int16_t>{T::Linea, T::Linea, T::Cerchio, T::Arco}));
    EXPECT_EQ(esito.Avviso,
              "Non importati: 4 LWPOLYLINE, 3 INSERT (blocchi), 2 MTEXT, 1 TEXT.\rSalvare il "
              "disegno come DXF R12 con i blocchi esplosi e le polilinee esplose in linee e "
              "archi.\rTesti e quote non vengono importati.");

    esito = p.ImportaDXF(fixture + "appartamento_r12.dxf");
    ASSERT_TRUE(esito.Riuscita) << esito.Messaggio;
    // The outer walls arrive closed, the inner walls open.
    ASSERT_EQ(tipi(),
              (std::vector<std::int16_t>{T::Polilinea, T::Polilinea, T::Polilinea, T::Polilinea,
                                         T::Linea, T::Linea, T::Cerchio, T::Arco}));
    std::vector<Punti> muri;
    for (const TEntitaRec& e : Entita())
        if (e.Tipo == T::Polilinea) muri.push_back(Vertici(e));
    EXPECT_EQ(muri, (std::vector<Punti>{{{0, 0}, {9000, 0}, {9000, -6000}, {0, -6000}, {0, 0}},
                                        {{4000, 0}, {4000, -3500}},
                                        {{4000, -4400}, {4000, -6000}},
                                        {{4000, -3000}, {9000, -3000}}}));
    EXPECT_EQ(esito.Avviso, "Non importati: 3 INSERT (blocchi), 3 TEXT.\rSalvare il disegno come "
                            "DXF R12 con i blocchi esplosi.\rTesti e quote non vengono "
                            "importati.");

    // Nothing drawable: said so, with what was in the file; the drawing stays as it was.
    const TMolecolaRec* prima = &v.Molecole(0).front();
    esito = p.ImportaDXF(fixture + "solo_lwpolyline.dxf");
    EXPECT_FALSE(esito.Riuscita);
    EXPECT_EQ(esito.Messaggio,
              "Il file DXF non contiene nulla da importare: sono importati solo linee, punti, "
              "cerchi, archi, tracce, solidi e polilinee di tipo POLYLINE.\rNon importati: 2 "
              "LWPOLYLINE, 1 TEXT.\rEsplodere le polilinee in linee e archi e salvare il disegno "
              "come DXF R12.\rTesti e quote non vengono importati.");
    EXPECT_EQ(&v.Molecole(0).front(), prima);
    EXPECT_EQ(Entita().size(), 8u);
}

// The entities left out for a fault of their own are named in the report, before the kinds
// not imported: the first few by line, kind and layer, with why, then how many more.
TEST_F(Importa, TheReportNamesTheEntitiesLeftOut) {
    const std::string stanza =
        Righe({"0", "LINE", "8", "MURI", "10", "0",    "20", "0", "11", "5000", "21", "0",
               "0", "LINE", "8", "MURI", "10", "5000", "20", "0", "11", "5000", "21", "4000"});
    // Lines 5 to 28 are the room's; 29 on, what follows it.
    const std::string lontana = Righe({"0", "LINE", "8", "QUOTE", "10", "1000", "20", "2000", "11",
                                       "1000000001000.0", "21", "2000"});
    std::string punti;
    for (int i = 0; i < 7; ++i) punti += Righe({"0", "POINT", "8", "P", "10", "-2e12", "20", "0"});
    const std::string kTesta = "Nel file pianta.dxf ";
    const struct {
        const char* nome;
        std::string entita;
        std::string avviso;
    } casi[] = {
        {"a stray line", stanza + lontana,
         kTesta + "non è stata importata 1 entità con dati non utilizzabili:\rriga 38, LINE del "
                  "layer \"QUOTE\": il valore 1000000001000.0 del codice di gruppo 11 è fuori "
                  "dall'intervallo ammesso (da -1e12 a 1e12)."},
        {"three reasons, and a text",
         stanza + lontana +
             Righe({"0",   "CIRCLE", "8",   "Pilastri", "10",  "1",  "20", "1",    "0",  "ARC",
                    "10",  "0",      "20",  "0",        "40",  "1",  "50", "0",    "51", "90",
                    "210", "0",      "220", "0",        "230", "-2", "0",  "TEXT", "1",  "Cucina"}),
         kTesta + "non sono state importate 3 entità con dati non utilizzabili:\rriga 38, LINE "
                  "del layer \"QUOTE\": il valore 1000000001000.0 del codice di gruppo 11 è "
                  "fuori dall'intervallo ammesso (da -1e12 a 1e12);\rriga 42, CIRCLE del layer "
                  "\"Pilastri\": manca il raggio (codice di gruppo 40);\rriga 66, ARC del layer "
                  "\"0\": la direzione di estrusione (codici di gruppo 210, 220, 230) non è un "
                  "vettore di lunghezza 1.\rNon importati: 1 TEXT.\rTesti e quote non vengono "
                  "importati."},
        {"seven stray points", stanza + punti,
         kTesta + "non sono state importate 7 entità con dati non utilizzabili:\rriga 34, POINT "
                  "del layer \"P\": il valore -2e12 del codice di gruppo 10 è fuori "
                  "dall'intervallo ammesso (da -1e12 a 1e12);\rriga 42, POINT del layer \"P\": il "
                  "valore -2e12 del codice di gruppo 10 è fuori dall'intervallo ammesso (da -1e12 "
                  "a 1e12);\rriga 50, POINT del layer \"P\": il valore -2e12 del codice di gruppo "
                  "10 è fuori dall'intervallo ammesso (da -1e12 a 1e12);\rriga 58, POINT del "
                  "layer \"P\": il valore -2e12 del codice di gruppo 10 è fuori dall'intervallo "
                  "ammesso (da -1e12 a 1e12);\rriga 66, POINT del layer \"P\": il valore -2e12 "
                  "del codice di gruppo 10 è fuori dall'intervallo ammesso (da -1e12 a 1e12)."
                  "\r... e altre 2."},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoLetturaDXF esito = Leggi(Dxf(c.entita));
        ASSERT_TRUE(esito.Riuscita) << esito.Messaggio;
        EXPECT_EQ(esito.Avviso, c.avviso);
        // The room arrives whole, nothing else.
        std::vector<Punti> linee;
        for (const TEntitaRec& e : Entita()) linee.push_back(Vertici(e));
        EXPECT_EQ(linee, (std::vector<Punti>{{{0, 0}, {5000, 0}}, {{5000, 0}, {5000, -4000}}}));
    }

    // Only entities left out: nothing to import, said with them; the drawing stays.
    const TMolecolaRec* prima = &v.Molecole(0).front();
    const EsitoLetturaDXF esito = Leggi(Dxf(lontana));
    EXPECT_FALSE(esito.Riuscita);
    EXPECT_EQ(esito.Messaggio,
              "Il file DXF non contiene nulla da importare: sono importati solo linee, punti, "
              "cerchi, archi, tracce, solidi e polilinee di tipo POLYLINE.\r" +
                  kTesta +
                  "non è stata importata 1 entità con dati non utilizzabili:\rriga 14, LINE del "
                  "layer \"QUOTE\": il valore 1000000001000.0 del codice di gruppo 11 è fuori "
                  "dall'intervallo ammesso (da -1e12 a 1e12).");
    EXPECT_EQ(&v.Molecole(0).front(), prima);
    EXPECT_EQ(Entita().size(), 2u);
}

// The plans of the fixture script, as another program writes them: walls drawn as open
// polylines, a room with one stray line, a picture renamed .dxf. The dxfcheck test runs this
// again on the same plans written by the ezdxf installed there (TALVO_DXF_ENTRATA).
TEST_F(Importa, PlansOfAnotherProgramArriveWithTheirWallsAndWithoutTheirStrayLine) {
    const char* entrata = std::getenv("TALVO_DXF_ENTRATA");
    const std::string cartella =
        entrata ? std::string(entrata) + "/" : std::string(TALVO_FIXTURES_DIR) + "/dxf/";

    EsitoLetturaDXF esito = p.ImportaDXF(cartella + "muri_aperti_r12.dxf");
    ASSERT_TRUE(esito.Riuscita) << esito.Messaggio;
    std::vector<Punti> polilinee;
    for (const TEntitaRec& e : Entita()) {
        EXPECT_EQ(e.Tipo, T::Polilinea);
        polilinee.push_back(Vertici(e));
    }
    EXPECT_EQ(polilinee,
              (std::vector<Punti>{
                  {{0, 0}, {9000, 0}, {9000, -6000}},
                  {{9000, -6000}, {0, -6000}, {0, 0}},
                  {{4000, 0}, {4000, -3500}},
                  {{4000, -4400}, {4000, -6000}},
                  {{4000, -3000}, {9000, -3000}},
                  {{9000, -1000}, {10200, -1000}, {10200, -5000}, {9000, -5000}},
                  {{3800, -2800}, {4200, -2800}, {4200, -3200}, {3800, -3200}, {3800, -2800}},
              }));
    EXPECT_EQ(esito.Avviso, "Non importati: 1 POLYLINE (mesh).");

    const std::string lontana = cartella + "linea_lontana.dxf";
    esito = p.ImportaDXF(lontana);
    ASSERT_TRUE(esito.Riuscita) << esito.Messaggio;
    std::vector<std::int16_t> tipi;
    for (const TEntitaRec& e : Entita()) {
        tipi.push_back(e.Tipo);
        for (const TVerticeRec& x : e.Vertici) EXPECT_LE(std::abs(x.X), 5000);
    }
    EXPECT_EQ(tipi,
              (std::vector<std::int16_t>{T::Linea, T::Linea, T::Linea, T::Linea, T::Cerchio}));
    // The line of the stray value in the file, as the program that wrote it laid it out.
    const auto byte = platform::ReadWholeFile(lontana);
    const std::string testo(byte.begin(), byte.end());
    const std::size_t dove = testo.find("\n1000000001000.0");
    ASSERT_NE(dove, std::string::npos);
    const auto riga =
        std::count(testo.begin(), testo.begin() + static_cast<std::ptrdiff_t>(dove), '\n') + 2;
    EXPECT_EQ(esito.Avviso, "Nel file linea_lontana.dxf non è stata importata 1 entità con dati "
                            "non utilizzabili:\rriga " +
                                std::to_string(riga) +
                                ", LINE del layer \"QUOTE\": il valore 1000000001000.0 del codice "
                                "di gruppo 11 è fuori dall'intervallo ammesso (da -1e12 a 1e12).");

    const TMolecolaRec* prima = &v.Molecole(0).front();
    esito = p.ImportaDXF(cartella + "immagine.dxf");
    EXPECT_FALSE(esito.Riuscita);
    EXPECT_EQ(esito.Riga, 0);
    EXPECT_EQ(esito.Messaggio, "Il file non è un file DXF di testo: non può essere importato.");
    EXPECT_EQ(&v.Molecole(0).front(), prima);
    EXPECT_EQ(Entita().size(), 5u);
}

TEST_F(Importa, TheFirstLayerEntryNamesLayerZeroAndEveryEntityGoesIntoOneMolecule) {
    const std::string livelli =
        Righe({"0", "LAYER", "2", "MURI",  "70", "64", "62", "3", "6", "DASHED",
               "0", "LAYER", "2", "PORTE", "70", "0",  "62", "5", "6", "CONTINUOUS"});
    const std::string entita =
        Righe({"0", "LINE", "8", "MURI",  "10", "0", "20", "0", "11", "1", "21", "0",
               "0", "LINE", "8", "PORTE", "10", "0", "20", "0", "11", "0", "21", "1"});
    ASSERT_TRUE(Leggi(Dxf(entita, livelli)).Riuscita);
    EXPECT_EQ(v.LivelloMassimo, 0);
    EXPECT_EQ(v.LivelloCorrente, 0);
    EXPECT_EQ(v.TabellaLivelli[0], (TLivelloRec{"MURI", 3, 64, "DASHED"}));
    EXPECT_EQ(Entita().size(), 2u);
    EXPECT_EQ(p.MolecolaCorrente(), &v.Molecole(0).front());

    // An entry without linetype takes the reader's default.
    ASSERT_TRUE(Leggi(Dxf(entita, Righe({"0", "LAYER", "2", "A", "70", "0", "62", "7"}))).Riuscita);
    EXPECT_EQ(v.TabellaLivelli[0], (TLivelloRec{"A", 7, 0, "CONTIGUOS"}));
}

TEST_F(Importa, WithoutALayerTableThePlanIsStillOnLayerZeroUpToTheHighest) {
    v.TabellaLivelli[0].Nome = "prima";
    ASSERT_TRUE(
        Leggi(Dxf(Righe({"0", "LINE", "8", "X", "10", "0", "20", "0", "11", "1", "21", "1"})))
            .Riuscita);
    // At least layer 0, or the plan would be read but never painted, picked or written.
    EXPECT_EQ(v.LivelloMassimo, 0);
    EXPECT_EQ(v.TabellaLivelli[0].Nome, "prima");
    EXPECT_EQ(Entita().size(), 1u);
    const std::string copione = p.TestoCopione(false, true, nullptr);
    EXPECT_NE(copione.find("LINEA"), std::string::npos) << copione;
}

// A trace and a solid arrive as CAD programs draw them: closed four-corner polygons, their
// corners round as 1, 2, 4, 3, each after a solid black brush that fills it.
TEST_F(Importa, TracesAndSolidsArriveAsClosedFilledFigures) {
    const std::string entita =
        Righe({"0",  "TRACE", "10", "0", "20", "0",  "11", "2",     "21", "0",  "12", "0",
               "22", "2",     "13", "2", "23", "2",  "0",  "SOLID", "10", "10", "20", "0",
               "11", "11",    "21", "0", "12", "10", "22", "1",     "13", "11", "23", "1"});
    ASSERT_TRUE(Leggi(Dxf(entita)).Riuscita);
    ASSERT_EQ(Tipi(), (std::vector<std::int16_t>{T::Brush, T::Poligono, T::Brush, T::Poligono}));
    const auto& e = Entita();
    const std::vector<const TEntitaRec*> x = {&*e.begin(), &*std::next(e.begin()),
                                              &*std::next(e.begin(), 2), &*std::next(e.begin(), 3)};
    const platform::Brush pieno{platform::clBlack, platform::BrushStyle::Solid};
    EXPECT_EQ(x[0]->Pennello, pieno);
    EXPECT_EQ(x[2]->Pennello, pieno);
    EXPECT_EQ(Vertici(*x[1]), (Punti{{0, 0}, {2, 0}, {2, -2}, {0, -2}}));
    EXPECT_EQ(Vertici(*x[3]), (Punti{{10, 0}, {11, 0}, {11, -1}, {10, -1}}));

    // Painted as filled polygons, closed by the canvas, and the brush is the control's again
    // for what follows.
    const auto operazioni = Dipingi();
    const auto poligoni = Di(operazioni, platform::OperationKind::Polygon);
    ASSERT_EQ(poligoni.size(), 2u);
    for (const platform::Operation& o : poligoni) {
        EXPECT_EQ(o.brush, pieno);
        EXPECT_EQ(o.points.size(), 4u);
    }
    EXPECT_TRUE(Di(operazioni, platform::OperationKind::Polyline).empty());

    // A solid of three corners (the fourth is the third) is a filled triangle.
    ASSERT_TRUE(Leggi(Dxf(Righe({"0", "SOLID", "10", "0", "20", "0", "11", "4", "21", "0", "12",
                                 "0", "22", "3"})))
                    .Riuscita);
    ASSERT_EQ(Tipi(), (std::vector<std::int16_t>{T::Brush, T::Poligono}));
    EXPECT_EQ(Vertici(*std::next(Entita().begin())), (Punti{{0, 0}, {4, 0}, {0, -3}, {0, -3}}));
}

// What lies on a layer that is off (negative colour) or frozen (flag 1) is hidden by CAD
// programs: it is left out and counted by layer. Layer 0 of the drawing, which takes the first
// entry, is shown and thawed whatever that entry is, so that the rest of the plan is seen.
TEST_F(Importa, WhatLiesOnALayerOffOrFrozenIsLeftOutAndCounted) {
    const auto livello = [](std::string_view nome, std::string_view colore, std::string_view flag) {
        return Righe({"0", "LAYER", "2", nome, "70", flag, "62", colore, "6", "CONTINUOUS"});
    };
    const auto linea = [](std::string_view strato, std::string_view x) {
        return Righe({"0", "LINE", "8", strato, "10", x, "20", "0", "11", x, "21", "1"});
    };
    const std::string kConsiglio =
        ".\rPer importarli, accendere e scongelare quei layer e salvare di nuovo il disegno.";
    {
        SCOPED_TRACE("first entry off, another frozen, names in another case");
        const std::string polilinea =
            Righe({"0",  "POLYLINE", "8", "arredi", "66", "1", "70", "1", "0", "VERTEX", "10", "5",
                   "20", "5",        "0", "VERTEX", "10", "6", "20", "6", "0", "SEQEND"});
        const EsitoLetturaDXF esito = Leggi(
            Dxf(linea("0", "1") + linea("MURI", "2") + linea("muri", "3") + linea("Arredi", "4") +
                    polilinea + linea("0", "5") + linea("MURI", "6"),
                livello("0", "-7", "0") + livello("MURI", "5", "0") + livello("ARREDI", "3", "1")));
        ASSERT_TRUE(esito.Riuscita) << esito.Messaggio;
        EXPECT_EQ(v.TabellaLivelli[0], (TLivelloRec{"0", 7, 0, "CONTINUOUS"}));
        std::vector<Punti> linee;
        for (const TEntitaRec& e : Entita()) linee.push_back(Vertici(e));
        EXPECT_EQ(linee,
                  (std::vector<Punti>{{{2, 0}, {2, -1}}, {{3, 0}, {3, -1}}, {{6, 0}, {6, -1}}}));
        // Seen: both painters skip a layer of negative colour.
        EXPECT_EQ(Di(Dipingi(), platform::OperationKind::Line).size(), 3u);
        EXPECT_EQ(esito.Avviso, "Non importati perché su layer spenti o congelati: 2 entità del "
                                "layer \"0\", 2 entità del layer \"Arredi\"" +
                                    kConsiglio);
    }
    {
        SCOPED_TRACE("a frozen first entry, off as well");
        ASSERT_TRUE(
            Leggi(Dxf(linea("A", "1") + linea("B", "2"), livello("A", "-3", "5"))).Riuscita);
        EXPECT_EQ(v.TabellaLivelli[0], (TLivelloRec{"A", 3, 4, "CONTINUOUS"}));
        EXPECT_EQ(Entita().size(), 1u);
    }
    {
        SCOPED_TRACE("seven hidden layers: five named, the largest first");
        std::string livelli = livello("MURI", "7", "0");
        std::string entita = linea("MURI", "0");
        for (int i = 1; i <= 7; ++i) {
            const std::string nome = "L" + std::to_string(i);
            livelli += livello(nome, "-1", "0");
            for (int k = 0; k < (i == 6 ? 9 : i); ++k) entita += linea(nome, "1");
        }
        const EsitoLetturaDXF esito = Leggi(Dxf(entita, livelli));
        ASSERT_TRUE(esito.Riuscita) << esito.Messaggio;
        EXPECT_EQ(esito.Avviso, "Non importati perché su layer spenti o congelati: 9 entità del "
                                "layer \"L6\", 7 entità del layer \"L7\", 5 entità del layer "
                                "\"L5\", 4 entità del layer \"L4\", 3 entità del layer \"L3\", 3 "
                                "entità di altri 2 layer" +
                                    kConsiglio);
        EXPECT_EQ(Entita().size(), 1u);
    }
    {
        SCOPED_TRACE("everything hidden: nothing to import, and why");
        const EsitoLetturaDXF esito = Leggi(Dxf(linea("0", "1"), livello("0", "-7", "0")));
        EXPECT_FALSE(esito.Riuscita);
        EXPECT_NE(esito.Messaggio.find("non contiene nulla da importare"), std::string::npos);
        EXPECT_TRUE(esito.Messaggio.ends_with("1 entità del layer \"0\"" + kConsiglio))
            << esito.Messaggio;
    }
}

// The fixture script's flat with every fault of content at once, made by another program: its
// first layer off, values that do not convert, a trace and a solid, a 3DFACE without blocks.
// The walls arrive and are painted; the rest is told, each with what can be done, if anything.
TEST_F(Importa, APlanWithEveryFaultOfContentArrivesAndTellsWhatItLeftOut) {
    const std::string file = std::string(TALVO_FIXTURES_DIR) + "/dxf/pianta_difetti_r12.dxf";
    const auto byte = platform::ReadWholeFile(file);
    const std::string testo(byte.begin(), byte.end());
    // The line of a value as the program that wrote the file laid it out.
    const auto riga = [&](std::string_view valore) {
        const std::size_t dove = testo.find("\n" + std::string(valore) + "\n");
        EXPECT_NE(dove, std::string::npos) << valore;
        return std::to_string(
            std::count(testo.begin(), testo.begin() + static_cast<std::ptrdiff_t>(dove), '\n') + 2);
    };
    const EsitoLetturaDXF esito = p.ImportaDXF(file);
    ASSERT_TRUE(esito.Riuscita) << esito.Messaggio;
    EXPECT_EQ(v.TabellaLivelli[0].Nome, "0");
    EXPECT_EQ(v.TabellaLivelli[0].Colore, 7);
    EXPECT_EQ(Tipi(), (std::vector<std::int16_t>{T::Linea, T::Linea, T::Linea, T::Linea, T::Brush,
                                                 T::Poligono, T::Brush, T::Poligono}));
    EXPECT_EQ(esito.Avviso,
              "Nel file pianta_difetti_r12.dxf non sono state importate 3 entità con dati non "
              "utilizzabili:\rriga " +
                  riga("600,0") +
                  ", LINE del layer \"MURI\": il valore \"600,0\" del codice di gruppo 10 non è "
                  "un numero valido;\rriga " +
                  riga("nan") +
                  ", POINT del layer \"MURI\": il valore \"nan\" del codice di gruppo 10 non è un "
                  "numero valido;\rriga " +
                  riga("10000000000000.0") +
                  ", LINE del layer \"MURI\": il valore 10000000000000.0 del codice di gruppo 11 "
                  "è fuori dall'intervallo ammesso (da -1e12 a 1e12).\rNon importati perché su "
                  "layer spenti o congelati: 1 entità del layer \"0\", 1 entità del layer "
                  "\"QUOTE\", 1 entità del layer \"ARREDI\".\rPer importarli, accendere e "
                  "scongelare quei layer e salvare di nuovo il disegno.\rNon importati: 1 "
                  "3DFACE.");

    // Painted: the four walls and the two filled figures, all of the plan's 6 x 4 m.
    const auto operazioni = Dipingi();
    EXPECT_EQ(Di(operazioni, platform::OperationKind::Line).size(), 4u);
    const auto poligoni = Di(operazioni, platform::OperationKind::Polygon);
    ASSERT_EQ(poligoni.size(), 2u);
    for (const platform::Operation& o : poligoni)
        EXPECT_EQ(o.brush, (platform::Brush{platform::clBlack, platform::BrushStyle::Solid}));
}

TEST_F(Importa, AFileThatStopsTheReaderLeavesTheDrawingAsItWas) {
    ASSERT_TRUE(
        Leggi(Dxf(Righe({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "1"}))).Riuscita);
    TMolecolaRec* prima = &v.Molecole(0).front();
    const std::vector<std::pair<const char*, std::string>> casi = {
        {"Riga 7: ", Dxf(Righe({"0", "LINE", "1x", "0"}))},
        // A value that does not convert leaves its entity out, and this one is all there is.
        {"non contiene nulla da importare: sono importati solo linee, punti, cerchi, archi, "
         "tracce, solidi e polilinee di tipo POLYLINE.\rNel file pianta.dxf non è stata "
         "importata 1 entità con dati non utilizzabili:\rriga 8, LINE del layer \"0\": il valore "
         "\"abc\" del codice di gruppo 10 non è un numero valido.",
         Dxf(Righe({"0", "LINE", "10", "abc", "20", "0", "11", "1", "21", "1"}))},
        {"Il file è vuoto", ""},
        {"non contiene nulla da importare",
         Dxf(Righe({"0",          "TEXT", "10", "0",  "20", "0",  "40", "1",  "1", "ciao", "0",
                    "LWPOLYLINE", "90",   "2",  "10", "0",  "20", "0",  "10", "1", "20",   "1"}))},
        {"manca la sezione ENTITIES", Righe({"0", "EOF"})},
        {"incompleto", Righe({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "10", "1", "20", "1",
                              "11", "2", "21", "2"})},
    };
    for (const auto& [messaggio, testo] : casi) {
        SCOPED_TRACE(messaggio);
        const EsitoLetturaDXF esito = Leggi(testo);
        EXPECT_FALSE(esito.Riuscita);
        EXPECT_NE(esito.Messaggio.find(messaggio), std::string::npos) << esito.Messaggio;
        ASSERT_EQ(v.Molecole(0).size(), 1u);
        EXPECT_EQ(&v.Molecole(0).front(), prima);
        EXPECT_EQ(Vertici(v.Molecole(0).front().Entita.front()), (Punti{{0, 0}, {1, -1}}));
    }
    EXPECT_THROW(p.ImportaDXF(dir / "manca.dxf"), platform::IoError);
    EXPECT_EQ(v.Molecole(0).size(), 1u);
}

TEST_F(Importa, ProgressIsToldUpToTheWholeFile) {
    std::string entita;
    // Over two blocks of the reader.
    for (int i = 0; i < 60000; ++i)
        entita += Righe({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "1"});
    const std::string testo = Dxf(entita);
    std::vector<std::uint64_t> letti;
    ASSERT_TRUE(Leggi(testo, [&](std::uint64_t l, std::uint64_t totale) {
                    EXPECT_EQ(totale, testo.size());
                    letti.push_back(l);
                }).Riuscita);
    ASSERT_GE(letti.size(), 2u);
    EXPECT_TRUE(std::is_sorted(letti.begin(), letti.end()));
    EXPECT_EQ(letti.back(), testo.size());
    EXPECT_EQ(Entita().size(), 60000u);
}
