// The CAD window's calibration pick at the edges of the line it takes (BordiPick.h): hovering
// picks the line in its box grown by the 4-pixel radius, and a click there opens the
// calibration on that line; one pixel further the click opens nothing. The status bar shows
// the model coordinates of the mouse up to the control's edges.
//
// The control is 400 x 300 at 3 pixels a unit, panned by (11, -7): the model's origin, in the
// middle of the control for an empty extents box, lands at (200 + 11, 150 - 7) = (211, 143).

#include "drawing/view/FormDlgProprietaEntita.h"
#include "drawing/view/FormMyCAD.h"
#include "drawing/view/VistaVettoriale.h"

#include "platform/TempDir.h"
#include "platform/qt/DialogRunner.h"

#include "../BordiPick.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>

using platform::qt::ScriptedDialogs;

namespace {

void Mouse(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButton tasto, Qt::MouseButtons tasti) {
    QMouseEvent e(tipo, QPointF(p), w->mapToGlobal(QPointF(p)), tasto, tasti, {});
    QApplication::sendEvent(w, &e);
}

struct Finestra {
    TempDir dir;
    TFormMyCAD f{dir / "/", dir / "/"};
    TPaintVettoriale1& p = f.PaintVettoriale11;

    explicit Finestra(const char* copione) {
        int righe = 0;
        EXPECT_EQ(p.EseguiTesto(nullptr, copione, righe), 0);
        p.ImpostaDimensioni(400, 300);
        p.FRiadatta = false;
        p.ImpostaZoomSenzaRidisegno(3);
        p.SetScostaX(11);
        p.SetScostaY(-7);
        p.Disegna(TPaintVettoriale::kTuttiLivelli);
    }
    // Hovers and clicks at the pixel; the length of the line the calibration opened on, or
    // -1 when no calibration opened (it is cancelled, so the window stays).
    double Clic(int x, int y) {
        double lunghezza = -1;
        int estranei = 0;
        {
            ScriptedDialogs dialoghi([&](const std::string&) { ++estranei; });
            dialoghi.Expect<TFormDlgProprietaEntita>([&](TFormDlgProprietaEntita& d) {
                lunghezza = d.L;
                d.CancelBtn->click();
            });
            Mouse(f.Vista, QEvent::MouseMove, {x, y}, Qt::NoButton, Qt::NoButton);
            Mouse(f.Vista, QEvent::MouseButtonPress, {x, y}, Qt::LeftButton, Qt::LeftButton);
            Mouse(f.Vista, QEvent::MouseButtonRelease, {x, y}, Qt::LeftButton, Qt::NoButton);
            EXPECT_LE(dialoghi.Shown(), 1);
        }
        // Only the calibration left unshown is reported.
        EXPECT_EQ(estranei, lunghezza < 0 ? 1 : 0);
        EXPECT_FALSE(f.Tarato);
        return lunghezza;
    }
};

} // namespace

// Lines of 25 units from (0, 0): to (24, -7) at pixel (211 + 72, 143 - 21) = (283, 122), or
// drawn the other way, or to (-24, 7) at (139, 164); each box grown by 4 on every side.
TEST(BordiTaratura, TheCalibrationOpensOnTheLineAtTheEdgesOfItsBox) {
    struct Caso {
        const char* copione;
        AreaPick area;
    };
    const Caso casi[] = {
        {"LINEA\n0 0\n24 -7\n", {207, 118, 287, 147}},
        {"LINEA\n24 -7\n0 0\n", {207, 118, 287, 147}},
        {"LINEA\n0 0\n-24 7\n", {135, 139, 215, 168}},
    };
    for (const Caso& c : casi) {
        Finestra w(c.copione);
        ControllaBordi(c.copione, c.area, true, [&](int x, int y) { return w.Clic(x, y) == 25; });
    }
}

// The model coordinates of the mouse in the DXF's terms (y upwards), one decimal: pixel x is
// (x - 211) / 3 units, pixel y is -(y - 143) / 3.
TEST(BordiTaratura, TheStatusBarShowsWhereTheMouseIsUpToTheEdges) {
    Finestra w("PUNTO\n200 200\n");
    struct Caso {
        int x, y;
        const char* testo;
    };
    for (const Caso& c : {Caso{0, 0, "-70.3 , 47.7"}, Caso{399, 0, "62.7 , 47.7"},
                          Caso{0, 299, "-70.3 , -52.0"}, Caso{399, 299, "62.7 , -52.0"},
                          Caso{211, 143, "0.0 , 0.0"}, Caso{212, 142, "0.3 , 0.3"}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Mouse(w.f.Vista, QEvent::MouseMove, {c.x, c.y}, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(w.f.StatusBar1[0]->text().toStdString(), c.testo);
    }
}
