// The painting control in its widget, offscreen: the picture follows the widget, the band and
// the cross-hair lie over the picture, and the fast painting agrees with the plain one.
// The pictures of a gallery manifold and of a generated floor plan go to disegni/ in the build
// tree for a person to look at.

#include "drawing/view/VistaVettoriale.h"

#include "ConfrontoImmagini.h"
#include "PiantaGenerata.h"

#include "platform/Files.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Galleria() {
    return std::string(TALVO_WORKTREE_DIR) + "Archivi/GalleriaSimboli.brn";
}

void Salva(const QImage& immagine, const std::string& nome) {
    QDir().mkpath(TALVO_PICTURES_DIR);
    const QString percorso = QString(TALVO_PICTURES_DIR) + QString::fromStdString(nome);
    ASSERT_TRUE(immagine.save(percorso, "PNG")) << percorso.toStdString();
}

int PixelDiversi(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

// Differing pixels in the rectangle (x1, y1)-(x2, y2), borders included.
int PixelDiversiIn(const QImage& a, const QImage& b, int x1, int y1, int x2, int y2) {
    return PixelDiversi(a.copy(x1, y1, x2 - x1 + 1, y2 - y1 + 1),
                        b.copy(x1, y1, x2 - x1 + 1, y2 - y1 + 1));
}

int PixelDiColore(const QImage& a, QRgb colore) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) == (colore & 0xFFFFFF)) ++n;
    return n;
}

// A control with its widget, shown at a size.
struct Vista {
    TPaintVettoriale controllo;
    VistaVettoriale widget{controllo};

    explicit Vista(int larghezza, int altezza) {
        widget.resize(larghezza, altezza);
        widget.show();
        QApplication::processEvents();
    }
    void Carica() {
        controllo.SetMioMetaCaricato(true);
        controllo.FRiadatta = true;
        controllo.ImpostaZoomSenzaRidisegno(1);
        controllo.Paint();
    }
};

TEST(VistaVettoriale, AResizeRefitsTheDrawing) {
    Vista vista(400, 300);
    PiantaGenerata::Genera(vista.controllo.Modello(), 200);
    vista.Carica();
    const TEstensioniDisegno& e = vista.controllo.Modello().Estensioni;
    auto adatta = [&](double w, double h) {
        return std::min((w - 40) / e.Larghezza, (h - 40) / e.Altezza);
    };
    EXPECT_DOUBLE_EQ(vista.controllo.FScalaX, adatta(400, 300));
    vista.controllo.SpostaVista(30, 0);
    vista.widget.resize(800, 600);
    QApplication::processEvents();
    EXPECT_EQ(vista.widget.Immagine().size(), QSize(800, 600));
    EXPECT_DOUBLE_EQ(vista.controllo.FScalaX, adatta(800, 600));
    EXPECT_EQ(vista.controllo.ScostaX(), 0);
    EXPECT_GT(vista.widget.Immagine().pixel(400, 300) & 0xFFFFFF, 0u);
}

TEST(VistaVettoriale, TheBandAndTheCrossHairComeAndGoOverThePicture) {
    Vista vista(300, 200);
    PiantaGenerata::Genera(vista.controllo.Modello(), 50);
    vista.Carica();
    TPaintVettoriale& c = vista.controllo;
    const QImage quadro = vista.widget.Immagine().copy();
    EXPECT_EQ(PixelDiversi(vista.widget.Schermata(), quadro), 0);

    c.InizioFinestra(40, 30);
    c.AggiornaFinestra(140, 130);
    EXPECT_TRUE(c.ElasticoVisibile());
    // The band is drawn over the picture, which stays as it was.
    EXPECT_EQ(PixelDiversi(vista.widget.Immagine(), quadro), 0);
    // A dotted rectangle (40, 30)-(139, 129): about half its pixels inverted.
    const QImage conElastico = vista.widget.Schermata();
    EXPECT_GT(PixelDiversiIn(conElastico, quadro, 40, 30, 139, 30), 40);
    EXPECT_GT(PixelDiversiIn(conElastico, quadro, 139, 30, 139, 129), 40);
    EXPECT_EQ(PixelDiversi(conElastico, quadro),
              PixelDiversiIn(conElastico, quadro, 40, 30, 139, 129));
    EXPECT_EQ(PixelDiversiIn(conElastico, quadro, 41, 31, 138, 128), 0);
    // Moved to a smaller window, the old right side is gone.
    c.AggiornaFinestra(60, 60);
    EXPECT_EQ(PixelDiversiIn(vista.widget.Schermata(), quadro, 139, 30, 139, 129), 0);
    EXPECT_GT(PixelDiversiIn(vista.widget.Schermata(), quadro, 40, 30, 59, 59), 10);
    c.FineZoomFinestra(60, 60);
    EXPECT_FALSE(c.ElasticoVisibile());
    EXPECT_EQ(PixelDiversi(vista.widget.Schermata(), vista.widget.Immagine()), 0);

    // The cross-hair: the first drawn from off the screen, then moved from the old place to
    // the new one.
    const QImage& quadroDopo = vista.widget.Immagine();
    c.DisegnaMirino(-100, -100, 50, 50);
    EXPECT_GT(PixelDiversiIn(vista.widget.Schermata(), quadroDopo, 50, 1, 50, 198), 150);
    c.DisegnaMirino(50, 50, 80, 90);
    const QImage conMirino = vista.widget.Schermata();
    EXPECT_EQ(PixelDiversiIn(conMirino, quadroDopo, 50, 1, 50, 80), 0);
    EXPECT_GT(PixelDiversiIn(conMirino, quadroDopo, 80, 1, 80, 198), 150);
    EXPECT_GT(PixelDiversiIn(conMirino, quadroDopo, 1, 90, 298, 90), 250);
}

// The control has no mouse handling: the host window gets the mouse.
class Ospite : public QWidget {
public:
    QPoint premuto{-1, -1};
    int mossi = 0;

protected:
    void mousePressEvent(QMouseEvent* e) override { premuto = e->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent*) override { ++mossi; }
};

TEST(VistaVettoriale, MouseEventsGoToTheHostWindow) {
    Ospite ospite;
    ospite.resize(300, 200);
    TPaintVettoriale controllo;
    VistaVettoriale vista(controllo, &ospite);
    vista.setGeometry(10, 20, 200, 100);
    ospite.show();
    QApplication::processEvents();
    QTest::mousePress(&vista, Qt::LeftButton, {}, QPoint(30, 40));
    EXPECT_EQ(ospite.premuto, QPoint(40, 60));
    EXPECT_TRUE(vista.hasMouseTracking());
}

TEST(VistaVettoriale, CursorsOfTheControl) {
    EXPECT_EQ(VistaVettoriale::CursoreQt(CursoreVettoriale::SpostaTutto).shape(),
              Qt::SizeAllCursor);
    EXPECT_EQ(VistaVettoriale::CursoreQt(CursoreVettoriale::IBeam).shape(), Qt::IBeamCursor);
    EXPECT_EQ(VistaVettoriale::CursoreQt(CursoreVettoriale::Predefinito).shape(), Qt::ArrowCursor);
    // The nine named cursors are drawn by the program.
    for (CursoreVettoriale proprio :
         {CursoreVettoriale::CroceCerchiato, CursoreVettoriale::ManoPan,
          CursoreVettoriale::ManoGrab, CursoreVettoriale::ZoomDinamico,
          CursoreVettoriale::ZoomRettangolo, CursoreVettoriale::RectLpt, CursoreVettoriale::Scambia,
          CursoreVettoriale::MuoviSchema, CursoreVettoriale::MuoviImpianto}) {
        const QCursor cursore = VistaVettoriale::CursoreQt(proprio);
        EXPECT_EQ(cursore.shape(), Qt::BitmapCursor);
        EXPECT_FALSE(cursore.pixmap().isNull());
    }
    Vista vista(100, 100);
    vista.controllo.ImpostaCursore(CursoreVettoriale::SpostaTutto);
    EXPECT_EQ(vista.widget.cursor().shape(), Qt::SizeAllCursor);
}

TEST(VistaVettoriale, AGalleryManifoldOnTheScreen) {
    if (!platform::FileExists(Galleria())) GTEST_SKIP() << "galleria non costruita";
    Vista vista(600, 600);
    TPaintVettoriale& c = vista.controllo;
    c.SetNomeFileGal(Galleria());
    c.CaricaDisegno(36);
    ASSERT_TRUE(c.MioMetaCaricato());
    c.Modello().ImpostaCircuiti(4, 100, 114);
    c.Modello().AssociaDerivazioni(4, 0);
    c.FRiadatta = true;
    c.Paint();
    const QImage& immagine = vista.widget.Immagine();
    // Supply outlines red, return outlines blue, the symbols in the dim colour.
    EXPECT_GT(PixelDiColore(immagine, qRgb(255, 0, 0)), 100);
    EXPECT_GT(PixelDiColore(immagine, qRgb(0, 0, 255)), 100);
    EXPECT_GT(PixelDiColore(immagine, qRgb(192, 192, 192)), 100);
    Salva(immagine, "collettore.png");
    // Picked, a terminal is highlighted in red on aqua.
    const TMolecolaRec* terminale = c.Modello().CercaMolecola(101, 0);
    ASSERT_NE(terminale, nullptr);
    int x = 0, y = 0;
    c.ModelloASchermo(terminale->X, terminale->Y, x, y);
    ASSERT_TRUE(c.SelezionaInPunto(x, y, 0));
    EXPECT_EQ(QColor(vista.widget.Immagine().pixel(x + 2, y)), QColor(0, 255, 255));
    Salva(vista.widget.Immagine(), "collettore-terminale-scelto.png");
}

// The fast painting (what shows, lines in batches, the level of detail, bands on worker
// threads, a pan moving the picture) agrees with the plain painting as ConfrontoImmagini.h
// says; the red square of a plant layer keeps every pixel through the pans.
TEST(VistaVettoriale, TheFastPaintingGivesThePixelsOfThePlainOne) {
    Vista vista(640, 400);
    TPaintVettoriale& c = vista.controllo;
    PiantaGenerata::Genera(c.Modello(), 20000);
    vista.Carica();
    auto semplice = [&] {
        c.PitturaVeloce = false;
        c.Disegna(TPaintVettoriale::kTuttiLivelli);
        c.PitturaVeloce = true;
        return vista.widget.Immagine().copy();
    };
    const QImage veloce = vista.widget.Immagine().copy();
    EXPECT_TRUE(confronto::ComeEsatta(veloce, semplice()));
    // Zoomed in 16 times about the centre.
    c.ImpostaZoomSenzaRidisegno(c.Zoom() * 16);
    c.FScalaFissa = true;
    c.Disegna(TPaintVettoriale::kTuttiLivelli);
    c.FScalaFissa = false;
    const QImage ingrandita = vista.widget.Immagine().copy();
    EXPECT_TRUE(confronto::ComeEsatta(ingrandita, semplice()));
    // Panned: the kept picture moves and only the uncovered strips are painted, then the plant
    // layers over it (here a red square in layer 1, the current one).
    TC_VETTORIALE& v = c.Modello();
    v.LivelloMassimo = 1;
    v.LivelloCorrente = 1;
    TMolecolaRec piazza;
    TC_VETTORIALE::InizializzaMolecola(1, 1, 30000, 20000, piazza);
    TMolecolaRec& m = *v.AggiungiMolecola(1, std::move(piazza));
    const int lati[][4] = {
        {0, 0, 4000, 0}, {4000, 0, 4000, 4000}, {4000, 4000, 0, 4000}, {0, 4000, 0, 0}};
    for (const auto& l : lati) {
        TEntitaRec penna;
        TC_VETTORIALE::InizializzaEntita(0, TipoEntita::Penna, 0, 0, penna);
        penna.Penna->color = platform::clRed;
        TC_VETTORIALE::AggiungiEntita(m, std::move(penna));
        TEntitaRec lato;
        TC_VETTORIALE::InizializzaEntita(0, TipoEntita::Linea, 0, 0, lato);
        TC_VETTORIALE::AggiungiVertice(lato, l[0], l[1]);
        TC_VETTORIALE::AggiungiVertice(lato, l[2], l[3]);
        TC_VETTORIALE::AggiungiEntita(m, std::move(lato));
    }
    c.Disegna(TPaintVettoriale::kTuttiLivelli);
    for (auto [dx, dy] : {std::pair{64, 0}, std::pair{-30, 40}, std::pair{0, -100}}) {
        SCOPED_TRACE(dx);
        c.SpostaVista(dx, dy);
        const QImage spostata = vista.widget.Immagine().copy();
        const QImage intera = semplice();
        EXPECT_TRUE(confronto::ComeEsatta(spostata, intera));
        const int rossi = PixelDiColore(intera, qRgb(255, 0, 0));
        EXPECT_GT(rossi, 100);
        EXPECT_EQ(PixelDiColore(spostata, qRgb(255, 0, 0)), rossi);
        c.Disegna(TPaintVettoriale::kTuttiLivelli);
    }
}

TEST(VistaVettoriale, AGeneratedFloorPlanOfTwoHundredThousandEntities) {
    Vista vista(1600, 1000);
    PiantaGenerata::Genera(vista.controllo.Modello(), 200000);
    vista.Carica();
    const QImage& immagine = vista.widget.Immagine();
    EXPECT_GT(PixelDiColore(immagine, qRgb(192, 192, 192)), 100000);
    Salva(immagine, "pianta-200000.png");
    vista.controllo.ImpostaZoomSenzaRidisegno(vista.controllo.Zoom() * 16);
    vista.controllo.FScalaFissa = true;
    vista.controllo.Disegna(TPaintVettoriale::kTuttiLivelli);
    Salva(vista.widget.Immagine(), "pianta-200000-x16.png");
}

} // namespace
