// The DXF reader: its state machine, the driver over whole texts and files, the fixtures of
// three DXF versions and the malformed files it must stop at with a message naming the line.
#include "drawing/DxfReader.h"
#include "drawing/DxfLettura.h"

#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// One completed record as a short text, so that expectations read as tables.
std::string Descrivi(const TC_DXF_READER& r, std::uint8_t codice) {
    char b[512];
    const char* s = r.StratoEntita.c_str();
    switch (codice) {
    case ParolaChiaveDXF::Layer:
        std::snprintf(b, sizeof b, "LAYER %s colore %d flag %d tipo %s", r.Livello.Nome.c_str(),
                      r.Livello.Colore, r.Livello.Flag, r.Livello.TipoLinea.c_str());
        break;
    case ParolaChiaveDXF::Line:
        std::snprintf(b, sizeof b, "LINE %s (%g,%g)-(%g,%g)", s, r.Linea.P1.X, r.Linea.P1.Y,
                      r.Linea.P2.X, r.Linea.P2.Y);
        break;
    case ParolaChiaveDXF::Line3D:
        std::snprintf(b, sizeof b, "3DLINE %s (%g,%g,%g)-(%g,%g,%g)", s, r.Linea.P1.X, r.Linea.P1.Y,
                      r.Linea.P1.Z, r.Linea.P2.X, r.Linea.P2.Y, r.Linea.P2.Z);
        break;
    case ParolaChiaveDXF::Point:
        std::snprintf(b, sizeof b, "POINT %s (%g,%g)", s, r.Punto.P.X, r.Punto.P.Y);
        break;
    case ParolaChiaveDXF::Circle:
        std::snprintf(b, sizeof b, "CIRCLE %s (%g,%g) r %g", s, r.Cerchio.Centro.X,
                      r.Cerchio.Centro.Y, r.Cerchio.Raggio);
        break;
    case ParolaChiaveDXF::Arc:
        std::snprintf(b, sizeof b, "ARC %s (%g,%g) r %g da %g a %g", s, r.Cerchio.Centro.X,
                      r.Cerchio.Centro.Y, r.Cerchio.Raggio, r.Cerchio.AngoloIniziale,
                      r.Cerchio.AngoloFinale);
        break;
    case ParolaChiaveDXF::Trace:
    case ParolaChiaveDXF::Solid: {
        const auto& p = r.Traccia.P;
        std::snprintf(b, sizeof b, "%s %s (%g,%g) (%g,%g) (%g,%g) (%g,%g)",
                      codice == ParolaChiaveDXF::Trace ? "TRACE" : "SOLID", s, p[0].X, p[0].Y,
                      p[1].X, p[1].Y, p[2].X, p[2].Y, p[3].X, p[3].Y);
        break;
    }
    case ParolaChiaveDXF::Polyline:
        std::snprintf(b, sizeof b, "POLYLINE %s tipo %d", s, r.TipoPolilinea);
        break;
    case ParolaChiaveDXF::Vertex:
        std::snprintf(b, sizeof b, "VERTEX %s (%g,%g)", s, r.Vertice.P.X, r.Vertice.P.Y);
        break;
    default:
        std::snprintf(b, sizeof b, "codice %d", codice);
        break;
    }
    return b;
}

// The entities the reader left out, as short texts, and how many in all when it listed fewer.
std::vector<std::string> Scartate(const TC_DXF_READER& r) {
    std::vector<std::string> s;
    for (const ScartataDXF& e : r.Scartate) {
        std::string t = "riga " + std::to_string(e.Riga) + " " + e.Tipo + " " + e.Strato + ": ";
        switch (e.Motivo) {
        case MotivoScartoDXF::ValoreFuoriIntervallo:
            t += std::to_string(e.Codice) + " = " + e.Valore;
            break;
        case MotivoScartoDXF::ValoreNonValido:
            t += std::to_string(e.Codice) + " non valido: " + e.Valore;
            break;
        case MotivoScartoDXF::EstrusioneNonValida:
            t += "estrusione";
            break;
        case MotivoScartoDXF::RaggioMancante:
            t += "senza raggio";
            break;
        }
        s.push_back(t);
    }
    if (r.NumeroScartate != static_cast<std::int64_t>(r.Scartate.size()))
        s.push_back("in tutto " + std::to_string(r.NumeroScartate));
    return s;
}

struct Letto {
    EsitoLetturaDXF esito;
    std::vector<std::string> record;
    std::vector<std::string> scartate;
};

Letto Leggi(std::string_view testo) {
    TC_DXF_READER r;
    Letto l;
    l.esito = LeggiTestoDXF(testo, r, [&](std::uint8_t c) { l.record.push_back(Descrivi(r, c)); });
    l.scartate = Scartate(r);
    return l;
}

// Each case's text read to its end, with the records and the entities left out it expects.
template <typename Casi> void LettiFinoInFondo(const Casi& casi) {
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const Letto l = Leggi(caso.testo);
        EXPECT_TRUE(l.esito.Riuscita) << l.esito.Messaggio;
        EXPECT_TRUE(l.esito.FineFile);
        EXPECT_EQ(l.record, caso.attesi);
        EXPECT_EQ(l.scartate, caso.scartate);
    }
}

Letto LeggiFile(const std::string& percorso) {
    TC_DXF_READER r;
    Letto l;
    l.esito =
        LeggiFileDXF(percorso, r, [&](std::uint8_t c) { l.record.push_back(Descrivi(r, c)); });
    l.scartate = Scartate(r);
    return l;
}

// Lines joined by a line end.
std::string Righe(std::initializer_list<std::string_view> righe, std::string_view fine = "\n") {
    std::string s;
    for (std::string_view r : righe) {
        s += r;
        s += fine;
    }
    return s;
}

// An ENTITIES section around the given pairs, then EOF.
std::string Entita(std::initializer_list<std::string_view> coppie, std::string_view fine = "\n") {
    std::string s = Righe({"0", "SECTION", "2", "ENTITIES"}, fine);
    s += Righe(coppie, fine);
    s += Righe({"0", "ENDSEC", "0", "EOF"}, fine);
    return s;
}

std::string Fixture(const std::string& nome) {
    return std::string(TALVO_FIXTURES_DIR) + "/dxf/" + nome;
}

std::string LeggiByte(const std::string& percorso) {
    const auto byte = platform::ReadWholeFile(percorso);
    return std::string(byte.begin(), byte.end());
}

const std::string kLinea = "LINE A (1,2)-(3,4)";

} // namespace

// --- Fixtures written by another program, in three versions ---

TEST(DxfReader, ReadsEveryEntityKindOfTheFixturesOfEachVersion) {
    // The same drawing in each version: the LAYER table, then the entities the reader takes.
    // The TEXT, the INSERT and the line of its block, the 3DFACE and (from R2000) the
    // LWPOLYLINE give no record. The open POLYLINE after a SEQEND has kind 0.
    const std::vector<std::string> attesi = {
        "LAYER 0 colore 7 flag 0 tipo Continuous",
        "LAYER Defpoints colore 7 flag 0 tipo Continuous",
        "LAYER Muri colore 1 flag 0 tipo Continuous",
        "LAYER Porte colore 2 flag 0 tipo Continuous",
        "LAYER Pareti è colore 3 flag 0 tipo Continuous",
        "LINE Muri (0,0)-(100,50)",
        "POINT Porte (12.5,-7.25)",
        "CIRCLE Muri (10,20) r 5",
        "ARC Porte (0,0) r 10 da 0 a 90",
        "TRACE Muri (0,0) (4,0) (0,2) (4,2)",
        "SOLID Pareti è (1,1) (3,1) (1,3) (3,3)",
        "POLYLINE Muri tipo 1",
        "VERTEX Muri (0,0)",
        "VERTEX Muri (10,0)",
        "VERTEX Muri (10,10)",
        "VERTEX Muri (0,10)",
        "POLYLINE Porte tipo 4",
        "VERTEX Porte (0,0)",
        "VERTEX Porte (5,5)",
        "VERTEX Porte (10,0)",
        "POLYLINE Muri tipo 0",
        "VERTEX Muri (1,1)",
        "VERTEX Muri (2,2)",
        "VERTEX Muri (3,1)",
    };
    const struct {
        const char* file;
        std::vector<std::string> record;
    } casi[] = {
        {"entita_r12.dxf", attesi},   // AC1009, Windows-1252
        {"entita_r2000.dxf", attesi}, // AC1015, Windows-1252, handles and subclass markers
        {"entita_r2018.dxf", attesi}, // AC1032, UTF-8
        // 3DLINE, which only R10 wrote; the second lacks code 30 and is not complete.
        {"linea3d.dxf", {"3DLINE Muri (1,2,3)-(4,5,6)"}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.file);
        const Letto l = LeggiFile(Fixture(caso.file));
        EXPECT_TRUE(l.esito.Riuscita) << l.esito.Messaggio;
        EXPECT_TRUE(l.esito.FineFile);
        EXPECT_EQ(l.record, caso.record);
        // The same bytes read from memory give the same records.
        EXPECT_EQ(Leggi(LeggiByte(Fixture(caso.file))).record, caso.record);
    }
}

// --- The state machine ---

TEST(DxfReader, CollectsEntitiesOnlyFromTheEntitiesSection) {
    const std::string linea =
        Righe({"0", "LINE", "8", "A", "10", "1", "20", "2", "11", "3", "21", "4"});
    // Group code 2 with ENTITIES opens the section; code 0 with ENTITIES does not.
    EXPECT_EQ(Leggi(Righe({"0", "SECTION", "2", "ENTITIES"}) + linea + Righe({"0", "EOF"})).record,
              std::vector<std::string>{kLinea});
    EXPECT_TRUE(Leggi(Righe({"0", "SECTION", "0", "ENTITIES"}) + linea + Righe({"0", "EOF"}))
                    .record.empty());
    // A block definition before the section is never collected; after it, the section stays
    // open for good.
    EXPECT_EQ(Leggi(Righe({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK"}) + linea +
                    Righe({"0", "ENDBLK", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"}) + linea +
                    Righe({"0", "ENDSEC", "0", "SECTION", "2", "OBJECTS"}) + linea +
                    Righe({"0", "EOF"}))
                  .record,
              (std::vector<std::string>{kLinea, kLinea}));
}

// The entities of kinds it does not take are counted, in the ENTITIES section only: those of
// block definitions before it and the objects after it are not entities of the drawing.
TEST(DxfReader, CountsTheEntitiesItDoesNotTakeInTheEntitiesSectionOnly) {
    const std::string testo = Righe({"0",  "SECTION",  "2",  "BLOCKS",     "0",  "BLOCK",
                                     "2",  "PORTA",    "0",  "INSERT",     "0",  "TEXT",
                                     "0",  "ENDBLK",   "0",  "ENDSEC",     "0",  "SECTION",
                                     "2",  "ENTITIES", "0",  "LWPOLYLINE", "0",  "text",
                                     "0",  "LINE",     "10", "1",          "20", "2",
                                     "11", "3",        "21", "4",          "0",  " LWPOLYLINE ",
                                     "0",  "VIEWPORT", "0",  "INSERT",     "66", "1",
                                     "0",  "ATTRIB",   "0",  "SEQEND",     "0",  "ENDSEC",
                                     "0",  "SECTION",  "2",  "OBJECTS",    "0",  "DICTIONARY",
                                     "0",  "ENDSEC",   "0",  "EOF"});
    TC_DXF_READER r;
    ASSERT_TRUE(LeggiTestoDXF(testo, r, [](std::uint8_t) {}).Riuscita);
    std::vector<std::pair<std::string, std::int64_t>> contate;
    for (const auto& n : r.NonLette) contate.emplace_back(n.Tipo, n.Numero);
    EXPECT_EQ(contate, (std::vector<std::pair<std::string, std::int64_t>>{
                           {"LWPOLYLINE", 2}, {"TEXT", 1}, {"INSERT", 1}, {"ATTRIB", 1}}));
    EXPECT_EQ(r.AltreNonLette, 0);

    // However many kinds a file makes up, the list stays bounded; the rest is counted.
    std::string molti = Righe({"0", "SECTION", "2", "ENTITIES"});
    for (std::size_t i = 0; i < TC_DXF_READER::kMaxTipiNonLetti + 3; ++i)
        molti += Righe({"0", "TIPO" + std::to_string(i)});
    molti += Righe({"0", std::string(60, 'x'), "0", "ENDSEC", "0", "EOF"});
    TC_DXF_READER m;
    ASSERT_TRUE(LeggiTestoDXF(molti, m, [](std::uint8_t) {}).Riuscita);
    EXPECT_EQ(m.NonLette.size(), TC_DXF_READER::kMaxTipiNonLetti);
    EXPECT_EQ(m.AltreNonLette, 4);
}

TEST(DxfReader, TakesLayerEntriesOnlyInsideTheirTable) {
    const std::string testo =
        Righe({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LTYPE", "0", "LTYPE", "2",
               "CONTINUOUS", "0", "ENDTAB", "0", "TABLE", "2", "LAYER", "70", "2",
               // A layer without linetype, then one with all its groups.
               "0", "LAYER", "2", "Muri", "62", "-3", "0", "LAYER", "2", "Porte", "70", "4", "62",
               "5", "6", "DASHED", "0", "ENDTAB", "0", "TABLE", "2", "STYLE", "0", "STYLE", "2",
               "Standard", "0", "ENDTAB", "0", "ENDSEC"}) +
        // Outside the table a LAYER keyword is no entry.
        Righe({"0", "LAYER", "2", "Fuori"}) + Entita({"0", "LAYER", "2", "Dentro"});
    EXPECT_EQ(Leggi(testo).record, (std::vector<std::string>{
                                       "LAYER Muri colore -3 flag 0 tipo CONTIGUOS",
                                       "LAYER Porte colore 5 flag 4 tipo DASHED",
                                   }));
}

TEST(DxfReader, StartsEveryEntityFromTheDefaultsAndReadsPolylineFlagsAsBits) {
    // Written by the fixture script: a LINE without code 8 after one on "Muri" is on "0"; a
    // POLYLINE without code 70 after a closed one is open (kind 0), and its vertices take its
    // layer; a SOLID of three corners has the third as its fourth.
    EXPECT_EQ(LeggiFile(Fixture("predefiniti.dxf")).record,
              (std::vector<std::string>{
                  "LINE Muri (0,0)-(1,1)",
                  "LINE 0 (2,2)-(3,3)",
                  "POLYLINE Muri tipo 1",
                  "VERTEX Muri (0,0)",
                  "VERTEX Muri (1,0)",
                  "POLYLINE 0 tipo 0",
                  "VERTEX 0 (5,5)",
                  "VERTEX 0 (6,5)",
                  "SOLID Muri (0,0) (4,0) (0,3) (0,3)",
              }));
    // Closed polylines as ezdxf writes them: 70 = 9 (closed 3D) and 129 (closed, linetype
    // generation).
    const Letto chiuse = LeggiFile(Fixture("chiuse.dxf"));
    ASSERT_TRUE(chiuse.esito.Riuscita) << chiuse.esito.Messaggio;
    std::vector<std::string> polilinee;
    for (const std::string& r : chiuse.record)
        if (r.starts_with("POLYLINE")) polilinee.push_back(r);
    EXPECT_EQ(polilinee, (std::vector<std::string>{"POLYLINE 0 tipo 1", "POLYLINE 0 tipo 1"}));

    // The kind by the bits of code 70, whatever the polyline before had.
    const struct {
        const char* flag; // nullptr: no code 70
        int tipo;
    } casi[] = {
        {nullptr, 0}, {"0", 0},  {"1", 1},  {"2", 2},   {"4", 3},   {"8", 4}, {"9", 1},  {"16", 5},
        {"17", 5},    {"32", 6}, {"64", 5}, {"128", 0}, {"129", 1}, {"5", 1}, {"12", 4}, {"6", 3},
    };
    for (const char* prima : {"1", "8", "0"}) {
        for (const auto& caso : casi) {
            SCOPED_TRACE(std::string(prima) + " then " + (caso.flag ? caso.flag : "none"));
            std::string testo = Righe({"0", "SECTION", "2", "ENTITIES", "0", "POLYLINE", "8", "P",
                                       "70", prima, "0", "SEQEND", "0", "POLYLINE"});
            if (caso.flag) testo += Righe({"70", caso.flag});
            testo += Righe({"0", "SEQEND", "0", "ENDSEC", "0", "EOF"});
            const Letto l = Leggi(testo);
            ASSERT_EQ(l.record.size(), 2u);
            EXPECT_EQ(l.record[1], "POLYLINE 0 tipo " + std::to_string(caso.tipo));
        }
    }

    const Letto l = Leggi(Entita({
        // A vertex lacking code 20 is not complete; the one after it is.
        "0",
        "VERTEX",
        "10",
        "5",
        "0",
        "VERTEX",
        "10",
        "6",
        "20",
        "7",
        // A layer name of 60 characters keeps 50.
        "0",
        "POINT",
        "8",
        std::string(50, 'L') + "0123456789",
        "10",
        "0",
        "20",
        "0",
    }));
    ASSERT_TRUE(l.esito.Riuscita) << l.esito.Messaggio;
    EXPECT_EQ(l.record, (std::vector<std::string>{
                            "VERTEX  (6,7)",
                            "POINT " + std::string(50, 'L') + " (0,0)",
                        }));
}

namespace {

// A record of the reader as its kind, its layer and its numbers, as riflesse.atteso lists
// them.
std::vector<std::string> Valori(const TC_DXF_READER& r, std::uint8_t codice) {
    std::vector<std::string> v;
    const auto numeri = [&](std::initializer_list<double> n) {
        for (double x : n) {
            char b[40];
            std::snprintf(b, sizeof b, "%.17g", x);
            v.push_back(b);
        }
    };
    namespace P = ParolaChiaveDXF;
    const auto& t = r.Traccia.P;
    switch (codice) {
    case P::Line:
        v = {"LINE", r.StratoEntita};
        numeri({r.Linea.P1.X, r.Linea.P1.Y, r.Linea.P2.X, r.Linea.P2.Y});
        break;
    case P::Circle:
        v = {"CIRCLE", r.StratoEntita};
        numeri({r.Cerchio.Centro.X, r.Cerchio.Centro.Y, r.Cerchio.Raggio});
        break;
    case P::Arc:
        v = {"ARC", r.StratoEntita};
        numeri({r.Cerchio.Centro.X, r.Cerchio.Centro.Y, r.Cerchio.Raggio, r.Cerchio.AngoloIniziale,
                r.Cerchio.AngoloFinale});
        break;
    case P::Trace:
    case P::Solid:
        v = {codice == P::Trace ? "TRACE" : "SOLID", r.StratoEntita};
        numeri({t[0].X, t[0].Y, t[1].X, t[1].Y, t[2].X, t[2].Y, t[3].X, t[3].Y});
        break;
    case P::Polyline:
        v = {"POLYLINE", r.StratoEntita};
        break;
    case P::Vertex:
        v = {"VERTEX", r.StratoEntita};
        numeri({r.Vertice.P.X, r.Vertice.P.Y});
        break;
    default:
        break;
    }
    return v;
}

std::vector<std::string> Parole(const std::string& riga) {
    std::vector<std::string> parole;
    std::size_t i = 0;
    while (i < riga.size()) {
        const std::size_t f = std::min(riga.find(' ', i), riga.size());
        parole.push_back(riga.substr(i, f - i));
        i = f + 1;
    }
    return parole;
}

} // namespace

TEST(DxfReader, BringsObjectCoordinatesToWorldCoordinates) {
    // Mirrored arcs, circles, solids, traces and 2D polylines, a tilted plane, and doors of a
    // block inserted mirrored and exploded: each record as ezdxf converts it to world
    // coordinates (listed by the fixture script). Arc angles are equal as directions.
    std::vector<std::vector<std::string>> letti;
    TC_DXF_READER r;
    const EsitoLetturaDXF esito = LeggiFileDXF(Fixture("riflesse.dxf"), r, [&](std::uint8_t c) {
        if (c != ParolaChiaveDXF::Layer) letti.push_back(Valori(r, c));
    });
    ASSERT_TRUE(esito.Riuscita) << esito.Messaggio;
    std::vector<std::vector<std::string>> attesi;
    {
        std::ifstream f(Fixture("riflesse.atteso"));
        for (std::string riga; std::getline(f, riga);) attesi.push_back(Parole(riga));
    }
    ASSERT_EQ(attesi.size(), 20u);
    ASSERT_EQ(letti.size(), attesi.size());
    for (std::size_t i = 0; i < attesi.size(); ++i) {
        SCOPED_TRACE(testing::PrintToString(attesi[i]));
        ASSERT_EQ(letti[i].size(), attesi[i].size()) << testing::PrintToString(letti[i]);
        EXPECT_EQ(letti[i][0], attesi[i][0]);
        EXPECT_EQ(letti[i][1], attesi[i][1]);
        for (std::size_t k = 2; k < attesi[i].size(); ++k) {
            const double a = std::stod(letti[i][k]);
            const double b = std::stod(attesi[i][k]);
            if (attesi[i][0] == "ARC" && k >= 5) {
                const double d = std::fmod(std::fabs(a - b), 360.0);
                EXPECT_LT(std::min(d, 360 - d), 1e-9) << k << ": " << a << " vs " << b;
            } else {
                EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, std::fabs(b))) << k;
            }
        }
    }
    // The mirrored door swings land on the doors, not at negative x: the extents stay where
    // the plan is.
    EXPECT_EQ(letti.back(),
              (std::vector<std::string>{"ARC", "Porte", "8000", "1000", "900", "90", "180"}));

    const struct {
        const char* nome;
        std::initializer_list<std::string_view> coppie;
        std::vector<std::string> attesi;
    } casi[] = {
        // A sweep across 0 degrees: 180 - end and 180 - start.
        {"mirrored arc",
         {"0", "ARC", "8", "A", "10", "1", "20", "2", "40", "3", "50", "300", "51", "30", "230",
          "-1"},
         {"ARC A (-1,2) r 3 da 150 a 240"}},
        {"world plane written out",
         {"0",  "ARC", "8",  "A",  "10",  "1", "20",  "2", "40",  "3",
          "50", "300", "51", "30", "210", "0", "220", "0", "230", "1"},
         {"ARC A (1,2) r 3 da 300 a 30"}},
        // Six decimals are unit enough; the direction is made unit.
        {"direction of six decimals",
         {"0", "CIRCLE", "8", "A", "10", "1", "20", "2", "40", "3", "210", "0.0", "220", "0.0",
          "230", "-0.99999"},
         {"CIRCLE A (-1,2) r 3"}},
        // LINE and POINT are in world coordinates whatever their extrusion.
        {"LINE and POINT",
         {"0",   "LINE", "8", "A",     "10", "1", "20", "2", "11", "3", "21",  "4",
          "230", "-1",   "0", "POINT", "8",  "A", "10", "1", "20", "2", "230", "-1"},
         {kLinea, "POINT A (1,2)"}},
        // So are the vertices of a 3D polyline; those of a 2D one are mirrored.
        {"3D and 2D polylines",
         {"0",      "POLYLINE", "8", "A",  "70",  "8",  "230",   "-1",     "0",
          "VERTEX", "8",        "A", "10", "1",   "20", "2",     "0",      "SEQEND",
          "0",      "POLYLINE", "8", "A",  "230", "-1", "0",     "VERTEX", "8",
          "A",      "10",       "1", "20", "2",   "0",  "SEQEND"},
         {"POLYLINE A tipo 4", "VERTEX A (1,2)", "POLYLINE A tipo 0", "VERTEX A (-1,2)"}},
        {"mirrored solid of three corners",
         {"0", "SOLID", "8", "A", "10", "1", "20", "0", "11", "2", "21", "0", "12", "1", "22", "1",
          "230", "-1"},
         {"SOLID A (-1,0) (-2,0) (-1,1) (-1,1)"}},
        // The next entity is in the world plane again.
        {"one entity's extrusion only",
         {"0",  "CIRCLE", "8",      "A", "10", "1",  "20", "2",  "40", "3",  "230",
          "-1", "0",      "CIRCLE", "8", "A",  "10", "1",  "20", "2",  "40", "3"},
         {"CIRCLE A (-1,2) r 3", "CIRCLE A (1,2) r 3"}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const Letto l = Leggi(Entita(caso.coppie));
        EXPECT_TRUE(l.esito.Riuscita) << l.esito.Messaggio;
        EXPECT_EQ(l.record, caso.attesi);
    }
}

TEST(DxfReader, RecordsLackingARequiredCodeAreNotComplete) {
    const struct {
        const char* nome;
        std::initializer_list<std::string_view> coppie;
        std::vector<std::string> attesi;
    } casi[] = {
        {"LINE without 21", {"0", "LINE", "8", "A", "10", "1", "20", "2", "11", "3"}, {}},
        {"ARC without end angle",
         {"0", "ARC", "8", "A", "10", "1", "20", "2", "40", "3", "50", "0"},
         {}},
        {"CIRCLE ignores angles",
         {"0", "CIRCLE", "8", "A", "10", "1", "20", "2", "40", "3", "50", "9"},
         {"CIRCLE A (1,2) r 3"}},
        {"SOLID without its third point",
         {"0", "SOLID", "8", "A", "10", "0", "20", "0", "11", "1", "21", "0", "13", "0", "23", "1"},
         {}},
        // A refused code and its value change nothing, whatever the value looks like.
        {"refused code 100",
         {"0",  "ARC", "8",   "A",       "100", "AcDbCircle", "10", "1",  "20",   "2",
          "40", "3",   "100", "AcDbArc", "50",  "0",          "51", "90", "1071", "x"},
         {"ARC A (1,2) r 3 da 0 a 90"}},
        // TEXT and INSERT are read past: their points complete nothing.
        {"TEXT", {"0", "TEXT", "8", "A", "10", "1", "20", "2", "11", "3", "21", "4", "1", "x"}, {}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const Letto l = Leggi(Entita(caso.coppie));
        EXPECT_TRUE(l.esito.Riuscita) << l.esito.Messaggio;
        EXPECT_EQ(l.record, caso.attesi);
    }
}

TEST(DxfReader, ParsesGroupCodesAndValuesByType) {
    TC_DXF_READER r;
    // Group codes: blanks around them are ignored; a refused code gives no value type.
    EXPECT_EQ(r.LeggiCodice("  10 "), EsitoCodiceDXF::Accettato);
    EXPECT_EQ(r.TipoValoreCorrente, TipoValoreDXF::Reale);
    EXPECT_EQ(r.LeggiCodice("62"), EsitoCodiceDXF::Accettato);
    EXPECT_EQ(r.TipoValoreCorrente, TipoValoreDXF::Intero);
    EXPECT_EQ(r.LeggiCodice("999"), EsitoCodiceDXF::Accettato);
    EXPECT_EQ(r.TipoValoreCorrente, TipoValoreDXF::Testo);
    EXPECT_EQ(r.LeggiCodice("60"), EsitoCodiceDXF::Accettato);
    EXPECT_EQ(r.TipoValoreCorrente, TipoValoreDXF::Nessuno);
    for (const char* rifiutato : {"100", "90", "330", "1001", "1071", "14", "48"}) {
        EXPECT_EQ(r.LeggiCodice(rifiutato), EsitoCodiceDXF::Rifiutato) << rifiutato;
        EXPECT_EQ(r.TipoValoreCorrente, TipoValoreDXF::Nessuno);
        EXPECT_FALSE(r.CodiceValido);
    }
    // Beyond the group codes, never folded into one: 65546 is not 10.
    // However many digits: 19 and more once overflowed the reading.
    for (const char* fuori :
         {"1072", "65546", "-1", "4294967306", "-4294967296", "9223372036854775807",
          "9223372036854775818", "1234567890123456789", "-9999999999999999999",
          "99999999999999999999999999999999999999999", " 18446744073709551626 "}) {
        EXPECT_EQ(r.LeggiCodice(fuori), EsitoCodiceDXF::FuoriIntervallo) << fuori;
        EXPECT_FALSE(r.CodiceValido);
        EXPECT_TRUE(r.CodiceGruppo == -1 || r.CodiceGruppo == 1072) << fuori;
    }
    // Leading zeros do not make a number larger.
    EXPECT_EQ(r.LeggiCodice("000000000000000000000000010"), EsitoCodiceDXF::Accettato);
    EXPECT_EQ(r.CodiceGruppo, 10);
    // Not a number: the status is the 1-based position of the first wrong character.
    EXPECT_EQ(r.LeggiCodice("1O"), EsitoCodiceDXF::NonNumerico);
    EXPECT_EQ(r.StatoValore, 2);
    EXPECT_EQ(r.LeggiCodice(""), EsitoCodiceDXF::NonNumerico);

    const struct {
        const char* codice;
        const char* riga;
        std::int32_t stato;
        double valore;
    } valori[] = {
        {"10", "12.5", 0, 12.5},
        {"10", "  12.5  ", 0, 12.5},
        {"10", "-0.125", 0, -0.125},
        {"10", "+12.5", 0, 12.5},
        {"10", ".5", 0, 0.5},
        {"10", "5.", 0, 5},
        {"10", "1.5E+01", 0, 15},
        {"10", "1e-3", 0, 0.001},
        {"10", "12,5", 3, 0}, // the decimal comma is no decimal point
        {"10", "1e", 2, 0},   // an exponent without digits
        {"10", "", 1, 0},
        {"10", "nan", 1, 0},
        {"10", "inf", 1, 0},
        {"10", "1e400", 1, 0}, // beyond the range of reals
        {"70", " 42 ", 0, 42},
        {"70", "-2147483648", 0, -2147483648.0},
        {"70", "2147483648", 10, 0}, // beyond 32 bits
        {"70", "1.0", 2, 0},
        {"60", "anything", -1, 0}, // no value type: nothing is read
    };
    for (const auto& v : valori) {
        SCOPED_TRACE(std::string(v.codice) + " [" + v.riga + "]");
        ASSERT_EQ(r.LeggiCodice(v.codice), EsitoCodiceDXF::Accettato);
        r.Valore.Reale = 0;
        r.Valore.Intero = 0;
        EXPECT_EQ(r.LeggiValore(v.riga), v.stato);
        EXPECT_EQ(r.StatoValore, v.stato);
        if (v.stato != 0) continue;
        if (r.TipoValoreCorrente == TipoValoreDXF::Reale) {
            EXPECT_EQ(r.Valore.Reale, v.valore);
        } else {
            EXPECT_EQ(r.Valore.Intero, v.valore);
        }
    }
    // Texts are kept as read, with the keyword code of the trimmed, upper-cased text.
    ASSERT_EQ(r.LeggiCodice("0"), EsitoCodiceDXF::Accettato);
    EXPECT_EQ(r.LeggiValore(" line "), 0);
    EXPECT_EQ(r.Valore.Testo(), " line ");
    EXPECT_EQ(r.Valore.ParolaChiave, ParolaChiaveDXF::Line);
    EXPECT_EQ(r.LeggiValore(std::string(300, 'x')), 0);
    EXPECT_EQ(r.Valore.Testo().size(), TC_DXF_READER::kMaxTesto);
}

TEST(DxfReader, KnowsEveryKeywordInAnyCase) {
    const char* parole[] = {
        "SECTION",    "ENDSEC",   "EOF",     "HEADER",    "TABLES",     "TABLE",     "ENDTAB",
        "LTYPE",      "LAYER",    "STYLE",   "STANDARD",  "VIEW",       "BLOCKS",    "BLOCK",
        "ENDBLK",     "ENTITIES", "LINE",    "3DLINE",    "POINT",      "CIRCLE",    "ARC",
        "TRACE",      "SOLID",    "TEXT",    "SHAPE",     "INSERT",     "ATTRIB",    "POLYLINE",
        "VERTEX",     "SEQEND",   "3DFACE",  "DIMENSION", "VPORT",      "UCS",       "EXTRACTED",
        "CONTIGUOUS", "$ACADVER", "$USERR0", "$USERR1",   "$USERR2",    "$USERR3",   "$USERR4",
        "$USERR5",    "$USERR6",  "$USERR7", "$USERR8",   "$USERR9",    "$DRAGMODE", "$LIMMIN",
        "$LIMMAX",    "$EXTMIN",  "$EXTMAX", "$INSBASE",  "$REGENMODE", "$FILLMODE", "$TEXTMODE",
        "$ORTHOMODE",
    };
    for (int i = 0; i < ParolaChiaveDXF::Numero; ++i) {
        std::string minuscola = parole[i];
        for (char& c : minuscola) c = static_cast<char>(std::tolower(c));
        EXPECT_EQ(TC_DXF_READER::CodiceParolaChiave(parole[i]), i + 1) << parole[i];
        EXPECT_EQ(TC_DXF_READER::CodiceParolaChiave("  " + minuscola + " "), i + 1) << minuscola;
    }
    for (const char* nessuna :
         {"", " ", "LIN", "LINES", "POLYLINEX", "$USERR10", "line\t2", "ÈLINE", "Muri"})
        EXPECT_EQ(TC_DXF_READER::CodiceParolaChiave(nessuna), 0) << nessuna;
}

TEST(DxfReader, ReadsDecimalRealsExactly) {
    // Every plain decimal, short or long, with or without sign, and also where it ends a short
    // line, reads as from_chars reads it (which is exact).
    std::mt19937_64 g(7);
    TC_DXF_READER r;
    ASSERT_EQ(r.LeggiCodice("10"), EsitoCodiceDXF::Accettato);
    for (int i = 0; i < 200000; ++i) {
        std::string s;
        if (g() % 4 == 0) s += g() % 2 ? '-' : '+';
        const int intere = static_cast<int>(g() % 12);
        const int decimali = static_cast<int>(g() % 20);
        for (int k = 0; k < intere; ++k) s += static_cast<char>('0' + g() % 10);
        if (decimali > 0 || g() % 2) s += '.';
        for (int k = 0; k < decimali; ++k) s += static_cast<char>('0' + g() % 10);
        if (intere + decimali == 0) s += '0';
        double atteso = 0;
        const char* inizio = s.data() + (s[0] == '+' ? 1 : 0);
        ASSERT_EQ(std::from_chars(inizio, s.data() + s.size(), atteso).ec, std::errc()) << s;
        ASSERT_EQ(r.LeggiValore(s), 0) << s;
        ASSERT_EQ(r.Valore.Reale, atteso) << s;
        // The same number after blanks and a longer line.
        ASSERT_EQ(r.LeggiValore("   " + s + "  "), 0) << s;
        ASSERT_EQ(r.Valore.Reale, atteso) << s;
    }
}

// --- Malformed files: the reading stops with a message naming the line, or reads on right ---

TEST(DxfReader, HandlesLineEndsMarksAndLongLines) {
    const std::initializer_list<std::string_view> linea = {"0",  "LINE", "8",  "A", "10", "1",
                                                           "20", "2",    "11", "3", "21", "4"};
    std::string misti = Entita(linea, "\n");
    // CR LF, LF and CR alone in turn.
    {
        misti.clear();
        const std::string righe =
            Righe({"0",  "SECTION", "2",  "ENTITIES", "0",  "LINE", "8", "A",      "10", "1",
                   "20", "2",       "11", "3",        "21", "4",    "0", "ENDSEC", "0",  "EOF"},
                  "|");
        int k = 0;
        for (char c : righe) {
            if (c != '|') {
                misti += c;
                continue;
            }
            misti += k % 3 == 0 ? "\r\n" : k % 3 == 1 ? "\n" : "\r";
            ++k;
        }
    }
    const std::string lunga(300, 'L');
    const struct {
        const char* nome;
        std::string testo;
        std::vector<std::string> attesi;
    } casi[] = {
        {"LF", Entita(linea, "\n"), {kLinea}},
        {"CR LF", Entita(linea, "\r\n"), {kLinea}},
        {"CR alone", Entita(linea, "\r"), {kLinea}},
        {"mixed", misti, {kLinea}},
        {"no line end after EOF", Entita(linea).substr(0, Entita(linea).size() - 1), {kLinea}},
        {"byte-order mark", "\xEF\xBB\xBF" + Entita(linea, "\r\n"), {kLinea}},
        // Texts are Windows-1252, or UTF-8 after a byte-order mark or from version AC1021 on.
        {"1252 layer",
         Entita({"0", "POINT", "8", "Pareti \xE8", "10", "1", "20", "2"}),
         {"POINT Pareti è (1,2)"}},
        // The letter first, then more than eight plain ones.
        {"1252 layer starting with an accented letter",
         Entita({"0", "POINT", "8", "\xC8 MURI ESTERNI", "10", "1", "20", "2"}),
         {"POINT È MURI ESTERNI (1,2)"}},
        {"UTF-8 layer after a byte-order mark",
         "\xEF\xBB\xBF" + Entita({"0", "POINT", "8", "Pareti è", "10", "1", "20", "2"}),
         {"POINT Pareti è (1,2)"}},
        {"UTF-8 layer of AC1032",
         Righe({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1032", "0", "ENDSEC"}) +
             Entita({"0", "POINT", "8", "Pareti è", "10", "1", "20", "2"}),
         {"POINT Pareti è (1,2)"}},
        {"1252 layer of AC1015",
         Righe({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC"}) +
             Entita({"0", "POINT", "8", "Pareti \xE8", "10", "1", "20", "2"}),
         {"POINT Pareti è (1,2)"}},
        {"malformed UTF-8 layer",
         "\xEF\xBB\xBF" + Entita({"0", "POINT", "8", "A\xE8", "10", "1", "20", "2"}),
         {"POINT A\xEF\xBF\xBD (1,2)"}},
        // Lines over 255 characters: a text keeps its first characters, a number is read whole.
        {"long lines",
         Entita({"0", "TEXT", "1", lunga, "0", "LINE", "8", lunga, "10", "1", "20",
                 std::string(300, ' ') + "2", "11", "3", "21", "4" + std::string(300, ' ')}),
         {"LINE " + std::string(50, 'L') + " (1,2)-(3,4)"}},
        // AutoCAD writes 1e+20 in the header of an empty drawing: only entity values are
        // bounded.
        {"huge header value",
         Righe({"0", "SECTION", "2", "HEADER", "9", "$EXTMIN", "10", "1.000000E+20", "20", "1e+20",
                "0", "ENDSEC"}) +
             Entita(linea),
         {kLinea}},
        {"nothing after EOF is read", Entita(linea) + "garbage\n\x1A\n", {kLinea}},
        {"an empty ENTITIES section", Entita({}), {}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const Letto l = Leggi(caso.testo);
        EXPECT_TRUE(l.esito.Riuscita) << l.esito.Messaggio;
        EXPECT_EQ(l.record, caso.attesi);
    }
}

// The limits are inclusive: an entity value of magnitude 1e12 and the group code 1071 are
// read; the next value above the first leaves its entity out, the next group code stops the
// reading with the line named.
TEST(DxfReader, LimitsAcceptTheirOwnValueAndRefuseTheNext) {
    const struct {
        const char* nome;
        std::string testo;
        std::vector<std::string> attesi;   // when read
        std::vector<std::string> scartate; // the entities left out
        std::string messaggio;             // when refused
    } casi[] = {
        {"1e12",
         Entita({"0", "POINT", "8", "A", "10", "1e12", "20", "-1e12"}),
         {"POINT A (1e+12,-1e+12)"},
         {},
         ""},
        {"1000000000000.0",
         Entita({"0", "POINT", "8", "A", "10", "1000000000000.0", "20", "2"}),
         {"POINT A (1e+12,2)"},
         {},
         ""},
        {"1.000000000001e12",
         Entita({"0", "POINT", "8", "A", "10", "1.000000000001e12", "20", "2"}),
         {},
         {"riga 10 POINT A: 10 = 1.000000000001e12"},
         ""},
        {"-1000000000001",
         Entita({"0", "POINT", "8", "A", "10", "1", "20", "-1000000000001"}),
         {},
         {"riga 12 POINT A: 20 = -1000000000001"},
         ""},
        {"group code 1071",
         Entita({"0", "POINT", "8", "A", "10", "1", "20", "2", "1071", "5"}),
         {"POINT A (1,2)"},
         {},
         ""},
        {"group code 1072",
         Entita({"0", "POINT", "8", "A", "10", "1", "20", "2", "1072", "5"}),
         {},
         {},
         "Riga 13: 1072 non è un codice di gruppo DXF (vanno da 0 a 1071)."},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const Letto l = Leggi(caso.testo);
        EXPECT_EQ(l.esito.Riuscita, caso.messaggio.empty()) << l.esito.Messaggio;
        EXPECT_EQ(l.esito.Messaggio, caso.messaggio);
        if (caso.messaggio.empty()) EXPECT_EQ(l.record, caso.attesi);
        EXPECT_EQ(l.scartate, caso.scartate);
    }

    // A layer-table name keeps 255 characters, an entity's layer 50: a name of that length is
    // kept whole, one character more is cut to it.
    const auto nome = [](std::size_t n) {
        std::string t;
        for (std::size_t i = 0; i < n; ++i) t += static_cast<char>('A' + (i * 7) % 26);
        return t;
    };
    for (const std::size_t n : {std::size_t{255}, std::size_t{256}}) {
        SCOPED_TRACE(n);
        const std::string lungo = nome(n);
        const std::string testo =
            Righe({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "0", "LAYER", "2",
                   lungo, "62", "1", "0", "ENDTAB", "0", "ENDSEC"}) +
            Entita({"0", "POINT", "8", "A", "10", "1", "20", "2"});
        EXPECT_EQ(Leggi(testo).record,
                  (std::vector<std::string>{
                      "LAYER " + nome(255) + " colore 1 flag 0 tipo CONTIGUOS", "POINT A (1,2)"}));
    }
    for (const std::size_t n : {std::size_t{50}, std::size_t{51}}) {
        SCOPED_TRACE(n);
        const std::string strato = nome(n);
        EXPECT_EQ(Leggi(Entita({"0", "POINT", "8", strato, "10", "1", "20", "2"})).record,
                  (std::vector<std::string>{"POINT " + nome(50) + " (1,2)"}));
    }
}

TEST(DxfReader, StopsAtAMalformedLineNamingIt) {
    const std::string kNonDxf = "Il file non è un file DXF di testo: non può essere importato.";
    // The start of a PNG file: its signature and header chunk.
    static constexpr char kPng[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x02";
    const struct {
        const char* nome;
        std::string testo;
        std::int64_t riga;
        std::string messaggio;
    } casi[] = {
        {"group code not a number",
         Entita({"0", "LINE", "8", "A", "1O", "1", "20", "2", "11", "3", "21", "4"}), 9,
         "Riga 9: il codice di gruppo \"1O\" non è un numero intero."},
        {"empty group-code line", Entita({"0", "LINE", "", "A"}), 7,
         "Riga 7: manca il codice di gruppo (la riga è vuota)."},
        // A line missing: the values fall on group-code lines until a text does.
        {"a line missing", Entita({"0", "LINE", "8", "10", "1", "20", "2"}), 13,
         "Riga 13: il codice di gruppo \"ENDSEC\" non è un numero intero."},
        {"group code out of range (65536 + 10)",
         Entita({"0", "LINE", "8", "A", "65546", "1", "20", "2", "11", "3", "21", "4"}), 9,
         "Riga 9: 65546 non è un codice di gruppo DXF (vanno da 0 a 1071)."},
        {"negative group code", Entita({"0", "LINE", "-1", "A"}), 7,
         "Riga 7: -1 non è un codice di gruppo DXF (vanno da 0 a 1071)."},
        {"group code of 19 digits", Entita({"0", "LINE", "8", "A", "1000000000000000010", "1"}), 9,
         "Riga 9: 1000000000000000010 non è un codice di gruppo DXF (vanno da 0 a 1071)."},
        {"group code of 45 digits", Entita({"0", "LINE", std::string(45, '9'), "A"}), 7,
         "Riga 7: " + std::string(40, '9') +
             "... non è un codice di gruppo DXF (vanno da 0 a 1071)."},
        {"odd number of lines", Righe({"0", "SECTION", "2", "ENTITIES", "0"}), 5,
         "Riga 5: il file finisce dopo il codice di gruppo 0, senza il suo valore."},
        {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1A\x00", 22) + "\x01\x02", 0,
         "Il file è un DXF binario: per importarlo va salvato come DXF ASCII."},
        // What fails before any section of a DXF is met is no DXF text file: a picture, bytes,
        // some other text; so is a file of one line.
        {"a PNG picture", std::string(kPng, sizeof kPng - 1), 0, kNonDxf},
        {"bytes", std::string("\x07\xF3\0\x9C\x12\nA\xFF", 8), 0, kNonDxf},
        {"a comment, then a text", Righe({"999", "commento", "Pianta piano terra", "x"}), 0,
         kNonDxf},
        {"a number beyond the group codes", Righe({"20240101", "x"}), 0, kNonDxf},
        {"one line", "12", 0, kNonDxf},
        // Once a section is met, a fault is one of a DXF file, at its line.
        {"a bad group code in the header",
         Righe({"0", "SECTION", "2", "HEADER", "9", "$EXTMIN", "1.5", "abc"}), 7,
         "Riga 7: il codice di gruppo \"1.5\" non è un numero intero."},
        // A file that holds no drawing.
        {"empty file", "", 0, "Il file è vuoto: non contiene alcun disegno."},
        {"only a header",
         Righe({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "0", "ENDSEC", "0",
                "EOF"}),
         0, "Il file non contiene alcun disegno: manca la sezione ENTITIES."},
        {"tables without entities",
         Righe({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "A",
                "0", "ENDTAB", "0", "ENDSEC", "0", "EOF"}),
         0, "Il file non contiene alcun disegno: manca la sezione ENTITIES."},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const Letto l = Leggi(caso.testo);
        EXPECT_FALSE(l.esito.Riuscita);
        EXPECT_EQ(l.esito.Riga, caso.riga);
        EXPECT_EQ(l.esito.Messaggio, caso.messaggio);
        // No record is made of what came before the bad line either: none of these files gets
        // as far as a complete entity record.
        for (const std::string& r : l.record) EXPECT_TRUE(r.starts_with("LAYER")) << r;
    }
    // The files of the fixture script that hold no drawing.
    for (const char* file : {"vuoto.dxf", "solo_header.dxf"}) {
        SCOPED_TRACE(file);
        const Letto l = LeggiFile(Fixture(file));
        EXPECT_FALSE(l.esito.Riuscita);
        EXPECT_EQ(l.esito.Riga, 0);
        EXPECT_NE(l.esito.Messaggio.find("non contiene alcun disegno"), std::string::npos);
    }
}

// An entity with a fault of its own is left out with its line, layer and why; the reading
// goes on, and what comes after it arrives.
TEST(DxfReader, LeavesOutAnEntityWithAFaultOfItsOwn) {
    std::string molte = Righe({"0", "SECTION", "2", "ENTITIES"});
    for (int i = 0; i < 7; ++i) molte += Righe({"0", "POINT", "10", "1", "20", "-4e12"});
    molte += Righe({"0", "POINT", "10", "1", "20", "2", "0", "ENDSEC", "0", "EOF"});
    const struct {
        const char* nome;
        std::string testo;
        std::vector<std::string> attesi;
        std::vector<std::string> scartate;
    } casi[] = {
        {"a stray line between two walls",
         Entita({"0",  "LINE",
                 "8",  "MURI",
                 "10", "0",
                 "20", "0",
                 "11", "5",
                 "21", "0",
                 "0",  "LINE",
                 "8",  "MURI",
                 "10", "1",
                 "20", "1",
                 "11", "1000000001000.0",
                 "21", "1",
                 "0",  "LINE",
                 "8",  "MURI",
                 "10", "5",
                 "20", "0",
                 "11", "5",
                 "21", "4"}),
         {"LINE MURI (0,0)-(5,0)", "LINE MURI (5,0)-(5,4)"},
         {"riga 26 LINE MURI: 11 = 1000000001000.0"}},
        // The layer named after the value; of two values beyond range the first is told. The
        // point after it has no layer: "0".
        {"layer after the value",
         Entita({"0", "CIRCLE", "10", "2e12", "20", " -5e13 ", "40", "1", "8", "Pilastri", "0",
                 "POINT", "10", "1", "20", "2"}),
         {"POINT 0 (1,2)"},
         {"riga 8 CIRCLE Pilastri: 10 = 2e12"}},
        {"no layer, a value between blanks",
         Entita({"0", "ARC", "10", "0", "20", "0", "40", "1", "50", "0", "51", " 9e15 "}),
         {},
         {"riga 16 ARC 0: 51 = 9e15"}},
        // A value the entity does not keep: a circle has no angles.
        {"a circle's angle",
         Entita({"0", "CIRCLE", "8", "A", "10", "1", "20", "2", "40", "3", "50", "1e20"}),
         {"CIRCLE A (1,2) r 3"},
         {}},
        // A text is not collected: its values leave nothing out, whatever came before it.
        {"a text far away after a line",
         Entita({"0", "LINE", "10", "0",    "20", "0", "11", "1", "21", "1",
                 "0", "TEXT", "10", "5e13", "20", "0", "40", "1", "1",  "Nota"}),
         {"LINE 0 (0,0)-(1,1)"},
         {}},
        // A polyline takes its vertices with it; what follows, a polyline too, arrives.
        {"a polyline's elevation",
         Entita({"0",  "POLYLINE", "8",  "MURI",   "66", "1",    "70", "0",        "30", "1e14",
                 "0",  "VERTEX",   "10", "0",      "20", "0",    "0",  "VERTEX",   "10", "1",
                 "20", "0",        "0",  "SEQEND", "0",  "LINE", "8",  "PORTE",    "10", "0",
                 "20", "0",        "11", "1",      "21", "1",    "0",  "POLYLINE", "8",  "MURI",
                 "70", "1",        "0",  "VERTEX", "10", "2",    "20", "2",        "0",  "SEQEND"}),
         {"LINE PORTE (0,0)-(1,1)", "POLYLINE MURI tipo 1", "VERTEX MURI (2,2)"},
         {"riga 14 POLYLINE MURI: 30 = 1e14"}},
        // A vertex leaves the rest of its polyline.
        {"a vertex",
         Entita({"0",  "POLYLINE", "8",  "MURI",   "66", "1",      "70", "1",    "0",  "VERTEX",
                 "10", "0",        "20", "0",      "0",  "VERTEX", "8",  "MURI", "10", "-3e12",
                 "20", "0",        "0",  "VERTEX", "10", "4",      "20", "3",    "0",  "SEQEND"}),
         {"POLYLINE MURI tipo 1", "VERTEX MURI (0,0)", "VERTEX MURI (4,3)"},
         {"riga 24 VERTEX MURI: 10 = -3e12"}},
        // An extrusion direction must be a unit vector: the line of its last code is named.
        {"extrusion of length 2",
         Entita({"0", "CIRCLE", "8",    "A", "10", "1",  "20", "2",  "40", "3",  "230", "2",  "210",
                 "0", "0",      "LINE", "8", "A",  "10", "1",  "20", "2",  "11", "3",   "21", "4"}),
         {kLinea},
         {"riga 18 CIRCLE A: estrusione"}},
        {"extrusion of length 0",
         Entita({"0",  "SOLID", "10", "0", "20",  "0", "11",  "1", "21",  "0",
                 "12", "0",     "22", "1", "210", "0", "220", "0", "230", "0"}),
         {},
         {"riga 24 SOLID 0: estrusione"}},
        {"a polyline's extrusion",
         Entita(
             {"0", "POLYLINE", "220", "-1.5", "0", "VERTEX", "10", "1", "20", "2", "0", "SEQEND"}),
         {},
         {"riga 8 POLYLINE 0: estrusione"}},
        // A circle or an arc without radius: the line of its keyword.
        {"circle without radius",
         Entita({"0", "CIRCLE", "8", "A", "10", "1", "20", "2"}),
         {},
         {"riga 6 CIRCLE A: senza raggio"}},
        {"arc without radius",
         Entita({"0", "LINE", "8", "A", "0", "ARC", "8", "A", "10", "1", "20", "2", "50", "0", "51",
                 "90"}),
         {},
         {"riga 10 ARC A: senza raggio"}},
        // However many, the first few are listed and all are counted.
        {"seven points",
         molte,
         {"POINT 0 (1,2)"},
         {"riga 10 POINT 0: 20 = -4e12", "riga 16 POINT 0: 20 = -4e12",
          "riga 22 POINT 0: 20 = -4e12", "riga 28 POINT 0: 20 = -4e12",
          "riga 34 POINT 0: 20 = -4e12", "in tutto 7"}},
    };
    LettiFinoInFondo(casi);
}

// A value that does not convert for its code leaves its field unset: the entity it is meant
// for is left out and listed with the value as written, and the reading goes on. A value of
// anything the reader does not keep has no effect.
TEST(DxfReader, AValueThatDoesNotConvertLeavesOutOnlyItsEntity) {
    const std::string linea = Righe({"0", "LINE", "8", "A", "10", "1", "20", "2", "11", "3", "21",
                                     "4", "0", "ENDSEC", "0", "EOF"});
    // An ENTITIES section: the pairs given, then kLinea.
    const auto entita = [&](std::initializer_list<std::string_view> coppie) {
        return Righe({"0", "SECTION", "2", "ENTITIES"}) + Righe(coppie) + linea;
    };
    const struct {
        const char* nome;
        std::string testo;
        std::vector<std::string> attesi;
        std::vector<std::string> scartate;
    } casi[] = {
        {"decimal comma, between blanks",
         entita({"0", "LINE", "8", "MURI", "10", " 600,0 ", "20", "0", "11", "600", "21", "4000"}),
         {kLinea},
         {"riga 10 LINE MURI: 10 non valido: 600,0"}},
        {"not a number",
         entita({"0", "POINT", "8", "P", "10", "nan", "20", "2"}),
         {kLinea},
         {"riga 10 POINT P: 10 non valido: nan"}},
        // Without its radius, the circle is told for its value, not as one without radius.
        {"infinite radius",
         entita({"0", "CIRCLE", "10", "1", "20", "2", "40", "1e999"}),
         {kLinea},
         {"riga 12 CIRCLE 0: 40 non valido: 1e999"}},
        {"a long value, of the file's code page",
         entita({"0", "POINT", "10", std::string(45, 'x') + "\xB0", "20", "2"}),
         {kLinea},
         {"riga 8 POINT 0: 10 non valido: " + std::string(40, 'x') + "..."}},
        {"a degree sign",
         entita({"0", "POINT", "10", "12\xB0", "20", "2"}),
         {kLinea},
         {"riga 8 POINT 0: 10 non valido: 12\u00B0"}},
        {"an extrusion",
         entita({"0", "CIRCLE", "8", "A", "10", "1", "20", "2", "40", "3", "230", "nan"}),
         {kLinea},
         {"riga 16 CIRCLE A: 230 non valido: nan"}},
        // A polyline's flags: it goes with its vertices.
        {"a polyline's flags",
         entita({"0", "POLYLINE", "8", "MURI", "66", "1", "70", "uno", "0", "VERTEX", "10", "0",
                 "20", "0", "0", "SEQEND"}),
         {kLinea},
         {"riga 12 POLYLINE MURI: 70 non valido: uno"}},
        // What the reader does not keep: a line has no code 40, a text is not collected, the
        // header and a layer entry's colour and flags are no entity (the entry arrives without
        // them).
        {"a value a line does not keep",
         entita({"0", "LINE", "8", "A", "10", "1", "20", "2", "11", "3", "21", "4", "40", "nan"}),
         {kLinea, kLinea},
         {}},
        {"a text",
         entita({"0", "TEXT", "10", "12,5", "20", "0", "40", "1", "1", "Nota"}),
         {kLinea},
         {}},
        {"the header",
         Righe({"0", "SECTION", "2", "HEADER", "9", "$EXTMIN", "10", "abc", "20", "0", "0",
                "ENDSEC"}) +
             entita({}),
         {kLinea},
         {}},
        {"a layer entry",
         Righe({"0", "SECTION", "2",  "TABLES",      "0",  "TABLE", "2", "LAYER",  "0", "LAYER",
                "2", "A",       "62", "99999999999", "70", "x",     "0", "ENDTAB", "0", "ENDSEC"}) +
             entita({}),
         {"LAYER A colore 0 flag 0 tipo CONTIGUOS", kLinea},
         {}},
    };
    LettiFinoInFondo(casi);
}

// A file cut inside a group-code line, after the blanks that right-align the code, ends with a
// line of blanks only: it is told as the same file cut at the line end before it, not as a
// file with an empty line.
TEST(DxfReader, AFileCutInsideALineIsToldAsOneCutAtALineEnd) {
    // The fixture script's plan, cut so.
    const std::string troncata = LeggiByte(Fixture("pianta_troncata.dxf"));
    ASSERT_TRUE(troncata.ends_with("\n  "));
    const Letto dentro = LeggiFile(Fixture("pianta_troncata.dxf"));
    const Letto aCapo = Leggi(troncata.substr(0, troncata.size() - 2));
    EXPECT_FALSE(dentro.esito.Riuscita);
    EXPECT_EQ(dentro.esito.Messaggio, aCapo.esito.Messaggio);
    EXPECT_EQ(dentro.esito.Riga, aCapo.esito.Riga);
    const auto righe = std::count(troncata.begin(), troncata.end(), '\n');
    EXPECT_EQ(dentro.esito.Messaggio, "Il file DXF è incompleto: finisce alla riga " +
                                          std::to_string(righe) +
                                          " senza la fine del disegno (EOF).");
    EXPECT_EQ(dentro.record, aCapo.record);

    // Cut where a value or a group code is due, with blanks and tabs, after any line end.
    const std::string testa =
        Righe({"0", "SECTION", "2", "ENTITIES", "0", "POINT", "10", "1"}, "\r\n");
    for (const std::string& resto : {std::string("20\r\n"), std::string()}) {
        for (const char* bianchi : {" ", "  \t", "\t"}) {
            SCOPED_TRACE(resto + bianchi);
            const Letto cut = Leggi(testa + resto + bianchi);
            EXPECT_EQ(cut.esito.Messaggio, Leggi(testa + resto).esito.Messaggio);
            EXPECT_EQ(cut.esito.Riga, Leggi(testa + resto).esito.Riga);
        }
    }
    // A last line of blanks that is no cut line: the file ends with it, after its EOF marker.
    EXPECT_TRUE(Leggi(Entita({"0", "POINT", "10", "1", "20", "2"}) + "   ").esito.Riuscita);
    // Blanks inside the file are still an empty group-code line.
    EXPECT_EQ(Leggi(Entita({"0", "POINT", "  ", "1"})).esito.Messaggio,
              "Riga 7: manca il codice di gruppo (la riga è vuota).");
}

// A file cut at a line end, without its EOF marker, inside the entities, a table or a
// polyline is incomplete: the last entity would otherwise be lost without a word. Cut where
// nothing is open (before any section) it holds no drawing, and says so.
TEST(DxfReader, AFileCutAtALineEndWithoutItsEofIsIncomplete) {
    const std::string intero =
        Righe({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "A",
               "0", "ENDTAB", "0", "ENDSEC"}) +
        Entita({"0", "LINE",   "8",  "A", "10",       "1", "20", "2",     "11",
                "3", "21",     "4",  "0", "POLYLINE", "8", "A",  "70",    "1",
                "0", "VERTEX", "10", "0", "20",       "0", "0",  "SEQEND"});
    ASSERT_TRUE(Leggi(intero).esito.Riuscita);
    const std::size_t fineSezioni = intero.size() - std::string("0\nEOF\n").size();
    for (std::size_t taglio = std::string("0\nSECTION\n2\nTABLES\n").size(); taglio < fineSezioni;
         taglio = intero.find('\n', taglio) + 1) {
        const std::string testo = intero.substr(0, taglio);
        if (std::count(testo.begin(), testo.end(), '\n') % 2 != 0) continue; // code without value
        SCOPED_TRACE(testo);
        const Letto l = Leggi(testo);
        EXPECT_FALSE(l.esito.Riuscita);
        EXPECT_NE(l.esito.Messaggio.find("Il file DXF è incompleto: finisce alla riga " +
                                         std::to_string(l.esito.Righe)),
                  std::string::npos)
            << l.esito.Messaggio;
    }
    const Letto commento = Leggi(Righe({"999", "commento"}));
    EXPECT_FALSE(commento.esito.Riuscita);
    EXPECT_EQ(commento.esito.Messaggio,
              "Il file non contiene alcun disegno: manca la sezione ENTITIES.");
}

// --- Blocks and files ---

TEST(DxfReader, ReadsTheSameWhereverABlockEnds) {
    // A text of every line-end kind, split at every byte: the first part is read as a block
    // that may go on, what it left is read again with the rest, as the file reader does.
    std::string testo = Righe({"0", "SECTION", "2", "ENTITIES"}, "\r\n");
    for (int i = 0; i < 12; ++i) {
        const char* fine = i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\r" : "\n";
        testo +=
            Righe({"0", "LINE", "8", "A", "10", "1", "20", "2", "11", "3", "21", std::to_string(i)},
                  fine);
    }
    testo += Righe({"0", "ENDSEC", "0", "EOF"}, "\r\n");
    const Letto intero = Leggi(testo);
    ASSERT_TRUE(intero.esito.Riuscita) << intero.esito.Messaggio;
    ASSERT_EQ(intero.record.size(), 12u);
    for (std::size_t taglio = 0; taglio <= testo.size(); ++taglio) {
        SCOPED_TRACE(taglio);
        TC_DXF_READER r;
        std::vector<std::string> record;
        const RecordDXF raccogli = [&](std::uint8_t c) { record.push_back(Descrivi(r, c)); };
        const AvanzamentoDXF a =
            r.LeggiRighe(std::string_view(testo).substr(0, taglio), false, raccogli);
        ASSERT_LE(a.Usati, taglio);
        // Only a block that holds the whole EOF line reads it.
        if (a.Esito != EsitoRigaDXF::FineFile) {
            ASSERT_EQ(a.Esito, EsitoRigaDXF::Continua);
            const AvanzamentoDXF b =
                r.LeggiRighe(std::string_view(testo).substr(a.Usati), true, raccogli);
            EXPECT_EQ(b.Esito, EsitoRigaDXF::FineFile);
        }
        EXPECT_EQ(record, intero.record);
        EXPECT_EQ(r.RigheLette, intero.esito.Righe);
    }
}

// Pairs are read in place where they lie in a block; any line of another form goes through the
// general step. Each form below, read with plenty of the block after it, must give what the
// general step alone gives line by line: the same records, values, lines and stop.
TEST(DxfReader, ReadsInPlaceAsTheGeneralStepReadsLineByLine) {
    const auto rigaPerRiga = [](std::string_view testo) {
        TC_DXF_READER r;
        std::vector<std::string> record;
        for (std::size_t i = 0; i < testo.size();) {
            std::size_t f = i;
            while (f < testo.size() && testo[f] != '\n' && testo[f] != '\r') ++f;
            const std::string_view riga = testo.substr(i, f - i);
            i = f == testo.size()                                                  ? f
                : testo[f] == '\r' && f + 1 < testo.size() && testo[f + 1] == '\n' ? f + 2
                                                                                   : f + 1;
            ++r.RigheLette;
            EsitoRigaDXF e = r.LeggiRiga(riga);
            if (e == EsitoRigaDXF::Record) {
                record.push_back(Descrivi(r, r.RecordCompleto));
                e = r.CompletaRiga();
            }
            if (e != EsitoRigaDXF::Continua) break;
        }
        record.push_back("righe " + std::to_string(r.RigheLette));
        for (const std::string& e : Scartate(r)) record.push_back(e);
        return record;
    };
    const std::string seguito(200, ' ');
    const std::string lunga(300, 'x');
    // A line with each form in the middle of a point, then more entities to read.
    const auto caso = [&](std::string_view codice, std::string_view valore, std::string_view fine) {
        std::string s = Righe({"0", "SECTION", "2", "ENTITIES", "0", "POINT", "8", "A"}, fine);
        s += std::string(codice) + std::string(fine) + std::string(valore) + std::string(fine);
        for (int i = 0; i < 6; ++i)
            s += Righe({"0", "POINT", "8", "B", " 10", "1.5", " 20", "-2.25"}, fine);
        return s + Righe({"999", seguito, "0", "ENDSEC", "0", "EOF"}, fine);
    };
    const std::pair<const char*, const char*> forme[] = {
        {" 10", "12.5"},
        {"10", "12.5"},
        {"  10", "12.5"},
        {"    10", "12.5"},
        {"\t10", "12.5"},
        {" 10 ", "12.5"},
        {"+10", "12.5"},
        {"0010", "12.5"},
        {"00010", "12.5"},
        {"010", "12.5"},
        {" 10", " 12.5"},
        {" 10", "12.5 "},
        {" 10", "+12.5"},
        {" 10", "-12.5"},
        {" 10", ".5"},
        {" 10", "5."},
        {" 10", "1e3"},
        {" 10", "1.5E+01"},
        {" 10", "-"},
        {" 10", "."},
        {" 10", ""},
        {" 10", "12,5"},
        {" 10", "1234567890.123456789"},
        {" 10", "12345678901234567890"},
        {" 10", "9007199254740993"},
        {" 10", "0.00000000000000000000001"},
        {" 10", "1e13"},
        {" 10", "123456789012.5"},
        {" 10", "1000000000000.0"},
        {" 10", "1000000000000.5"},
        {" 10", "-2000000000000"},
        {" 62", "5"},
        {" 62", "-5"},
        {" 62", "+5"},
        {" 62", "123456789"},
        {" 62", "1234567890"},
        {" 62", "2147483648"},
        {" 62", "0000000005"},
        {" 62", "5 "},
        {" 62", ""},
        {"  8", "MURI"},
        {"  8", " MURI "},
        {"  8", ""},
        {"  8", "LINE"},
        {"  8", "Muri \xE8"},
        {"  8", lunga.c_str()},
        {"  0", "line"},
        {"  0", " VERTEX"},
        {"  0", "ENTITIES"},
        {"  0", "TEXT"},
        {"  0", "EOF"},
        {"  2", "ENTITIES"},
        {"100", "AcDbEntity"},
        {" 60", "anything"},
        {"1071", "5"},
        {"1072", "5"},
        {"9999", "5"},
        {"-1", "5"},
        {"abc", "5"},
        {"", "5"},
        {"1004", "300"},
    };
    int finoInFondo = 0;
    for (const std::string_view fine : {"\r\n", "\n", "\r"}) {
        for (const auto& [codice, valore] : forme) {
            const std::string testo = caso(codice, valore, fine);
            SCOPED_TRACE(testo.substr(0, 80));
            TC_DXF_READER r;
            std::vector<std::string> record;
            const RecordDXF raccogli = [&](std::uint8_t c) { record.push_back(Descrivi(r, c)); };
            const AvanzamentoDXF a = r.LeggiRighe(testo, true, raccogli);
            record.push_back("righe " + std::to_string(r.RigheLette));
            for (const std::string& e : Scartate(r)) record.push_back(e);
            EXPECT_EQ(record, rigaPerRiga(testo));
            if (a.Esito == EsitoRigaDXF::FineFile) ++finoInFondo;
        }
    }
    // Most forms are read, the rest stop the reading at their line.
    EXPECT_GT(finoInFondo, 100);
}

TEST(DxfReader, ReadsAFileThroughBlocksAndLongLines) {
    // Over several blocks of the file reader, with a line longer than a block and a CR LF
    // across a block boundary.
    // A directory of its own: other builds of the tests may run at the same time.
    const TempDir cartella;
    const std::string percorso = cartella / "blocchi.dxf";
    std::string testo = Righe({"0", "SECTION", "2", "ENTITIES", "0", "TEXT", "1"}, "\r\n");
    testo += std::string(3 << 20, 'T') + "\r\n";
    const std::string linea =
        Righe({"0", "LINE", "8", "A", "10", "1", "20", "2", "11", "3", "21", "4"}, "\r\n");
    while (testo.size() < (5u << 20)) testo += linea;
    testo += Righe({"0", "ENDSEC", "0", "EOF"}, "\r\n");
    {
        std::ofstream f(percorso, std::ios::binary | std::ios::trunc);
        f.write(testo.data(), static_cast<std::streamsize>(testo.size()));
    }
    const Letto daFile = LeggiFile(percorso);
    const Letto daTesto = Leggi(testo);
    EXPECT_TRUE(daFile.esito.Riuscita) << daFile.esito.Messaggio;
    EXPECT_TRUE(daFile.esito.FineFile);
    EXPECT_GT(daFile.record.size(), 10000u);
    EXPECT_EQ(daFile.record, daTesto.record);
    EXPECT_EQ(daFile.esito.Righe, daTesto.esito.Righe);

    TC_DXF_READER r;
    EXPECT_THROW(LeggiFileDXF(Fixture("non_esiste.dxf"), r, [](std::uint8_t) {}),
                 platform::IoError);
}
