#pragma once
// Small rasters checked pixel by pixel, written once for every painter that must give them
// exactly: the raster of our own, the banded canvas (at once and in bands) and the QPainter
// canvas. Each case is a view, a clip, one figure and the picture it must leave, a row of
// characters a row of pixels: '#' the pen, 'o' the brush, '.' the background.
//
// The comparison of whole pictures with the exact painting allows a pixel off, and so lets a
// clip cut by the wrong side, the last row or column of a fill, or a line at the view's edge
// through. Here one pixel off is a failure that prints both pictures.

#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class FiguraRaster {
    Linee,     // Canvas::Lines on pairs of ends, one call
    Polilinea, // Canvas::Polyline
    Riempi,    // Canvas::FillRect of the rectangle of the first two points
};

struct CasoRaster {
    const char* nome;
    int larghezza, altezza; // the view
    std::optional<platform::Rect> ritaglio;
    FiguraRaster figura;
    int penna; // the pen's width; the raster of our own draws only width 1
    std::vector<platform::Point> punti;
    std::vector<std::string> atteso;
};

inline constexpr platform::Color kPennaRaster = platform::clBlack;
inline constexpr platform::Color kPennelloRaster = platform::clRed;

inline const std::vector<CasoRaster> kRasterEsatti = {
    // A view taller than wide: the clip is cut by the view's width on x and its height on y;
    // a clip beyond the view is the view.
    {"fill cut by a clip, view taller than wide",
     5,
     9,
     platform::Rect{1, 2, 4, 8},
     FiguraRaster::Riempi,
     1,
     {{-3, -3}, {20, 20}},
     {".....", ".....", ".ooo.", ".ooo.", ".ooo.", ".ooo.", ".ooo.", ".ooo.", "....."}},
    {"line across a clip wider than a view taller than wide",
     5,
     9,
     platform::Rect{-4, -4, 30, 30},
     FiguraRaster::Linee,
     1,
     {{-20, 4}, {40, 4}},
     {".....", ".....", ".....", ".....", "#####", ".....", ".....", ".....", "....."}},
    {"steep line cut by a clip, view taller than wide",
     5,
     9,
     platform::Rect{0, 2, 5, 7},
     FiguraRaster::Linee,
     1,
     {{0, 0}, {5, 9}},
     {".....", ".....", ".#...", ".#...", "..#..", "...#.", "...#.", ".....", "....."}},
    // The right and bottom edges of a fill are left out, whichever way its corners are given;
    // a fill up to the view's edges takes its last column and row.
    {"fill: its last row and column",
     7,
     6,
     std::nullopt,
     FiguraRaster::Riempi,
     1,
     {{1, 1}, {5, 4}},
     {".......", ".oooo..", ".oooo..", ".oooo..", ".......", "......."}},
    {"fill given from its bottom right corner",
     7,
     6,
     std::nullopt,
     FiguraRaster::Riempi,
     1,
     {{5, 4}, {1, 1}},
     {".......", ".oooo..", ".oooo..", ".oooo..", ".......", "......."}},
    {"fill to the view's last row and column",
     7,
     6,
     std::nullopt,
     FiguraRaster::Riempi,
     1,
     {{3, 2}, {7, 6}},
     {".......", ".......", "...oooo", "...oooo", "...oooo", "...oooo"}},
    // One-pixel lines on the view's edges and just outside them.
    {"lines on the first and last row",
     6,
     5,
     std::nullopt,
     FiguraRaster::Linee,
     1,
     {{0, 0}, {6, 0}, {0, 4}, {6, 4}},
     {"######", "......", "......", "......", "######"}},
    {"lines on the first and last column",
     6,
     5,
     std::nullopt,
     FiguraRaster::Linee,
     1,
     {{0, 0}, {0, 5}, {5, 0}, {5, 5}},
     {"#....#", "#....#", "#....#", "#....#", "#....#"}},
    {"lines ending on the last column and row leave that end out",
     6,
     5,
     std::nullopt,
     FiguraRaster::Linee,
     1,
     {{0, 1}, {5, 1}, {3, 0}, {3, 4}},
     {"...#..", "#####.", "...#..", "...#..", "......"}},
    {"lines just outside each edge",
     6,
     5,
     std::nullopt,
     FiguraRaster::Linee,
     1,
     {{6, 0}, {6, 5}, {-1, 0}, {-1, 5}, {0, -1}, {6, -1}, {0, 5}, {6, 5}},
     {"......", "......", "......", "......", "......"}},
    {"line from corner to corner beyond the view",
     6,
     5,
     std::nullopt,
     FiguraRaster::Linee,
     1,
     {{-2, -2}, {8, 8}},
     {"#.....", ".#....", "..#...", "...#..", "....#."}},
    {"polyline along the first column and row",
     6,
     5,
     std::nullopt,
     FiguraRaster::Polilinea,
     1,
     {{0, 5}, {0, 0}, {6, 0}},
     {"######", "#.....", "#.....", "#.....", "#....."}},
    // Thick pens (round ends) at the view's edges: the pixels whose centres the stroke covers
    // inside the view are drawn, as the QPainter canvas draws them: a width of 3 about x = 6
    // covers 4.5 to 7.5 and so column 5 of a view 6 wide, its round end one row more; about
    // x = -1 it covers -2.5 to 0.5, which only the middle rows' centres of column 0 reach.
    {"thick line just right of the view",
     6,
     5,
     std::nullopt,
     FiguraRaster::Linee,
     3,
     {{6, 1}, {6, 3}},
     {".....#", ".....#", ".....#", ".....#", "......"}},
    {"thick line just below the view",
     6,
     5,
     std::nullopt,
     FiguraRaster::Linee,
     3,
     {{1, 5}, {4, 5}},
     {"......", "......", "......", "......", "#####."}},
    {"thick line just left of the view",
     6,
     5,
     std::nullopt,
     FiguraRaster::Linee,
     3,
     {{-1, 1}, {-1, 3}},
     {"......", "#.....", "#.....", "......", "......"}},
    {"thick line just above the view",
     6,
     5,
     std::nullopt,
     FiguraRaster::Linee,
     3,
     {{1, -1}, {4, -1}},
     {".###..", "......", "......", "......", "......"}},
    {"thick line right of the view, beyond its stroke",
     6,
     5,
     std::nullopt,
     FiguraRaster::Linee,
     3,
     {{8, 0}, {8, 5}},
     {"......", "......", "......", "......", "......"}},
    {"thick line on the view's last column, clipped",
     6,
     5,
     platform::Rect{0, 1, 6, 4},
     FiguraRaster::Linee,
     5,
     {{5, -3}, {5, 9}},
     {"......", "...###", "...###", "...###", "......"}},
};

// Paints the case's figure on a canvas with the pen and brush of the pictures.
inline void DipingiCaso(platform::Canvas& c, const CasoRaster& caso, int volte = 1) {
    if (caso.ritaglio) c.SetClipRect(*caso.ritaglio);
    c.pen = platform::Pen{kPennaRaster, caso.penna};
    c.brush = platform::Brush{kPennelloRaster, platform::BrushStyle::Solid};
    for (int i = 0; i < volte; ++i) {
        switch (caso.figura) {
        case FiguraRaster::Linee:
            c.Lines(caso.punti);
            break;
        case FiguraRaster::Polilinea:
            c.Polyline(caso.punti);
            break;
        case FiguraRaster::Riempi:
            c.FillRect({caso.punti[0].x, caso.punti[0].y, caso.punti[1].x, caso.punti[1].y});
            break;
        }
    }
    if (caso.ritaglio) c.ResetClip();
}

// The picture of a view by the colour of each pixel.
inline std::vector<std::string> Quadro(int larghezza, int altezza,
                                       const std::function<platform::Color(int x, int y)>& pixel) {
    std::vector<std::string> righe;
    for (int y = 0; y < altezza; ++y) {
        std::string r;
        for (int x = 0; x < larghezza; ++x) {
            const platform::Color c = pixel(x, y);
            r += c == kPennaRaster        ? '#'
                 : c == kPennelloRaster   ? 'o'
                 : c == platform::clWhite ? '.'
                                          : '?';
        }
        righe.push_back(r);
    }
    return righe;
}

inline ::testing::AssertionResult ComeAtteso(const CasoRaster& caso,
                                             const std::vector<std::string>& quadro) {
    if (quadro == caso.atteso) return ::testing::AssertionSuccess();
    auto f = ::testing::AssertionFailure() << caso.nome << ": expected, then painted\n";
    for (std::size_t y = 0; y < std::max(quadro.size(), caso.atteso.size()); ++y)
        f << "  " << (y < caso.atteso.size() ? caso.atteso[y] : std::string()) << "   "
          << (y < quadro.size() ? quadro[y] : std::string()) << "\n";
    return f;
}
