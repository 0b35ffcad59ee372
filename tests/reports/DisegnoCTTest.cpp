// The manifold diagram, recorded: positions, the floor line, the manifold symbol by type and
// supply, the outlets by emitter and valve kind, mirroring and texts.
#include "reports/DisegnoCT.h"
#include "platform/Numbers.h"
#include "platform/ReportRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

using platform::Operation;
using platform::OperationKind;

namespace {

// A page with its drawing area: left 100, top 500, bottom 3000 and the given width.
class Diagramma : public ::testing::Test {
protected:
    void Nuovo(int larghezza = 2335) {
        r = std::make_unique<platform::ReportRecorder>(metrics);
        r->Start();
        d = std::make_unique<TC_DISEGNO_CT>(*r, 0, 100, 100 + larghezza, 500, 3000);
    }
    void Uscite(int n, char corpo = 'E', std::uint8_t valvola = 1) {
        d->NumeroUscite = static_cast<std::uint8_t>(n);
        for (auto& u : d->Uscite) {
            u.Corpo = corpo;
            u.Valvola = valvola;
            u.Numero = "01";
            u.Misura = "14/12";
            u.Sigla = "P11";
        }
    }
    std::vector<Operation> Operazioni() {
        r->Finish();
        std::vector<Operation> ops;
        for (const auto& item : r->Document().pages.back().items)
            if (const auto* op = std::get_if<Operation>(&item)) ops.push_back(*op);
        return ops;
    }
    std::vector<platform::TextItem> Testi() {
        std::vector<platform::TextItem> t;
        for (const auto& item : r->Document().pages.back().items)
            if (const auto* ti = std::get_if<platform::TextItem>(&item)) t.push_back(*ti);
        return t;
    }
    static std::vector<Operation> Di(const std::vector<Operation>& ops, OperationKind k) {
        std::vector<Operation> out;
        std::copy_if(ops.begin(), ops.end(), std::back_inserter(out),
                     [k](const Operation& o) { return o.kind == k; });
        return out;
    }
    // The solid lines of width 1 on the floor line of row 0, as (from, to) x pairs.
    std::vector<std::pair<int, int>> Pavimento(const std::vector<Operation>& ops) const {
        std::vector<std::pair<int, int>> out;
        const int y = d->Y0(0) + d->FloorY;
        for (const Operation& o : Di(ops, OperationKind::Line))
            if (o.points[0].y == y && o.points[1].y == y && o.pen.width == 1 &&
                o.pen.style == platform::PenStyle::Solid)
                out.emplace_back(o.points[0].x, o.points[1].x);
        return out;
    }

    platform::FixedReportMetrics metrics;
    std::unique_ptr<platform::ReportRecorder> r;
    std::unique_ptr<TC_DISEGNO_CT> d;
};

} // namespace

TEST_F(Diagramma, DimensionsAtTheDesignWidthAndOnAWiderPage) {
    Nuovo();
    EXPECT_EQ(d->sx, 1.0);
    EXPECT_EQ(d->P, 179);
    EXPECT_EQ(d->BodyW, 75);
    EXPECT_EQ(d->Off, 30);
    EXPECT_EQ(d->Stub, 20);
    EXPECT_EQ(d->r1, 20);
    EXPECT_EQ(d->r2, 84);
    EXPECT_EQ(d->Ytop, 810);
    EXPECT_EQ(d->PassoRiga, 1250);
    d->ImpostaRiga(1500);
    EXPECT_EQ(d->Y0(1), 1500);
    d->RipristinaRiga();
    EXPECT_EQ(d->PassoRiga, 1250);

    // Twice as wide: every horizontal dimension doubles, the vertical ones stay.
    Nuovo(4670);
    EXPECT_EQ(d->sx, 2.0);
    EXPECT_EQ(d->P, 359);
    EXPECT_EQ(d->BodyW, 150);
    EXPECT_EQ(d->Off, 60);
    Uscite(1);
    d->DisegnaCollettoreDerivazioni(0);
    const auto rett = Di(Operazioni(), OperationKind::Rectangle);
    const auto corpo = std::find_if(rett.begin(), rett.end(), [](const Operation& o) {
        return o.rect.Width() == 150 && o.rect.Height() == 160;
    });
    EXPECT_NE(corpo, rett.end());
}

TEST_F(Diagramma, OutletPositionsAndSpanByCount) {
    struct Caso {
        int n;
        std::set<int> posizioni;
        int primo, ultimo;
    };
    const Caso casi[] = {
        {1, {6}, 6, 6},
        {2, {6, 8}, 6, 8},
        {5, {4, 5, 6, 8, 9}, 4, 9},
        {11, {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12}, 1, 12},
    };
    Nuovo();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.n);
        Uscite(c.n);
        d->CalcolaIngombro();
        std::set<int> marcate;
        for (int p = 1; p <= 12; ++p)
            if (d->Posizioni[static_cast<std::size_t>(p)] && p != 7) marcate.insert(p);
        EXPECT_TRUE(d->Posizioni[7]);
        EXPECT_EQ(marcate, c.posizioni);
        EXPECT_EQ(d->XL, 179 * c.primo - 60);
        EXPECT_EQ(d->XR, 179 * c.ultimo + 75 + 60);
        // Centred: Xc = Left - Round((XL + XR - 12 P - BodyW - Off) / 2).
        EXPECT_EQ(d->Xc, 100 - platform::Round((d->XL + d->XR - 12 * 179 - 75 - 30) / 2.0));
    }
    // A count outside 1..11 draws the manifold alone, from a span of its own.
    for (int n : {0, 12, 255}) {
        SCOPED_TRACE(n);
        Uscite(11);
        d->CalcolaIngombro();
        Uscite(n);
        d->CalcolaIngombro();
        EXPECT_EQ(std::count(d->Posizioni.begin(), d->Posizioni.end(), true), 1);
        EXPECT_EQ(d->XL, 0);
        EXPECT_EQ(d->XR, 0);
    }
}

TEST_F(Diagramma, FloorLineIsOnePieceUpToTwoOutletsAndBrokenUnderTheManifoldFromThree) {
    for (int n : {1, 2, 3, 5, 11}) {
        SCOPED_TRACE(n);
        Nuovo();
        Uscite(n);
        d->DisegnaCollettoreDerivazioni(0);
        const auto pezzi = Pavimento(Operazioni());
        ASSERT_FALSE(pezzi.empty());
        const int da = d->Xc + d->XL, a = d->Xc + d->XR;
        EXPECT_EQ(pezzi.front().first, da);
        EXPECT_EQ(pezzi.front().second, std::min(da + 200, a)); // the first dash
        for (const auto& p : pezzi) {
            EXPECT_GE(p.first, da);
            EXPECT_LE(p.second, a);
        }
        const int inizioBuco = 1168 + d->Xc + 60, fineBuco = 1168 + d->Xc + 179;
        const bool sottoCollettore =
            std::any_of(pezzi.begin(), pezzi.end(), [&](const std::pair<int, int>& p) {
                return p.first < fineBuco && p.second > inizioBuco;
            });
        // One outlet stands left of the manifold and its floor line stops before it.
        EXPECT_EQ(sottoCollettore, n == 2);
        // Dash 200, gap 15, dot 4, gap 15.
        if (pezzi.size() > 2) {
            EXPECT_EQ(pezzi[1].first, da + 215);
            EXPECT_EQ(pezzi[1].second, da + 219);
            EXPECT_EQ(pezzi[2].first, da + 234);
        }
    }
}

TEST_F(Diagramma, DashDotLineEndsInADashCutAtTheEnd) {
    Nuovo();
    d->LineaTrattoPunto(0, 100, 200, 4, 15, 300);
    const auto linee = Di(Operazioni(), OperationKind::Line);
    std::vector<std::pair<int, int>> pezzi;
    for (const Operation& o : linee) pezzi.emplace_back(o.points[0].x, o.points[1].x);
    EXPECT_EQ(pezzi, (std::vector<std::pair<int, int>>{{0, 200}, {215, 219}, {234, 300}}));
}

TEST_F(Diagramma, ManifoldSymbolByTypeAndSupply) {
    const auto collettore = [this](char tipo, char verso) {
        Nuovo();
        Uscite(2);
        d->TipoCollettore = tipo;
        d->VersoAlimentazione = verso;
        d->CalcolaIngombro();
        d->DisegnaCollettore(7, 0);
        return Operazioni();
    };
    const auto puntinate = [](const std::vector<Operation>& ops) {
        return std::count_if(ops.begin(), ops.end(), [](const Operation& o) {
            return o.pen.style == platform::PenStyle::Dot;
        });
    };
    const auto tubiTrasversali = [this](const std::vector<Operation>& ops) {
        return std::count_if(ops.begin(), ops.end(), [this](const Operation& o) {
            return o.kind == OperationKind::Line && o.pen.width == 3 &&
                   o.points[0].y == d->Y0(0) + 38 && o.points[1].y == d->Y0(0) + 38;
        });
    };
    // No manifold: nothing at all.
    EXPECT_TRUE(collettore('G', 'A').empty());

    const auto a = collettore('A', 'A');
    EXPECT_EQ(puntinate(a), 2);
    EXPECT_EQ(tubiTrasversali(a), 3);
    EXPECT_TRUE(Di(a, OperationKind::Arc).empty());
    // Fed from above: the return pipe dash-dot-dot, width 2.
    EXPECT_EQ(std::count_if(a.begin(), a.end(),
                            [](const Operation& o) {
                                return o.pen.style == platform::PenStyle::DashDotDot &&
                                       o.pen.width == 2;
                            }),
              1);

    // Other types: the cross tubes stop at the bars.
    EXPECT_EQ(tubiTrasversali(collettore('C', 'A')), 2);

    // From below: caps with a vent mark each (two arcs a mark).
    const auto b = collettore('B', 'B');
    EXPECT_EQ(Di(b, OperationKind::Arc).size(), 4u);
    EXPECT_EQ(Di(b, OperationKind::Rectangle).size(), 4u);

    // Horizontal: two rectangles, no bars, no cross tubes, whatever the type.
    const auto o = collettore('A', 'O');
    const auto rett = Di(o, OperationKind::Rectangle);
    ASSERT_EQ(rett.size(), 2u);
    const int x0 = d->X0(7);
    EXPECT_EQ(rett[0].rect.left, x0 - 30);
    EXPECT_EQ(rett[0].rect.right, x0 + 105);
    EXPECT_EQ(rett[0].rect.top, d->Y0(0) + 52);
    EXPECT_EQ(tubiTrasversali(o), 0);
}

TEST_F(Diagramma, OutletByEmitterAndValveKind) {
    const auto uscita = [this](char corpo, std::uint8_t valvola) {
        Nuovo();
        Uscite(1, corpo, valvola);
        d->CalcolaIngombro();
        d->DisegnaDerivazione(6, 0, d->Uscite[0]);
        return Operazioni();
    };
    const auto tratteggio = [](const std::vector<Operation>& ops) {
        return std::count_if(ops.begin(), ops.end(), [](const Operation& o) {
            return o.kind == OperationKind::Rectangle &&
                   o.brush.style == platform::BrushStyle::DiagCross;
        });
    };
    const auto radiatore = uscita('P', 1);
    // Body, return-valve cap hatched; vent mark: two arcs; the vent stub at +30.
    EXPECT_EQ(Di(radiatore, OperationKind::Rectangle).size(), 2u);
    EXPECT_EQ(tratteggio(radiatore), 1);
    EXPECT_EQ(Di(radiatore, OperationKind::Arc).size(), 2u);
    const auto arco = Di(radiatore, OperationKind::Arc)[0];
    const int ax = d->X0(6) + 95, ay = d->Y0(0) + 30;
    EXPECT_EQ(arco.rect.left, ax - 40);
    EXPECT_EQ(arco.rect.top, ay - 20);
    EXPECT_EQ(arco.points[1].y, ay - 15);
    EXPECT_EQ(Di(radiatore, OperationKind::Arc)[1].rect.right, ax + 168);
    EXPECT_EQ(Di(radiatore, OperationKind::Arc)[1].points[0].y, ay - 63);

    // Valve kind 6: no valves, so fewer lines, and the supply riser goes up to +30.
    const auto senzaValvole = uscita('E', 6);
    EXPECT_EQ(tratteggio(senzaValvole), 0);
    EXPECT_LT(Di(senzaValvole, OperationKind::Line).size(),
              Di(radiatore, OperationKind::Line).size());
    const int x = d->X0(6) - 30;
    EXPECT_TRUE(std::any_of(senzaValvole.begin(), senzaValvole.end(), [&](const Operation& o) {
        return o.kind == OperationKind::Line && o.points[0] == platform::Point{x, ay} &&
               o.points[1] == platform::Point{x, d->Y0(0) + 250};
    }));

    // Fan coil: the wider body, two risers, no valves and no vent mark.
    const auto ventil = uscita('V', 1);
    const auto rett = Di(ventil, OperationKind::Rectangle);
    ASSERT_EQ(rett.size(), 1u);
    EXPECT_EQ(rett[0].rect.left, d->X0(6) - 30);
    EXPECT_EQ(rett[0].rect.right, d->X0(6) + 105);
    EXPECT_TRUE(Di(ventil, OperationKind::Arc).empty());
    EXPECT_EQ(Di(ventil, OperationKind::Line).size(), 2u);
}

TEST_F(Diagramma, RightOutletMirrorsTheLeftButItsVentMarkAndTexts) {
    using Segmento = std::tuple<int, int, int, int, int, int>;
    const auto disegna = [this](int posizione, bool specchio) {
        Nuovo();
        Uscite(2, 'E', 1);
        d->CalcolaIngombro();
        d->DisegnaDerivazione(posizione, 0, d->Uscite[0]);
        const int cx = d->X0(posizione), cy = d->Y0(0);
        std::multiset<Segmento> linee;
        std::vector<platform::Rect> archi;
        for (const Operation& o : Operazioni()) {
            if (o.kind == OperationKind::Line) {
                int x1 = o.points[0].x - cx, x2 = o.points[1].x - cx;
                if (specchio) {
                    x1 = 75 - x1;
                    x2 = 75 - x2;
                }
                int y1 = o.points[0].y - cy, y2 = o.points[1].y - cy;
                if (std::tie(x1, y1) > std::tie(x2, y2)) {
                    std::swap(x1, x2);
                    std::swap(y1, y2);
                }
                linee.insert({x1, y1, x2, y2, o.pen.width, static_cast<int>(o.pen.style)});
            } else if (o.kind == OperationKind::Arc) {
                archi.push_back(
                    {o.rect.left - cx, o.rect.top - cy, o.rect.right - cx, o.rect.bottom - cy});
            }
        }
        std::vector<std::pair<int, int>> testi;
        for (const auto& t : Testi()) testi.emplace_back(t.origin.x - cx, t.origin.y - cy);
        return std::make_tuple(linee, archi, testi);
    };
    const auto [sx, archiSx, testiSx] = disegna(6, false);
    const auto [dx, archiDx, testiDx] = disegna(8, true);
    EXPECT_EQ(sx, dx);
    // The vent mark: the same shape at the mirrored anchor, +95 becoming -20.
    ASSERT_EQ(archiSx.size(), 2u);
    ASSERT_EQ(archiDx.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(archiDx[i].left - archiSx[i].left, -115);
        EXPECT_EQ(archiDx[i].Width(), archiSx[i].Width());
        EXPECT_EQ(archiDx[i].top, archiSx[i].top);
    }
    EXPECT_EQ(testiSx, testiDx);
}

TEST_F(Diagramma, TextsAreCutAndTheDesignationStandsRotatedInTheBody) {
    Nuovo();
    Uscite(1);
    d->Uscite[0].Numero = "123";
    d->Uscite[0].Misura = "0123456789AB";
    d->Uscite[0].Sigla = "ABCDEFGHIJKLMNO";
    d->CalcolaIngombro();
    d->DisegnaDerivazione(6, 0, d->Uscite[0]);
    Operazioni();
    const auto t = Testi();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].text, "12");
    EXPECT_EQ(t[1].text, "0123456789");
    EXPECT_EQ(t[2].text, "ABCDEFGHIJKL");
    EXPECT_EQ(t[0].font.name, "Arial");
    EXPECT_EQ(t[0].font.size, 8);
    EXPECT_FALSE(t[0].font.bold);
    EXPECT_EQ(t[0].font.rotation, 0);
    EXPECT_EQ(t[2].font.rotation, 900);
    const int cx = d->X0(6), cy = d->Y0(0);
    EXPECT_EQ(t[0].origin.y, cy - 30);
    EXPECT_EQ(t[1].origin, (platform::Point{cx, cy + 220}));
    // Centred in the body: it ends as far below the top as it starts above the bottom.
    const double larghezza = metrics.TextWidth(t[2].font, t[2].text);
    EXPECT_NEAR(t[2].origin.y, cy + 160 - (160 - larghezza) / 2, 1);
}

// --- Ring manifolds ---

namespace {

class DiagrammaAnelli : public Diagramma {
protected:
    void Anelli(int n, char tipo = 'C') {
        Nuovo();
        d->NumeroUscite = 11;
        d->TipoCollettore = tipo;
        d->VersoAlimentazione = 'A';
        d->NumeroAnelli = static_cast<std::uint8_t>(n);
        for (int k = 0; k < n; ++k) {
            auto& a = d->Anelli[static_cast<std::size_t>(k)];
            a.Potenza = 1000 + k;
            a.Portata = 100 + k;
            a.Lunghezza = 12.5;
            a.Misura = "14/12";
            a.Taratura = " 4 ";
        }
    }
    // The detail of a ring of n branches of the given emitter kinds, row 1 at 2000.
    std::vector<Operation> Dettaglio(int n, char corpo = 'E') {
        Anelli(1);
        Uscite(n, corpo, 8);
        d->DerivazioniAnello = static_cast<std::uint8_t>(n);
        d->AnelloMostrato = 1;
        d->ImpostaRiga(2000);
        d->DisegnaDettaglioAnello();
        d->RipristinaRiga();
        return Operazioni();
    }
    std::vector<std::string> Parole() {
        std::vector<std::string> t;
        for (const auto& i : Testi()) t.push_back(i.text);
        return t;
    }
    static bool Ha(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    static std::size_t Punteggiate(const std::vector<Operation>& ops) {
        const auto l = Di(ops, OperationKind::Line);
        return static_cast<std::size_t>(std::count_if(l.begin(), l.end(), [](const Operation& o) {
            return o.pen.style == platform::PenStyle::Dot;
        }));
    }
};

} // namespace

TEST_F(DiagrammaAnelli, ManifoldSymbolLegendAndRings) {
    // Type G: the legend and the rings, no manifold symbol (not even its dotted limits).
    Anelli(2, 'G');
    d->DisegnaCollettoreAnelli();
    auto ops = Operazioni();
    EXPECT_EQ(Punteggiate(ops), 0u);
    auto testi = Parole();
    for (const char* t :
         {"ANELLO", "potenza [W]", "portata [l/h]", "leq [m]", "de/di [mm]", "reg", "01", "02"})
        EXPECT_TRUE(Ha(testi, t)) << t;
    // Two rounded boxes of four quarter arcs each.
    EXPECT_EQ(Di(ops, OperationKind::Arc).size(), 8u);

    // No ring: the manifold symbol (from its origin 100 - Round(149 / 2) = 26 at position 1)
    // and the legend only.
    Anelli(0);
    d->DisegnaCollettoreAnelli();
    ops = Operazioni();
    EXPECT_EQ(d->Xc, 26 + 75);
    EXPECT_EQ(Punteggiate(ops), 2u);
    EXPECT_EQ(Di(ops, OperationKind::Arc).size(), 0u);
    testi = Parole();
    EXPECT_TRUE(Ha(testi, "ANELLO"));
    EXPECT_FALSE(Ha(testi, "01"));
}

TEST_F(DiagrammaAnelli, RingColumnTextsAtSeventhsOfTheBoxAndChevronsClockwise) {
    Anelli(1);
    d->DisegnaCollettoreAnelli();
    const auto ops = Operazioni();
    const int top = d->Y0(0);
    const double g = 160 / 7.0;
    const int left = d->X0(3) - 30, right = d->X0(3) + 105;
    std::map<std::string, platform::TextItem> t;
    for (const auto& i : Testi()) t[i.text] = i;
    // Title 30 above the box, then rows 2, 4, 6 and 9; the legend starts half a box left.
    EXPECT_EQ(t["01"].origin.y, top - 30);
    EXPECT_NEAR(t["  1000"].origin.y, top + 2 * g, 1);
    EXPECT_NEAR(t[" 100"].origin.y, top + 4 * g, 1);
    EXPECT_NEAR(t[" 12.5"].origin.y, top + 6 * g, 1);
    EXPECT_NEAR(t["14/12"].origin.y, top + 9 * g, 1);
    EXPECT_EQ(t["14/12"].origin.x, left); // the diagram's size text starts at the box
    EXPECT_NEAR(t["reg"].origin.y, top + 11 * g, 1);
    EXPECT_NEAR(t["ANELLO"].origin.x, d->X0(2) - 30 - 135 / 2.0, 1);
    // The chevrons: pointing right on the top edge, left on the bottom edge.
    const double xm = (left + right) / 2.0;
    const auto l = Di(ops, OperationKind::Line);
    EXPECT_TRUE(std::any_of(l.begin(), l.end(), [&](const Operation& o) {
        return std::abs(o.points[0].x - (xm - 7.5)) <= 1 && o.points[0].y == top - 15 &&
               std::abs(o.points[1].x - (xm + 7.5)) <= 1 && o.points[1].y == top;
    }));
    EXPECT_TRUE(std::any_of(l.begin(), l.end(), [&](const Operation& o) {
        return std::abs(o.points[0].x - (xm + 7.5)) <= 1 && o.points[0].y == top + 145 &&
               std::abs(o.points[1].x - (xm - 7.5)) <= 1 && o.points[1].y == top + 160;
    }));
}

TEST_F(DiagrammaAnelli, RingConnectionsRun50UnitsLowerForEachRing) {
    for (int n : {1, 9}) {
        SCOPED_TRACE(n);
        Anelli(n);
        d->DisegnaCollettoreAnelli();
        const auto ops = Operazioni();
        const int x2 = 2 * d->P + d->Xc; // the legend column's origin
        for (int k = 1; k <= n; ++k) {
            const int yc = d->Y0(0) + 230 + 50 * k;
            const int x0 = d->X0(k + 2);
            const auto l = Di(ops, OperationKind::Line);
            // From the legend column to the ring's box, and the valve on it.
            EXPECT_TRUE(std::any_of(l.begin(), l.end(), [&](const Operation& o) {
                return o.points[0] == platform::Point{x2, yc} &&
                       o.points[1] == platform::Point{x0 - 60, yc};
            })) << k;
            EXPECT_TRUE(std::any_of(l.begin(), l.end(), [&](const Operation& o) {
                return o.points[0] == platform::Point{x0 - 60, d->Y0(0) + 130} &&
                       o.points[1] == platform::Point{x0 - 30, d->Y0(0) + 130};
            })) << k;
            EXPECT_TRUE(std::any_of(l.begin(), l.end(), [&](const Operation& o) {
                return o.points[0] == platform::Point{x2 - 40, yc - 12} &&
                       o.points[1] == platform::Point{x2, yc + 12};
            })) << k;
        }
        // Ring 1 at 280 below the row, ring 9 at 680.
        EXPECT_EQ(d->Y0(0) + 230 + 50 * 1 - d->Y0(0), 280);
        const auto t = Testi();
        const auto reg = std::count_if(t.begin(), t.end(),
                                       [](const platform::TextItem& i) { return i.text == " 4 "; });
        EXPECT_EQ(reg, n);
        // The setting stands just under its connection: its top below the line.
        for (const auto& i : t) {
            if (i.text == " 4 ") EXPECT_GT(i.origin.y, d->Y0(0) + 280);
        }
    }
}

TEST_F(DiagrammaAnelli, LegendShowsThePowerUnitOfTheBlock) {
    Anelli(1);
    d->UnitaPotenza = "kcal/h";
    d->DisegnaCollettoreAnelli();
    Operazioni();
    const auto t = Parole();
    EXPECT_TRUE(Ha(t, "potenza [kcal/h]"));
    EXPECT_FALSE(Ha(t, "potenza [W]"));
}

TEST_F(DiagrammaAnelli, DetailOfAOneBranchRing) {
    const auto ops = Dettaglio(1);
    const int y = 2000;
    const int xAnello = 4 * d->P + d->Xc - 15;
    const int cx = d->X0(5);
    EXPECT_EQ(cx - d->P - 15, xAnello);
    const auto l = Di(ops, OperationKind::Line);
    const auto c = [&](int x1, int y1, int x2, int y2) {
        return std::any_of(l.begin(), l.end(), [&](const Operation& o) {
            return o.points[0] == platform::Point{x1, y1} && o.points[1] == platform::Point{x2, y2};
        });
    };
    // Series pipe from the ring's line to the valve inlet, the return at +220, the ring's line
    // dotted.
    EXPECT_TRUE(c(xAnello, y + 190, cx - 30, y + 190));
    EXPECT_TRUE(c(cx - 30, y + 190, cx - 30, y + 130));
    EXPECT_TRUE(c(cx - 15, y + 130, cx - 15, y + 220));
    EXPECT_TRUE(c(cx - 15, y + 220, xAnello, y + 220));
    EXPECT_EQ(Punteggiate(ops), 1u);
    EXPECT_TRUE(std::any_of(l.begin(), l.end(), [&](const Operation& o) {
        return o.pen.style == platform::PenStyle::Dot && o.points[0].x == xAnello &&
               o.points[0].y == y && o.points[1].y == y + 250;
    }));
    // Legend without "reg"; the ring of the detail centres its size and draws no connection.
    const auto t = Parole();
    EXPECT_FALSE(Ha(t, "reg"));
    EXPECT_FALSE(Ha(t, " 4 "));
    EXPECT_TRUE(Ha(t, "14/12"));
    EXPECT_FALSE(c(2 * d->P + d->Xc, y + 280, d->X0(3) - 60, y + 280));
}

TEST_F(DiagrammaAnelli, DetailOfASevenBranchRingWithOneBodyForEveryKind) {
    for (char corpo : {'E', 'P', 'V'}) {
        SCOPED_TRACE(corpo);
        const auto ops = Dettaglio(7, corpo);
        const auto r = Di(ops, OperationKind::Rectangle);
        // Seven bodies of 75 x 160 (fan coils too) at positions 5 to 11, six valve
        // rectangles each.
        std::set<int> corpi;
        for (const Operation& o : r)
            if (o.rect.Width() == 75 && o.rect.Height() == 160) corpi.insert(o.rect.left);
        std::set<int> attesi;
        for (int p = 5; p <= 11; ++p) attesi.insert(d->X0(p));
        EXPECT_EQ(corpi, attesi);
        EXPECT_EQ(r.size(), 7u * 7u);
        // Six drops from one valve outlet to the next branch's pipe, one return.
        const auto l = Di(ops, OperationKind::Line);
        const auto discese = std::count_if(l.begin(), l.end(), [&](const Operation& o) {
            return o.points[0].y == 2130 && o.points[1].y == 2190 && o.points[0].x == o.points[1].x;
        });
        EXPECT_EQ(discese, 6);
        EXPECT_EQ(Punteggiate(ops), 1u);
        // Each branch's vent mark: two arcs; no size texts.
        EXPECT_EQ(Di(ops, OperationKind::Arc).size(), 4u + 7u * 2u);
        const auto t = Parole();
        EXPECT_EQ(std::count(t.begin(), t.end(), "14/12"), 1);
    }
}
