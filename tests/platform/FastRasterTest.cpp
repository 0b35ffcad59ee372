// The raster of our own on a small surface of words: the pixels of lines (hand-checked against
// the QPainter raster engine's one-pixel pen), the vertex a polyline takes where it turns back,
// clipping that moves no pixel, the fill of polygons by pixel centres, and the polygons that
// stand for ellipses and arcs.

#include "platform/FastRaster.h"

#include "RasterEsatti.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

using namespace platform;

namespace {

constexpr std::uint32_t kPenna = 0xFF000000u;
constexpr std::uint32_t kFondo = 0xFFFFFFFFu;
constexpr std::uint32_t kPieno = 0xFFFF0000u;

struct Superficie {
    int w, h;
    std::vector<std::uint32_t> parole;
    FastRaster r;
    Superficie(int larghezza, int altezza)
        : w(larghezza), h(altezza), parole(static_cast<std::size_t>(larghezza) * altezza, kFondo),
          r(parole.data(), larghezza, larghezza, altezza) {}
    std::uint32_t At(int x, int y) const { return parole[static_cast<std::size_t>(y) * w + x]; }
    std::set<std::pair<int, int>> Di(std::uint32_t parola) const {
        std::set<std::pair<int, int>> s;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (At(x, y) == parola) s.insert({x, y});
        return s;
    }
};

using Pixel = std::set<std::pair<int, int>>;

Pixel Spostati(std::initializer_list<std::pair<int, int>> p, int dx, int dy) {
    Pixel s;
    for (auto [x, y] : p) s.insert({x + dx, y + dy});
    return s;
}

// Lines from (20, 20) as the raster engine draws them: the larger end left out whichever way
// the line runs, the other coordinate in truncated steps that start half a step on only when
// it grows.
TEST(FastRaster, LinesTakeThePixelsOfTheOnePixelPen) {
    struct Caso {
        int dx, dy;
        std::initializer_list<std::pair<int, int>> pixel;
    };
    const Caso casi[] = {
        {5, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {5, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {5, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        {5, 3, {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}}},
        {5, -1, {{0, 0}, {1, -1}, {2, -1}, {3, -1}, {4, -1}}},
        {5, -3, {{0, 0}, {1, -1}, {2, -2}, {3, -2}, {4, -3}}},
        {8, 3, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}}},
        {3, 8, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}, {2, 7}}},
        // A diagonal runs along x; the larger end is left out.
        {-3, 3, {{-3, 3}, {-2, 2}, {-1, 1}}},
        {1, 1, {{0, 0}}},
        {0, 0, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        for (bool rovescia : {false, true}) {
            Superficie s(40, 40);
            const Point a{20, 20}, b{20 + c.dx, 20 + c.dy};
            if (rovescia)
                s.r.Line(b, a, kPenna);
            else
                s.r.Line(a, b, kPenna);
            EXPECT_EQ(s.Di(kPenna), Spostati(c.pixel, 20, 20));
        }
    }
}

// A clip keeps the pixels where they are: the line drawn in bands is the line drawn whole, and
// ends far beyond the surface change nothing.
TEST(FastRaster, ClipsCutWithoutMovingPixels) {
    const std::pair<Point, Point> linee[] = {{{-500, -300}, {700, 450}},
                                             {{37, 2}, {5, 61}},
                                             {{-1000000000, 30}, {1000000000, 34}},
                                             {{60, -7}, {61, 90}}};
    for (const auto& [a, b] : linee) {
        Superficie intera(64, 64), fasce(64, 64);
        intera.r.Line(a, b, kPenna);
        for (int y = 0; y < 64; y += 9) {
            fasce.r.SetClip({0, y, 64, y + 9});
            fasce.r.Line(a, b, kPenna);
        }
        EXPECT_EQ(fasce.Di(kPenna), intera.Di(kPenna));
        EXPECT_FALSE(intera.Di(kPenna).empty());
    }
    // Nothing outside the clip.
    Superficie s(20, 20);
    s.r.SetClip({5, 5, 10, 10});
    s.r.Line({0, 0}, {19, 19}, kPenna);
    s.r.FillRect({0, 0, 20, 20}, kPieno);
    for (auto [x, y] : s.Di(kPenna)) ADD_FAILURE() << x << ", " << y;
    EXPECT_EQ(s.Di(kPieno).size(), 25u);
    // A clip turned inside out is taken the right way round, one beyond the surface cut to it.
    s.r.SetClip({30, 30, -5, -5});
    EXPECT_EQ(s.r.Clip(), (Rect{0, 0, 20, 20}));
}

// A polyline that turns back along the axis it runs on takes the vertex where it turns, which
// both its lines leave out; turning onto the other axis it does not.
TEST(FastRaster, APolylineTakesTheVertexWhereItTurnsBack) {
    Superficie indietro(30, 30);
    const Point ritorno[] = {{5, 10}, {15, 10}, {8, 12}};
    indietro.r.Polyline(ritorno, false, kPenna);
    EXPECT_TRUE(indietro.Di(kPenna).contains({15, 10}));

    Superficie angolo(30, 30);
    const Point svolta[] = {{5, 10}, {15, 10}, {15, 20}};
    angolo.r.Polyline(svolta, false, kPenna);
    Pixel atteso;
    for (int x = 5; x < 15; ++x) atteso.insert({x, 10});
    for (int y = 10; y < 20; ++y) atteso.insert({15, y});
    EXPECT_EQ(angolo.Di(kPenna), atteso);

    // Two lines in one call behave as the raster engine's lines of one path.
    Superficie coppia(30, 30);
    const Point estremi[] = {{5, 10}, {15, 10}, {15, 11}, {5, 11}};
    coppia.r.Lines(estremi, kPenna);
    EXPECT_TRUE(coppia.Di(kPenna).contains({15, 11}));
}

// Pixels whose centres lie inside, even-odd: a square of whole corners covers its pixels, a
// self-crossing polygon leaves its doubly covered part empty.
TEST(FastRaster, PolygonsFillThePixelsWhoseCentresLieInside) {
    Superficie s(20, 20);
    const Point quadrato[] = {{2, 3}, {7, 3}, {7, 6}, {2, 6}};
    s.r.FillPolygon(quadrato, kPieno);
    Pixel atteso;
    for (int y = 3; y < 6; ++y)
        for (int x = 2; x < 7; ++x) atteso.insert({x, y});
    EXPECT_EQ(s.Di(kPieno), atteso);

    Superficie d(20, 20);
    const FastRaster::PointF doppio[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10},
                                         {0, 0}, {5, 0},  {5, 5},   {0, 5}};
    d.r.FillPolygon(doppio, kPieno);
    EXPECT_EQ(d.At(2, 2), kFondo);
    EXPECT_EQ(d.At(7, 7), kPieno);
    EXPECT_EQ(d.At(7, 2), kPieno);
}

// An ellipse is a polygon of as many sides as its size needs; its outline runs through the
// outer pixels of the box less one on the right and at the bottom, its inside is filled within
// the outline; boxes under four pixels are left to the caller.
TEST(FastRaster, EllipsesAndArcsArePolygonsOfTheSidesTheirSizeNeeds) {
    EXPECT_EQ(FastRaster::Sides(0.1), 8);
    EXPECT_EQ(FastRaster::Sides(2), 8);
    EXPECT_LT(FastRaster::Sides(20), FastRaster::Sides(200));
    EXPECT_LE(FastRaster::Sides(1e9), 4096);
    // A side of a circle of radius r lies within a quarter of a pixel of it.
    for (double r : {5.0, 26.0, 400.0}) {
        const double lato = 2 * 3.141592653589793 / FastRaster::Sides(r);
        EXPECT_LE(r * (1 - std::cos(lato / 2)), 0.25) << r;
    }
    EXPECT_FALSE(FastRaster::EllipseFits({0, 0, 3, 10}));
    EXPECT_TRUE(FastRaster::EllipseFits({0, 0, 4, 4}));
    EXPECT_FALSE(FastRaster::EllipseFits({0, 0, 5000, 5000}));

    Superficie s(40, 40);
    s.r.Ellipse({10, 10, 31, 31}, kPenna, true, kPieno);
    const Pixel penna = s.Di(kPenna);
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (auto [x, y] : penna) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    EXPECT_EQ(minX, 10);
    EXPECT_EQ(maxX, 30);
    EXPECT_EQ(minY, 10);
    EXPECT_EQ(maxY, 30);
    EXPECT_EQ(s.At(20, 20), kPieno);
    // Each row of the inside lies between two outline pixels.
    for (int y = 11; y < 30; ++y) {
        int primo = 99, ultimo = -1;
        for (int x = 0; x < 40; ++x)
            if (s.At(x, y) != kFondo) {
                primo = std::min(primo, x);
                ultimo = std::max(ultimo, x);
            }
        EXPECT_EQ(s.At(primo, y), kPenna) << y;
        EXPECT_EQ(s.At(ultimo, y), kPenna) << y;
    }

    // A quarter arc from the right end of the box counter-clockwise to the top.
    Superficie a(40, 40);
    a.r.Arc({10, 10, 31, 31}, {40, 20}, {20, 0}, kPenna);
    for (auto [x, y] : a.Di(kPenna)) {
        EXPECT_GE(x, 19);
        EXPECT_LE(y, 21);
    }
    EXPECT_TRUE(a.Di(kPenna).contains({29, 19}));
    EXPECT_TRUE(a.Di(kPenna).contains({20, 10}));
    // Rays that coincide draw the whole ellipse.
    Superficie tutta(40, 40);
    tutta.r.Arc({10, 10, 31, 31}, {40, 20}, {40, 20}, kPenna);
    EXPECT_EQ(tutta.Di(kPenna), penna);
}

// The small rasters of RasterEsatti.h that a one-pixel pen draws, painted whole and in bands of
// two rows (each band's clip the case's clip cut to its rows): pixel by pixel.
TEST(FastRaster, SmallRastersPixelByPixel) {
    for (const CasoRaster& caso : kRasterEsatti) {
        if (caso.penna != 1) continue;
        SCOPED_TRACE(caso.nome);
        for (const int fascia : {caso.altezza, 2}) {
            std::vector<std::uint32_t> parole(static_cast<std::size_t>(caso.larghezza) *
                                                  static_cast<std::size_t>(caso.altezza),
                                              FastRaster::Word(clWhite));
            FastRaster r(parole.data(), caso.larghezza, caso.larghezza, caso.altezza);
            const std::uint32_t penna = FastRaster::Word(kPennaRaster);
            for (int alto = 0; alto < caso.altezza; alto += fascia) {
                Rect clip{0, alto, caso.larghezza, alto + fascia};
                if (caso.ritaglio) {
                    clip.left = std::max(clip.left, caso.ritaglio->left);
                    clip.right = std::max(std::min(clip.right, caso.ritaglio->right), clip.left);
                    clip.top = std::max(clip.top, caso.ritaglio->top);
                    clip.bottom = std::max(std::min(clip.bottom, caso.ritaglio->bottom), clip.top);
                }
                r.SetClip(clip);
                switch (caso.figura) {
                case FiguraRaster::Linee:
                    r.Lines(caso.punti, penna);
                    break;
                case FiguraRaster::Polilinea:
                    r.Polyline(caso.punti, false, penna);
                    break;
                case FiguraRaster::Riempi:
                    r.FillRect({caso.punti[0].x, caso.punti[0].y, caso.punti[1].x, caso.punti[1].y},
                               FastRaster::Word(kPennelloRaster));
                    break;
                }
            }
            EXPECT_TRUE(ComeAtteso(
                caso, Quadro(caso.larghezza, caso.altezza,
                             [&](int x, int y) {
                                 const std::uint32_t w =
                                     parole[static_cast<std::size_t>(y) *
                                                static_cast<std::size_t>(caso.larghezza) +
                                            static_cast<std::size_t>(x)];
                                 return RgbColor((w >> 16) & 0xFF, (w >> 8) & 0xFF, w & 0xFF);
                             })))
                << "rows of " << fascia;
        }
    }
}

} // namespace
