#pragma once
// Pictures compared at the level of detail of the fast painting: a stroke may lie a pixel or
// two off, an ellipse or an arc be a polygon of as many sides as its size needs, a minute
// figure a short line. So every pixel where the pictures differ must find its colour within 3
// pixels in the other picture, but for specks of one or two pixels that such shifts open or
// close in a dense mesh of lines; and the coloured pixels of the two may differ by 2 % at most
// (a share that a single small figure, whose outline is most of it, may exceed).

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace confronto {

inline constexpr int kRaggio = 3;

// Whether the colour c is at (x, y) or within r pixels of it in the picture.
inline bool Vicino(const QImage& im, int x, int y, QRgb c, int r) {
    for (int yy = std::max(y - r, 0); yy <= std::min(y + r, im.height() - 1); ++yy) {
        const QRgb* riga = reinterpret_cast<const QRgb*>(im.constScanLine(yy));
        for (int xx = std::max(x - r, 0); xx <= std::min(x + r, im.width() - 1); ++xx)
            if (riga[xx] == c) return true;
    }
    return false;
}

// A speck: its colour holds at most one other pixel among its eight neighbours.
inline bool Granello(const QImage& im, int x, int y) {
    const QRgb c = im.pixel(x, y);
    int n = 0;
    for (int yy = std::max(y - 1, 0); yy <= std::min(y + 1, im.height() - 1); ++yy)
        for (int xx = std::max(x - 1, 0); xx <= std::min(x + 1, im.width() - 1); ++xx)
            if ((xx != x || yy != y) && im.pixel(xx, yy) == c) ++n;
    return n <= 1;
}

inline ::testing::AssertionResult ComeEsatta(const QImage& esatta, const QImage& veloce,
                                             double quota = 0.02) {
    if (esatta.size() != veloce.size() || esatta.isNull())
        return ::testing::AssertionFailure() << "sizes differ";
    const QImage a = esatta.convertToFormat(QImage::Format_RGB32);
    const QImage b = veloce.convertToFormat(QImage::Format_RGB32);
    long diversi = 0, colorateA = 0, colorateB = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            colorateA += (ra[x] & 0xFFFFFF) != 0xFFFFFF;
            colorateB += (rb[x] & 0xFFFFFF) != 0xFFFFFF;
            if (ra[x] == rb[x]) continue;
            ++diversi;
            const bool lontanaA = !Vicino(b, x, y, ra[x], kRaggio) && !Granello(a, x, y);
            const bool lontanaB = !Vicino(a, x, y, rb[x], kRaggio) && !Granello(b, x, y);
            if (lontanaA || lontanaB)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << "): " << std::hex << (ra[x] & 0xFFFFFF)
                       << " exact, " << (rb[x] & 0xFFFFFF) << " fast, with no pixel of its "
                       << "colour within " << std::dec << kRaggio << " in the other picture";
        }
    }
    if (std::labs(colorateA - colorateB) > static_cast<long>(colorateA * quota) + 20)
        return ::testing::AssertionFailure()
               << colorateA << " coloured pixels exact, " << colorateB << " fast";
    return ::testing::AssertionSuccess() << diversi << " pixels differ";
}

} // namespace confronto
