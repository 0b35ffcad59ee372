/*
 * Checks two plane helpers against tables of worked results: one transforms a point about the
 * origin, the other steps a point along an angle. Angles are in degrees, and a positive quarter
 * turn takes +x to -y. Each row is traced by its name or angle, so a failure shows its case.
 */
#include "drawing/Geometria.h"

#include <gtest/gtest.h>

TEST(Geometria, RuotaPuntoTurnsClockwiseOnTheScreenAndMirrors) {
    // s scales both axes, while fx and fy scale one each and mirror when negative: (1, 1) with s
    // 2, fx -1, fy 0.5 gives (-2, 1).
    struct Caso {
        const char* nome;
        double x, y, s, a, fx, fy;
        double attesoX, attesoY;
    };
    const Caso casi[] = {
        {"90 gradi", 1, 0, 1, 90, 1, 1, 0, -1},
        {"180 gradi", 1, 0, 1, 180, 1, 1, -1, 0},
        {"270 gradi", 1, 0, 1, 270, 1, 1, 0, 1},
        {"asse y a 90", 0, 1, 1, 90, 1, 1, 1, 0},
        {"45 gradi", 1, 0, 1, 45, 1, 1, 0.70710678, -0.70710678},
        {"specchio in x", 1, 0, 1, 0, -1, 1, -1, 0},
        {"specchio in y", 3, 2, 1, 0, 1, -1, 3, -2},
        {"scala e rotazione", 1, 0, 2, 90, 1, 1, 0, -2},
        {"scale per asse", 1, 1, 1, 0, 2, 3, 2, 3},
        {"scala globale e per asse", 1, 1, 2, 0, -1, 0.5, -2, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // RuotaPunto overwrites its arguments, so each row works on copies.
        double x = c.x, y = c.y;
        RuotaPunto(x, y, c.s, c.a, c.fx, c.fy);
        EXPECT_NEAR(x, c.attesoX, 1e-8);
        EXPECT_NEAR(y, c.attesoY, 1e-8);
    }
}

// The dominant axis takes the whole distance and the other follows by the tangent, so slanted
// steps are longer than asked: at 60 degrees y moves -10 and x 10 / 1.7320508 = 5.7735027.
TEST(Geometria, SpostaPuntoAngoloMovesAlongTheDominantAxis) {
    struct Caso {
        double a;
        double attesoX, attesoY;
    };
    // From (0, 0) by 10; tan 60 = 1.7320508, tan 30 = 0.5773503, tan 200 = 0.3639702,
    // tan 350 = -0.1763270.
    const Caso casi[] = {
        {90, 0, -10},          {270, 0, 10},         {0, 10, 0},           {180, -10, 0},
        {60, 5.7735027, -10},  {30, 10, -5.7735027}, {45, 10, -10},        {135, -10, -10},
        {200, -10, 3.6397023}, {300, 5.7735027, 10}, {350, 10, 1.7632698}, {360, 10, 0},
        {-30, 17.320508, 10}, // outside 0..360: the last row
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.a);
        const PuntoReale q = SpostaPuntoAngolo({0, 0}, 10, c.a);
        EXPECT_NEAR(q.x, c.attesoX, 1e-6);
        EXPECT_NEAR(q.y, c.attesoY, 1e-6);
    }
    // A start away from the origin shows that the step is added to it: y goes from 4 to 4 - 2 = 2.
    const PuntoReale q = SpostaPuntoAngolo({3, 4}, 2, 90);
    EXPECT_EQ(q, (PuntoReale{3, 2}));
}
