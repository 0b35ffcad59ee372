// The script painter's DXF import: entities into the first molecule of layer 0 with y flipped,
// the first LAYER entry naming layer 0, the reading aside that leaves the drawing as it was
// when the file is malformed, and the progress told block by block.

#include "drawing/PaintVettoriale1.h"

#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        // Corners 1, 2, 4, 3: the unit square goes round, not across.
        {"SOLID",
         Righe({"0", "SOLID", "10", "0", "20", "0", "11", "1", "21", "0", "12", "0", "22", "1",
                "13", "1", "23", "1"}),
         T::Poligono,
         {{0, 0}, {1, 0}, {1, -1}, {0, -1}}},
        {"TRACE",
         Righe({"0", "TRACE", "10", "0", "20", "0", "11", "2", "21", "0", "12", "0", "22", "2",
                "13", "2", "23", "2"}),
         T::Polilinea,
         {{0, 0}, {2, 0}, {2, -2}, {0, -2}}},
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

TEST_F(Importa, PointsAndOnlyClosedOr3DPolylinesAreKept) {
    const std::string entita = Righe(
        {"0", "POINT", "10", "7", "20", "8",
         // Open: dropped with its vertices.
         "0", "POLYLINE", "66", "1", "70", "0", "0", "VERTEX", "10", "1", "20", "1", "0", "VERTEX",
         "10", "2", "20", "2", "0", "SEQEND",
         // 3D polyline: kept.
         "0", "POLYLINE", "66", "1", "70", "8", "0", "VERTEX", "10", "1", "20", "1", "30", "0",
         "70", "32", "0", "VERTEX", "10", "2", "20", "5", "30", "0", "70", "32", "0", "SEQEND",
         // Open again right after a SEQEND: dropped.
         "0", "POLYLINE", "66", "1", "70", "0", "0", "VERTEX", "10", "9", "20", "9", "0", "SEQEND",
         // Neither texts nor lightweight polylines are imported.
         "0", "TEXT", "10", "0", "20", "0", "40", "1", "1", "ciao", "0", "LWPOLYLINE", "90", "2",
         "10", "0", "20", "0", "10", "1", "20", "1"});
    ASSERT_TRUE(Leggi(Dxf(entita)).Riuscita);
    const auto& e = Entita();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e.front().Tipo, T::Punto);
    EXPECT_EQ(e.front().X, 7);
    EXPECT_EQ(e.front().Y, -8);
    EXPECT_EQ(e.back().Tipo, T::Polilinea);
    EXPECT_EQ(Vertici(e.back()), (Punti{{1, -1}, {2, -5}}));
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
        {"open and mesh polylines", aperta + linea + mesh + aperta,
         "Non importati: 2 POLYLINE aperte, 1 POLYLINE (mesh).\rSalvare il disegno come DXF R12 "
         "con i blocchi esplosi e le polilinee esplose in linee e archi."},
        {"open polylines only", aperta + linea,
         "Non importati: 1 POLYLINE aperte.\rEsplodere le polilinee in linee e archi e salvare "
         "il disegno come DXF R12."},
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
    // The outer walls arrive closed; the open inner walls do not arrive.
    ASSERT_EQ(tipi(),
              (std::vector<std::int16_t>{T::Polilinea, T::Linea, T::Linea, T::Cerchio, T::Arco}));
    EXPECT_EQ(Vertici(Entita().front()),
              (Punti{{0, 0}, {9000, 0}, {9000, -6000}, {0, -6000}, {0, 0}}));
    EXPECT_EQ(esito.Avviso,
              "Non importati: 3 INSERT (blocchi), 3 TEXT, 3 POLYLINE aperte.\rSalvare il "
              "disegno come DXF R12 con i blocchi esplosi e le polilinee esplose in linee e "
              "archi.\rTesti e quote non vengono importati.");

    // Nothing drawable: said so, with what was in the file; the drawing stays as it was.
    const TMolecolaRec* prima = &v.Molecole(0).front();
    esito = p.ImportaDXF(fixture + "solo_lwpolyline.dxf");
    EXPECT_FALSE(esito.Riuscita);
    EXPECT_EQ(esito.Messaggio,
              "Il file DXF non contiene nulla da importare: sono importati solo linee, punti, "
              "cerchi, archi, tracce, solidi e polilinee chiuse o 3D.\rNon importati: 2 "
              "LWPOLYLINE, 1 TEXT.\rEsplodere le polilinee in linee e archi e salvare il disegno "
              "come DXF R12.\rTesti e quote non vengono importati.");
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

TEST_F(Importa, AFileThatStopsTheReaderLeavesTheDrawingAsItWas) {
    ASSERT_TRUE(
        Leggi(Dxf(Righe({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "1"}))).Riuscita);
    TMolecolaRec* prima = &v.Molecole(0).front();
    const std::vector<std::pair<const char*, std::string>> casi = {
        {"Riga 7: ", Dxf(Righe({"0", "LINE", "1x", "0"}))},
        {"Riga 8: il valore \"abc\"", Dxf(Righe({"0", "LINE", "10", "abc"}))},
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
