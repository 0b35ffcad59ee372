// The small rasters of RasterEsatti.h from the QPainter canvas and from the banded canvas, painted
// at once and in bands. Our raster against the QPainter canvas on random figures: lines inside
// the picture take exactly the same pixels; polylines, polygons, ellipses, arcs and chords agree
// within the level of detail (see drawing_view/ConfrontoImmagini.h), the coloured pixels of one
// small figure within a quarter.

#include "platform/FastRaster.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtCanvasParallelo.h"

#include "RasterEsatti.h"
#include "drawing_view/ConfrontoImmagini.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

using namespace platform;
using namespace platform::qt;

namespace {

constexpr Color kPenna = clBlack;
constexpr Color kPennello = clRed;

struct Coppia {
    QImage qt{160, 120, QImage::Format_RGB32};
    QImage nostra{160, 120, QImage::Format_RGB32};
};

// The same random figure drawn by the canvas and by the raster.
Coppia Disegna(std::mt19937& g, const std::function<void(Canvas*, FastRaster*, std::mt19937&)>& f) {
    Coppia c;
    c.qt.fill(Qt::white);
    c.nostra.fill(Qt::white);
    std::mt19937 g1 = g, g2 = g;
    {
        QtCanvas canvas(c.qt);
        canvas.pen = Pen{kPenna, 1};
        canvas.brush = Brush{kPennello, BrushStyle::Solid};
        f(&canvas, nullptr, g1);
    }
    FastRaster r(reinterpret_cast<std::uint32_t*>(c.nostra.bits()), c.nostra.bytesPerLine() / 4,
                 c.nostra.width(), c.nostra.height());
    f(nullptr, &r, g2);
    g = g1;
    return c;
}

Point Dentro(std::mt19937& g) {
    return {static_cast<int>(g() % 160), static_cast<int>(g() % 120)};
}

TEST(FastRasterQt, LinesInsideThePictureAreTheCanvasLines) {
    std::mt19937 g(9);
    for (int i = 0; i < 400; ++i) {
        const Coppia c = Disegna(g, [](Canvas* canvas, FastRaster* r, std::mt19937& g) {
            const Point a = Dentro(g), b = Dentro(g);
            if (canvas)
                canvas->Line(a, b);
            else
                r->Line(a, b, FastRaster::Word(kPenna));
        });
        ASSERT_EQ(c.qt, c.nostra) << i;
    }
}

TEST(FastRasterQt, FiguresAgreeWithinTheLevelOfDetail) {
    const std::uint32_t penna = FastRaster::Word(kPenna), pennello = FastRaster::Word(kPennello);
    using Figura = std::function<void(Canvas*, FastRaster*, std::mt19937&)>;
    auto scatola = [](std::mt19937& g) {
        const int x = 40 + static_cast<int>(g() % 80), y = 30 + static_cast<int>(g() % 60);
        const int rx = 2 + static_cast<int>(g() % 30);
        const int ry = g() % 2 ? rx : 2 + static_cast<int>(g() % 30);
        return Rect{x - rx, y - ry, x + rx, y + ry};
    };
    const std::pair<const char*, Figura> figure[] = {
        {"polyline",
         [&](Canvas* c, FastRaster* r, std::mt19937& g) {
             Point p[6];
             for (Point& q : p) q = Dentro(g);
             if (c)
                 c->Polyline(p);
             else
                 r->Polyline(p, false, penna);
         }},
        {"polygon",
         [&](Canvas* c, FastRaster* r, std::mt19937& g) {
             Point p[5];
             for (Point& q : p) q = Dentro(g);
             if (c) {
                 c->Polygon(p);
             } else {
                 r->FillPolygon(p, pennello);
                 r->Polyline(p, true, penna);
             }
         }},
        {"ellipse",
         [&](Canvas* c, FastRaster* r, std::mt19937& g) {
             const Rect b = scatola(g);
             if (c)
                 c->Ellipse(b);
             else
                 r->Ellipse(b, penna, true, pennello);
         }},
        {"arc",
         [&](Canvas* c, FastRaster* r, std::mt19937& g) {
             const Rect b = scatola(g);
             const Point s = Dentro(g), e = Dentro(g);
             if (c)
                 c->Arc(b, s, e);
             else
                 r->Arc(b, s, e, penna);
         }},
        // Chords of a quarter to three quarters of a circle of radius 10 or more: in a sliver a
        // pixel or two thick, which pixels the outline covers and which the brush is the level
        // of detail's.
        {"chord",
         [&](Canvas* c, FastRaster* r, std::mt19937& g) {
             const int x = 50 + static_cast<int>(g() % 60), y = 40 + static_cast<int>(g() % 40);
             const int raggio = 10 + static_cast<int>(g() % 25);
             const Rect b{x - raggio, y - raggio, x + raggio, y + raggio};
             const double da = (g() % 360) * 3.14159265 / 180;
             const double a = da + (90 + g() % 180) * 3.14159265 / 180;
             const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
             const Point s{cx + static_cast<int>(100 * std::cos(da)),
                           cy - static_cast<int>(100 * std::sin(da))};
             const Point e{cx + static_cast<int>(100 * std::cos(a)),
                           cy - static_cast<int>(100 * std::sin(a))};
             if (c)
                 c->Chord(b, s, e);
             else
                 r->Chord(b, s, e, penna, true, pennello);
         }},
    };
    for (const auto& [nome, figura] : figure) {
        SCOPED_TRACE(nome);
        std::mt19937 g(17);
        for (int i = 0; i < 150; ++i) {
            const Coppia c = Disegna(g, figura);
            ASSERT_TRUE(confronto::ComeEsatta(c.qt, c.nostra, 0.25)) << i;
        }
    }
}

// Every small raster, pixel by pixel: the QPainter canvas; the banded canvas with a few figures
// (painted at once on the whole image) and with enough of them to be painted in bands of three
// rows and of one row.
TEST(FastRasterQt, SmallRastersPixelByPixel) {
    for (const CasoRaster& caso : kRasterEsatti) {
        SCOPED_TRACE(caso.nome);
        const auto dipinta = [&](const std::function<void(QImage&)>& dipingi) {
            QImage im(caso.larghezza, caso.altezza, QImage::Format_RGB32);
            im.fill(Qt::white);
            dipingi(im);
            return Quadro(caso.larghezza, caso.altezza, [&](int x, int y) {
                const QRgb p = im.pixel(x, y);
                return RgbColor(qRed(p), qGreen(p), qBlue(p));
            });
        };
        EXPECT_TRUE(ComeAtteso(caso, dipinta([&](QImage& im) {
                                   QtCanvas c(im);
                                   DipingiCaso(c, caso);
                               })))
            << "QPainter canvas";
        EXPECT_TRUE(ComeAtteso(caso, dipinta([&](QImage& im) {
                                   QtCanvasParallelo c(im, 1);
                                   DipingiCaso(c, caso);
                               })))
            << "banded canvas, at once";
        for (const int fasce : {(caso.altezza + 2) / 3, caso.altezza}) {
            EXPECT_TRUE(ComeAtteso(caso, dipinta([&](QImage& im) {
                                       QtCanvasParallelo c(im, fasce);
                                       DipingiCaso(c, caso, 300);
                                   })))
                << "banded canvas, " << fasce << " bands";
        }
    }
}

} // namespace
