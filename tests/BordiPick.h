#pragma once
// A pick checked at the edges of the area that takes it, not only at its middle.
//
// Every pick of the program takes an axis-aligned box of pixels: a vertex square, a symbol
// box, a line's box grown by the radius, a layer's extents. A test gives the box worked out by
// hand, edges included, and a probe that tells whether the pick took the shape at a pixel.
// The probe is asked at each corner and at the middle of each side (all inside), at the
// middle, and one pixel past each corner on x, on y and on both, and past the middle of each
// side (all outside). So a comparison turned from <= into <, a tolerance one pixel off, a
// sign, or an x read for a y (on a box whose sides differ) fails at the pixel that shows it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The pixels that take the pick: x1 <= x <= x2 and y1 <= y <= y2.
struct AreaPick {
    int x1, y1, x2, y2;
};

struct PuntoPick {
    int x, y;
    bool dentro;
    std::string dove;
};

inline std::vector<PuntoPick> PuntiAiBordi(const AreaPick& a) {
    const int xm = a.x1 + (a.x2 - a.x1) / 2;
    const int ym = a.y1 + (a.y2 - a.y1) / 2;
    std::vector<PuntoPick> p = {
        {a.x1, a.y1, true, "top-left corner"},
        {a.x2, a.y1, true, "top-right corner"},
        {a.x1, a.y2, true, "bottom-left corner"},
        {a.x2, a.y2, true, "bottom-right corner"},
        {xm, a.y1, true, "middle of the top side"},
        {xm, a.y2, true, "middle of the bottom side"},
        {a.x1, ym, true, "middle of the left side"},
        {a.x2, ym, true, "middle of the right side"},
        {xm, ym, true, "middle"},
        {xm, a.y1 - 1, false, "above the top side"},
        {xm, a.y2 + 1, false, "below the bottom side"},
        {a.x1 - 1, ym, false, "left of the left side"},
        {a.x2 + 1, ym, false, "right of the right side"},
    };
    struct Angolo {
        int x, y, dx, dy;
        const char* nome;
    };
    for (const Angolo& c : {Angolo{a.x1, a.y1, -1, -1, "top-left corner"},
                            Angolo{a.x2, a.y1, 1, -1, "top-right corner"},
                            Angolo{a.x1, a.y2, -1, 1, "bottom-left corner"},
                            Angolo{a.x2, a.y2, 1, 1, "bottom-right corner"}}) {
        const std::string n = c.nome;
        p.push_back({c.x + c.dx, c.y, false, "one pixel past the " + n + " on x"});
        p.push_back({c.x, c.y + c.dy, false, "one pixel past the " + n + " on y"});
        p.push_back({c.x + c.dx, c.y + c.dy, false, "one pixel past the " + n + " on both"});
    }
    return p;
}

// Checks the probe at every point of PuntiAiBordi(area). A shape that is never picked
// (presa false) is probed at the same points and must never be taken.
inline void ControllaBordi(const std::string& forma, const AreaPick& area, bool presa,
                           const std::function<bool(int x, int y)>& prova) {
    SCOPED_TRACE(forma);
    ASSERT_LE(area.x1, area.x2);
    ASSERT_LE(area.y1, area.y2);
    for (const PuntoPick& p : PuntiAiBordi(area)) {
        const bool atteso = presa && p.dentro;
        EXPECT_EQ(prova(p.x, p.y), atteso)
            << forma << ": " << p.dove << " (" << p.x << ", " << p.y << ")";
    }
}
