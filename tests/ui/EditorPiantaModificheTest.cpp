// The plan editor's editing, clipboard, undo, sheet and dialog commands, driven through the
// window opened from "Disegno in pianta": branch panels dragged onto terminals, the pop-up's
// rotation and vertex commands with "Annulla/Ripristina", a manifold's drawing pasted onto
// another, sheets and their backgrounds, the association window, the DXF export and import,
// and the text and rectangle dialogs.

#include "AnimazioneLetta.h"
#include "EditorPiantaBanco.h"

#include "drawing/view/FormDlgProprietaEntita.h"
#include "drawing/view/FormMyCAD.h"
#include "drawing/view/FormViewBirds.h"
#include "drawing/view/VistaVettoriale.h"
#include "model/Collettore.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "plan/forms/DlgRotazioneTerminale.h"
#include "plan/forms/DlgTipoSchema.h"
#include "plan/forms/FormDlgGenerazioneSchema2D.h"
#include "plan/forms/FormDlgOpzioniAssociaDer.h"
#include "plan/forms/FormDlgSetRettangolo.h"
#include "plan/forms/FormDlgSetTesto.h"
#include "plan/forms/FormDraw3D2D.h"
#include "plan/forms/FormVistaAerea.h"
#include "platform/ReportRecorder.h"
#include "platform/qt/CampoNumero.h"
#include "reports/StampaDisegniCollettori.h"
#include "ui/SalvaDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

// The first `quanti` manifolds of the start job with three branches each.
void CollettoriTreDerivazioni(int quanti) {
    for (int r = 0; r < quanti; ++r) {
        Collettore->Leggi(r);
        while (Collettore->Derivazioni.size() < 3) Collettore->AggiungiDerivazione();
        Collettore->DatiCollettore.NumeroDerivazioni = 3;
        Collettore->Scrivi(r);
    }
}

// The start job with the gallery, its manifolds with `derivazioni3` of them given three
// branches, "Disegno in pianta" named "pianta", loaded.
TFormDraw3D2D& Apri(Banco& b, int derivazioni3 = 0) {
    Galleria(b);
    b.AvviaFinoAlLavoro();
    CollettoriTreDerivazioni(derivazioni3);
    TFormDraw3D2D& editor = ApriEditorPianta(b);
    b.orologio.Advance(1000);
    EXPECT_TRUE(editor.Caricato());
    return editor;
}

// The drawings saved, the editor left and opened again from the working window, showing
// TAVOLA 00: the new editor in g.
void SalvaERiapri(Banco& b, TFormDraw3D2D& f, TFormDraw3D2D*& g) {
    f.Salva1->trigger();
    EXPECT_FALSE(f.Modificato());
    f.Esci1->trigger();
    QApplication::processEvents();
    b.E().btn2d->click();
    g = qobject_cast<TFormDraw3D2D*>(b.F().FormDraw3D2D.data());
    ASSERT_NE(g, nullptr);
    b.orologio.Advance(1000);
    Scegli(g->cmbPiani, 0);
}

// The index entries of the manifolds with three branches on the editor's sheet.
std::vector<int> Collettori(TFormDraw3D2D& f) {
    std::vector<int> r;
    for (std::size_t i = 0; i < f.Indice->Elementi.size(); ++i)
        if (f.Indice->Elementi[i].Tipo == RecElementoSchema::Collettore &&
            f.Indice->Elementi[i].NumeroDerivazioni == 3)
            r.push_back(static_cast<int>(i));
    return r;
}

// TAVOLA 00 shown with its first manifold of three branches active.
void AttivaCollettore(TFormDraw3D2D& f) {
    Scegli(f.cmbPiani, 0);
    const std::vector<int> collettori = Collettori(f);
    ASSERT_FALSE(collettori.empty());
    Scegli(f.cmbListaCT, collettori[0]);
}

// The pixel of the plan surface at the centre of the molecule's first rectangle or polygon.
QPoint Pixel(TFormDraw3D2D& f, const TMolecolaRec* m) {
    double cx = 0, cy = 0;
    TC_VETTORIALE::CentroMolecola(m, cx, cy);
    int x = 0, y = 0;
    EXPECT_TRUE(f.PaintVettoriale1.ModelloASchermo(m->X + cx, m->Y + cy, x, y));
    return {x, y};
}

// The molecules of a layer as positions about its reference molecule, in layer order.
std::vector<std::pair<double, double>> Relativa(TC_VETTORIALE& v, int livello) {
    const TMolecolaRec* r = v.CercaMolecola(100, livello);
    EXPECT_NE(r, nullptr);
    std::vector<std::pair<double, double>> p;
    if (!r) return p;
    for (const TMolecolaRec& m : v.Molecole(livello))
        p.emplace_back(std::round((m.X - r->X) * 1e6) / 1e6, std::round((m.Y - r->Y) * 1e6) / 1e6);
    std::sort(p.begin(), p.end());
    return p;
}

std::vector<double> Vertici(const TMolecolaRec& m) {
    std::vector<double> v{m.X, m.Y};
    for (const TEntitaRec& e : m.Entita)
        for (const TVerticeRec& p : e.Vertici) {
            v.push_back(p.X);
            v.push_back(p.Y);
        }
    return v;
}

bool Vicini(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-6) return false;
    return true;
}

// A mouse event on a widget at a global position.
void Evento(QWidget* w, QEvent::Type tipo, QPoint globale, Qt::MouseButton tasto,
            Qt::MouseButtons tasti) {
    const QPoint locale = w->mapFromGlobal(globale);
    QMouseEvent e(tipo, QPointF(locale), QPointF(globale), tasto, tasti, {});
    QApplication::sendEvent(w, &e);
}

// Branch panel b dragged by its upper label and dropped on the surface's pixel; the panel's
// colour over the drawing.
QColor TrascinaPannello(TFormDraw3D2D& f, int b, QPoint pixel) {
    QLabel* etichetta = f.EtichetteSopra[static_cast<std::size_t>(b - 1)];
    QFrame* pannello = f.Pannelli[static_cast<std::size_t>(b - 1)];
    const QPoint da = etichetta->mapToGlobal(QPoint(5, 5));
    const QPoint a = f.Vista->mapToGlobal(pixel);
    Evento(etichetta, QEvent::MouseButtonPress, da, Qt::LeftButton, Qt::LeftButton);
    // The pressed label keeps the mouse: the move and the release come to it.
    Evento(etichetta, QEvent::MouseMove, a, Qt::NoButton, Qt::LeftButton);
    const QColor sopra = pannello->palette().color(QPalette::Window);
    Evento(etichetta, QEvent::MouseButtonRelease, a, Qt::LeftButton, Qt::NoButton);
    return sopra;
}

// Typed into a field as the user does.
void Scrivi(QLineEdit* f, const char* testo) {
    f->setFocus();
    f->selectAll();
    QTest::keyClick(f, Qt::Key_Delete);
    QTest::keyClicks(f, testo);
}

const QColor kVerde(0, 128, 0);
const QColor kRosso(255, 0, 0);

} // namespace

// Panels dropped on a terminal (greyed, the branch hooked with its legends), on the element's
// reference (nothing), a greyed panel not draggable; a terminal turned from the pop-up and a
// pipe vertex inserted, each undone and redone by "Annulla/Ripristina".
TEST(EditorPiantaModifiche, BranchPanelsRotationAndVertexWithUndo) {
    Banco b;
    TFormDraw3D2D& f = Apri(b, 1);
    ASSERT_NO_FATAL_FAILURE(AttivaCollettore(f));
    TC_VETTORIALE& v = f.PaintVettoriale1.Modello();
    const int l = v.LivelloCorrente;
    auto& voci = v.Associazioni[l].Voci;
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(f.Pannelli[std::size_t(k - 1)]->isVisibleTo(&f));
    EXPECT_FALSE(f.Pannelli[3]->isVisibleTo(&f));
    TMolecolaRec* terminale = voci[2].Terminale;
    ASSERT_NE(terminale, nullptr);
    ASSERT_EQ(voci[2].NumeroCircuito, -1);
    f.SelectBtnClick(TFormDraw3D2D::Seleziona);

    // Panel 1 over the reference molecule: red, and the drop hooks nothing.
    const std::size_t molecole = v.Molecole(l).size();
    EXPECT_EQ(TrascinaPannello(f, 1, Pixel(f, v.CercaMolecola(100, l))), kRosso);
    EXPECT_TRUE(f.Pannelli[0]->isEnabled());
    EXPECT_FALSE(f.Modificato());
    // Panel 3 over a terminal without a branch: green, and the drop hooks branch 3.
    EXPECT_EQ(TrascinaPannello(f, 3, Pixel(f, terminale)), kVerde);
    EXPECT_EQ(voci[2].NumeroCircuito, 3);
    EXPECT_FALSE(f.Pannelli[2]->isEnabled());
    EXPECT_GT(v.Molecole(l).size(), molecole); // its legends
    EXPECT_TRUE(f.Modificato());
    EXPECT_EQ(f.PannelloTrascinato(), 0);
    EXPECT_NE(f.Pannelli[0]->palette().color(QPalette::Window), kVerde);
    // The greyed panel starts no drag.
    f.PannelloPremuto(3);
    EXPECT_EQ(f.PannelloTrascinato(), 0);
    // "Annulla/Ripristina" unhooks it, and again hooks it.
    f.Annulla1->trigger();
    EXPECT_EQ(voci[2].NumeroCircuito, -1);
    EXPECT_TRUE(f.Pannelli[2]->isEnabled());
    f.btnAnnulla->click();
    EXPECT_EQ(voci[2].NumeroCircuito, 3);
    EXPECT_FALSE(f.Pannelli[2]->isEnabled());

    // The terminal picked by the mouse in the select tool, "Rad +90" from the pop-up.
    const QPoint sulTerminale = Pixel(f, terminale);
    QTest::mouseMove(f.Vista, sulTerminale);
    QMouseEvent sopra(QEvent::MouseMove, sulTerminale, f.Vista->mapToGlobal(sulTerminale),
                      Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(f.Vista, &sopra);
    ASSERT_EQ(v.MolecolaSelezionata, terminale);
    const std::vector<double> prima = Vertici(*terminale);
    QTest::mousePress(f.Vista, Qt::RightButton, {}, sulTerminale);
    EXPECT_TRUE(f.PopupMenu1->isVisible());
    f.PopupMenu1->hide();
    QTest::mouseRelease(f.Vista, Qt::RightButton, {}, sulTerminale);
    f.Rad90->trigger();
    const std::vector<double> ruotato = Vertici(*terminale);
    EXPECT_FALSE(Vicini(ruotato, prima));
    // A left click on the picked terminal starts a drag that moves nothing: it records nothing,
    // and "Annulla" still undoes the rotation.
    QTest::mousePress(f.Vista, Qt::LeftButton, {}, sulTerminale);
    EXPECT_TRUE(f.PaintVettoriale1.FTrascinaVertice || f.PaintVettoriale1.FTrascinaMolecola);
    QTest::mouseRelease(f.Vista, Qt::LeftButton, {}, sulTerminale);
    EXPECT_TRUE(Vicini(Vertici(*terminale), ruotato));
    f.Annulla1->trigger();
    EXPECT_TRUE(Vicini(Vertici(*terminale), prima));
    f.Annulla1->trigger();
    EXPECT_TRUE(Vicini(Vertici(*terminale), ruotato));

    // A vertex inserted in the middle of the first segment of a pipe, where the pop-up opened.
    TMolecolaRec* tubo = nullptr;
    TEntitaRec* linea = nullptr;
    for (TMolecolaRec& m : v.Molecole(l))
        for (TEntitaRec& e : m.Entita)
            if (!tubo && e.Tipo == TipoEntita::LineaDoppia && e.Vertici.size() >= 2) {
                tubo = &m;
                linea = &e;
            }
    ASSERT_NE(linea, nullptr);
    const std::size_t n = linea->Vertici.size();
    const TVerticeRec& p0 = linea->Vertici.front();
    const TVerticeRec& p1 = *std::next(linea->Vertici.begin());
    int px = 0, py = 0;
    ASSERT_TRUE(f.PaintVettoriale1.ModelloASchermo(tubo->X + (p0.X + p1.X) / 2,
                                                   tubo->Y + (p0.Y + p1.Y) / 2, px, py));
    v.AnnullaSelezione();
    v.MolecolaSelezionata = tubo;
    v.EntitaSelezionata = linea;
    QTest::mousePress(f.Vista, Qt::RightButton, {}, QPoint(px, py));
    f.PopupMenu1->hide();
    QTest::mouseRelease(f.Vista, Qt::RightButton, {}, QPoint(px, py));
    f.Inseriscivertice1->trigger();
    EXPECT_EQ(linea->Vertici.size(), n + 1);
    f.Annulla1->trigger();
    EXPECT_EQ(linea->Vertici.size(), n);
    f.Annulla1->trigger();
    EXPECT_EQ(linea->Vertici.size(), n + 1);
}

// "Inserisci vertice" at the zoom of the whole sheet, as the user does it: the pipe picked by
// hovering one of its vertices, a right click on its first segment. The new vertex is picked,
// its grip drawn, and the mouse brought back from the menu drags it at once, also by a point
// of the grip off its centre.
TEST(EditorPiantaModifiche, AnInsertedVertexIsPickedAndDraggedAtTheWholeSheetZoom) {
    Banco b;
    TFormDraw3D2D& f = Apri(b, 1);
    ASSERT_NO_FATAL_FAILURE(AttivaCollettore(f));
    f.btnCentraSchema->click();
    f.SelectBtnClick(TFormDraw3D2D::Seleziona);
    TPaint3D& p = f.PaintVettoriale1;
    TC_VETTORIALE& v = p.Modello();
    // At this zoom the tolerance alone gives a grip of a few pixels.
    ASSERT_LT(std::lround(p.FTolleranza * p.FScalaX), 3);
    const auto muovi = [&](QPoint q, Qt::MouseButtons tasti = Qt::NoButton) {
        QMouseEvent e(QEvent::MouseMove, q, f.Vista->mapToGlobal(q), Qt::NoButton, tasti, {});
        QApplication::sendEvent(f.Vista, &e);
    };
    const auto pixel = [&](const TMolecolaRec& m, const TVerticeRec& vr) {
        int x = 0, y = 0;
        EXPECT_TRUE(p.ModelloASchermo(m.X + vr.X, m.Y + vr.Y, x, y));
        return QPoint(x, y);
    };

    // The first pipe of the manifold with a first segment that is neither level nor upright,
    // so that a click on it stays off the pixel rows of other pipes.
    TMolecolaRec* tubo = nullptr;
    TEntitaRec* linea = nullptr;
    for (TMolecolaRec& m : v.Molecole(v.LivelloCorrente))
        for (TEntitaRec& e : m.Entita)
            if (!tubo && m.Ruolo == RuoloMolecola::FineCircuito &&
                e.Tipo == TipoEntita::LineaDoppia && e.Vertici.size() >= 2) {
                const QPoint a = pixel(m, e.Vertici.front());
                const QPoint c = pixel(m, *std::next(e.Vertici.begin()));
                if (std::abs(a.x() - c.x()) < 8 || std::abs(a.y() - c.y()) < 8) continue;
                tubo = &m;
                linea = &e;
            }
    ASSERT_NE(linea, nullptr);
    const std::size_t n = linea->Vertici.size();
    const QPoint secondo = pixel(*tubo, *std::next(linea->Vertici.begin()));
    muovi(secondo);
    ASSERT_EQ(v.EntitaSelezionata, linea);
    const QPoint medio = (pixel(*tubo, linea->Vertici.front()) + secondo) / 2;
    muovi(medio);
    QTest::mousePress(f.Vista, Qt::RightButton, {}, medio);
    ASSERT_TRUE(f.PopupMenu1->isVisible());
    f.PopupMenu1->hide();
    QTest::mouseRelease(f.Vista, Qt::RightButton, {}, medio);
    f.Inseriscivertice1->trigger();
    ASSERT_EQ(linea->Vertici.size(), n + 1);
    TVerticeRec& nuovo = *std::next(linea->Vertici.begin());
    const QPoint centro = pixel(*tubo, nuovo);
    EXPECT_LE((centro - medio).manhattanLength(), 2);

    // Picked, with its grip: a red square of at least 8 pixels a side (a rectangle leaves out
    // its right and bottom edges).
    EXPECT_EQ(v.MolecolaSelezionata, tubo);
    EXPECT_EQ(v.EntitaSelezionata, linea);
    EXPECT_EQ(v.VerticeSelezionato, &nuovo);
    EXPECT_EQ(p.FUltimoPick, TPaintVettoriale::kVertice);
    const QImage schermo = f.Vista->Immagine();
    for (int dy : {-4, 0, 3})
        for (int dx : {-4, 0, 3})
            EXPECT_EQ(schermo.pixelColor(centro + QPoint(dx, dy)), QColor(Qt::red))
                << dx << ", " << dy;

    // Back from the menu onto a corner of the grip, pressed and dragged: the vertex follows.
    muovi(QPoint(f.Vista->width() - 2, 2));
    const QPoint presa = centro + QPoint(3, 3);
    muovi(presa);
    EXPECT_EQ(v.VerticeSelezionato, &nuovo);
    QTest::mousePress(f.Vista, Qt::LeftButton, {}, presa);
    EXPECT_TRUE(p.FTrascinaVertice);
    const QPoint meta = centro + QPoint(40, -30);
    muovi(meta, Qt::LeftButton);
    QTest::mouseRelease(f.Vista, Qt::LeftButton, {}, meta);
    EXPECT_EQ(linea->Vertici.size(), n + 1);
    EXPECT_LE((pixel(*tubo, nuovo) - meta).manhattanLength(), 1);
    EXPECT_TRUE(f.Modificato());
}

// "Inserisci vertice" with nothing picked before: a right click on a pipe's segment, a few
// pixels off the line, picks that pipe and the vertex goes in the middle of the segment; a
// right click where there is no pipe inserts nothing, also while a pipe is still picked, and
// says what to do.
TEST(EditorPiantaModifiche, ARightClickOnAPipeSegmentPicksItForInsertingAVertex) {
    Banco b;
    TFormDraw3D2D& f = Apri(b, 1);
    ASSERT_NO_FATAL_FAILURE(AttivaCollettore(f));
    f.btnCentraSchema->click();
    f.SelectBtnClick(TFormDraw3D2D::Seleziona);
    TPaint3D& p = f.PaintVettoriale1;
    TC_VETTORIALE& v = p.Modello();
    const auto muovi = [&](QPoint q) {
        QMouseEvent e(QEvent::MouseMove, q, f.Vista->mapToGlobal(q), Qt::NoButton, Qt::NoButton,
                      {});
        QApplication::sendEvent(f.Vista, &e);
    };
    const auto pixel = [&](const TMolecolaRec& m, const TVerticeRec& vr) {
        int x = 0, y = 0;
        EXPECT_TRUE(p.ModelloASchermo(m.X + vr.X, m.Y + vr.Y, x, y));
        return QPoint(x, y);
    };
    const auto destro = [&](QPoint q) {
        QTest::mousePress(f.Vista, Qt::RightButton, {}, q);
        EXPECT_TRUE(f.PopupMenu1->isVisible());
        f.PopupMenu1->hide();
        QTest::mouseRelease(f.Vista, Qt::RightButton, {}, q);
    };

    // The pipe of a circuit end with the longest first segment.
    TMolecolaRec* tubo = nullptr;
    TEntitaRec* linea = nullptr;
    int lunghezza = 0;
    for (TMolecolaRec& m : v.Molecole(v.LivelloCorrente))
        for (TEntitaRec& e : m.Entita)
            if (m.Ruolo == RuoloMolecola::FineCircuito && e.Tipo == TipoEntita::LineaDoppia &&
                e.Vertici.size() >= 2) {
                const QPoint d =
                    pixel(m, *std::next(e.Vertici.begin())) - pixel(m, e.Vertici.front());
                if (d.manhattanLength() <= lunghezza) continue;
                lunghezza = d.manhattanLength();
                tubo = &m;
                linea = &e;
            }
    ASSERT_NE(linea, nullptr);
    ASSERT_GE(lunghezza, 24);
    const std::size_t n = linea->Vertici.size();
    const TVerticeRec& a = linea->Vertici.front();
    const TVerticeRec& c = *std::next(linea->Vertici.begin());
    const double mx = (a.X + c.X) / 2, my = (a.Y + c.Y) / 2;
    const QPoint pa = pixel(*tubo, a), pc = pixel(*tubo, c);
    // Two pixels across the segment from its middle.
    const QPoint asse = pc - pa;
    const double l = std::hypot(asse.x(), asse.y());
    const QPoint accanto = (pa + pc) / 2 + QPoint(static_cast<int>(std::lround(-2 * asse.y() / l)),
                                                  static_cast<int>(std::lround(2 * asse.x() / l)));

    // Nothing picked, the pointer coming straight from an empty corner.
    v.AnnullaSelezione();
    muovi(QPoint(2, 2));
    muovi(accanto);
    ASSERT_EQ(v.EntitaSelezionata, nullptr);
    destro(accanto);
    EXPECT_EQ(v.MolecolaSelezionata, tubo);
    EXPECT_EQ(v.EntitaSelezionata, linea);
    f.Inseriscivertice1->trigger();
    EXPECT_EQ(b.messaggi.Shown().size(), 0u);
    ASSERT_EQ(linea->Vertici.size(), n + 1);
    const TVerticeRec& nuovo = *std::next(linea->Vertici.begin());
    EXPECT_NEAR(nuovo.X, mx, 1e-9);
    EXPECT_NEAR(nuovo.Y, my, 1e-9);
    EXPECT_EQ(v.VerticeSelezionato, &nuovo);
    EXPECT_TRUE(f.Modificato());
    f.Annulla1->trigger();
    EXPECT_EQ(linea->Vertici.size(), n);

    // Where there is no pipe: nothing inserted, and the user told how, with nothing picked and
    // with the pipe still picked from before.
    for (const bool scelto : {false, true}) {
        if (!scelto) v.AnnullaSelezione();
        ASSERT_EQ(v.EntitaSelezionata, scelto ? linea : nullptr);
        b.messaggi.Expect(ModificaPianta::kComeInserireVertice);
        destro(QPoint(2, 2));
        f.Inseriscivertice1->trigger();
        EXPECT_EQ(b.messaggi.Pending(), 0u) << scelto;
        EXPECT_EQ(linea->Vertici.size(), n) << scelto;
        // The picked pipe is kept for the next right click.
        if (!scelto) {
            muovi(accanto);
            destro(accanto);
        }
    }
}

// A manifold turned, copied and pasted onto another of the same branch count keeps the
// target's reference; saved, the editor left and opened again, the drawing is there.
TEST(EditorPiantaModifiche, ManifoldDrawingPastedSavedAndReopened) {
    Banco b;
    TFormDraw3D2D& f = Apri(b, 2);
    Scegli(f.cmbPiani, 0);
    const std::vector<int> collettori = Collettori(f);
    ASSERT_GE(collettori.size(), 2u);
    TC_VETTORIALE& v = f.PaintVettoriale1.Modello();
    const int la = collettori[0] + 1, lb = collettori[1] + 1;

    Scegli(f.cmbListaCT, collettori[0]);
    f.cmbAngoloRotazione->setEditText(QStringLiteral("90"));
    f.btnRuota->click();
    const auto origine = Relativa(v, la);
    ASSERT_NE(origine, Relativa(v, lb));
    f.CopiaElemento1->trigger();

    Scegli(f.cmbListaCT, collettori[1]);
    const TMolecolaRec* rif = v.CercaMolecola(100, lb);
    ASSERT_NE(rif, nullptr);
    const double rx = rif->X, ry = rif->Y;
    const auto destinazione = Relativa(v, lb);
    // The manifold legend's number, as the target's drawing was made.
    const auto numeroLegenda = [&v, lb] {
        TEntitaRec* e = TC_VETTORIALE::CercaEntita(
            v.CercaMolecolaCodice(lb, CodiceLegenda::Collettore, -1), 989);
        return e ? e->Testo : std::string("(nessuna legenda)");
    };
    const std::string numero = numeroLegenda();
    ASSERT_EQ(numero.rfind('C', 0), 0u) << numero;
    f.IncollaElemento1->trigger();
    EXPECT_EQ(Relativa(v, lb), origine);
    EXPECT_EQ(numeroLegenda(), numero);
    rif = v.CercaMolecola(100, lb);
    ASSERT_NE(rif, nullptr);
    EXPECT_NEAR(rif->X, rx, 1e-6);
    EXPECT_NEAR(rif->Y, ry, 1e-6);
    // Undo brings the target back, and the clipboard's head is its former drawing: "Incolla"
    // pastes that. Undo twice more pastes the copy again.
    f.Annulla1->trigger();
    EXPECT_EQ(Relativa(v, lb), destinazione);
    EXPECT_EQ(numeroLegenda(), numero);
    f.IncollaElemento1->trigger();
    EXPECT_EQ(Relativa(v, lb), destinazione);
    f.Annulla1->trigger();
    f.Annulla1->trigger();
    EXPECT_EQ(Relativa(v, lb), origine);
    EXPECT_TRUE(f.Modificato());

    TFormDraw3D2D* g = nullptr;
    ASSERT_NO_FATAL_FAILURE(SalvaERiapri(b, f, g));
    EXPECT_EQ(Relativa(g->PaintVettoriale1.Modello(), lb), origine);
    EXPECT_EQ(Relativa(g->PaintVettoriale1.Modello(), la), origine);
}

// A sheet added from the association window; TAVOLA 01's background copied and pasted on
// it, stored at once; "Annulla/Ripristina" gives its own background back, and again the
// pasted one. A sheet switch makes the undo unavailable.
TEST(EditorPiantaModifiche, NewSheetBackgroundPasteAndUndo) {
    Banco b;
    TFormDraw3D2D& f = Apri(b);
    ASSERT_NE(f.FormVistaAerea, nullptr);
    const TC_VETTORIALE& v = f.PaintVettoriale1.Modello();
    ASSERT_TRUE(TestoInLivello(v, 0, "TAVOLA 01"));
    f.CopiaTavola1->trigger();

    QTest::mouseClick(f.FormVistaAerea->btnIncTavole, Qt::LeftButton);
    EXPECT_EQ(Edificio->DatiEdificio.NumeroTavole, 3);
    EXPECT_EQ(f.cmbPiani->count(), 3);
    EXPECT_EQ(f.TavolaCorrente(), 3);
    EXPECT_EQ(f.FormVistaAerea->cmbPiani->count(), 3);
    EXPECT_TRUE(TestoInLivello(v, 0, "TAVOLA 02"));
    EXPECT_EQ(Edificio->DatiEdificio.Tavole[2].PrimoBlocco, -1);

    f.IncollaTavola1->trigger();
    EXPECT_TRUE(TestoInLivello(v, 0, "TAVOLA 01"));
    EXPECT_FALSE(TestoInLivello(v, 0, "TAVOLA 02"));
    EXPECT_GE(Edificio->DatiEdificio.Tavole[2].PrimoBlocco, 0);
    EXPECT_FALSE(f.Modificato());
    f.Annulla1->trigger();
    EXPECT_TRUE(TestoInLivello(v, 0, "TAVOLA 02"));
    EXPECT_FALSE(TestoInLivello(v, 0, "TAVOLA 01"));
    f.Annulla1->trigger();
    EXPECT_TRUE(TestoInLivello(v, 0, "TAVOLA 01"));

    // The pasted background is the sheet's: back on it after another sheet, still there, and
    // the undo does nothing any more.
    Scegli(f.cmbPiani, 1);
    Scegli(f.cmbPiani, 2);
    EXPECT_TRUE(TestoInLivello(v, 0, "TAVOLA 01"));
    f.Annulla1->trigger();
    EXPECT_TRUE(TestoInLivello(v, 0, "TAVOLA 01"));

    // Removing the last sheet from the association window shows TAVOLA 01 again.
    QTest::mouseClick(f.FormVistaAerea->btnDelTavole, Qt::LeftButton);
    EXPECT_EQ(Edificio->DatiEdificio.NumeroTavole, 2);
    EXPECT_EQ(f.TavolaCorrente(), 2);
}

// "Associa elementi --> TAVOLE": the generator selected in the window, given TAVOLA 01, and
// after "Applica" it is among the editor's elements of TAVOLA 01. F9 shows the same window.
TEST(EditorPiantaModifiche, AssociationWindowPutsAnElementOnTavola01) {
    Banco b;
    TFormDraw3D2D& f = Apri(b);
    TFormVistaAerea* a = f.FormVistaAerea;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(f.TavolaCorrente(), 2);
    EXPECT_EQ(f.cmbListaCT->count(), 0);
    EXPECT_EQ(a->Associazione().Impianto(), ImpiantoCorrente);
    EXPECT_EQ(a->cmbPiani->currentText(), QStringLiteral("TAVOLA 01"));
    a->hide();
    f.Associa1->trigger();
    EXPECT_EQ(f.FormVistaAerea, a);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(f.Associa1->shortcut(), QKeySequence(Qt::Key_F9));

    QTest::mouseClick(a->btnSave, Qt::LeftButton);
    QTest::mouseClick(a->btnApplica, Qt::LeftButton);
    ASSERT_EQ(f.Indice->Elementi.size(), 1u);
    EXPECT_EQ(f.Indice->Elementi[0].Tipo, RecElementoSchema::Generatore);
    EXPECT_EQ(f.cmbListaCT->count(), 1);
    // The sheet combo of the window switches the editor.
    a->cmbPiani->setCurrentIndex(0);
    EXPECT_EQ(f.TavolaCorrente(), 1);
}

// The editor's tool windows are windows of the editor's window that are never kept above
// others, so that the modal dialogs the editor opens after them (the DXF file list, the
// calibration help, "Determinazione TARATURA") come over them; they open inside the drawing,
// clear of the menus: the association window at its right edge, wide enough for its whole
// caption, the overview at its lower right corner with its rectangle on the part the drawing
// shows from its first painting.
TEST(EditorPiantaModifiche, ToolWindowsOpenInsideTheDrawingUnderTheDialogs) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    // The frame fills the screen, as the program opens it.
    b.F().setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    QApplication::processEvents();
    TFormDraw3D2D& f = ApriEditorPianta(b);
    b.orologio.Advance(1000);
    ASSERT_TRUE(f.Caricato());
    QApplication::processEvents();
    // The part of the drawing on the screen (the editor's tool bar may make it wider).
    const QRect disegno = QRect(f.Vista->mapToGlobal(QPoint(0, 0)), f.Vista->size())
                              .intersected(QGuiApplication::primaryScreen()->availableGeometry());
    ASSERT_GT(disegno.width(), 400);
    const auto sottoIDialoghi = [&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowType(), Qt::Tool);
        EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->transientParent(), f.window()->windowHandle());
    };

    TFormVistaAerea* a = f.FormVistaAerea;
    SCOPED_TRACE("associazione");
    sottoIDialoghi(a);
    EXPECT_TRUE(a->isVisible());
    const QRect associazione = a->frameGeometry();
    EXPECT_TRUE(disegno.contains(associazione));
    EXPECT_LE(disegno.right() - associazione.right(), 12);
    EXPECT_LE(associazione.top() - disegno.top(), 12);
    QFont grassetto = a->font();
    grassetto.setBold(true);
    EXPECT_GE(a->width(), QFontMetrics(grassetto).horizontalAdvance(a->windowTitle()) + 60);
    EXPECT_GE(a->height(), 345);

    // The terminal rotation window is a tool window of the same kind.
    f.Rad1Click();
    sottoIDialoghi(f.DlgRotazioneTerminale);

    // The overview, with the drawing zoomed in: its rectangle is the part the drawing shows.
    f.btnZoomIn->click();
    f.VedutaAerea1->trigger();
    QApplication::processEvents();
    sottoIDialoghi(FormViewBirds);
    const QRect veduta = FormViewBirds->frameGeometry();
    EXPECT_TRUE(disegno.contains(veduta));
    EXPECT_LE(disegno.right() - veduta.right(), 12);
    // The bottom kept clear of the title bar's height too, which a screen without a window
    // manager does not draw.
    EXPECT_LE(disegno.bottom() - veduta.bottom(), 40);
    EXPECT_FALSE(veduta.intersects(associazione));
    TPaintVedutaAerea& p = FormViewBirds->PaintVedutaAerea1;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    f.PaintVettoriale1.SchermoAModello(0, 0, x1, y1);
    f.PaintVettoriale1.SchermoAModello(f.Vista->width(), f.Vista->height(), x2, y2);
    TPaintVedutaAerea::Rettangolo atteso;
    p.ModelloASchermo(x1, y1, atteso.x1, atteso.y1);
    p.ModelloASchermo(x2, y2, atteso.x2, atteso.y2);
    EXPECT_TRUE(p.RettangoloVisibile);
    EXPECT_EQ(p.RettangoloMostrato(), atteso);
    EXPECT_EQ(p.Width(), FormViewBirds->Vista->width());
    EXPECT_GT(atteso.x2 - atteso.x1, 10);
    EXPECT_LT(atteso.x2 - atteso.x1, p.Width());
}

// The overview opened on TAVOLA 00 follows the editor to another sheet, to a new sheet and to a
// pasted background: each time it shows the whole of the drawing the editor now holds, with
// the rectangle on the part the plan shows.
TEST(EditorPiantaModifiche, TheOverviewFollowsTheSheetTheEditorShows) {
    Banco b;
    TFormDraw3D2D& f = Apri(b);
    Scegli(f.cmbPiani, 0);
    f.VedutaAerea1->trigger();
    QApplication::processEvents();
    ASSERT_NE(FormViewBirds, nullptr);
    TPaintVedutaAerea& p = FormViewBirds->PaintVedutaAerea1;
    TC_VETTORIALE& v = f.PaintVettoriale1.Modello();
    f.CopiaTavola1->trigger();

    QImage prima = FormViewBirds->Vista->Immagine();
    const auto segue = [&](const char* passo, const char* titolo) {
        SCOPED_TRACE(passo);
        EXPECT_TRUE(TestoInLivello(v, 0, titolo));
        // The whole drawing, fitted inside the overview's margins and centred.
        ASSERT_FALSE(v.CalcolaEstensioni(0, 0));
        const TEstensioniDisegno e = v.Estensioni;
        const double s =
            std::min((p.Width() - p.FMargine) / e.Larghezza, (p.Height() - p.FMargine) / e.Altezza);
        EXPECT_NEAR(p.FScalaX, s, s * 1e-9);
        int cx = 0, cy = 0;
        ASSERT_TRUE(p.ModelloASchermo(e.MinX + e.Larghezza / 2, e.MinY + e.Altezza / 2, cx, cy));
        EXPECT_NEAR(cx, p.Width() / 2, 1);
        EXPECT_NEAR(cy, p.Height() / 2, 1);
        // The picture is the new drawing's.
        const QImage ora = FormViewBirds->Vista->Immagine();
        EXPECT_NE(ora, prima);
        prima = ora;
        // The rectangle is the part of it the plan shows.
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        f.PaintVettoriale1.SchermoAModello(0, 0, x1, y1);
        f.PaintVettoriale1.SchermoAModello(f.PaintVettoriale1.Width(), f.PaintVettoriale1.Height(),
                                           x2, y2);
        TPaintVedutaAerea::Rettangolo atteso;
        p.ModelloASchermo(x1, y1, atteso.x1, atteso.y1);
        p.ModelloASchermo(x2, y2, atteso.x2, atteso.y2);
        EXPECT_TRUE(p.RettangoloVisibile);
        EXPECT_EQ(p.RettangoloMostrato(), atteso);
    };

    Scegli(f.cmbPiani, 1);
    segue("TAVOLA 01 scelta", "TAVOLA 01");
    Scegli(f.cmbPiani, 0);
    segue("di nuovo TAVOLA 00", "TAVOLA 00");
    QTest::mouseClick(f.FormVistaAerea->btnIncTavole, Qt::LeftButton);
    ASSERT_EQ(f.TavolaCorrente(), 3);
    segue("TAVOLA 02 aggiunta", "TAVOLA 02");
    f.IncollaTavola1->trigger();
    segue("sfondo incollato", "TAVOLA 00");
}

namespace {

// The texts of every legend of the layer by legend code and number: tag and place in the
// legend. A legend keeps its layout while these stay.
std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::tuple<int, double, double>>>
Impaginazione(TC_VETTORIALE& v, int livello) {
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::tuple<int, double, double>>> r;
    for (const TMolecolaRec& m : v.Molecole(livello)) {
        if (m.Codice < CodiceLegenda::Terminale || m.Codice > CodiceLegenda::Tronco) continue;
        auto& righe = r[{m.Codice, m.Numero}];
        for (const TEntitaRec& e : m.Entita)
            if (e.Tipo == TipoEntita::TestoFont) righe.emplace_back(e.Tag, e.X, e.Y);
    }
    return r;
}

// The pixel row on the plan surface of the text with the tag in the legend.
int Riga(TFormDraw3D2D& f, const TMolecolaRec* legenda, std::int32_t tag) {
    const TEntitaRec* e = TC_VETTORIALE::CercaEntita(const_cast<TMolecolaRec*>(legenda), tag);
    EXPECT_NE(e, nullptr) << tag;
    if (!e) return 0;
    int x = 0, y = 0;
    f.PaintVettoriale1.ModelloASchermo(legenda->X + e->X, legenda->Y + e->Y, x, y);
    return y;
}

} // namespace

// A manifold with a hooked branch turned by -90 and mirrored both ways: every legend, the
// manifold's as the terminal's, keeps its lines upright and one under the other in their
// order on the screen, and the printed manifold drawing of the saved sheet shows them so,
// with the texts the editor shows.
TEST(EditorPiantaModifiche, TurnedAndMirroredLegendsKeepTheirLines) {
    Banco b;
    TFormDraw3D2D& f = Apri(b, 1);
    ASSERT_NO_FATAL_FAILURE(AttivaCollettore(f));
    TC_VETTORIALE& v = f.PaintVettoriale1.Modello();
    const int l = v.LivelloCorrente;
    f.SelectBtnClick(TFormDraw3D2D::Seleziona);
    ASSERT_EQ(TrascinaPannello(f, 1, Pixel(f, v.Associazioni[l].Voci[2].Terminale)), kVerde);
    const TMolecolaRec* terminale = v.Associazioni[l].Voci[2].LegendaTerminale;
    const TMolecolaRec* collettore = v.CercaMolecolaCodice(l, CodiceLegenda::Collettore, -1);
    ASSERT_NE(terminale, nullptr);
    ASSERT_NE(collettore, nullptr);
    EXPECT_EQ(collettore->Ruolo, RuoloMolecola::Legenda);
    const auto impaginazione = Impaginazione(v, l);
    ASSERT_EQ(impaginazione.size(), 3u); // the manifold's, the terminal's and the pipe's

    const auto righe = [&](const char* passo) {
        SCOPED_TRACE(passo);
        EXPECT_EQ(Impaginazione(v, l), impaginazione);
        // Name, power and setting of the terminal, flow and pressure of the manifold: each
        // line a row of pixels below the one before.
        const int nome = Riga(f, terminale, 998), potenza = Riga(f, terminale, 997),
                  regolazione = Riga(f, terminale, 995);
        EXPECT_LT(nome, potenza);
        EXPECT_LT(potenza, regolazione);
        EXPECT_LT(Riga(f, collettore, 991), Riga(f, collettore, 990));
    };
    righe("agganciata");
    f.cmbAngoloRotazione->setCurrentText(QStringLiteral("-90"));
    f.btnRuota->click();
    righe("ruotata di -90");
    f.btnSpecchioO->click();
    righe("specchiata alto-basso");
    f.btnSpecchioV->click();
    righe("specchiata destra-sinistra");

    // Saved, the manifold's drawing printed: the terminal legend's lines in their order, its
    // name as the editor shows it, the manifold's flow above its pressure.
    f.Salva1->trigger();
    const std::string nomeCorpo =
        TC_VETTORIALE::CercaEntita(const_cast<TMolecolaRec*>(terminale), 998)->Testo;
    ASSERT_FALSE(nomeCorpo.empty());
    platform::FixedReportMetrics metrics;
    platform::ReportRecorder r(metrics);
    r.Start();
    StampaDisegniCollettori(r, false);
    r.Finish();
    const platform::TextItem *nome = nullptr, *potenza = nullptr, *regolazione = nullptr;
    std::vector<const platform::TextItem*> portate, pressioni;
    for (const auto& pagina : r.Document().pages) {
        if (nome) break;
        portate.clear();
        pressioni.clear();
        for (const auto& item : pagina.items) {
            const auto* t = std::get_if<platform::TextItem>(&item);
            if (!t) continue;
            if (t->text == nomeCorpo) nome = t;
            if (t->text == "0 W") potenza = t;
            if (t->text.starts_with("Reg=")) regolazione = t;
            if (t->text.ends_with(" l/h")) portate.push_back(t);
            if (t->text.ends_with(" kPa")) pressioni.push_back(t);
        }
    }
    ASSERT_TRUE(nome && potenza && regolazione);
    EXPECT_LT(nome->origin.y, potenza->origin.y);
    EXPECT_LT(potenza->origin.y, regolazione->origin.y);
    ASSERT_EQ(pressioni.size(), 1u);
    // The manifold's flow: the flow text nearest to its pressure, on the line above.
    const platform::TextItem* portata = nullptr;
    for (const platform::TextItem* t : portate)
        if (!portata || std::abs(t->origin.x - pressioni[0]->origin.x) <
                            std::abs(portata->origin.x - pressioni[0]->origin.x))
            portata = t;
    ASSERT_NE(portata, nullptr);
    EXPECT_LT(portata->origin.y, pressioni[0]->origin.y);
}

// "Esporta Schema in pianta DXF" writes "<job>-T<sheet - 1>.dxf" and names it.
TEST(EditorPiantaModifiche, SheetExportedAsDxf) {
    Banco b;
    TFormDraw3D2D& f = Apri(b);
    Scegli(f.cmbPiani, 0);
    const std::string file = DriveTvl->DIR_LAVORI + "pianta-T00.dxf";
    b.messaggi.Expect("Lo schema è stato esportato nel file\r" + platform::NativePath(file) +
                      "\r\rIl file contiene solo lo schema dell'impianto (i layer \"Tal5-...\" e "
                      "quelli dei suoi elementi): "
                      "lo sfondo della tavola non vi è compreso.");
    f.EsportaDXF1->trigger();
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    ASSERT_TRUE(platform::FileExists(file));
    const auto byte = platform::ReadWholeFile(file);
    const std::string testo(byte.begin(), byte.end());
    EXPECT_NE(testo.find("Tal5-Collettore"), std::string::npos);
    EXPECT_NE(testo.find("EOF"), std::string::npos);
}

// "Salva Animazione", hidden in "&File", run through its menu item on TAVOLA 00 with a branch
// hooked: the three files in the utilities directory, read back field by field; the active
// element stays active; a second run grows the store. A store that is not a file is refused
// with the error box, and the element is active again all the same.
TEST(EditorPiantaModifiche, AnimationExportedThroughTheHiddenMenuItem) {
    Banco b;
    TFormDraw3D2D& f = Apri(b, 1);
    ASSERT_NO_FATAL_FAILURE(AttivaCollettore(f));
    TC_VETTORIALE& v = f.PaintVettoriale1.Modello();
    const int attivo = v.LivelloCorrente;
    const int scelto = f.cmbListaCT->currentIndex();
    TMolecolaRec* terminale = v.Associazioni[attivo].Voci[2].Terminale;
    ASSERT_NE(terminale, nullptr);
    EXPECT_EQ(TrascinaPannello(f, 2, Pixel(f, terminale)), kVerde);
    ASSERT_EQ(v.Associazioni[attivo].Voci[2].NumeroCircuito, 2);
    const int n = static_cast<int>(f.Indice->Elementi.size());
    ASSERT_GT(n, 3);

    EXPECT_TRUE(f.mnuFile->actions().contains(f.SalvaAnimazione1));
    EXPECT_FALSE(f.SalvaAnimazione1->isVisible());
    const std::string util = DriveTvl->DIR_UTIL;
    f.SalvaAnimazione1->trigger();
    EXPECT_EQ(b.messaggi.Shown().size(), 0u);
    EXPECT_GT(animazione_letta::ControllaAnimazione(v, n, util), 2 * n);
    const platform::Bytes ass(platform::ReadWholeFile(util + "VetAnimazione.emy"));
    const std::size_t voce = 768 * static_cast<std::size_t>(attivo) + 40 + 52;
    EXPECT_EQ(ass.I32(voce + 40), 2);
    EXPECT_NE(ass.I32(voce + 12), 0);
    EXPECT_NE(ass.I32(voce + 16), 0);
    EXPECT_EQ(v.LivelloCorrente, attivo);
    EXPECT_EQ(f.cmbListaCT->currentIndex(), scelto);
    EXPECT_EQ(f.Indice->ElementoCorrente, attivo - 1);
    EXPECT_FALSE(f.Pannelli[1]->isEnabled());

    const std::vector<CatenaRDF> prime = animazione_letta::Coppie(util);
    f.SalvaAnimazione1->trigger();
    animazione_letta::ControllaAnimazione(v, n, util);
    EXPECT_GT(animazione_letta::Coppie(util).front().Primo, prime.back().Ultimo);

    const auto seek = platform::ReadWholeFile(util + "VetSeekAni.emy");
    std::filesystem::remove(platform::NativePath(util + "Animazione.RDF"));
    std::filesystem::create_directory(platform::NativePath(util + "Animazione.RDF"));
    b.messaggi.Expect(
        "Errore nell'accesso a un file.\nFile: " + platform::NativePath(util + "Animazione.RDF") +
        "\nOperazione: apertura\nCausa: non è un file regolare: l'animazione non vi "
        "è scritta");
    f.SalvaAnimazione1->trigger();
    EXPECT_EQ(b.messaggi.Pending(), 0u);
    EXPECT_EQ(platform::ReadWholeFile(util + "VetSeekAni.emy"), seek);
    EXPECT_EQ(v.LivelloCorrente, attivo);
    EXPECT_EQ(f.Indice->ElementoCorrente, attivo - 1);
}

// "Importa TAVOLA DXF" through the CAD window: the calibrated floor plan is TAVOLA 01's
// background, its name in the label; the editor's drawing is not marked modified.
TEST(EditorPiantaModifiche, DxfImportSetsTheBackground) {
    Banco b;
    TFormDraw3D2D& f = Apri(b);
    b.messaggi.ExpectContaining("ADATTARE la sua scala");
    b.dialoghi.Expect<TFormMyCAD>([&](TFormMyCAD& c) {
        c.resize(800, 600);
        QApplication::processEvents(); // the first activation opens the DXF dialog
        EXPECT_EQ(c.windowTitle(), "Importazione disegno DXF per la TAVOLA 01");
        int x = 0, y = 0;
        ASSERT_TRUE(c.PaintVettoriale11.ModelloASchermo(1225, -2150, x, y));
        const QPoint p(x, y);
        QMouseEvent mossa(QEvent::MouseMove, p, c.Vista->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                          {});
        QApplication::sendEvent(c.Vista, &mossa);
        b.dialoghi.Expect<TFormDlgProprietaEntita>([](TFormDlgProprietaEntita& d) {
            QTest::mouseClick(d.radScala1100, Qt::LeftButton);
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        });
        QMouseEvent premi(QEvent::MouseButtonPress, p, c.Vista->mapToGlobal(p), Qt::LeftButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(c.Vista, &premi);
    });
    b.dialoghi.Expect<QFileDialog>([](QFileDialog& d) {
        d.selectFile(QStringLiteral(TALVO_FIXTURES_DIR "/dxf/pianta_tavola.dxf"));
        static_cast<QDialog&>(d).accept();
    });
    f.ImportaTavolaDXF1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    const TavolaCAD& t = Edificio->DatiEdificio.Tavole[1];
    EXPECT_EQ(t.FileDXF, "pianta_tavola.dxf");
    EXPECT_DOUBLE_EQ(t.Scala, 0.2);
    EXPECT_GE(t.PrimoBlocco, 0);
    EXPECT_EQ(f.lblNomeDXF->text(), QStringLiteral("pianta_tavola.dxf"));
    TC_VETTORIALE& v = f.PaintVettoriale1.Modello();
    EXPECT_FALSE(TestoInLivello(v, 0, "TAVOLA 01"));
    v.CalcolaEstensioni(0, 0);
    EXPECT_NEAR(v.Estensioni.MaxX - v.Estensioni.MinX, 80, 1e-6);
    EXPECT_FALSE(f.Modificato());
    // Another sheet and back: the stored background comes again.
    Scegli(f.cmbPiani, 0);
    Scegli(f.cmbPiani, 1);
    EXPECT_FALSE(TestoInLivello(v, 0, "TAVOLA 01"));
    EXPECT_EQ(f.lblNomeDXF->text(), QStringLiteral("pianta_tavola.dxf"));
}

// F7 and F8 on a text placed with tool 9: the text made framed and renamed, a corner moved;
// each marks the drawing modified. Without a selected molecule no dialog opens.
TEST(EditorPiantaModifiche, TextAndRectangleDialogsChangeTheSelectedMolecule) {
    Banco b("Flash=0\r\n[Pianta]\r\nDlgSetText=1\r\nDlgSetRect=1");
    TFormDraw3D2D& f = Apri(b);
    Scegli(f.cmbPiani, 0);
    TC_VETTORIALE& v = f.PaintVettoriale1.Modello();
    const int l = v.LivelloCorrente;
    ASSERT_GE(l, 1);
    v.AnnullaSelezione();
    f.ModificaTesto1->trigger();
    f.ModificaRettangolo1->trigger();
    EXPECT_FALSE(f.Modificato());

    f.BtnStrumento[TFormDraw3D2D::Testo]->click();
    QTest::mouseClick(f.Vista, Qt::LeftButton, {}, QPoint(120, 120));
    TMolecolaRec* testo = nullptr;
    for (TMolecolaRec& m : v.Molecole(l))
        for (const TEntitaRec& e : m.Entita)
            if (e.Testo == "Nuovo testo") testo = &m;
    ASSERT_NE(testo, nullptr);
    f.Salva1->trigger();
    ASSERT_FALSE(f.Modificato());

    v.MolecolaSelezionata = testo;
    b.dialoghi.Expect<TFormDlgSetTesto>([](TFormDlgSetTesto& d) {
        d.ckRiquadro->setChecked(true);
        d.fldTesto->setText(QStringLiteral("Soggiorno"));
        d.OKBtn->click();
    });
    f.ModificaTesto1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(testo->Ruolo, RuoloMolecola::TestoIncorniciato);
    EXPECT_TRUE(TestoInLivello(v, l, "Soggiorno"));
    EXPECT_TRUE(f.Modificato());

    f.Salva1->trigger();
    ASSERT_FALSE(f.Modificato());
    v.MolecolaSelezionata = testo;
    b.dialoghi.Expect<TFormDlgSetRettangolo>([](TFormDlgSetRettangolo& d) {
        ASSERT_TRUE(d.fldX[0]->isEnabled());
        Scrivi(d.fldX[0], "12.5");
        Scrivi(d.fldY[0], "-7.25");
        d.OKBtn->click();
    });
    f.ModificaRettangolo1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    const TVerticeRec* primo = nullptr;
    for (const TEntitaRec& e : testo->Entita)
        if (!primo && (e.Tipo == TipoEntita::Rettangolo || e.Tipo == TipoEntita::Poligono) &&
            !e.Vertici.empty())
            primo = &e.Vertici.front();
    ASSERT_NE(primo, nullptr);
    EXPECT_DOUBLE_EQ(primo->X, 12.5);
    EXPECT_DOUBLE_EQ(primo->Y, 7.25);
    EXPECT_TRUE(f.Modificato());
}

// A text label's colour chosen in "Modifica etichetta di testo" stays with the job: saved,
// the editor left and opened again, the label has it.
TEST(EditorPiantaModifiche, ATextColourSurvivesSaveAndReopen) {
    Banco b("Flash=0\r\n[Pianta]\r\nDlgSetText=1");
    TFormDraw3D2D& f = Apri(b);
    Scegli(f.cmbPiani, 0);
    TC_VETTORIALE& v = f.PaintVettoriale1.Modello();
    f.BtnStrumento[TFormDraw3D2D::Testo]->click();
    QTest::mouseClick(f.Vista, Qt::LeftButton, {}, QPoint(120, 120));
    const auto etichetta = [](TC_VETTORIALE& modello, const std::string& testo) {
        std::pair<TMolecolaRec*, TEntitaRec*> r{nullptr, nullptr};
        for (int l = 0; l <= modello.LivelloMassimo; ++l)
            for (TMolecolaRec& m : modello.Molecole(l))
                for (TEntitaRec& e : m.Entita)
                    if (e.Testo == testo) r = {&m, &e};
        return r;
    };
    TMolecolaRec* testo = etichetta(v, "Nuovo testo").first;
    ASSERT_NE(testo, nullptr);
    v.MolecolaSelezionata = testo;
    b.dialoghi.Expect<TFormDlgSetTesto>([](TFormDlgSetTesto& d) {
        d.fldTesto->setText(QStringLiteral("Bagno"));
        d.cmbColore->setCurrentIndex(TFormDlgSetTesto::VoceColore(platform::clTeal));
        d.OKBtn->click();
    });
    f.ModificaTesto1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    ASSERT_NE(etichetta(v, "Bagno").second, nullptr);
    EXPECT_EQ(etichetta(v, "Bagno").second->Font->Colore, platform::clTeal);
    EXPECT_TRUE(f.Modificato());

    TFormDraw3D2D* g = nullptr;
    ASSERT_NO_FATAL_FAILURE(SalvaERiapri(b, f, g));
    const TEntitaRec* riaperto = etichetta(g->PaintVettoriale1.Modello(), "Bagno").second;
    ASSERT_NE(riaperto, nullptr);
    ASSERT_TRUE(riaperto->Font.has_value());
    EXPECT_EQ(riaperto->Font->Colore, platform::clTeal);
}

// "Rad  +/- ......" opens the rotation tool window, whose button turns the selected terminal;
// "Nuovo schema elemento" asks spider or rake: cancelled it changes nothing, the rake redraws
// the manifold, and "Annulla/Ripristina" gives the former drawing back.
TEST(EditorPiantaModifiche, RotationWindowAndNewManifoldSchema) {
    Banco b;
    TFormDraw3D2D& f = Apri(b, 1);
    ASSERT_NO_FATAL_FAILURE(AttivaCollettore(f));
    TC_VETTORIALE& v = f.PaintVettoriale1.Modello();
    const int l = v.LivelloCorrente;
    TMolecolaRec* terminale = v.Associazioni[l].Voci[2].Terminale;
    ASSERT_NE(terminale, nullptr);
    v.MolecolaSelezionata = terminale;
    const std::vector<double> prima = Vertici(*terminale);
    f.RadPiuMeno->trigger();
    ASSERT_NE(f.DlgRotazioneTerminale, nullptr);
    EXPECT_TRUE(f.DlgRotazioneTerminale->isVisible());
    f.DlgRotazioneTerminale->cmbAngoloRotazione->setEditText(QStringLiteral("180"));
    f.DlgRotazioneTerminale->BtnRotate->click();
    EXPECT_FALSE(Vicini(Vertici(*terminale), prima));
    EXPECT_TRUE(f.Modificato());
    f.Annulla1->trigger();
    EXPECT_TRUE(Vicini(Vertici(*terminale), prima));

    const auto disegno = Relativa(v, l);
    b.dialoghi.Expect<TDlgTipoSchema>([](TDlgTipoSchema& d) { d.CancelBtn->click(); });
    f.SchemaIniziale1->trigger();
    EXPECT_EQ(Relativa(v, l), disegno);
    b.dialoghi.Expect<TDlgTipoSchema>([](TDlgTipoSchema& d) {
        EXPECT_EQ(d.Scelta, 1);
        d.Seleziona(2);
        d.OKBtn->click();
    });
    f.btnSchemaIniziale->click();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    const auto rastrello = Relativa(v, l);
    EXPECT_NE(rastrello, disegno);
    f.Annulla1->trigger();
    EXPECT_EQ(Relativa(v, l), disegno);
    f.Annulla1->trigger();
    EXPECT_EQ(Relativa(v, l), rastrello);
}

// "Opzioni": the anchored vertices, the move-only-the-active-plant switch and the pipe legend
// changed in "OPZIONI" reach the drawing model, the status bar and the next hook's legends.
TEST(EditorPiantaModifiche, OptionsDialogAppliesToTheEditor) {
    Banco b;
    TFormDraw3D2D& f = Apri(b);
    const auto pannello = [&b](int i) {
        return b.F().PanelBottom->Pannelli()[static_cast<std::size_t>(i - 1)].Testo;
    };
    ASSERT_EQ(pannello(4), QStringLiteral("2"));
    ASSERT_EQ(pannello(1), QStringLiteral("MUOVI IMP: tutti"));
    ASSERT_TRUE(f.Modifica->OpzioniLegende.LegendaTubo);
    b.dialoghi.Expect<TFormDlgOpzioniAssociaDer>([](TFormDlgOpzioniAssociaDer& d) {
        Scrivi(d.fldVerticiAncorati, "7");
        d.ckMuoviSoloImpianto->click();
        d.ckDatiTubo->click();
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    f.btnOpzioniAssociaDer->click();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(f.PaintVettoriale1.Modello().VerticiTrascinati, 7);
    EXPECT_EQ(pannello(4), QStringLiteral("7"));
    EXPECT_EQ(pannello(1), QStringLiteral("MUOVI IMP: solo attivo"));
    EXPECT_FALSE(f.Modifica->OpzioniLegende.LegendaTubo);
    EXPECT_EQ(pannello(8), QStringLiteral("tubo (NO)"));
}
