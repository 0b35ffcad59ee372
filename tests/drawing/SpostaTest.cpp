// Moving, rotating and mirroring drawn elements: which molecules follow the element body in each
// operation, the worked cases, the direction codes of double lines and the round trips.

#include "drawing/CollettoreDisegnoVettoriale.h"
#include "drawing/Vettoriale.h"

#include "Costruttori.h"
#include "platform/Files.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int L = 1;

// Every coordinate of a layer, in order: positions, points, vertices and direction codes.
std::vector<double> Coordinate(const TC_VETTORIALE& v, int livello) {
    std::vector<double> c;
    for (const TMolecolaRec& m : v.Molecole(livello)) {
        c.insert(c.end(), {m.X, m.Y});
        for (const TEntitaRec& e : m.Entita) {
            c.insert(c.end(),
                     {e.X, e.Y, double(e.CodiciDirezione[0]), double(e.CodiciDirezione[1])});
            for (const TVerticeRec& p : e.Vertici) c.insert(c.end(), {p.X, p.Y});
        }
    }
    return c;
}

void ExpectNear(const std::vector<double>& a, const std::vector<double>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-9) << i;
}

// A manifold of one branch in layer L, one molecule of each kind, none at the origin or at the
// pivot, each with a line off its own origin so that any turn of its entities shows: the body
// 100, the branch pipe 1 and the trunk 14 (circuit ends), the terminal 101, the trunk end 114,
// the label 201, a legend, a free text and a plain molecule. Pivot offsets (3, -2): the pivot
// is (47, 42).
struct Elemento : ::testing::Test {
    TC_VETTORIALE v;
    // In the order of the columns of the role table.
    std::vector<TMolecolaRec*> molecole;

    TMolecolaRec* Aggiungi(double x, double y, std::int32_t numero, std::uint16_t codice = 1) {
        TMolecolaRec* m = v.AggiungiMolecola(L, NuovaMolecola(x, y, numero, codice));
        TC_VETTORIALE::AggiungiEntita(*m, NuovaEntita(TipoEntita::Linea, {{2, 1}, {6, 3}}));
        molecole.push_back(m);
        return m;
    }

    void SetUp() override {
        v.LivelloCorrente = L;
        v.LivelloMassimo = L;
        TMolecolaRec* corpo = Aggiungi(50, 40, 100);
        TC_VETTORIALE::AggiungiEntita(*corpo,
                                      NuovaEntita(TipoEntita::LineaTrasparente, {{0, 3}, {0, 5}}));
        TC_VETTORIALE::AggiungiEntita(
            *corpo, NuovaEntita(TipoEntita::LineaTrasparente, {{0, -3}, {0, -5}}));
        Aggiungi(50, 40, 1);
        Aggiungi(50, 40, 14);
        Aggiungi(50, 7, 101);
        Aggiungi(50, 73, 114);
        Aggiungi(50, 20, 201);
        TMolecolaRec* legenda = Aggiungi(72, 40, -1, 1002);
        TC_VETTORIALE::AggiungiTesto(legenda, 991, 3, -2, "350 l/h", "Arial", 4, -1, false, false,
                                     false, false);
        TMolecolaRec* testo = v.NuovoTesto(10, 10);
        TC_VETTORIALE::AggiungiEntita(*testo, NuovaEntita(TipoEntita::Linea, {{2, 1}, {6, 3}}));
        molecole.push_back(testo);
        Aggiungi(20, 60, 500);
        v.ImpostaCircuiti(2, 100, 114);
        v.AssociaDerivazioni(2, L);
        legenda->Ruolo = RuoloMolecola::Legenda;
        v.Associazioni[L].ScostamentoPernoX = 3;
        v.Associazioni[L].ScostamentoPernoY = -2;
    }

    TMolecolaRec* M(std::int32_t numero) { return v.CercaMolecola(numero, L); }
};

} // namespace

TEST_F(Elemento, TheFixtureHasOneMoleculeOfEachRole) {
    std::vector<int> ruoli;
    for (const TMolecolaRec* m : molecole) ruoli.push_back(m->Ruolo);
    EXPECT_EQ(ruoli, (std::vector<int>{2, 1, 1, 3, 4, 5, 6, 8, 0}));
}

// Which molecules change their position and which their entities, per operation: 'x' changed,
// '.' unchanged. Columns: body, branch pipe, trunk 14, terminal, trunk end 114, label, legend,
// free text, plain.
TEST_F(Elemento, WhatFollowsTheBodyInEachOperation) {
    struct Operazione {
        const char* nome;
        std::function<void(TC_VETTORIALE&)> esegui;
        const char* posizioni;
        const char* entita;
    };
    const Operazione operazioni[] = {
        {"RuotaMolecole senza tronco, legende in giro",
         [](TC_VETTORIALE& v) { v.RuotaMolecole(false, false, 90); }, "...x.xx..", "xx.x.x.xx"},
        {"RuotaMolecole con tronco, legende in giro",
         [](TC_VETTORIALE& v) { v.RuotaMolecole(true, false, 90); }, "...xxxx..", "xxxxxx.xx"},
        {"RuotaMolecole senza tronco, legende ferme",
         [](TC_VETTORIALE& v) { v.RuotaMolecole(false, true, 90); }, "...x.x...", "xx.x.xxxx"},
        {"RuotaMolecole con tronco, legende ferme",
         [](TC_VETTORIALE& v) { v.RuotaMolecole(true, true, 90); }, "...xxx...", "xxxxxxxxx"},
        {"SpecchiaSchema destra-sinistra senza tronco",
         [](TC_VETTORIALE& v) { v.SpecchiaSchema(1, false); }, "x..x.xx..", "xx.x.x.xx"},
        {"SpecchiaSchema alto-basso con tronco",
         [](TC_VETTORIALE& v) { v.SpecchiaSchema(2, true); }, "x..xxxx..", "xxxxxx.xx"},
        {"RuotaSchema", [](TC_VETTORIALE& v) { v.RuotaSchema(90); }, "xxxxxxxxx", "........."},
        {"RuotaDisegno", [](TC_VETTORIALE& v) { v.RuotaDisegno(90); }, "xxxxxxxxx", "........."},
        {"RuotaTutto", [](TC_VETTORIALE& v) { v.RuotaTutto(90); }, "xxxxxxxxx", "xxxxxxxxx"},
        {"SpostaDisegno", [](TC_VETTORIALE& v) { v.SpostaDisegno(20); }, "xxxxxxxxx", "........."},
        {"TraslaLivello", [](TC_VETTORIALE& v) { v.TraslaLivello(L, 5, 3); }, "xxxxxxxxx",
         "........."},
    };
    for (const Operazione& op : operazioni) {
        SCOPED_TRACE(op.nome);
        std::vector<std::pair<double, double>> posizioni;
        std::vector<std::vector<double>> entita;
        auto fotografa = [&] {
            posizioni.clear();
            entita.clear();
            for (const TMolecolaRec* m : molecole) {
                posizioni.emplace_back(m->X, m->Y);
                std::vector<double> c;
                for (const TEntitaRec& e : m->Entita) {
                    c.insert(c.end(), {e.X, e.Y});
                    for (const TVerticeRec& p : e.Vertici) c.insert(c.end(), {p.X, p.Y});
                }
                entita.push_back(c);
            }
        };
        fotografa();
        const auto posizioniPrima = posizioni;
        const auto entitaPrima = entita;
        const std::vector<double> tutto = Coordinate(v, L);
        const TAssociazioniLivelloRec associazioni = v.Associazioni[L];
        op.esegui(v);
        fotografa();
        std::string cambiatePosizioni, cambiateEntita;
        for (std::size_t i = 0; i < molecole.size(); ++i) {
            cambiatePosizioni += posizioni[i] != posizioniPrima[i] ? 'x' : '.';
            cambiateEntita += entita[i] != entitaPrima[i] ? 'x' : '.';
        }
        EXPECT_EQ(cambiatePosizioni, op.posizioni);
        EXPECT_EQ(cambiateEntita, op.entita);
        // Back to the fixture for the next operation.
        std::size_t i = 0;
        for (TMolecolaRec& m : v.Molecole(L)) {
            m.X = tutto[i++];
            m.Y = tutto[i++];
            for (TEntitaRec& e : m.Entita) {
                e.X = tutto[i++];
                e.Y = tutto[i++];
                i += 2;
                for (TVerticeRec& p : e.Vertici) {
                    p.X = tutto[i++];
                    p.Y = tutto[i++];
                }
            }
        }
        v.Associazioni[L].ScostamentoPernoX = associazioni.ScostamentoPernoX;
        v.Associazioni[L].ScostamentoPernoY = associazioni.ScostamentoPernoY;
    }
}

TEST_F(Elemento, TurnsAndMirrorsWorkedAboutThePivot) {
    // Terminal (50, 7) is (3, -35) from the pivot (47, 42); a quarter turn gives
    // (cos 90 * 3 + sin 90 * -35, -sin 90 * 3 + cos 90 * -35) = (-35, -3): (12, 39). The legend
    // (72, 40), at (25, -2), goes to (-2, -25): (45, 17), its text upright. The body stays.
    v.RuotaMolecole(false, false, 90);
    EXPECT_NEAR(M(101)->X, 12, 1e-12);
    EXPECT_NEAR(M(101)->Y, 39, 1e-12);
    TMolecolaRec* legenda = v.CercaMolecolaPerCodice(1002, L);
    EXPECT_NEAR(legenda->X, 45, 1e-12);
    EXPECT_NEAR(legenda->Y, 17, 1e-12);
    EXPECT_EQ(TC_VETTORIALE::CercaEntita(legenda, 991)->X, 3);
    EXPECT_EQ(M(100)->X, 50);
    // Its line (2, 1)-(6, 3) turns to (1, -2)-(3, -6) in place.
    const TEntitaRec& linea = M(100)->Entita.front();
    EXPECT_NEAR(linea.Vertici.front().X, 1, 1e-12);
    EXPECT_NEAR(linea.Vertici.front().Y, -2, 1e-12);
    EXPECT_NEAR(linea.Vertici.back().Y, -6, 1e-12);

    // Mirrored left-right the body goes across the pivot, from 50 to 2 * 47 - 50 = 44, and its
    // offset becomes -3, so the pivot stays; the terminal at x 12 goes to 82.
    v.SpecchiaSchema(1, false);
    EXPECT_NEAR(M(100)->X, 44, 1e-12);
    EXPECT_EQ(M(100)->Y, 40);
    EXPECT_EQ(v.Associazioni[L].ScostamentoPernoX, -3);
    EXPECT_EQ(v.Associazioni[L].ScostamentoPernoY, -2);
    EXPECT_NEAR(M(101)->X, 82, 1e-12);
    EXPECT_NEAR(M(101)->Y, 39, 1e-12);
    // Top-bottom: y about 42; the body from 40 to 44, its offset 2.
    v.SpecchiaSchema(0, false);
    EXPECT_NEAR(M(100)->Y, 44, 1e-12);
    EXPECT_EQ(v.Associazioni[L].ScostamentoPernoY, 2);
    EXPECT_NEAR(M(101)->Y, 45, 1e-12);
}

TEST_F(Elemento, QuarterTurnsAndMirrorsTwiceGiveTheElementBack) {
    // Double lines with direction codes, so that their remapping comes back too.
    for (std::int32_t numero : {1, 14}) {
        TEntitaRec doppia = NuovaEntita(TipoEntita::LineaDoppia, {{0, -10}, {3, -30}});
        TC_VETTORIALE::InizializzaLineaDoppia(&doppia);
        doppia.CodiciDirezione[0] = 1;
        doppia.CodiciDirezione[1] = 2;
        TC_VETTORIALE::AggiungiEntita(*M(numero), std::move(doppia));
    }
    const std::vector<double> prima = Coordinate(v, L);
    const auto ritorno = [&](const char* nome, const std::function<void()>& passo, int volte) {
        SCOPED_TRACE(nome);
        for (int i = 0; i < volte; ++i) passo();
        ExpectNear(Coordinate(v, L), prima);
        EXPECT_EQ(v.Associazioni[L].ScostamentoPernoX, 3);
        EXPECT_EQ(v.Associazioni[L].ScostamentoPernoY, -2);
    };
    for (bool tronco : {false, true})
        for (bool ferme : {false, true})
            ritorno(
                "RuotaMolecole", [&] { v.RuotaMolecole(tronco, ferme, 90); }, 4);
    ritorno(
        "RuotaMolecole a 270", [&] { v.RuotaMolecole(true, false, 270); }, 4);
    ritorno(
        "RuotaTutto", [&] { v.RuotaTutto(90); }, 4);
    ritorno(
        "RuotaDisegno", [&] { v.RuotaDisegno(90); }, 4);
    ritorno(
        "RuotaSchema", [&] { v.RuotaSchema(90); }, 4);
    for (int asse : {1, 2})
        for (bool tronco : {false, true})
            ritorno(
                "SpecchiaSchema", [&] { v.SpecchiaSchema(asse, tronco); }, 2);
}

TEST(Sposta, WorkedCases) {
    TC_VETTORIALE v;
    TMolecolaRec* m = v.AggiungiMolecola(0, NuovaMolecola(10, 0));
    TC_VETTORIALE::AggiungiEntita(*m, NuovaEntita(TipoEntita::Linea, {{0, 0}, {5, 0}}));
    // RuotaDisegno turns the position only.
    v.RuotaDisegno(90);
    EXPECT_NEAR(m->X, 0, 1e-12);
    EXPECT_NEAR(m->Y, -10, 1e-12);
    EXPECT_EQ(m->Entita.front().Vertici.back().X, 5);
    // RuotaTutto turns the line inside its molecule too.
    v.RuotaTutto(90);
    EXPECT_NEAR(m->X, -10, 1e-12);
    EXPECT_NEAR(m->Y, 0, 1e-12);
    EXPECT_NEAR(m->Entita.front().Vertici.back().X, 0, 1e-12);
    EXPECT_NEAR(m->Entita.front().Vertici.back().Y, -5, 1e-12);

    // RuotaSchema(180) with the body at (10, 0): the body goes to (-10, 0), a terminal at (15, 5)
    // moves with it by (-20, 0), a plain molecule at (0, 7) turns about the origin.
    TC_VETTORIALE s;
    TMolecolaRec* corpo = s.AggiungiMolecola(0, NuovaMolecola(10, 0, 100));
    TMolecolaRec* terminale = s.AggiungiMolecola(0, NuovaMolecola(15, 5, 101));
    TMolecolaRec* semplice = s.AggiungiMolecola(0, NuovaMolecola(0, 7, 500));
    TC_VETTORIALE::AggiungiEntita(*corpo, NuovaEntita(TipoEntita::Linea, {{1, 1}, {2, 2}}));
    s.ImpostaCircuiti(2, 100, 114);
    s.RuotaSchema(180);
    EXPECT_NEAR(corpo->X, -10, 1e-12);
    EXPECT_NEAR(corpo->Y, 0, 1e-12);
    EXPECT_NEAR(terminale->X, -5, 1e-12);
    EXPECT_NEAR(terminale->Y, 5, 1e-12);
    EXPECT_NEAR(semplice->X, 0, 1e-12);
    EXPECT_NEAR(semplice->Y, -7, 1e-12);
    EXPECT_EQ(corpo->Entita.front().Vertici.front().X, 1);
    // Without a body nothing moves with it: every position turns.
    TC_VETTORIALE n;
    TMolecolaRec* sola = n.AggiungiMolecola(0, NuovaMolecola(15, 5, 101));
    sola->Ruolo = RuoloMolecola::Terminale;
    n.RuotaSchema(180);
    EXPECT_EQ(sola->X, 15);
    EXPECT_EQ(sola->Y, 5);
}

TEST(Sposta, TraslaLivelloAndSpostaDisegnoSigns) {
    TC_VETTORIALE v;
    v.LivelloMassimo = 2;
    TMolecolaRec* a = v.AggiungiMolecola(1, NuovaMolecola(10, 20));
    TMolecolaRec* b = v.AggiungiMolecola(2, NuovaMolecola(10, 20));
    TC_VETTORIALE::AggiungiEntita(*a, NuovaEntita(TipoEntita::Linea, {{1, 1}, {2, 2}}));
    // x + DX, y - DY, in the given layer only, entities as they were.
    v.TraslaLivello(1, 5, 3);
    EXPECT_EQ(a->X, 15);
    EXPECT_EQ(a->Y, 17);
    EXPECT_EQ(a->Entita.front().Vertici.front().X, 1);
    EXPECT_EQ(b->X, 10);
    EXPECT_EQ(b->Y, 20);
    v.TraslaLivello(101, 5, 3);
    v.TraslaLivello(-2, 5, 3);
    // SpostaDisegno: diagonally, in the current layer.
    v.LivelloCorrente = 2;
    v.SpostaDisegno(20);
    EXPECT_EQ(b->X, 30);
    EXPECT_EQ(b->Y, 40);
    EXPECT_EQ(a->X, 15);
}

TEST(Sposta, RuotaEntitaByType) {
    // Direction codes of a double line given as the entity and in the molecule: the first
    // through the entity, the second through the molecule, for quarter turns only.
    struct Caso {
        double angolo;
        bool entita, molecola;
        std::uint8_t primo, secondo;
    };
    for (const Caso& c :
         {Caso{90, true, true, 2, 3}, Caso{270, true, true, 2, 3}, Caso{180, true, true, 0, 1},
          Caso{90, true, false, 2, 1}, Caso{90, false, true, 0, 3}, Caso{89.6, true, true, 2, 3},
          Caso{45, true, true, 0, 1}, Caso{-90, true, true, 0, 1}}) {
        SCOPED_TRACE(c.angolo);
        TMolecolaRec m = NuovaMolecola(0, 0);
        TEntitaRec* d = TC_VETTORIALE::AggiungiEntita(
            m, NuovaEntita(TipoEntita::LineaDoppia, {{0, 0}, {5, 0}}));
        d->CodiciDirezione[0] = 0;
        d->CodiciDirezione[1] = 1;
        TC_VETTORIALE::RuotaEntita(c.entita ? d : nullptr, c.molecola ? &m : nullptr, c.angolo);
        EXPECT_EQ(d->CodiciDirezione[0], c.primo);
        EXPECT_EQ(d->CodiciDirezione[1], c.secondo);
    }
    // Codes cycle back after four quarter turns: 0 -> 2 -> 1 -> 3 -> 0.
    TMolecolaRec m = NuovaMolecola(0, 0);
    TEntitaRec* d =
        TC_VETTORIALE::AggiungiEntita(m, NuovaEntita(TipoEntita::LineaDoppia, {{0, 0}, {5, 0}}));
    std::vector<int> primi;
    for (int i = 0; i < 4; ++i) {
        TC_VETTORIALE::RuotaEntita(d, nullptr, 90);
        primi.push_back(d->CodiciDirezione[0]);
    }
    EXPECT_EQ(primi, (std::vector<int>{2, 1, 3, 0}));

    // Which coordinates turn, by type, for a quarter turn: (x, y) -> (y, -x). Each entity has
    // the point (1, 2) and the vertices (3, 4), (5, 6), (7, 8).
    struct Tipo {
        std::int16_t tipo;
        const char* atteso; // point | vertices, after the turn
    };
    const Tipo tipi[] = {
        {TipoEntita::MoveTo, "(2,-1) | (3,4) (5,6) (7,8)"},
        {TipoEntita::TestoFont, "(2,-1) | (3,4) (5,6) (7,8)"},
        {TipoEntita::Testo, "(2,-1) | (3,4) (5,6) (7,8)"},
        {TipoEntita::FloodFill, "(2,-1) | (3,4) (5,6) (7,8)"},
        {TipoEntita::Rettangolo, "(1,2) | (4,-3) (6,-5) (8,-7)"},
        {TipoEntita::Polilinea, "(1,2) | (4,-3) (6,-5) (8,-7)"},
        {TipoEntita::BSpline, "(1,2) | (4,-3) (6,-5) (8,-7)"},
        {TipoEntita::LineaTrasparente, "(1,2) | (4,-3) (6,-5) (8,-7)"},
        // A circle turns its centre, never its radius; an arc by angles adds the angle to both.
        {TipoEntita::Cerchio, "(1,2) | (3,4) (6,-5) (7,8)"},
        {TipoEntita::ArcoAngoli2, "(1,2) | (3,4) (6,-5) (97,98)"},
        {TipoEntita::Ellisse, "(1,2) | (3,4) (5,6) (7,8)"},
        {TipoEntita::Font, "(1,2) | (3,4) (5,6) (7,8)"},
        {TipoEntita::Curva, "(1,2) | (3,4) (5,6) (7,8)"},
    };
    auto coppia = [](double x, double y) {
        // Rounded to the nano-unit, without negative zeros.
        const auto r = [](double a) { return std::round(a * 1e9) / 1e9 + 0.0; };
        std::ostringstream s;
        s << "(" << r(x) << "," << r(y) << ")";
        return s.str();
    };
    for (const Tipo& t : tipi) {
        SCOPED_TRACE(t.tipo);
        TMolecolaRec mol = NuovaMolecola(7, 7);
        TEntitaRec* e =
            TC_VETTORIALE::AggiungiEntita(mol, NuovaEntita(t.tipo, {{3, 4}, {5, 6}, {7, 8}}, 1, 2));
        ASSERT_NE(e, nullptr);
        TC_VETTORIALE::RuotaEntita(nullptr, &mol, 90);
        std::string visto = coppia(e->X, e->Y) + " |";
        for (const TVerticeRec& p : e->Vertici) visto += " " + coppia(p.X, p.Y);
        EXPECT_EQ(visto, t.atteso);
        EXPECT_EQ(mol.X, 7);
    }
}

// Mirroring left-right, (x, y) -> (-x, y), by type. Texts of both kinds and B-splines follow as
// they do under rotation; ellipses and arcs by angles stay; circles mirror their centre.
TEST(Sposta, SpecchiaSchemaByType) {
    struct Tipo {
        std::int16_t tipo;
        const char* atteso; // point | vertices, after the mirror
    };
    const Tipo tipi[] = {
        {TipoEntita::LineTo, "(-1,2) | (3,4) (5,6) (7,8)"},
        {TipoEntita::TestoFont, "(-1,2) | (3,4) (5,6) (7,8)"},
        {TipoEntita::Testo, "(-1,2) | (3,4) (5,6) (7,8)"},
        {TipoEntita::Poligono, "(1,2) | (-3,4) (-5,6) (-7,8)"},
        {TipoEntita::LineaDoppia, "(1,2) | (-3,4) (-5,6) (-7,8)"},
        {TipoEntita::BSpline, "(1,2) | (-3,4) (-5,6) (-7,8)"},
        {TipoEntita::Cerchio, "(1,2) | (3,4) (-5,6) (7,8)"},
        {TipoEntita::ArcoAngoli, "(1,2) | (3,4) (5,6) (7,8)"},
        {TipoEntita::Ellisse, "(1,2) | (3,4) (5,6) (7,8)"},
        {TipoEntita::Curva, "(1,2) | (3,4) (5,6) (7,8)"},
    };
    for (const Tipo& t : tipi) {
        SCOPED_TRACE(t.tipo);
        TC_VETTORIALE v;
        TMolecolaRec* corpo = v.AggiungiMolecola(0, NuovaMolecola(0, 0, 100));
        v.ImpostaCircuiti(1, 100, 114);
        TEntitaRec* e = TC_VETTORIALE::AggiungiEntita(
            *corpo, NuovaEntita(t.tipo, {{3, 4}, {5, 6}, {7, 8}}, 1, 2));
        ASSERT_NE(e, nullptr);
        v.SpecchiaSchema(1, false);
        std::ostringstream visto;
        visto << "(" << e->X << "," << e->Y << ") |";
        for (const TVerticeRec& p : e->Vertici) visto << " (" << p.X << "," << p.Y << ")";
        EXPECT_EQ(visto.str(), t.atteso);
    }
}

TEST(Sposta, WithoutAReferenceMoleculeTheElementStays) {
    TC_VETTORIALE v;
    v.LivelloCorrente = 1;
    TMolecolaRec* t = v.AggiungiMolecola(1, NuovaMolecola(15, 5, 101));
    t->Ruolo = RuoloMolecola::Terminale;
    TC_VETTORIALE::AggiungiEntita(*t, NuovaEntita(TipoEntita::Linea, {{1, 1}, {2, 2}}));
    const std::vector<double> prima = Coordinate(v, 1);
    v.RuotaMolecole(true, true, 90);
    v.SpecchiaSchema(1, true);
    EXPECT_EQ(Coordinate(v, 1), prima);
    // Layers outside the range are left alone.
    v.LivelloCorrente = 101;
    v.RuotaDisegno(90);
    v.RuotaTutto(90);
    v.RuotaSchema(90);
    v.SpostaDisegno(3);
    v.RuotaMolecole(true, true, 90);
    v.SpecchiaSchema(1, true);
}

TEST(Sposta, APastedManifoldDrawingMovesInItsWorkFile) {
    TempDir dir;
    const std::string file = dir / "tmpIncolla.tmp";
    TC_VETTORIALE v;
    v.NomeFileTemp = file;
    v.Titolo[0] = 4;
    v.Titolo[1] = 'C';
    TMolecolaRec* a = v.AggiungiMolecola(0, NuovaMolecola(10, -5, 100));
    TC_VETTORIALE::AggiungiEntita(*a, NuovaEntita(TipoEntita::Linea, {{1, 1}, {2, 2}}));
    v.AggiungiMolecola(0, NuovaMolecola(0, 0, 1002));
    v.SalvaDisegnoTemp(0);

    CollettoreDisegnoVettoriale disegno;
    // The gallery is only bound; a missing one does not stop the move.
    disegno.SpostaOggetti(file, dir / "GalleriaSimboli.brn", CollettoreDisegno::Spostamento,
                          CollettoreDisegno::Spostamento);
    TC_VETTORIALE r;
    r.NomeFileTemp = file;
    r.RicaricaDisegnoTemp(0);
    ASSERT_EQ(r.Molecole(0).size(), 2u);
    EXPECT_EQ(r.Molecole(0).front().X, 30);
    EXPECT_EQ(r.Molecole(0).front().Y, 15);
    EXPECT_EQ(r.Molecole(0).front().Entita.front().Vertici.front().X, 1);
    EXPECT_EQ(r.Molecole(0).back().X, 20);
    EXPECT_EQ(r.Molecole(0).back().Y, 20);
    EXPECT_EQ(r.Titolo, v.Titolo);

    // A missing work file is an error and creates nothing.
    const std::string assente = dir / "assente.tmp";
    EXPECT_THROW(disegno.SpostaOggetti(assente, "", 20, 20), IoError);
    EXPECT_FALSE(FileExists(assente));
}
