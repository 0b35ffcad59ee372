#include "drawing/Curve.h"

#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

using platform::Point;

TEST(Curve, BinomialeAndBernstein) {
    struct Caso {
        int n, k;
        std::int32_t atteso;
    };
    const Caso casi[] = {
        {5, 2, 10},
        {2, 5, 1},
        {5, 5, 1},
        {5, 0, 1},
        {12, 6, 924},
        {13, 1, 13},
        {5, -1, 0},
        {30, 15, 155117520},
        {40, 20, std::numeric_limits<std::int32_t>::max()}, // 137,846,528,820: clamped
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.k);
        EXPECT_EQ(Binomiale(c.n, c.k), c.atteso);
    }
    EXPECT_DOUBLE_EQ(Bernstein(1, 2, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(Bernstein(0, 3, 0), 1);
    EXPECT_DOUBLE_EQ(Bernstein(3, 3, 1), 1);
    EXPECT_DOUBLE_EQ(Bernstein(2, 4, 0.5), 6.0 / 16);
    // Beyond the 32-bit range the coefficient stays exact: C(40, 20) / 2^40.
    EXPECT_NEAR(Bernstein(20, 40, 0.5), 137846528820.0 / 1099511627776.0, 1e-15);
    // Beyond the range of reals: C(2000, 1000) / 2^2000 = 0.017839...
    EXPECT_NEAR(Bernstein(1000, 2000, 0.5), 0.0178390, 1e-6);
}

TEST(Curve, BezierThroughTwoPointsIsTheSegment) {
    const Point controllo[] = {{0, 0}, {20, 20}};
    const auto punti = CalcolaPuntiBezier(controllo);
    for (int i = 0; i < kPuntiBezier; ++i) EXPECT_EQ(punti[i], (Point{i, i})) << i;
}

TEST(Curve, QuadraticBezierAgainstHandWorkedPoints) {
    // Relative to P0 = (101, 51) the control points are (0, 0), (10, 20), (20, 0):
    //   t = 0.05: B1 = 2 * 0.05 * 0.95 = 0.095, B2 = 0.0025 -> (1.0, 1.9)  -> (102, 53)
    //   t = 0.25: B1 = 0.375, B2 = 0.0625                   -> (5.0, 7.5)  -> (106, 59)
    //   t = 0.5:  B1 = 0.5,   B2 = 0.25                     -> (10, 10)    -> (111, 61)
    //   t = 1:    B2 = 1                                    -> (20, 0)     -> (121, 51)
    // The relative value is rounded (7.5 to 8, halves to even) before P0 is added back.
    const Point controllo[] = {{101, 51}, {111, 71}, {121, 51}};
    const auto punti = CalcolaPuntiBezier(controllo);
    EXPECT_EQ(punti[0], (Point{101, 51}));
    EXPECT_EQ(punti[1], (Point{102, 53}));
    EXPECT_EQ(punti[5], (Point{106, 59}));
    EXPECT_EQ(punti[10], (Point{111, 61}));
    EXPECT_EQ(punti[20], (Point{121, 51}));

    const PuntoReale reali[] = {{101, 51}, {111, 71}, {121, 51}};
    const auto puntiReali = CalcolaPuntiBezierReali(reali);
    EXPECT_NEAR(puntiReali[5].x, 106, 1e-12);
    EXPECT_NEAR(puntiReali[5].y, 58.5, 1e-12);
    EXPECT_NEAR(puntiReali[1].y, 52.9, 1e-12);
}

TEST(Curve, BezierEdgeCases) {
    // No control point: all at the origin; one: all on it.
    for (const auto& p : CalcolaPuntiBezier({})) EXPECT_EQ(p, (Point{0, 0}));
    const Point uno[] = {{7, -3}};
    for (const auto& p : CalcolaPuntiBezier(uno)) EXPECT_EQ(p, (Point{7, -3}));
    // Coordinates at the ends of the integer range do not overflow.
    const int massimo = std::numeric_limits<int>::max();
    const Point estremi[] = {{massimo, massimo}, {-massimo, -massimo}};
    const auto punti = CalcolaPuntiBezier(estremi);
    EXPECT_EQ(punti[0], (Point{massimo, massimo}));
    EXPECT_EQ(punti[20], (Point{-massimo, -massimo}));
    // Long control polygons (degrees beyond the range of the coefficients) keep the linear
    // precision of Bezier curves: equally spaced control points give x = 7996 t.
    std::vector<Point> lungo;
    for (int i = 0; i < 2000; ++i) lungo.push_back({4 * i, 4 * i});
    const auto retta = CalcolaPuntiBezier(lungo);
    for (int i = 0; i < kPuntiBezier; ++i) {
        const int atteso = static_cast<int>(std::lround(399.8 * i));
        EXPECT_EQ(retta[i], (Point{atteso, atteso})) << i;
    }
}

TEST(Curve, DisegnaBezierReportDrawsTwentyLines) {
    platform::RecordingCanvas canvas;
    PaginaReportSuCanvas pagina(canvas, 2.0);
    const Point controllo[] = {{0, 0}, {20, 20}};
    DisegnaBezierReport(pagina, controllo);
    const auto& operazioni = canvas.Operations();
    ASSERT_EQ(operazioni.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(operazioni[i].kind, platform::OperationKind::Line);
        EXPECT_EQ(operazioni[i].points[0], (Point{2 * i, 2 * i}));
        EXPECT_EQ(operazioni[i].points[1], (Point{2 * (i + 1), 2 * (i + 1)}));
    }
}

TEST(Curve, BSplineOrderTwoOverTwoPoints) {
    const Point controllo[] = {{0, 0}, {100, 0}};
    const auto punti = CalcolaPuntiBSpline(2, controllo);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(punti[i], (Point{i, 0})) << i;
    // At t = n every basis value is 0: the last point falls on the first control point.
    EXPECT_EQ(punti[100], (Point{0, 0}));
}

TEST(Curve, BSplineOrderThreeAgainstHandWorkedPoints) {
    // n = 2, k = 3: knots 0, 0, 0, 1, 1, 1, so on t in [0, 1) the curve is the quadratic
    // Bezier of the control points, N = (1-t)^2, 2t(1-t), t^2; t = i / 100 * 2.
    //   i = 10, t = 0.2: N1 = 0.32, N2 = 0.04 -> (32 + 8, 4)   = (40, 4)
    //   i = 25, t = 0.5: N1 = 0.5,  N2 = 0.25 -> (50 + 50, 25) = (100, 25)
    // From t = 1 on (i >= 50) every basis value is 0: the first control point.
    const Point controllo[] = {{10, 20}, {110, 20}, {210, 120}};
    const auto punti = CalcolaPuntiBSpline(3, controllo);
    EXPECT_EQ(punti[0], (Point{10, 20}));
    EXPECT_EQ(punti[10], (Point{50, 24}));
    EXPECT_EQ(punti[25], (Point{110, 45}));
    for (int i = 50; i <= 100; ++i) EXPECT_EQ(punti[i], (Point{10, 20})) << i;

    const PuntoReale relativi[] = {{0, 0}, {100, 0}, {200, 100}};
    const PuntoReale p = PuntoBSpline(relativi, 3, 0.5);
    EXPECT_NEAR(p.x, 100, 1e-12);
    EXPECT_NEAR(p.y, 25, 1e-12);
}

TEST(Curve, BSplineOrdersAreClamped) {
    struct Caso {
        double parametro;
        int atteso;
    };
    const Caso casi[] = {{3, 3},
                         {2.5, 2},
                         {3.5, 4},
                         {0, 1},
                         {-7, 1},
                         {std::numeric_limits<double>::quiet_NaN(), 1},
                         {1e9, kOrdineMassimoBSpline},
                         {-1e300, 1}};
    for (const Caso& c : casi) EXPECT_EQ(OrdineBSpline(c.parametro), c.atteso) << c.parametro;

    std::vector<Point> controllo;
    for (int i = 0; i < 300; ++i) controllo.push_back({i * 10, (i * 37) % 100});
    // An order of 0 or less would never end its recursion; a huge one would take unbounded
    // time. Both are taken at the nearest bound.
    EXPECT_EQ(CalcolaPuntiBSpline(0, controllo), CalcolaPuntiBSpline(1, controllo));
    EXPECT_EQ(CalcolaPuntiBSpline(-5, controllo), CalcolaPuntiBSpline(1, controllo));
    EXPECT_EQ(CalcolaPuntiBSpline(std::numeric_limits<int>::max(), controllo),
              CalcolaPuntiBSpline(kOrdineMassimoBSpline, controllo));
    // Order 1 steps through the control points and ends on the last one.
    const Point due[] = {{0, 0}, {100, 0}};
    const auto gradini = CalcolaPuntiBSpline(1, due);
    EXPECT_EQ(gradini[99], (Point{0, 0}));
    EXPECT_EQ(gradini[100], (Point{100, 0}));
    // No control point.
    for (const auto& p : CalcolaPuntiBSpline(3, {})) EXPECT_EQ(p, (Point{0, 0}));
}
