// The plan editor's hover pick at the edges of a pipe vertex's square (BordiPick.h): the
// square's half size is the vertex-square size of the options at the scale shown, and the
// mouse over the drawing picks the vertex up to its edges and not one pixel further.

#include "EditorPiantaBanco.h"

#include "../BordiPick.h"
#include "drawing/view/VistaVettoriale.h"
#include "plan/forms/FormDlgOpzioniAssociaDer.h"
#include "plan/forms/FormDraw3D2D.h"
#include "platform/Numbers.h"
#include "platform/qt/CampoNumero.h"
#include "support_qt/CampiDialogo.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>

#include <iterator>

TEST(BordiPianta, AHoverPicksAPipeVertexInTheSquareOfTheOptions) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    TFormDraw3D2D& f = ApriEditorPianta(b);
    b.orologio.Advance(1000);
    Scegli(f.cmbPiani, 0);
    TPaint3D& p = f.PaintVettoriale1;
    TC_VETTORIALE& v = p.Modello();

    // A vertex square of 3.25 units, and the drawing zoomed in so that the vertices of a pipe
    // lie well apart.
    b.dialoghi.Expect<TFormDlgOpzioniAssociaDer>([](TFormDlgOpzioniAssociaDer& d) {
        campi_dialogo::Scrivi(*d.fldQuadratino, QStringLiteral("3.25"));
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    f.btnOpzioniAssociaDer->click();
    ASSERT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(p.FTolleranza, 3.25);
    f.btnZoomIn->click();
    f.btnZoomIn->click();
    f.SelectBtnClick(TFormDraw3D2D::Seleziona);

    // The first pipe of the first element that has one, its middle brought to the middle of
    // the view, where the pop-up's "Inserisci vertice" puts a vertex.
    TMolecolaRec* tubo = nullptr;
    TEntitaRec* linea = nullptr;
    for (int i = 0; i < f.cmbListaCT->count() && !linea; ++i) {
        Scegli(f.cmbListaCT, i);
        for (TMolecolaRec& m : v.Molecole(v.LivelloCorrente))
            for (TEntitaRec& e : m.Entita)
                if (!tubo && m.Ruolo == RuoloMolecola::FineCircuito &&
                    e.Tipo == TipoEntita::LineaDoppia && e.Vertici.size() == 2) {
                    tubo = &m;
                    linea = &e;
                }
    }
    ASSERT_NE(linea, nullptr);
    int vx = 0, vy = 0;
    p.ModelloASchermo(tubo->X + (linea->Vertici.front().X + linea->Vertici.back().X) / 2,
                      tubo->Y + (linea->Vertici.front().Y + linea->Vertici.back().Y) / 2, vx, vy);
    p.SpostaVista(p.Width() / 2 - vx, p.Height() / 2 - vy);
    const QPoint medio(p.Width() / 2, p.Height() / 2);
    v.AnnullaSelezione();
    v.MolecolaSelezionata = tubo;
    v.EntitaSelezionata = linea;
    QTest::mousePress(f.Vista, Qt::RightButton, {}, medio);
    f.PopupMenu1->hide();
    QTest::mouseRelease(f.Vista, Qt::RightButton, {}, medio);
    f.Inseriscivertice1->trigger();
    ASSERT_EQ(linea->Vertici.size(), 3u);
    TVerticeRec& vertice = *std::next(linea->Vertici.begin());
    // Where the last painting put it, and the square's half sizes at the scale shown.
    const int x = p.ScostaX() + p.FCentroX + tubo->XSchermo + vertice.XSchermo;
    const int y = p.ScostaY() + p.FCentroY + tubo->YSchermo + vertice.YSchermo;
    const int hx = platform::RoundTo<int>(3.25 * p.FScalaX);
    const int hy = platform::RoundTo<int>(3.25 * p.FScalaY);
    ASSERT_GT(hx, 4);
    ControllaBordi("pipe vertex", {x - hx, y - hy, x + hx, y + hy}, true, [&](int px, int py) {
        v.AnnullaSelezione();
        const QPoint q(px, py);
        QMouseEvent sopra(QEvent::MouseMove, q, f.Vista->mapToGlobal(q), Qt::NoButton, Qt::NoButton,
                          {});
        QApplication::sendEvent(f.Vista, &sopra);
        return p.FUltimoPick == TPaintVettoriale::kVertice && v.VerticeSelezionato == &vertice;
    });
}
