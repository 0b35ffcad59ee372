// The banded canvas against the plain one: figures whose edges are straight and axis-aligned
// cut at a band's edge exactly, so the two pictures must match pixel for pixel, with texts,
// clips, flood fills and pixel reads in between.

#include "platform/qt/QtCanvasParallelo.h"
#include "platform/qt/QtCanvas.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using namespace platform::qt;

namespace {

QImage Dipingi(const std::function<void(Canvas&)>& scena, int fasce) {
    QImage immagine(300, 200, QImage::Format_RGB32);
    immagine.fill(Qt::white);
    if (fasce == 0) {
        QtCanvas c(immagine);
        scena(c);
    } else {
        QtCanvasParallelo c(immagine, fasce);
        scena(c);
    }
    return immagine;
}

TEST(QtCanvasParallelo, PaintsInBandsWhatThePlainCanvasPaints) {
    Color letto = 0;
    auto scena = [&](Canvas& c) {
        // Enough figures for the bands to paint them on their threads.
        for (int i = 0; i < 600; ++i) {
            c.pen = Pen{RgbColor(i % 200, 40, 90), 1 + i % 3};
            c.brush = Brush{RgbColor(20, i % 250, 200),
                            i % 4 == 0 ? BrushStyle::Clear : BrushStyle::Solid};
            const int x = (i * 37) % 280, y = (i * 53) % 190;
            c.Rectangle({x, y, x + 8 + i % 30, y + 5 + i % 40});
            const Point lati[] = {{x, y}, {x + 20, y}, {x + 20, y + 1}, {x + 20, y + 30}};
            c.Lines(lati);
        }
        c.font.size = 12;
        c.brush = Brush{clYellow, BrushStyle::Solid};
        c.TextOut({20, 90}, "Collettore");
        letto = c.GetPixel({25, 95});
        c.SetClipRect({50, 40, 250, 160});
        c.brush = Brush{clNavy, BrushStyle::Solid};
        c.FillRect({0, 0, 300, 200});
        c.brush = Brush{clAqua, BrushStyle::Solid};
        c.pen = Pen{clBlack, 1};
        c.Rectangle({100, 70, 200, 130});
        c.FloodFill({150, 100}, clBlack, FillStyle::Border);
        for (int i = 0; i < 400; ++i) {
            c.pen = Pen{RgbColor(200, i % 200, 0), 1};
            c.Line({40 + i % 200, 10}, {40 + i % 200, 190});
        }
        c.ResetClip();
        c.SetPixel({5, 5}, clRed);
        c.pen = Pen{clBlue, 1, PenStyle::Solid, PenMode::Xor};
        c.brush.style = BrushStyle::Clear;
        c.Rectangle({2, 2, 298, 198});
    };
    const QImage semplice = Dipingi(scena, 0);
    const Color lettoSemplice = letto;
    for (int fasce : {1, 3, 8}) {
        SCOPED_TRACE(fasce);
        EXPECT_EQ(Dipingi(scena, fasce), semplice);
        EXPECT_EQ(letto, lettoSemplice);
    }
    EXPECT_EQ(QColor(semplice.pixel(5, 5)), QColor(Qt::red));
}

TEST(QtCanvasParallelo, AFewFiguresArePaintedAtOnce) {
    QImage immagine(50, 50, QImage::Format_RGB32);
    immagine.fill(Qt::white);
    QtCanvasParallelo c(immagine, 4);
    c.brush = Brush{clRed, BrushStyle::Solid};
    c.FillRect({10, 10, 20, 20});
    EXPECT_EQ(c.GetPixel({15, 15}), clRed); // a read sees what was drawn before it
    EXPECT_EQ(c.GetPixel({5, 5}), clWhite);
}

} // namespace
