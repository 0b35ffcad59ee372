// The banded canvas against the plain one: figures whose edges are straight and axis-aligned
// cut at a band's edge exactly, so the two pictures must match pixel for pixel, with texts,
// clips, flood fills and pixel reads in between. Recorders filled on other threads hand their
// figures over in order; the pool keeps its workers.

#include "platform/qt/QtCanvasParallelo.h"
#include "platform/qt/PainterPool.h"
#include "platform/qt/QtCanvas.h"

#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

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

// Figures kept by recorders on other threads, handed over between figures drawn directly, paint
// what drawing all of them directly in that order paints.
TEST(QtCanvasParallelo, RecordersHandOverTheirFiguresInOrder) {
    auto parte = [](Canvas& c, int k) {
        for (int i = 0; i < 400; ++i) {
            c.pen = Pen{RgbColor(40 * k, i % 200, 90), 1};
            c.brush = Brush{RgbColor(200, 30 * k, i % 250), BrushStyle::Solid};
            const int x = (i * 37 + k * 11) % 280, y = (i * 53 + k * 7) % 190;
            const Point p[] = {{x, y}, {x + 15, y + 3}, {x + 9, y + 14}};
            c.Polygon(p);
            c.Line({x, y}, {x + 40 - k * 9, y + 25});
        }
    };
    auto dipingi = [&](bool registratori) {
        QImage immagine(300, 200, QImage::Format_RGB32);
        immagine.fill(Qt::white);
        PainterPool pool(3);
        QtCanvasParallelo c(immagine, pool, 4);
        c.SetClipRect({10, 5, 290, 195});
        parte(c, 0);
        if (registratori) {
            std::vector<std::unique_ptr<QtCanvasParallelo>> r;
            for (int k = 1; k <= 3; ++k) r.push_back(c.Registratore());
            std::vector<std::thread> fili;
            for (int k = 1; k <= 3; ++k) fili.emplace_back([&, k] { parte(*r[k - 1], k); });
            for (std::thread& f : fili) f.join();
            for (auto& registratore : r) c.Accoda(*registratore);
        } else {
            for (int k = 1; k <= 3; ++k) parte(c, k);
        }
        parte(c, 4);
        c.Flush();
        return immagine;
    };
    EXPECT_EQ(dipingi(true), dipingi(false));
}

// Work lent to the pool runs on its own workers, the same ones every time, and Release waits
// for them.
TEST(PainterPool, KeepsItsWorkersAndWaitsForThem) {
    PainterPool pool(3);
    EXPECT_EQ(pool.Threads(), 3);
    std::mutex m;
    std::set<std::thread::id> visti;
    for (int giro = 0; giro < 20; ++giro) {
        std::atomic<int> restanti{40};
        std::atomic<int> fatti{0};
        std::atomic<bool> presoDaUnAltro{false};
        const std::thread::id chiede = std::this_thread::get_id();
        const std::function<void()> lavoro = [&] {
            if (std::this_thread::get_id() != chiede) presoDaUnAltro = true;
            while (restanti.fetch_sub(1) > 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                ++fatti;
                std::lock_guard lock(m);
                visti.insert(std::this_thread::get_id());
            }
        };
        pool.Ask(&lavoro, 3);
        // Once, a worker is waited for: on a loaded machine Release could otherwise always
        // come before any worker wakes, and drop every ask.
        if (giro == 0)
            while (!presoDaUnAltro) std::this_thread::yield();
        pool.Release(&lavoro);
        // Whatever the workers took is done; the rest is done here.
        lavoro();
        EXPECT_EQ(fatti.load(), 40);
    }
    visti.erase(std::this_thread::get_id());
    EXPECT_LE(visti.size(), 3u);
    EXPECT_GE(visti.size(), 1u);
    // A pool of no workers takes nothing; the caller does the work.
    PainterPool vuoto(0);
    const std::function<void()> niente = [] { ADD_FAILURE() << "ran on a worker"; };
    vuoto.Ask(&niente, 4);
    vuoto.Release(&niente);
}

} // namespace
