// The overview window offscreen, beside a plan surface (a 3D surface in 2D mode) that shows a
// shipped gallery manifold: activation, pan by the rectangle, window zoom by a click, picks of
// the plan surface after the overview painted, and the surface going first. The 3D pictures
// and the overview beside its host go to disegni/ in the build tree for a person to look at.

#include "drawing/view/FormViewBirds.h"
#include "drawing/view/VistaVettoriale.h"

#include "platform/Files.h"
#include "platform/Help.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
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

int PixelDiColore(const QImage& a, QRgb colore) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) == (colore & 0xFFFFFF)) ++n;
    return n;
}

void Mouse(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButton tasto, Qt::MouseButtons tasti,
           Qt::KeyboardModifiers modificatori = {}) {
    QMouseEvent e(tipo, QPointF(p), w->mapToGlobal(QPointF(p)), tasto, tasti, modificatori);
    QApplication::sendEvent(w, &e);
}

// The plan surface with its widget, showing gallery drawing 36.
struct Piano {
    TPaint3D superficie;
    VistaVettoriale widget{superficie};

    bool Carica() {
        widget.resize(600, 400);
        widget.show();
        QApplication::processEvents();
        if (!platform::FileExists(Galleria())) return false;
        superficie.SetNomeFileGal(Galleria());
        superficie.CaricaDisegno(36);
        if (!superficie.MioMetaCaricato()) return false;
        superficie.Modello().ImpostaCircuiti(4, 100, 114);
        superficie.FRiadatta = true;
        superficie.ImpostaZoomSenzaRidisegno(1);
        superficie.Paint();
        return true;
    }
    // The model point at a pixel of the surface.
    QPointF Modello(int x, int y) const {
        double mx = 0, my = 0;
        superficie.SchermoAModello(x, y, mx, my);
        return {mx, my};
    }
    QPointF Centro() const { return Modello(300, 200); }
};

// The overview of the plan surface, as the plan editor opens it.
struct Veduta {
    Piano& piano;
    TFormViewBirds form;

    explicit Veduta(Piano& p) : piano(p), form(p.superficie) {
        form.resize(300, 260);
        form.show();
        QApplication::processEvents();
        form.CollegaDisegno(p.superficie.Modello());
        const QPointF a = p.Modello(0, 0);
        const QPointF b = p.Modello(p.superficie.Width(), p.superficie.Height());
        form.ImpostaFinestra(a.x(), a.y(), b.x(), b.y());
    }
    TPaintVedutaAerea& P() { return form.PaintVedutaAerea1; }
    // The first activation may have come with show(); the next one refits.
    void Attiva() {
        form.Logica.GiaAttivato = true;
        form.FormActivate();
    }
    QPointF Modello(QPointF pixel) {
        double mx = 0, my = 0;
        P().SchermoAModello(static_cast<int>(pixel.x()), static_cast<int>(pixel.y()), mx, my);
        return {mx, my};
    }
    QPointF CentroRettangolo() {
        const TPaintVedutaAerea::Rettangolo r = P().LeggiRettangolo();
        return {(r.x1 + r.x2) / 2.0, (r.y1 + r.y2) / 2.0};
    }
};

#define CARICA(piano)                                                                              \
    if (!(piano).Carica()) GTEST_SKIP() << "galleria non costruita"

TEST(FormViewBirds, CaptionButtonsAndHelp) {
    Piano piano;
    TFormViewBirds form(piano.superficie);
    EXPECT_EQ(form.windowTitle(), "Veduta aerea");
    // A tool window of its parent's, never kept above the dialogs that open after it.
    EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.windowType(), Qt::Tool);
    EXPECT_EQ(form.ckPanTempoReale->text(), "pan tempo reale");
    EXPECT_FALSE(form.ckPanTempoReale->isChecked());
    // The window tool is down at the start.
    EXPECT_EQ(form.Logica.Strumento, TFormViewBirds::StrumentoFinestra);
    EXPECT_TRUE(form.btnFinestra->isChecked());
    EXPECT_FALSE(form.Logica.GiaAttivato);
    EXPECT_EQ(form.PaintVedutaAerea1.Cursore(), CursoreVettoriale::ZoomRettangolo);
    form.btnPan->click();
    EXPECT_EQ(form.Logica.Strumento, TFormViewBirds::StrumentoPan);
    EXPECT_TRUE(form.btnPan->isChecked());
    EXPECT_FALSE(form.btnFinestra->isChecked());
    EXPECT_EQ(form.PaintVedutaAerea1.Cursore(), CursoreVettoriale::ManoPan);
    form.btnFinestra->click();
    EXPECT_EQ(form.Logica.Strumento, TFormViewBirds::StrumentoFinestra);
    platform::RecordingHelp aiuto;
    form.btnHelp->click();
    EXPECT_EQ(aiuto.Topics(), std::vector<int>{523});
    // It resizes.
    form.resize(400, 350);
    EXPECT_EQ(form.size(), QSize(400, 350));
}

TEST(FormViewBirds, TheFirstActivationDoesNotRefitTheSecondDoes) {
    Piano piano;
    CARICA(piano);
    Veduta v(piano);
    TPaintVedutaAerea& p = v.P();
    ASSERT_TRUE(p.ModelloPrestato());
    EXPECT_EQ(&p.Modello(), &piano.superficie.Modello());
    const double adatta = p.FScalaX;
    // The overview zoomed in by hand.
    p.FScalaFissa = true;
    p.ImpostaZoomSenzaRidisegno(adatta * 2);
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    p.FScalaFissa = false;
    ASSERT_DOUBLE_EQ(p.FScalaX, adatta * 2);
    p.NascondiRettangolo();

    v.form.Logica.GiaAttivato = false;
    v.form.FormActivate();
    EXPECT_TRUE(v.form.Logica.GiaAttivato);
    EXPECT_DOUBLE_EQ(p.FScalaX, adatta * 2);
    EXPECT_FALSE(p.RettangoloVisibile);

    v.form.FormActivate();
    EXPECT_DOUBLE_EQ(p.FScalaX, adatta);
    EXPECT_TRUE(p.RettangoloVisibile);
    // The rectangle is the part the plan surface shows.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const QPointF a = piano.Modello(0, 0), b = piano.Modello(600, 400);
    p.ModelloASchermo(a.x(), a.y(), x1, y1);
    p.ModelloASchermo(b.x(), b.y(), x2, y2);
    EXPECT_EQ(p.RettangoloMostrato(), (TPaintVedutaAerea::Rettangolo{x1, y1, x2, y2}));
    // The picture shows it in aqua's inverse over the drawing.
    EXPECT_NE(v.form.Vista->Schermata(), v.form.Vista->Immagine());
}

// The rectangle is given before the window has its final size, as the plan editor opens it;
// the picture is then fitted anew at every size (shown, resized): the rectangle stays on the
// part of the drawing it was given, from the first painting on. A dragged rectangle keeps the
// part it was dragged to.
TEST(FormViewBirds, TheRectangleStaysOnItsPartWhenThePictureIsFittedAnew) {
    Piano piano;
    CARICA(piano);
    TFormViewBirds form(piano.superficie);
    form.CollegaDisegno(piano.superficie.Modello());
    const QPointF a = piano.Modello(150, 100), b = piano.Modello(450, 300);
    form.ImpostaFinestra(a.x(), a.y(), b.x(), b.y());
    TPaintVedutaAerea& p = form.PaintVedutaAerea1;
    const auto sulDisegno = [&](const char* passo, QPointF da, QPointF a2) {
        SCOPED_TRACE(passo);
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        p.ModelloASchermo(da.x(), da.y(), x1, y1);
        p.ModelloASchermo(a2.x(), a2.y(), x2, y2);
        const TPaintVedutaAerea::Rettangolo r = p.RettangoloMostrato();
        for (auto [mostrato, atteso] : {std::pair{r.x1, x1}, {r.y1, y1}, {r.x2, x2}, {r.y2, y2}})
            EXPECT_NEAR(mostrato, atteso, 1);
        EXPECT_TRUE(p.RettangoloVisibile);
        EXPECT_EQ(form.Vista->width(), p.Width());
    };
    form.resize(300, 260);
    form.show();
    QApplication::processEvents();
    sulDisegno("mostrata", a, b);
    const double primaScala = p.FScalaX;
    form.resize(520, 440);
    QApplication::processEvents();
    ASSERT_NE(p.FScalaX, primaScala);
    sulDisegno("ingrandita", a, b);

    p.SpostaRettangolo(10, 5);
    double mx = 0, my = 0, nx = 0, ny = 0;
    const TPaintVedutaAerea::Rettangolo r = p.LeggiRettangolo();
    p.SchermoAModello(r.x1, r.y1, mx, my);
    p.SchermoAModello(r.x2, r.y2, nx, ny);
    form.resize(300, 260);
    QApplication::processEvents();
    sulDisegno("spostata e rimpicciolita", {mx, my}, {nx, ny});
}

TEST(FormViewBirds, APanMovesThePlanOnReleaseOrAtEachMoveInRealTime) {
    for (bool tempoReale : {false, true}) {
        SCOPED_TRACE(tempoReale);
        Piano piano;
        CARICA(piano);
        Veduta v(piano);
        v.Attiva();
        v.form.btnPan->click();
        v.form.ckPanTempoReale->setChecked(tempoReale);
        QWidget* w = v.form.Vista;
        const QPointF centroPrima = piano.Centro();
        const QPoint da = v.CentroRettangolo().toPoint();
        const TPaintVedutaAerea::Rettangolo r0 = v.P().LeggiRettangolo();

        Mouse(w, QEvent::MouseButtonPress, da, Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(v.P().FPanInCorso);
        EXPECT_FALSE(v.P().RettangoloVisibile);
        Mouse(w, QEvent::MouseMove, da + QPoint(12, 6), Qt::NoButton, Qt::LeftButton);
        Mouse(w, QEvent::MouseMove, da + QPoint(20, 10), Qt::NoButton, Qt::LeftButton);
        // The rectangle follows the mouse.
        EXPECT_EQ(v.P().LeggiRettangolo(),
                  (TPaintVedutaAerea::Rettangolo{r0.x1 + 20, r0.y1 + 10, r0.x2 + 20, r0.y2 + 10}));
        EXPECT_TRUE(v.P().RettangoloVisibile);
        const QPointF centroMosso = piano.Centro();
        if (tempoReale) {
            EXPECT_NE(centroMosso, centroPrima);
        } else {
            EXPECT_EQ(centroMosso, centroPrima);
        }
        Mouse(w, QEvent::MouseButtonRelease, da + QPoint(20, 10), Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(v.P().FPanInCorso);
        // The plan surface shows the part under the rectangle: their centres meet.
        const QPointF atteso = v.Modello(v.CentroRettangolo());
        const QPointF dopo = piano.Centro();
        const double tolleranza = 1 / v.P().FScalaX + 1 / piano.superficie.FScalaX;
        EXPECT_NEAR(dopo.x(), atteso.x(), tolleranza);
        EXPECT_NEAR(dopo.y(), atteso.y(), tolleranza);
        EXPECT_GT(std::hypot(dopo.x() - centroPrima.x(), dopo.y() - centroPrima.y()), 5.0);
        if (tempoReale) {
            EXPECT_EQ(dopo, centroMosso);
        }
    }
}

TEST(FormViewBirds, AClickInWindowModeZoomsThePlanToThe32PixelSquare) {
    Piano piano;
    CARICA(piano);
    Veduta v(piano);
    v.Attiva();
    QWidget* w = v.form.Vista;
    const QPoint clic(60, 50);
    Mouse(w, QEvent::MouseButtonPress, clic, Qt::LeftButton, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, clic, Qt::LeftButton, Qt::NoButton);
    const QPointF a = v.Modello(clic), b = v.Modello(clic + QPoint(32, 32));
    // Fit of the square into 600 x 400 less the margin of 40: the height decides.
    const double atteso = std::min(560 / (b.x() - a.x()), 360 / (b.y() - a.y()));
    EXPECT_NEAR(piano.superficie.FScalaX, atteso, 1e-9);
    const QPointF centro = piano.Centro();
    EXPECT_NEAR(centro.x(), (a.x() + b.x()) / 2, 1 / atteso);
    EXPECT_NEAR(centro.y(), (a.y() + b.y()) / 2, 1 / atteso);
    // The rectangle is the square; the drag state of both is cleared.
    EXPECT_EQ(v.P().LeggiRettangolo(), (TPaintVedutaAerea::Rettangolo{60, 50, 92, 82}));
    EXPECT_TRUE(v.P().RettangoloVisibile);
    EXPECT_FALSE(v.P().FZoomFinestra);
    EXPECT_FALSE(piano.superficie.FZoomFinestra);
    EXPECT_FALSE(piano.superficie.FUsaEstensioniSalvate);
}

TEST(FormViewBirds, APickOnThePlanStillHitsAfterTheOverviewPainted) {
    Piano piano;
    CARICA(piano);
    TPaint3D& s = piano.superficie;
    const TMolecolaRec* terminale = s.Modello().CercaMolecola(101, 0);
    ASSERT_NE(terminale, nullptr);
    int x = 0, y = 0;
    s.ModelloASchermo(terminale->X, terminale->Y, x, y);
    Veduta v(piano);
    v.Attiva();
    v.P().Disegna(TPaintVettoriale::kTuttiLivelli);
    ASSERT_TRUE(s.SelezionaInPunto(x, y, 0));
    EXPECT_EQ(s.Modello().MolecolaSelezionata, terminale);
    EXPECT_EQ(s.FUltimoPick, TPaintVettoriale::kSimbolo);
    // Elsewhere, nothing.
    EXPECT_FALSE(s.SelezionaInPunto(2, 2, 0));
}

TEST(FormViewBirds, ClosingLetsTheModelGoAndASurfaceThatGoesFirstTellsTheWindow) {
    auto piano = std::make_unique<Piano>();
    CARICA(*piano);
    auto v = std::make_unique<Veduta>(*piano);
    v->form.close();
    EXPECT_FALSE(v->form.isVisible());
    EXPECT_FALSE(v->P().ModelloPrestato());
    EXPECT_FALSE(v->P().MioMetaCaricato());
    v->form.CollegaDisegno(piano->superficie.Modello());
    EXPECT_TRUE(v->P().ModelloPrestato());
    // The plan surface goes with its model: the overview lets it go first.
    piano.reset();
    EXPECT_EQ(v->form.Superficie(), nullptr);
    EXPECT_FALSE(v->P().ModelloPrestato());
    EXPECT_FALSE(v->P().MioMetaCaricato());
    // The tools do nothing without a surface.
    v->form.show();
    QWidget* w = v->form.Vista;
    Mouse(w, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, {20, 20}, Qt::LeftButton, Qt::NoButton);
    v->form.ApplicaPan();
    v->form.FormActivate();
    v->form.FormActivate();
}

// --- Pictures ---

TEST(Paint3D, TheGalleryManifoldInObliqueAndRotated3D) {
    Piano piano;
    CARICA(piano);
    TPaint3D& s = piano.superficie;
    const QImage piana = piano.widget.Immagine().copy();
    s.Modo2D = false;
    s.OpzioniVista().Obliqua = true;
    s.Attiva3D(true);
    s.Disegna(TPaintVettoriale::kTuttiLivelli);
    const QImage obliqua = piano.widget.Immagine().copy();
    EXPECT_NE(obliqua, piana);
    EXPECT_GT(PixelDiColore(obliqua, qRgb(255, 0, 0)), 100);
    EXPECT_GT(PixelDiColore(obliqua, qRgb(0, 0, 255)), 100);
    Salva(obliqua, "collettore-3d-obliquo.png");

    s.OpzioniVista().Obliqua = false;
    s.ImpostaVista3D(345, 0, 345, 0, true);
    s.Disegna(TPaintVettoriale::kTuttiLivelli);
    const QImage ruotata = piano.widget.Immagine().copy();
    EXPECT_NE(ruotata, obliqua);
    EXPECT_GT(PixelDiColore(ruotata, qRgb(255, 0, 0)), 100);
    Salva(ruotata, "collettore-3d-ruotato.png");

    s.ImpostaVista3D(20, 150, 330, 0, true);
    s.ImpostaRettangoloVista(100, {0, 0, s.Width(), s.Height()});
    s.Disegna(TPaintVettoriale::kTuttiLivelli);
    Salva(piano.widget.Immagine(), "collettore-3d-prospettiva.png");

    // Back in 2D the plan picture as it was.
    s.Modo2D = true;
    s.Disegna(TPaintVettoriale::kTuttiLivelli);
    EXPECT_EQ(piano.widget.Immagine(), piana);

    // The shipped symbols draw their bodies as four-point polygons, which lie flat in 3D;
    // rectangles over them stand up as boxes by role.
    for (std::int32_t n : {100, 101, 102, 103, 114}) {
        TMolecolaRec* m = s.Modello().CercaMolecola(n, 0);
        ASSERT_NE(m, nullptr);
        for (const TEntitaRec& e : m->Entita) {
            if (e.Tipo != TipoEntita::Poligono || e.Vertici.size() != 4) continue;
            TEntitaRec r;
            TC_VETTORIALE::InizializzaEntita(0, TipoEntita::Rettangolo, 0, 0, r);
            TC_VETTORIALE::AggiungiVertice(r, e.Vertici.front().X, e.Vertici.front().Y);
            TC_VETTORIALE::AggiungiVertice(r, std::next(e.Vertici.begin(), 2)->X,
                                           std::next(e.Vertici.begin(), 2)->Y);
            TC_VETTORIALE::AggiungiEntita(*m, std::move(r));
            break;
        }
    }
    s.Modo2D = false;
    s.ImpostaVista3D(20, 150, 330, 0, true);
    s.Disegna(TPaintVettoriale::kTuttiLivelli);
    const QImage scatole = piano.widget.Immagine().copy();
    EXPECT_GT(PixelDiColore(scatole, qRgb(255, 255, 0)), 100);
    EXPECT_GT(PixelDiColore(scatole, qRgb(192, 192, 192)), 100);
    Salva(scatole, "collettore-3d-scatole.png");
}

TEST(FormViewBirds, TheOverviewBesideItsHost) {
    Piano piano;
    CARICA(piano);
    Veduta v(piano);
    v.Attiva();
    // The plan zoomed on a window of the overview.
    QWidget* w = v.form.Vista;
    const QPointF c = v.CentroRettangolo();
    const QPoint da = (c - QPointF(40, 25)).toPoint();
    Mouse(w, QEvent::MouseButtonPress, da, Qt::LeftButton, Qt::LeftButton);
    Mouse(w, QEvent::MouseMove, da + QPoint(70, 45), Qt::NoButton, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, da + QPoint(70, 45), Qt::LeftButton, Qt::NoButton);
    const QImage ospite = piano.widget.Schermata();
    const QImage veduta = v.form.grab().toImage();
    QImage insieme(ospite.width() + veduta.width() + 10, std::max(ospite.height(), veduta.height()),
                   QImage::Format_RGB32);
    insieme.fill(Qt::darkGray);
    {
        QPainter pittore(&insieme);
        pittore.drawImage(0, 0, ospite);
        pittore.drawImage(ospite.width() + 10, 0, veduta);
    }
    Salva(insieme, "veduta-aerea.png");
    EXPECT_TRUE(v.P().RettangoloVisibile);
}

} // namespace
