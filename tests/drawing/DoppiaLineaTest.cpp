#include "drawing/DoppiaLinea.h"

#include "Costruttori.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<TContornoRec> Contorno(const TEntitaRec& e, double h = 0.5, bool chiusa = false,
                                   const TEntitaRec* attacco = nullptr, int ancorati = 0,
                                   double dx = 0, double dy = 0) {
    std::vector<TContornoRec> lista;
    CalcolaDoppiaLinea(ancorati, e, attacco, dx, dy, lista, h, chiusa);
    return lista;
}

std::vector<PuntoReale> Linea1(const std::vector<TContornoRec>& lista) {
    std::vector<PuntoReale> punti;
    for (const auto& r : lista) punti.push_back(r.PuntoContorno1());
    return punti;
}

std::vector<PuntoReale> Linea2(const std::vector<TContornoRec>& lista) {
    std::vector<PuntoReale> punti;
    for (const auto& r : lista) punti.push_back(r.PuntoContorno2());
    return punti;
}

double Lunghezza(const std::vector<PuntoReale>& punti) {
    double l = 0;
    for (std::size_t i = 1; i < punti.size(); ++i)
        l += std::hypot(punti[i].x - punti[i - 1].x, punti[i].y - punti[i - 1].y);
    return l;
}

void ExpectPunti(const std::vector<PuntoReale>& reali, const std::vector<PuntoReale>& attesi) {
    ASSERT_EQ(reali.size(), attesi.size());
    for (std::size_t i = 0; i < attesi.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(reali[i].x, attesi[i].x, 1e-9);
        EXPECT_NEAR(reali[i].y, attesi[i].y, 1e-9);
    }
}

} // namespace

TEST(DoppiaLinea, StraightPipeHasParallelOutlines) {
    const auto lista = Contorno(NuovaEntita(TipoEntita::LineaDoppia, {{0, 0}, {10, 0}}));
    ASSERT_EQ(lista.size(), 2u);
    for (const auto& r : lista) {
        EXPECT_EQ(r.Tipo, TipoSegmento::Orizzontale);
        EXPECT_EQ(r.Pendenza, 0);
        EXPECT_EQ(r.PendenzaPerpendicolare, 99999.0);
        EXPECT_EQ(r.A, (PuntoReale{r.X, -0.5}));
        EXPECT_EQ(r.B, (PuntoReale{r.X, 0.5}));
        EXPECT_EQ(r.Selettore1, 1);
        EXPECT_EQ(r.Selettore2, 4);
    }
    ExpectPunti(Linea1(lista), {{0, -0.5}, {10, -0.5}});
    ExpectPunti(Linea2(lista), {{0, 0.5}, {10, 0.5}});
}

TEST(DoppiaLinea, ObliquePipeOffsetsAlongThePerpendicular) {
    // (0, 0) to (10, 10) on the screen: (0, 0) to (10, -10) upwards, slope -1; the offset
    // points lie at h / sqrt(2) on both axes.
    const auto lista = Contorno(NuovaEntita(TipoEntita::LineaDoppia, {{0, 0}, {10, 10}}), 1.0);
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].Tipo, TipoSegmento::Obliquo);
    EXPECT_DOUBLE_EQ(lista[0].Pendenza, -1);
    EXPECT_DOUBLE_EQ(lista[0].PendenzaPerpendicolare, 1);
    const double d = 1 / std::sqrt(2.0);
    EXPECT_NEAR(lista[0].A.x, d, 1e-12);
    EXPECT_NEAR(lista[0].A.y, d, 1e-12);
    EXPECT_NEAR(lista[0].B.x, -d, 1e-12);
    EXPECT_NEAR(lista[0].B.y, -d, 1e-12);
    EXPECT_NEAR(lista[1].A.x, 10 + d, 1e-12);
    EXPECT_NEAR(lista[1].A.y, -10 + d, 1e-12);
}

TEST(DoppiaLinea, LShapeGetsMitredCornersWithoutCrossing) {
    // Stored y down: the records lie at y 0, 0, -10.
    const auto lista = Contorno(NuovaEntita(TipoEntita::LineaDoppia, {{0, 0}, {10, 0}, {10, 10}}));
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[1].Tipo, TipoSegmento::Verticale);
    EXPECT_EQ(lista[1].Pendenza, 99999.0);
    ExpectPunti(Linea1(lista), {{0, -0.5}, {9.5, -0.5}, {9.5, -10}});
    ExpectPunti(Linea2(lista), {{0, 0.5}, {10.5, 0.5}, {10.5, -10}});
    // The inner outline is shorter than the centre line by the half width at each end of the
    // bend, the outer one longer by as much.
    EXPECT_NEAR(Lunghezza(Linea1(lista)), 19, 1e-9);
    EXPECT_NEAR(Lunghezza(Linea2(lista)), 21, 1e-9);
}

TEST(DoppiaLinea, ClosedPathClosesOnItsFirstPoint) {
    // A square, open or with its first point repeated at the end: the same outline, inner
    // square on outline 1 and outer square on outline 2, starting at the closing corner.
    const std::vector<PuntoReale> interno = {
        {0.5, -0.5}, {9.5, -0.5}, {9.5, -9.5}, {0.5, -9.5}, {0.5, -0.5}};
    const std::vector<PuntoReale> esterno = {
        {-0.5, 0.5}, {10.5, 0.5}, {10.5, -10.5}, {-0.5, -10.5}, {-0.5, 0.5}};
    const TEntitaRec aperto =
        NuovaEntita(TipoEntita::LineaDoppia, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const TEntitaRec ripetuto =
        NuovaEntita(TipoEntita::LineaDoppia, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    for (const TEntitaRec* e : {&aperto, &ripetuto}) {
        SCOPED_TRACE(e->Vertici.size());
        const auto lista = Contorno(*e, 0.5, true);
        ExpectPunti(Linea1(lista), interno);
        ExpectPunti(Linea2(lista), esterno);
    }
    // Without the closed flag the ends are plain.
    const auto lista = Contorno(aperto);
    ASSERT_EQ(lista.size(), 4u);
    ExpectPunti({lista.front().PuntoContorno1(), lista.back().PuntoContorno1()},
                {{0, -0.5}, {0, -9.5}});
    // Two points never close.
    EXPECT_EQ(Contorno(NuovaEntita(TipoEntita::LineaDoppia, {{0, 0}, {10, 0}}), 0.5, true).size(),
              2u);
}

TEST(DoppiaLinea, PointsThatRoundTogetherAreDropped) {
    // Points are kept to 4 decimals; a vertex that rounds onto the previous point would make a
    // zero-length segment (and a false vertical bend), so it is dropped.
    struct Caso {
        const char* nome;
        double secondoX;
        std::size_t punti;
    };
    const Caso casi[] = {
        {"stesso punto", 0, 2},
        {"entro 1e-6", 5e-7, 2},
        {"entro l'arrotondamento", 1e-5, 2},
        {"appena sotto mezzo passo", 4.9e-5, 2},
        {"un passo", 1e-4, 3},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const auto lista =
            Contorno(NuovaEntita(TipoEntita::LineaDoppia, {{0, 0}, {c.secondoX, 0}, {10, 0}}));
        ASSERT_EQ(lista.size(), c.punti);
        for (std::size_t i = 1; i < lista.size(); ++i) {
            EXPECT_FALSE(lista[i].X == lista[i - 1].X && lista[i].Y == lista[i - 1].Y);
            EXPECT_EQ(lista[i - 1].Tipo, TipoSegmento::Orizzontale);
        }
    }
    // Every vertex on one point: one record, no segment.
    const auto uno = Contorno(NuovaEntita(TipoEntita::LineaDoppia, {{3, 3}, {3, 3}, {3, 3}}));
    ASSERT_EQ(uno.size(), 1u);
    // No vertex: empty outline.
    EXPECT_TRUE(Contorno(NuovaEntita(TipoEntita::LineaDoppia)).empty());
}

TEST(DoppiaLinea, AnchoredVerticesAndConnectionPointAreTakenFromTheReference) {
    // The pipe molecule lies at (5, 3) from the reference molecule: the last vertex and the
    // connection point are in the reference's coordinates.
    const TEntitaRec tubo = NuovaEntita(TipoEntita::LineaDoppia, {{0, 0}, {10, 0}, {20, 0}});
    const TEntitaRec attacco = NuovaEntita(TipoEntita::LineaTrasparente, {{30, 2}, {40, 2}});
    const auto lista = Contorno(tubo, 0.5, false, &attacco, 1, 5, 3);
    ASSERT_EQ(lista.size(), 4u);
    const std::vector<PuntoReale> attesi = {{0, 0}, {10, 0}, {15, 3}, {25, 1}};
    for (std::size_t i = 0; i < attesi.size(); ++i) {
        EXPECT_DOUBLE_EQ(lista[i].X, attesi[i].x);
        EXPECT_DOUBLE_EQ(lista[i].Y, attesi[i].y);
    }
    // The first vertex is never anchored, and a connection point on the last point is dropped.
    const TEntitaRec sulPunto = NuovaEntita(TipoEntita::LineaTrasparente, {{20, 0}, {0, 0}});
    const auto tutti = Contorno(tubo, 0.5, false, &sulPunto, 5, 5, 3);
    ASSERT_EQ(tutti.size(), 3u);
    EXPECT_DOUBLE_EQ(tutti[0].X, 0);
    EXPECT_DOUBLE_EQ(tutti[1].X, 5);
    EXPECT_DOUBLE_EQ(tutti[2].X, 15);
    EXPECT_DOUBLE_EQ(tutti[2].Y, 3);
    // A connection entity without vertices adds nothing.
    const TEntitaRec vuoto = NuovaEntita(TipoEntita::LineaTrasparente);
    EXPECT_EQ(Contorno(tubo, 0.5, false, &vuoto).size(), 3u);
}

TEST(DoppiaLinea, ReusesTheCallersList) {
    std::vector<TContornoRec> lista(50);
    CalcolaDoppiaLinea(0, NuovaEntita(TipoEntita::LineaDoppia, {{0, 0}, {1, 0}}), nullptr, 0, 0,
                       lista, 0.5, false);
    EXPECT_EQ(lista.size(), 2u);
}

TEST(LunghezzaPolilinea, CountsSupplyAndReturnInMetres) {
    // 50 units at 20 units a metre, twice.
    EXPECT_DOUBLE_EQ(
        LunghezzaPolilinea(NuovaEntita(TipoEntita::LineaDoppia, {{0, 0}, {30, 40}}), nullptr, 0, 0),
        5.0);
    // The connection point is offset by the molecule's place: (33 - 3, 4 - 44) = (30, -40).
    const TEntitaRec attacco = NuovaEntita(TipoEntita::LineaTrasparente, {{33, 44}, {0, 0}});
    EXPECT_DOUBLE_EQ(
        LunghezzaPolilinea(NuovaEntita(TipoEntita::LineaDoppia, {{0, 0}}), &attacco, 3, 4), 5.0);
    // Fewer than two points.
    EXPECT_EQ(LunghezzaPolilinea(NuovaEntita(TipoEntita::LineaDoppia, {{7, 7}}), nullptr, 0, 0), 0);
    EXPECT_EQ(LunghezzaPolilinea(NuovaEntita(TipoEntita::LineaDoppia), nullptr, 0, 0), 0);
}

TEST(LunghezzaPolilinea, EqualsTheMeanOfTheTwoOutlines) {
    // On bends at right angles the outlines are shorter and longer than the centre line by
    // the same amount: the pipe length is their sum at 20 units a metre.
    const TEntitaRec e =
        NuovaEntita(TipoEntita::LineaDoppia, {{0, 0}, {10, 0}, {10, 10}, {30, 10}});
    const auto lista = Contorno(e);
    const double contorni = (Lunghezza(Linea1(lista)) + Lunghezza(Linea2(lista))) * 0.05;
    EXPECT_NEAR(LunghezzaPolilinea(e, nullptr, 0, 0), contorni, 1e-9);
    EXPECT_NEAR(contorni, 4.0, 1e-9);
}

TEST(LunghezzaPolilinea, MeasuresEveryVertex) {
    TEntitaRec e = NuovaEntita(TipoEntita::LineaDoppia);
    for (int i = 0; i <= 150; ++i) TC_VETTORIALE::AggiungiVertice(e, i, 0);
    EXPECT_DOUBLE_EQ(LunghezzaPolilinea(e, nullptr, 0, 0), 150 * 0.1);
}
