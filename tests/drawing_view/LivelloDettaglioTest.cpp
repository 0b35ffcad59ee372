// The fast painting (level of detail, our raster, bands and recorders on the view's workers)
// against the exact one (every entity one QPainter call at a time) on the same views: the
// benchmark's plan of 200,000 entities in the painting control and in the script painter, at
// fit, zoomed 16 times and panned; a DXF plan imported into the script painter; and every
// drawing of the shipped symbol gallery. The pictures must agree as ConfrontoImmagini.h says.

#include "drawing/view/VistaVettoriale.h"

#include "ConfrontoImmagini.h"
#include "PiantaGenerata.h"

#include "drawing/PaintVettoriale1.h"
#include "platform/Files.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <string>

namespace {

using confronto::ComeEsatta;

QImage Dipinta(TPaintVettoriale& c, VistaVettoriale& v, bool veloce) {
    c.PitturaVeloce = veloce;
    c.Disegna(TPaintVettoriale::kTuttiLivelli);
    c.PitturaVeloce = true;
    return v.Immagine().copy();
}

// The whole drawing, as the hosts show it.
void Adatta(TPaintVettoriale& c) {
    c.SetScostaX(0);
    c.SetScostaY(0);
    c.FRiadatta = true;
    c.ImpostaZoomSenzaRidisegno(1);
    c.Disegna(TPaintVettoriale::kTuttiLivelli);
}

// The view of the painter, fitted and then zoomed about the centre by `fattore`, painted both
// ways.
void ConfrontaVista(TPaintVettoriale& c, VistaVettoriale& v, double fattore) {
    Adatta(c);
    if (fattore != 1) {
        c.FRiadatta = false;
        c.ImpostaZoomSenzaRidisegno(c.Zoom() * fattore);
        c.FScalaFissa = true;
    }
    const QImage esatta = Dipinta(c, v, false);
    const QImage veloce = Dipinta(c, v, true);
    c.FScalaFissa = false;
    EXPECT_TRUE(ComeEsatta(esatta, veloce));
}

// The comparison itself: a line a pixel off passes, a missing line or a missing dot of colour
// does not.
TEST(LivelloDettaglio, TheComparisonCatchesWhatIsMissing) {
    QImage esatta(60, 40, QImage::Format_RGB32);
    esatta.fill(Qt::white);
    auto linea = [](QImage& im, int y, QRgb colore) {
        for (int x = 5; x < 55; ++x) im.setPixel(x, y, colore);
    };
    linea(esatta, 10, qRgb(192, 192, 192));
    linea(esatta, 30, qRgb(0, 0, 0));
    QImage spostata(60, 40, QImage::Format_RGB32);
    spostata.fill(Qt::white);
    linea(spostata, 11, qRgb(192, 192, 192));
    linea(spostata, 29, qRgb(0, 0, 0));
    EXPECT_TRUE(ComeEsatta(esatta, spostata));
    QImage senza = spostata.copy();
    linea(senza, 29, qRgb(255, 255, 255));
    EXPECT_FALSE(ComeEsatta(esatta, senza));
    QImage rossa = spostata.copy();
    for (int y = 18; y < 21; ++y) rossa.setPixel(30, y, qRgb(255, 0, 0));
    EXPECT_FALSE(ComeEsatta(esatta, rossa));
}

// The benchmark's plan shown by the painter at 1600 x 1000, compared at fit and zoomed 16
// times.
void PiantaAdattataEIngrandita(TPaintVettoriale& c, VistaVettoriale& v) {
    PiantaGenerata::Genera(c.Modello(), 200000);
    c.ImpostaDimensioni(1600, 1000);
    c.SetMioMetaCaricato(true);
    c.Paint();
    for (double fattore : {1.0, 16.0}) {
        SCOPED_TRACE(fattore);
        ConfrontaVista(c, v, fattore);
    }
}

TEST(Pianta, ThePaintingControlAtFitZoomedAndPanned) {
    TPaintVettoriale c;
    VistaVettoriale v(c);
    PiantaAdattataEIngrandita(c, v);
    // A pan moves the kept picture and paints what it uncovers.
    Adatta(c);
    for (auto [dx, dy] : {std::pair{160, 0}, std::pair{-45, 70}, std::pair{0, -250}}) {
        SCOPED_TRACE(dx);
        c.SpostaVista(dx, dy);
        const QImage spostata = v.Immagine().copy();
        EXPECT_TRUE(ComeEsatta(Dipinta(c, v, false), spostata));
        c.Disegna(TPaintVettoriale::kTuttiLivelli);
    }
}

TEST(Pianta, TheScriptPainterAtFitAndZoomed) {
    TPaintVettoriale1 c;
    VistaVettoriale v(c);
    PiantaAdattataEIngrandita(c, v);
}

TEST(LivelloDettaglio, AnImportedDxfPlanInTheScriptPainter) {
    TPaintVettoriale1 c;
    VistaVettoriale v(c);
    ASSERT_TRUE(c.ImportaDXF(std::string(TALVO_FIXTURES_DIR) + "/dxf/pianta_tavola.dxf").Riuscita);
    c.ImpostaDimensioni(800, 600);
    c.Paint();
    for (double fattore : {1.0, 4.0}) {
        SCOPED_TRACE(fattore);
        ConfrontaVista(c, v, fattore);
    }
}

TEST(LivelloDettaglio, EveryDrawingOfTheSymbolGallery) {
    const std::string galleria = std::string(TALVO_WORKTREE_DIR) + "Archivi/GalleriaSimboli.brn";
    if (!platform::FileExists(galleria)) GTEST_SKIP() << "galleria non costruita";
    TPaintVettoriale c;
    VistaVettoriale v(c);
    c.ImpostaDimensioni(600, 600);
    c.SetNomeFileGal(galleria);
    int disegni = 0;
    for (int n = 1; n <= 1000; ++n) {
        if (c.Modello().Indice[n] == -1) continue;
        c.CaricaDisegno(n);
        if (!c.MioMetaCaricato()) continue;
        ++disegni;
        for (double fattore : {1.0, 4.0}) {
            SCOPED_TRACE(testing::Message() << "disegno " << n << ", zoom " << fattore);
            ConfrontaVista(c, v, fattore);
        }
    }
    EXPECT_EQ(disegni, 31);
}

// The view keeps its painters: paintings start no threads.
TEST(LivelloDettaglio, PaintingsStartNoThreads) {
    auto fili = [] {
        return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    };
    TPaintVettoriale c;
    VistaVettoriale v(c);
    PiantaGenerata::Genera(c.Modello(), 20000);
    c.ImpostaDimensioni(800, 600);
    c.SetMioMetaCaricato(true);
    c.Paint();
    const auto prima = fili();
    for (int i = 0; i < 5; ++i) {
        Adatta(c);
        c.SpostaVista(30, 10);
    }
    EXPECT_EQ(fili(), prima);
}

} // namespace
