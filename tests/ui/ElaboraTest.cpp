// The working window on schematic 7 of the shipped library: the gate before the start menu,
// the element walk, hover and click selection, dragging, zoom, fit, scrolling, moving,
// labels, and the focus that a repaint leaves alone.

#include "Banco.h"

#include "model/Configurazioni.h"
#include "model/Impianto.h"
#include "model/forms/DlgSetConfigur.h"
#include "platform/Numbers.h"
#include "platform/qt/CampoNumero.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace {

// Schematic 7: the root node with the riser to node 1, which has manifold 1 and the riser to
// node 2, which has manifolds 2 and 3.
NodoSchema& Nodo(std::size_t i) {
    return *Schema->Nodi.at(i);
}

QString PaginaSopra(Banco& b) {
    return b.E().nbk1->currentWidget()->objectName();
}
QString PaginaSotto(Banco& b) {
    return b.E().nbk3->currentWidget()->objectName();
}

// Whether the picture has a pixel of the colour in the box around the point.
bool Colore(const QImage& img, QPoint centro, int raggio, QColor colore) {
    for (int y = centro.y() - raggio; y <= centro.y() + raggio; ++y)
        for (int x = centro.x() - raggio; x <= centro.x() + raggio; ++x)
            if (img.rect().contains(x, y) && img.pixelColor(x, y) == colore) return true;
    return false;
}

const QColor kVerde(0, 128, 0);
const QColor kRosso(255, 0, 0);

void Muovi(QWidget* w, QPoint p, Qt::MouseButtons pulsanti = Qt::NoButton,
           Qt::KeyboardModifiers tasti = Qt::NoModifier) {
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, pulsanti, tasti);
    QApplication::sendEvent(w, &e);
}

void Premi(QWidget* w, QPoint p, Qt::MouseButton pulsante, Qt::KeyboardModifiers tasti) {
    QMouseEvent e(QEvent::MouseButtonPress, p, w->mapToGlobal(p), pulsante, pulsante, tasti);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(Elabora, BeforeTheStartMenuOnlyTheViewCommandsAnswer) {
    Banco b;
    b.Avvia();
    b.FineSplash();
    ASSERT_EQ(b.E().Avvio, -1);
    // Gated: the design defaults do not open (an unexpected dialog would fail the test).
    b.E().Default1->trigger();
    EXPECT_EQ(b.dialoghi.Shown(), 0);
    // Not gated: the walk, zoom, fit and moving.
    b.E().Successivoelemento1->trigger();
    EXPECT_EQ(Schema->TipoSelezione, TC_SCHEMA_BASE::SelezioneRamo);
    const double scala = Schema->ScalaX;
    b.E().Zoompiu1->trigger();
    EXPECT_DOUBLE_EQ(Schema->ScalaX, 2 * scala);
    const int x = Schema->OffsetX;
    b.E().Adestra1->trigger();
    EXPECT_EQ(Schema->OffsetX, x + 10);

    b.RispondiPartenza();
    ASSERT_EQ(b.E().Avvio, 0);
    bool mostrato = false;
    b.dialoghi.Expect<TDlgSetConfigur>([&](TDlgSetConfigur& dlg) {
        mostrato = true;
        dlg.CancelBtn->click();
    });
    b.E().Default1->trigger();
    EXPECT_TRUE(mostrato);
}

TEST(Elabora, TheWalkSelectsEachElementAndShowsItsPage) {
    Banco b;
    b.AvviaFinoAlLavoro();
    struct Passo {
        QAction* TFormElabora::*azione;
        std::uint8_t tipo;
        std::size_t nodo;
        std::uint8_t indice; // component or branch index
        const char* sopra;
        const char* sotto;
        bool cambia = true; // the selection changes, so the page on screen is stored
    };
    using E = TFormElabora;
    const Passo passi[] = {
        {&E::Successivoelemento1, 3, 0, 1, "Tronco", "Tronco"},
        {&E::Successivoelemento1, 2, 1, 1, "Deriv", "Deriv"},
        {&E::Successivoelemento1, 3, 1, 1, "Tronco", "Tronco"},
        {&E::Successivoelemento1, 2, 2, 1, "Deriv", "Deriv"},
        {&E::Successivoelemento1, 2, 2, 2, "Deriv", "Deriv"},
        {&E::Successivoelemento1, 2, 2, 2, "Deriv", "Deriv", false}, // no later element
        {&E::Precedenteelemento1, 2, 2, 1, "Deriv", "Deriv"},
        {&E::Precedenteelemento1, 3, 1, 1, "Tronco", "Tronco"},
        {&E::Primoelemento1, 1, 0, 0, "Caldaia", "Caldaia"},
        {&E::Ultimoelemento1, 2, 2, 2, "Deriv", "Deriv"},
        {&E::Centraletermica1, 1, 0, 0, "Caldaia", "Caldaia"},
        {&E::Precedenteelemento1, 1, 0, 0, "Caldaia", "Caldaia", false},
    };
    int n = 0;
    for (const Passo& p : passi) {
        SCOPED_TRACE(n++);
        b.E().Modificato = true;
        (b.E().*p.azione)->trigger();
        EXPECT_EQ(Schema->TipoSelezione, p.tipo);
        EXPECT_EQ(Schema->NodoSelezionato, &Nodo(p.nodo));
        const SimboloLibreria* s = &Schema->Intestazione.Simbolo;
        if (p.tipo == 2) {
            EXPECT_EQ(Schema->IndiceComponente, p.indice);
            s = &Nodo(p.nodo).Componenti[p.indice - 1u]->Simbolo;
        } else if (p.tipo == 3) {
            EXPECT_EQ(Schema->IndiceRamo, p.indice);
            s = &Nodo(p.nodo).Rami[p.indice - 1u]->Simbolo;
        }
        EXPECT_EQ(s->Selezionato, 1);
        EXPECT_EQ(PaginaSopra(b), p.sopra);
        EXPECT_EQ(PaginaSotto(b), p.sotto);
        // The page on screen was stored before the next one was shown; the same element
        // again is neither stored nor shown anew.
        EXPECT_EQ(b.E().Modificato, !p.cambia);
        // The picture shows the selection in red.
        if (p.tipo != 1) {
            EXPECT_TRUE(Colore(b.E().Bitmap(), Banco::Centro(*s), 12, kRosso));
        }
    }
}

TEST(Elabora, HoverHighlightsAndAClickSelects) {
    Banco b;
    b.AvviaFinoAlLavoro();
    QWidget* box = b.E().PaintSch;
    ComponenteSchema& c2 = *Nodo(2).Componenti[0];
    const QPoint punto = Banco::Centro(c2.Simbolo);
    ASSERT_EQ(Schema->ElementoInPunto(punto.x(), punto.y()).Tipo,
              TC_SCHEMA_BASE::SelezioneComponente);

    Muovi(box, punto);
    EXPECT_EQ(c2.Simbolo.Evidenziato, 1);
    EXPECT_TRUE(Colore(b.E().Bitmap(), punto, 12, kVerde));

    // Leaving the paint box for a page clears the highlight; coming back sets it again.
    QEvent uscita(QEvent::Leave);
    QApplication::sendEvent(box, &uscita);
    EXPECT_EQ(c2.Simbolo.Evidenziato, 0);
    EXPECT_FALSE(Colore(b.E().Bitmap(), punto, 12, kVerde));
    Muovi(box, punto);
    EXPECT_EQ(c2.Simbolo.Evidenziato, 1);

    QTest::mouseClick(box, Qt::LeftButton, {}, punto);
    EXPECT_EQ(Schema->TipoSelezione, TC_SCHEMA_BASE::SelezioneComponente);
    EXPECT_EQ(Schema->NodoSelezionato, &Nodo(2));
    EXPECT_EQ(Schema->IndiceComponente, 1);
    EXPECT_EQ(PaginaSopra(b), "Deriv");
    EXPECT_TRUE(Colore(b.E().Bitmap(), punto, 12, kRosso));

    // A click on the already selected element changes nothing; one on the generator selects it.
    b.E().Modificato = true;
    QTest::mouseClick(box, Qt::LeftButton, {}, punto);
    EXPECT_TRUE(b.E().Modificato);
    const QPoint generatore = Banco::Centro(Schema->Intestazione.Simbolo);
    Muovi(box, generatore);
    QTest::mouseClick(box, Qt::LeftButton, {}, generatore);
    EXPECT_EQ(Schema->TipoSelezione, TC_SCHEMA_BASE::SelezioneNodo);
    EXPECT_EQ(PaginaSopra(b), "Caldaia");
    EXPECT_FALSE(b.E().Modificato);
}

// A straight pipe run is one pixel wide on the screen: a click a few pixels beside it, on
// either side, opens its page; one farther off does not.
TEST(Elabora, AClickBesideAStraightPipeRunOpensItsPage) {
    struct Caso {
        const char* nome;
        int dx;
        bool tronco;
    };
    const Caso casi[] = {
        {"on the line", 0, true},
        {"4 pixels right", 4, true},
        {"4 pixels left", -4, true},
        {"5 pixels right", 5, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Banco b;
        b.AvviaFinoAlLavoro();
        QWidget* box = b.E().PaintSch;
        // The run from the first node rises straight up to the second.
        const RamoSchema& r = *Nodo(0).Rami[0];
        const PuntoSimbolo da = r.Simbolo.PuntiSchermo[0];
        const PuntoSimbolo a = r.Simbolo.PuntiSchermo[r.Simbolo.NumeroPunti - 1u];
        ASSERT_EQ(da.X, a.X);
        const QPoint punto(da.X + Schema->OffsetX + c.dx, (da.Y + a.Y) / 2 + Schema->OffsetY);
        Muovi(box, punto);
        QTest::mouseClick(box, Qt::LeftButton, {}, punto);
        if (c.tronco) {
            EXPECT_EQ(Schema->TipoSelezione, TC_SCHEMA_BASE::SelezioneRamo);
            EXPECT_EQ(Schema->NodoSelezionato, &Nodo(0));
            EXPECT_EQ(Schema->IndiceRamo, 1);
            EXPECT_EQ(PaginaSopra(b), "Tronco");
        } else {
            EXPECT_EQ(Schema->TipoSelezione, TC_SCHEMA_BASE::SelezioneNodo);
            EXPECT_EQ(PaginaSopra(b), "Caldaia");
        }
    }
}

TEST(Elabora, CtrlLeftAndTheMiddleButtonDragOtherButtonsHighlight) {
    struct Case {
        const char* name;
        Qt::MouseButton pulsante;
        Qt::KeyboardModifiers tasti;
        bool trascina;
    };
    const Case cases[] = {
        {"Ctrl and left", Qt::LeftButton, Qt::ControlModifier, true},
        {"middle alone", Qt::MiddleButton, Qt::NoModifier, true},
        {"left alone", Qt::LeftButton, Qt::NoModifier, false},
        {"Shift and left", Qt::LeftButton, Qt::ShiftModifier, false},
        {"right", Qt::RightButton, Qt::NoModifier, false},
        {"Ctrl and middle", Qt::MiddleButton, Qt::ControlModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Banco b;
        b.AvviaFinoAlLavoro();
        QWidget* box = b.E().PaintSch;
        const QPoint da(20, 20);
        const QPoint a = Banco::Centro(Nodo(1).Componenti[0]->Simbolo);
        const int x = Schema->OffsetX, y = Schema->OffsetY;
        Premi(box, da, c.pulsante, c.tasti);
        Muovi(box, a, c.pulsante, c.tasti);
        if (c.trascina) {
            EXPECT_EQ(Schema->OffsetX, x + a.x() - da.x());
            EXPECT_EQ(Schema->OffsetY, y + a.y() - da.y());
            // The next step moves from where the last one ended.
            Muovi(box, a + QPoint(5, -3), c.pulsante, c.tasti);
            EXPECT_EQ(Schema->OffsetX, x + a.x() - da.x() + 5);
            EXPECT_EQ(Schema->OffsetY, y + a.y() - da.y() - 3);
        } else {
            EXPECT_EQ(Schema->OffsetX, x);
            EXPECT_EQ(Schema->OffsetY, y);
            EXPECT_EQ(Nodo(1).Componenti[0]->Simbolo.Evidenziato, 1);
        }
    }
}

TEST(Elabora, ZoomShowsTheBarsOnlyForADrawingLargerThanTheBoxAndFitHidesThem) {
    Banco b;
    b.AvviaFinoAlLavoro();
    TFormElabora& e = b.E();
    const int w = e.PaintSch->width();
    const int h = e.PaintSch->height();
    ASSERT_LT(Schema->LarghezzaDisegno, w);
    ASSERT_LT(Schema->AltezzaDisegno, h);
    const double scala = Schema->ScalaX;

    auto controlla = [&](QScrollBar* barra, int lato, int disegno) {
        if (disegno <= lato) {
            EXPECT_TRUE(barra->isHidden());
            return;
        }
        EXPECT_FALSE(barra->isHidden());
        EXPECT_EQ(barra->minimum(), platform::Round((lato - disegno) / 2.0));
        EXPECT_EQ(barra->maximum(), platform::Round((lato + disegno) / 2.0));
        EXPECT_EQ(barra->value(), platform::Round(lato / 2.0));
        EXPECT_LT(barra->minimum(), 0);
    };
    // Zoom in until the drawing is wider than the box; each step doubles the scale.
    bool larga = false;
    for (int passo = 1; passo <= 6; ++passo) {
        SCOPED_TRACE(passo);
        e.btnZommInSch->click();
        EXPECT_DOUBLE_EQ(Schema->ScalaX, scala * (1 << passo));
        controlla(e.ScrollHor, w, Schema->LarghezzaDisegno);
        controlla(e.ScrollVer, h, Schema->AltezzaDisegno);
        larga = larga || Schema->LarghezzaDisegno > w;
    }
    EXPECT_TRUE(larga);

    // The bars move the drawing by their change.
    const int y = Schema->OffsetY;
    e.ScrollVer->setValue(e.ScrollVer->value() + 10);
    EXPECT_EQ(Schema->OffsetY, y + 10);

    // Zooming out far enough hides them again.
    for (int passo = 0; passo < 6; ++passo) e.btnZommOutSch->click();
    EXPECT_DOUBLE_EQ(Schema->ScalaX, scala);
    EXPECT_TRUE(e.ScrollHor->isHidden());
    EXPECT_TRUE(e.ScrollVer->isHidden());

    // Fit: the same scale after several zooms as at once, both bars hidden.
    e.btnQuadraSchema->click();
    const double adatta = Schema->ScalaX;
    EXPECT_GT(adatta, scala);
    for (int passo = 0; passo < 3; ++passo) e.btnZommInSch->click();
    EXPECT_FALSE(e.ScrollVer->isHidden());
    e.Centra1->trigger();
    EXPECT_DOUBLE_EQ(Schema->ScalaX, adatta);
    EXPECT_DOUBLE_EQ(Schema->ScalaY, adatta);
    EXPECT_TRUE(e.ScrollHor->isHidden());
    EXPECT_TRUE(e.ScrollVer->isHidden());
    // Fitted, the drawing fills the box in one direction.
    EXPECT_TRUE(Schema->LarghezzaDisegno > w * 9 / 10 || Schema->AltezzaDisegno > h * 9 / 10);
}

TEST(Elabora, CtrlArrowsMoveTheDrawingTenPixels) {
    Banco b;
    b.AvviaFinoAlLavoro();
    ASSERT_TRUE(b.Attiva());
    struct Case {
        Qt::Key tasto;
        int dx, dy;
    };
    for (const Case c : {Case{Qt::Key_Right, 10, 0}, Case{Qt::Key_Left, -10, 0},
                         Case{Qt::Key_Up, 0, -10}, Case{Qt::Key_Down, 0, 10}}) {
        SCOPED_TRACE(c.tasto);
        const int x = Schema->OffsetX, y = Schema->OffsetY;
        const QImage prima = b.E().Bitmap().copy();
        QTest::keyClick(&b.F(), c.tasto, Qt::ControlModifier);
        EXPECT_EQ(Schema->OffsetX, x + c.dx);
        EXPECT_EQ(Schema->OffsetY, y + c.dy);
        EXPECT_NE(b.E().Bitmap(), prima);
    }
}

TEST(Elabora, LabelsSwitchOffAndOnWithTheMenuCaption) {
    Banco b;
    b.AvviaFinoAlLavoro();
    ASSERT_TRUE(Schema->Etichette);
    EXPECT_EQ(b.E().Senzaetichette1->text(), "Senza &etichette");
    b.E().Senzaetichette1->trigger();
    EXPECT_FALSE(Schema->Etichette);
    EXPECT_EQ(b.E().Senzaetichette1->text(), "Con &etichette");
    b.E().Senzaetichette1->trigger();
    EXPECT_TRUE(Schema->Etichette);
    EXPECT_EQ(b.E().Senzaetichette1->text(), "Senza &etichette");
}

TEST(Elabora, ARepaintLeavesTheFocusWhereItIs) {
    Banco b;
    b.AvviaFinoAlLavoro();
    ASSERT_TRUE(b.Attiva());
    // The generator page's first field, and a cell editor elsewhere in the window.
    QWidget* campo = b.E().cld_fldLeq;
    auto* cella = new QLineEdit(b.E().nbk3->currentWidget());
    cella->show();
    cella->setFocus();
    ASSERT_TRUE(cella->hasFocus());
    b.E().repaint();
    b.F().repaint();
    QApplication::processEvents();
    EXPECT_TRUE(cella->hasFocus());
    // Asked for, the focus goes back to the page's first field.
    b.E().RipristinaFuoco();
    EXPECT_TRUE(campo->hasFocus());
}

TEST(Elabora, TheGlobalDataPanelShowsThePlantsValues) {
    Banco b;
    b.AvviaFinoAlLavoro();
    // The start job's plant takes the design defaults.
    EXPECT_EQ(b.E().dg_lbtm->text().trimmed(), QString::number(Configurazioni->Dati.TMandata));
    Impianto->DatiImpianto.TMandata = 80;
    Impianto->DatiImpianto.SaltoTermico = 20;
    Impianto->DatiImpianto.IndiceTubi = 7;
    b.F().AggiornaTitolo();
    EXPECT_EQ(b.E().dg_lbtm->text(), " 80");
    EXPECT_EQ(b.E().dg_lbdt->text(), " 20");
    EXPECT_EQ(b.E().dg_lbIT->text(), "  7");
}

TEST(Elabora, TheStartJobIsDrawnForTheBoxTheUserSees) {
    // The first drawing is made while the layout settles, in a lower box; the fit only
    // shrinks, so the drawing would stay that small. It is drawn as when it is reloaded.
    Banco b;
    b.AvviaFinoAlLavoro();
    const double scala = Schema->ScalaX;
    b.F().RicaricaSchema();
    EXPECT_DOUBLE_EQ(Schema->ScalaX, scala);
}
