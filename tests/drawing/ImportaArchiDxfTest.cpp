// The DXF import's polylines whose sides are arcs (a vertex's bulge): each such side arrives as
// vertices on its arc, so the drawing's extents, picks and painting follow the arc.

#include "drawing/ArchiPolilineaDXF.h"
#include "drawing/PaintVettoriale1.h"

#include "SuperficieRegistrata.h"

#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace T = TipoEntita;

namespace {

constexpr double kPi = std::numbers::pi;

std::string Righe(std::initializer_list<std::string_view> righe) {
    std::string s;
    for (std::string_view r : righe) {
        s += r;
        s += "\r\n";
    }
    return s;
}

std::string Dxf(std::string_view entita) {
    return Righe({"0", "SECTION", "2", "ENTITIES"}) + std::string(entita) +
           Righe({"0", "ENDSEC", "0", "EOF"});
}

// A POLYLINE of the flags given, its vertices (x, y, bulge, vertex flags) and its SEQEND.
struct V {
    double x, y, bulge = 0;
    int flag = 0;
};
std::string Polilinea(int flag, std::initializer_list<V> vertici) {
    std::string s =
        Righe({"0", "POLYLINE", "8", "0", "66", "1", "70"}) + std::to_string(flag) + "\r\n";
    for (const V& v : vertici) {
        s += Righe({"0", "VERTEX", "8", "0", "10"}) + std::to_string(v.x) + "\r\n20\r\n" +
             std::to_string(v.y) + "\r\n";
        if (v.bulge != 0) s += "42\r\n" + std::to_string(v.bulge) + "\r\n";
        if (v.flag != 0) s += "70\r\n" + std::to_string(v.flag) + "\r\n";
    }
    return s + Righe({"0", "SEQEND"});
}

// The half-circle room: 4.00 x 3.00 m, its right wall a half circle of 1.50 m.
const std::string kStanza = Polilinea(1, {{0, 0}, {4000, 0, 1.0}, {4000, 3000}, {0, 3000}});

// A side of a polyline as ezdxf gives it (world coordinates, y up).
struct Lato {
    double x1, y1, x2, y2;
    bool arco = false;
    double cx = 0, cy = 0, r = 0, a1 = 0, a2 = 0; // counterclockwise from a1 to a2
};
struct Attesa {
    std::string strato;
    double minX, minY, maxX, maxY;
    std::vector<Lato> lati;
};

std::vector<Attesa> LeggiAttese(const std::string& nome) {
    std::ifstream f(nome);
    std::vector<Attesa> r;
    std::string riga;
    while (std::getline(f, riga)) {
        std::istringstream s(riga);
        std::string tipo;
        s >> tipo;
        if (tipo == "POLILINEA") {
            Attesa a;
            s >> a.strato >> a.minX >> a.minY >> a.maxX >> a.maxY;
            r.push_back(a);
            continue;
        }
        Lato l;
        s >> l.x1 >> l.y1 >> l.x2 >> l.y2;
        if (tipo == "ARCO") {
            l.arco = true;
            s >> l.cx >> l.cy >> l.r >> l.a1 >> l.a2;
        }
        if (!r.empty()) r.back().lati.push_back(l);
    }
    return r;
}

double Normale(double a) {
    a = std::fmod(a, 2 * kPi);
    return a < 0 ? a + 2 * kPi : a;
}

struct ImportaArchi : ::testing::Test {
    TPaintVettoriale1 p;
    TC_VETTORIALE& v = p.Modello();
    TempDir dir;

    EsitoLetturaDXF Leggi(const std::string& testo) {
        const std::string nome = dir / "archi.dxf";
        platform::WriteFileAtomic(nome, testo);
        return p.ImportaDXF(nome);
    }
    const std::list<TEntitaRec>& Entita() { return v.Molecole(0).front().Entita; }
};

} // namespace

// What ezdxf makes of the fixture's polylines: every file vertex where the file puts it, the
// vertices between the ends of a bulged side on ezdxf's arc, in order, from end to end of it,
// no chord farther from the arc than the share of the radius promised; the extents of each
// polyline those of ezdxf's path. The sides: a half circle, a closing side, a negative bulge,
// a curve fit's arcs, and arcs of a mirrored polyline.
TEST_F(ImportaArchi, BulgedSidesArriveOnEzdxfsArcs) {
    const std::string cartella = std::string(TALVO_FIXTURES_DIR) + "/dxf/";
    const std::vector<Attesa> attese = LeggiAttese(cartella + "archi_polilinee.atteso");
    ASSERT_EQ(attese.size(), 5u);
    const EsitoLetturaDXF esito = p.ImportaDXF(cartella + "archi_polilinee.dxf");
    ASSERT_TRUE(esito.Riuscita) << esito.Messaggio;
    EXPECT_EQ(esito.Avviso, "");
    ASSERT_EQ(Entita().size(), attese.size());

    auto e = Entita().begin();
    for (const Attesa& a : attese) {
        SCOPED_TRACE(a.strato);
        ASSERT_EQ(e->Tipo, T::Polilinea);
        // World coordinates, y up, as the file has them.
        std::vector<std::pair<double, double>> q;
        for (const TVerticeRec& x : e->Vertici) q.emplace_back(x.X, -x.Y);
        ++e;
        double raggioMassimo = 0;
        for (const Lato& l : a.lati) raggioMassimo = std::max(raggioMassimo, l.r);
        const double tolleranza = ArchiPolilineaDXF::kScartoRelativo * raggioMassimo + 1e-3;
        double minX = q[0].first, maxX = minX, minY = q[0].second, maxY = minY;
        for (const auto& [x, y] : q) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
        EXPECT_NEAR(minX, a.minX, tolleranza);
        EXPECT_NEAR(minY, a.minY, tolleranza);
        EXPECT_NEAR(maxX, a.maxX, tolleranza);
        EXPECT_NEAR(maxY, a.maxY, tolleranza);

        const auto uguale = [](std::pair<double, double> p, double x, double y) {
            return std::fabs(p.first - x) <= 1e-6 && std::fabs(p.second - y) <= 1e-6;
        };
        std::size_t i = 0;
        for (const Lato& l : a.lati) {
            SCOPED_TRACE(testing::Message() << "side from " << l.x1 << " " << l.y1);
            ASSERT_LT(i, q.size());
            ASSERT_TRUE(uguale(q[i], l.x1, l.y1)) << q[i].first << " " << q[i].second;
            std::size_t j = i + 1;
            while (j < q.size() && !uguale(q[j], l.x2, l.y2)) ++j;
            ASSERT_LT(j, q.size()) << "the side's end is missing";
            if (!l.arco) {
                EXPECT_EQ(j, i + 1) << "a straight side has no vertices between its ends";
                i = j;
                continue;
            }
            const double ampiezza = Normale(l.a2 - l.a1);
            double percorso = 0;
            for (std::size_t k = i; k < j; ++k) {
                const double ax = q[k].first - l.cx, ay = q[k].second - l.cy;
                const double bx = q[k + 1].first - l.cx, by = q[k + 1].second - l.cy;
                EXPECT_NEAR(std::hypot(bx, by), l.r, 1e-9 * l.r + 1e-7);
                // Within the arc, not on the rest of its circle.
                EXPECT_LE(Normale(std::atan2(by, bx) - l.a1), ampiezza + 1e-9);
                percorso += std::atan2(std::fabs(ax * by - ay * bx), ax * bx + ay * by);
                const double mx = (ax + bx) / 2, my = (ay + by) / 2;
                EXPECT_LE(l.r - std::hypot(mx, my),
                          ArchiPolilineaDXF::kScartoRelativo * l.r * (1 + 1e-6));
            }
            // From end to end once, always forward.
            EXPECT_NEAR(percorso, ampiezza, 1e-9);
            i = j;
        }
        EXPECT_EQ(i + 1, q.size());
    }
}

// The room whose right wall is a half circle is 5.50 m wide: the drawing's extents, the fit of
// the view and a pick on the wall's farthest point follow the arc.
TEST_F(ImportaArchi, TheHalfCircleRoomIsFiveAndAHalfMetresWideAndItsWallIsPicked) {
    ASSERT_TRUE(Leggi(Dxf(kStanza)).Riuscita);
    ASSERT_EQ(Entita().size(), 1u);
    // A half circle costs a few hundred vertices, not thousands.
    EXPECT_LT(Entita().front().Vertici.size(), 400u);
    EXPECT_FALSE(v.CalcolaEstensioni(0, -1));
    EXPECT_NEAR(v.Estensioni.MinX, 0, 1e-9);
    EXPECT_NEAR(v.Estensioni.MaxX, 5500, 5500 * ArchiPolilineaDXF::kScartoRelativo);
    EXPECT_NEAR(v.Estensioni.Larghezza, 5500, 5500 * ArchiPolilineaDXF::kScartoRelativo);
    EXPECT_NEAR(v.Estensioni.Altezza, 3000, 1e-9);

    SuperficieRegistrata s;
    p.ImpostaSuperficie(&s);
    p.ImpostaDimensioni(400, 300);
    p.Paint();
    int x = 0, y = 0;
    ASSERT_TRUE(p.ModelloASchermo(5500, -1500, x, y));
    EXPECT_GT(x, 300); // the fit holds the whole room, the arc included
    EXPECT_LT(x, 400);
    EXPECT_EQ(p.CercaElemento(x, y, 0), TPaintVettoriale1::kEntita);
    EXPECT_EQ(v.EntitaSelezionata, &Entita().front());
}

// Where a bulge makes no arc: the last vertex of an open polyline (no side follows it), a
// closed polyline's last vertex when it repeats the first, a 3D polyline, the control frame of
// a spline fit; and a record after the polyline is no vertex of it.
TEST_F(ImportaArchi, OnlyTheSidesOfTwoDimensionalPolylinesBecomeArcs) {
    struct Caso {
        const char* nome;
        std::string entita;
        std::size_t vertici; // those of the file, with the closing one
        bool archi;          // and more on the arcs
    };
    const std::string dueVersi = Polilinea(0, {{0, 0, 0.5}, {10, 0, -0.5}, {20, 0}});
    const Caso casi[] = {
        {"open, bulge on its last vertex", Polilinea(0, {{0, 0}, {10, 0}, {10, 10, 1.0}}), 3,
         false},
        {"closed, first vertex repeated", Polilinea(1, {{0, 0}, {10, 0}, {10, 10}, {0, 0, 1.0}}), 4,
         false},
        {"3D polyline", Polilinea(8, {{0, 0, 1.0}, {10, 0}}), 2, false},
        {"spline frame", Polilinea(4, {{0, 0, 1.0, 16}, {0, 0, 0, 8}, {10, 0, 0, 8}}), 2, false},
        {"a line after a polyline",
         Polilinea(0, {{0, 0}, {10, 0, 1.0}}) +
             Righe({"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "5", "21", "5"}),
         2, false},
        {"closed, its closing side bulged", Polilinea(1, {{0, 0}, {10, 0}, {10, 10, 1.0}}), 4,
         true},
        {"open, a side bulged each way", dueVersi, 3, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(Leggi(Dxf(c.entita)).Riuscita);
        const std::size_t n = Entita().front().Vertici.size();
        if (c.archi) {
            EXPECT_GT(n, c.vertici);
        } else {
            EXPECT_EQ(n, c.vertici);
        }
    }
    // A positive bulge turns counterclockwise seen from above (y up): from (0, 0) to (10, 0)
    // below the chord, 5 x 0.5 from it at most; the negative one after it, above.
    ASSERT_TRUE(Leggi(Dxf(dueVersi)).Riuscita);
    double sotto = 0, sopra = 0;
    for (const TVerticeRec& x : Entita().front().Vertici) {
        const double y = -x.Y;
        if (x.X > 0 && x.X < 10) {
            EXPECT_LT(y, 0) << x.X;
            sotto = std::min(sotto, y);
        } else if (x.X > 10 && x.X < 20) {
            EXPECT_GT(y, 0) << x.X;
            sopra = std::max(sopra, y);
        }
    }
    EXPECT_NEAR(sotto, -2.5, 2.5e-4);
    EXPECT_NEAR(sopra, 2.5, 2.5e-4);
}

// A file of countless bulges cannot make the arcs exhaust the memory: past their share of
// points the arcs take coarser steps, within 2% of the radius, then arrive as their chords.
TEST(ArchiPolilineaDXF, PastTheirShareOfPointsArcsGetCoarserThenBecomeChords) {
    ArchiPolilineaDXF archi(1000, 100);
    std::vector<std::size_t> punti;
    for (int i = 0; i < 12; ++i) {
        // A donut: two half circles of radius 5 about (0, 0).
        archi.Inizia(EstrusioneDXF{}, true);
        EXPECT_TRUE(archi.Vertice({-5, 0, 0}, 1).empty());
        for (int lato = 0; lato < 2; ++lato) {
            // Each call reuses the same buffer: taken before the next.
            const std::vector<PuntoDXF> q =
                lato == 0 ? archi.Vertice({5, 0, 0}, 1) : archi.Chiusura();
            punti.push_back(q.size());
            for (const PuntoDXF& p : q) EXPECT_NEAR(std::hypot(p.X, p.Y), 5, 1e-9);
            // Each step no wider than the rule of its share allows.
            const double passo = kPi / (static_cast<double>(q.size()) + 1);
            const double scarto = 5 * (1 - std::cos(passo / 2));
            if (punti.size() <= 3) {
                EXPECT_LE(scarto, 5 * ArchiPolilineaDXF::kScartoRelativo);
            } else if (!q.empty()) {
                EXPECT_LE(scarto, 5 * 0.02);
            }
        }
    }
    // Fine steps up to 1,000 points, coarse ones up to 1,100, none after.
    EXPECT_EQ(punti, (std::vector<std::size_t>{351, 351, 351, 7, 7, 7, 7, 7, 7, 7, 0, 0,
                                               0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(archi.Aggiunti(), 3u * 351 + 7 * 7);
    EXPECT_EQ(archi.Approssimati(), 21);
}

// Through the import: 3,000 donuts (two half circles each, 351 points apiece at the fine step):
// 2,850 sides reach the fine share of 1,000,000 points (2,849 x 351 = 999,999), the other 3,150
// arrive coarser, and the report says so.
TEST_F(ImportaArchi, ArcsPastTheFineShareAreTold) {
    std::string entita;
    for (int i = 0; i < 3000; ++i)
        entita += Polilinea(1, {{i * 20.0, 0, 1.0}, {i * 20.0 + 10, 0, 1.0}});
    const EsitoLetturaDXF esito = Leggi(Dxf(entita));
    ASSERT_TRUE(esito.Riuscita) << esito.Messaggio;
    EXPECT_EQ(esito.Avviso,
              "Il disegno contiene troppi archi di polilinee: 3150 archi sono approssimati con "
              "meno punti.");
    EXPECT_EQ(Entita().front().Vertici.size(), 2u + 2 * 351 + 1);
    EXPECT_EQ(Entita().back().Vertici.size(), 2u + 2 * 7 + 1);
    // A plan of a few arcs is told nothing.
    EXPECT_EQ(Leggi(Dxf(kStanza)).Avviso, "");
}

// Nor can the arcs take one polyline past the vertices its painting draws and the drawing's
// file holds: a polyline of 250 half circles (351 points each at the fine step) keeps the fine
// step while it has room, then coarser steps, then chords; the file's own vertices all stay.
TEST(ArchiPolilineaDXF, APolylineKeepsWithinTheVerticesItCanHold) {
    ArchiPolilineaDXF archi;
    archi.Inizia(EstrusioneDXF{}, true);
    std::size_t vertici = 0;
    std::vector<std::size_t> punti;
    for (int i = 0; i <= 250; ++i) {
        const std::size_t n = archi.Vertice({i * 10.0, 0, 0}, 1).size();
        if (i > 0) punti.push_back(n);
        vertici += n + 1;
    }
    // 1 + 184 x 352 = 64,769 vertices; 28 coarse sides of 8 make 64,993; 38 chords after them.
    std::vector<std::size_t> attesi(184, 351);
    attesi.resize(184 + 28, 7);
    attesi.resize(250, 0);
    EXPECT_EQ(punti, attesi);
    EXPECT_EQ(vertici, 64993u + 38);
    EXPECT_EQ(archi.Approssimati(), 250 - 184);
}

// A polyline of more vertices than one entity is painted with and its drawing's file holds
// (an outline traced point by point): it goes on as further polylines from the last vertex of
// each, so every vertex arrives in order, a closed one still closes on its first vertex, and
// the drawing saved with it loads again.
TEST_F(ImportaArchi, APolylineLongerThanAnEntityHoldsGoesOnInPiecesAndTheDrawingLoads) {
    const auto lunga = [](int flag, int n) {
        std::string s =
            Righe({"0", "POLYLINE", "8", "0", "66", "1", "70"}) + std::to_string(flag) + "\r\n";
        for (int i = 0; i < n; ++i)
            s += Righe({"0", "VERTEX", "8", "0", "10"}) + std::to_string(i) + "\r\n20\r\n" +
                 std::to_string((i % 7) * 10) + "\r\n";
        return s + Righe({"0", "SEQEND"});
    };
    struct Caso {
        int flag, vertici;
        std::size_t pezzi;
    };
    const std::size_t massimo = TPaintVettoriale::kPuntiMassimi;
    for (const Caso c : {Caso{0, 140'000, 3}, Caso{1, 66'000, 2}, Caso{1, 64'999, 1},
                         Caso{0, 65'000, 1}, Caso{0, 65'001, 2}}) {
        SCOPED_TRACE(std::to_string(c.flag) + " " + std::to_string(c.vertici));
        ASSERT_TRUE(Leggi(Dxf(lunga(c.flag, c.vertici))).Riuscita);
        ASSERT_EQ(Entita().size(), c.pezzi);
        std::vector<TVerticeRec> tutti;
        const TVerticeRec* fine = nullptr;
        for (const TEntitaRec& e : Entita()) {
            EXPECT_EQ(e.Tipo, T::Polilinea);
            EXPECT_LE(e.Vertici.size(), massimo);
            ASSERT_FALSE(e.Vertici.empty());
            // Each piece starts where the one before ends.
            if (fine) {
                EXPECT_EQ(e.Vertici.front().X, fine->X);
                EXPECT_EQ(e.Vertici.front().Y, fine->Y);
            }
            tutti.insert(tutti.end(), std::next(e.Vertici.begin(), fine ? 1 : 0), e.Vertici.end());
            fine = &e.Vertici.back();
        }
        ASSERT_EQ(tutti.size(), static_cast<std::size_t>(c.vertici + c.flag));
        for (int i = 0; i < c.vertici; ++i) {
            ASSERT_EQ(tutti[i].X, i) << i;
            ASSERT_EQ(tutti[i].Y, -(i % 7) * 10.0) << i;
        }
        if (c.flag == 1) {
            EXPECT_EQ(tutti.back().X, 0);
            EXPECT_EQ(tutti.back().Y, 0);
        }

        v.NomeFileTemp = dir / "layer.tmp";
        v.SalvaDisegnoTemp(TC_VETTORIALE::kTuttiLivelli);
        TC_VETTORIALE w;
        w.NomeFileTemp = v.NomeFileTemp;
        ASSERT_NO_THROW(w.RicaricaDisegnoTemp(TC_VETTORIALE::kTuttiLivelli));
        std::size_t ricaricati = 0;
        for (const TMolecolaRec& m : w.Molecole(0))
            for (const TEntitaRec& e : m.Entita) ricaricati += e.Vertici.size();
        EXPECT_EQ(ricaricati, tutti.size() + c.pezzi - 1);
    }
}
