// The plan editor's tools with their cursors, the mouse gestures on the plan surface, the view
// commands and the display options of the frame's status bar.

#include "plan/forms/FormDraw3D2D.h"

#include "drawing/view/FormViewBirds.h"
#include "drawing/view/VistaVettoriale.h"
#include "model/Configurazioni.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/OpzioniPianta.h"
#include "plan/forms/CornicePianta.h"
#include "platform/Command.h"
#include "platform/Messaggi.h"
#include "platform/qt/ToolWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include <cmath>
#include <utility>

namespace {

// Tools without a case of their own, Seleziona and Rettangolo among them, fall to the default
// cursor, so a new tool needs a case here only if its cursor differs.
CursoreVettoriale CursoreStrumento(int strumento) {
    switch (strumento) {
    case TFormDraw3D2D::SpostaSchema:
        return CursoreVettoriale::MuoviImpianto;
    case TFormDraw3D2D::Pan:
        return CursoreVettoriale::ManoPan;
    case TFormDraw3D2D::ZoomDinamico:
        return CursoreVettoriale::ZoomDinamico;
    case TFormDraw3D2D::ZoomFinestra:
        return CursoreVettoriale::ZoomRettangolo;
    case TFormDraw3D2D::RettangoloStampa:
        return CursoreVettoriale::RectLpt;
    case TFormDraw3D2D::ScambiaTerminali:
        return CursoreVettoriale::Scambia;
    case TFormDraw3D2D::Trascinamento:
        return CursoreVettoriale::Trascina;
    case TFormDraw3D2D::SpostaElemento:
        return CursoreVettoriale::MuoviSchema;
    case TFormDraw3D2D::Testo:
        return CursoreVettoriale::IBeam;
    default:
        return CursoreVettoriale::Predefinito;
    }
}

// Packs modifiers and held buttons into one mask. The gesture methods compare it with ==, so Ctrl
// and the left button give Ctrl | Sinistro, and one more key or button makes a different gesture.
// A double click shows only in the event's type, which is why the caller passes it in.
unsigned Tasti(Qt::MouseButtons pulsanti, Qt::KeyboardModifiers modificatori, bool doppio) {
    unsigned s = 0;
    if (modificatori & Qt::ShiftModifier) s |= TFormDraw3D2D::Shift;
    if (modificatori & Qt::AltModifier) s |= TFormDraw3D2D::Alt;
    if (modificatori & Qt::ControlModifier) s |= TFormDraw3D2D::Ctrl;
    if (pulsanti & Qt::LeftButton) s |= TFormDraw3D2D::Sinistro;
    if (pulsanti & Qt::RightButton) s |= TFormDraw3D2D::Destro;
    if (pulsanti & Qt::MiddleButton) s |= TFormDraw3D2D::Centrale;
    if (doppio) s |= TFormDraw3D2D::Doppio;
    return s;
}

// Builds the text of a yes/no option: SiNo("nr", true) gives "nr (SI)".
QString SiNo(const char* testo, bool si) {
    return QString::fromUtf8(testo) + (si ? QStringLiteral(" (SI)") : QStringLiteral(" (NO)"));
}

} // namespace

// --- Tools ---

void TFormDraw3D2D::SelectBtnClick(int tag) {
    Strumento = static_cast<std::uint8_t>(tag);
    // Cleared for each tool and set again below for ScambiaTerminali alone; MouseUp reads it to
    // decide whether a terminal swap is to be finished.
    ModoScambio = false;
    if (tag < 0 || tag > Rettangolo) return;
    // Exactly the chosen tool's button stays checked. Entries of the array may be null and are
    // skipped.
    for (QToolButton* b : BtnStrumento)
        if (b) b->setChecked(b == BtnStrumento[static_cast<std::size_t>(tag)]);
    // Rettangolo keeps the cursor that was showing.
    if (tag != Rettangolo) PaintVettoriale1.ImpostaCursore(CursoreStrumento(tag));
    if (tag == ScambiaTerminali) ModoScambio = true;
}

// Puts the current tool's cursor back. Testo and the tools from Rettangolo upwards are left alone,
// so whatever cursor they show at that moment stays.
void TFormDraw3D2D::RipristinaCursore() {
    if (Strumento == Testo || Strumento >= Rettangolo) return;
    PaintVettoriale1.ImpostaCursore(CursoreStrumento(Strumento));
}

// Selects the tool before the repaint, so that the painting already finds Rettangolo as the
// current tool.
void TFormDraw3D2D::ModificaRettangoloClick() {
    SelectBtnClick(Rettangolo);
    PaintVettoriale1.Disegna(1);
}

// --- Gestures ---

bool TFormDraw3D2D::eventFilter(QObject* oggetto, QEvent* evento) {
    // A double click on the DXF name imports the sheet's background.
    if (oggetto == static_cast<QObject*>(lblNomeDXF)) {
        if (evento->type() == QEvent::MouseButtonDblClick && caricato_ && !uscito_)
            platform::RunCommand([this] { CAD1Click(); });
        return QWidget::eventFilter(oggetto, evento);
    }
    // A branch panel or one of its labels: the press starts dragging the panel, which the
    // release drops on the drawing.
    const QVariant tag = oggetto->property("PannelloDerivazione");
    // The property both marks an object as part of a panel and holds the number passed to
    // PannelloPremuto. Objects without it give an invalid QVariant and go on to the surface test.
    if (tag.isValid() && caricato_ && !uscito_) {
        // The cast comes before the type is known, so e may be used only inside the mouse cases.
        auto* e = static_cast<QMouseEvent*>(evento);
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
            if (e->button() == Qt::LeftButton)
                platform::RunCommand([&] { PannelloPremuto(tag.toInt()); });
            // Consumed for the other buttons too, though only the left one starts a drag.
            return true;
        case QEvent::MouseMove:
            // Panel moves and releases use screen coordinates, because the same drag can report
            // from a panel, from a label or from the surface, each with its own origin.
            platform::RunCommand([&] { PannelloMosso(e->globalPosition().toPoint()); });
            return true;
        case QEvent::MouseButtonRelease:
            platform::RunCommand([&] { PannelloRilasciato(e->globalPosition().toPoint()); });
            return true;
        default:
            break;
        }
        return QWidget::eventFilter(oggetto, evento);
    }
    if (oggetto != Vista) return QWidget::eventFilter(oggetto, evento);
    // A panel drag whose events reach the surface ends there too.
    if (pannelloTrascinato_ != 0) {
        auto* e = static_cast<QMouseEvent*>(evento);
        if (evento->type() == QEvent::MouseMove) {
            platform::RunCommand([&] { PannelloMosso(e->globalPosition().toPoint()); });
            return true;
        }
        if (evento->type() == QEvent::MouseButtonRelease) {
            platform::RunCommand([&] { PannelloRilasciato(e->globalPosition().toPoint()); });
            return true;
        }
    }
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends press, release, double click, release. The first press of a double click has
    // therefore already run MouseDown as a single one before Doppio arrives.
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(evento);
        const QPoint q = e->position().toPoint();
        const unsigned s =
            Tasti(e->buttons(), e->modifiers(), evento->type() == QEvent::MouseButtonDblClick);
        // Outside the loaded state the event is still consumed, but no gesture starts.
        if (caricato_ && !uscito_) platform::RunCommand([&] { MouseDown(q.x(), q.y(), s); });
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(evento);
        const QPoint q = e->position().toPoint();
        const unsigned s = Tasti(e->buttons(), e->modifiers(), false);
        if (caricato_ && !uscito_) platform::RunCommand([&] { MouseMove(q.x(), q.y(), s); });
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(evento);
        const QPoint q = e->position().toPoint();
        // No mask is passed: on a release buttons() no longer contains the button let go, so
        // MouseUp relies on the flags set by the press.
        if (caricato_ && !uscito_) platform::RunCommand([&] { MouseUp(q.x(), q.y()); });
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(oggetto, evento);
}

// Premuto must run first, because it can change the tool. After a text insertion Strumento is
// already Seleziona when InizioGesto receives it.
void TFormDraw3D2D::MouseDown(int x, int y, unsigned s) {
    // The press records what it started, for the release.
    const bool trascinaSchema = Premuto(x, y, s);
    gesto_ = Modifica->InizioGesto(trascinaSchema, Strumento, x, y);
}

// Decides what a press starts, and returns true only when it starts a drag of the schema or of an
// element. The tests run from the most binding to the least: tools that take over the press, then
// key and button combinations, then what the last pick hit, and plain selection last. Moving a
// test changes which gesture wins.
bool TFormDraw3D2D::Premuto(int x, int y, unsigned s) {
    TPaint3D& p = PaintVettoriale1;
    TC_VETTORIALE& v = p.Modello();
    // The starting point for the pan in MouseMove, which works with differences. It is stored
    // before any test so that it never dates from an earlier press.
    trascinamento_.UltimoX = x;
    trascinamento_.UltimoY = y;
    // Exact comparison: Ctrl and Shift with the left button is not a pan.
    const bool pan = s == (Ctrl | Sinistro) || s == Centrale;
    if (Strumento == Testo) {
        // A text needs an entry in the element list. With an empty list the user is told so and
        // the Testo tool stays selected.
        if (cmbListaCT->count() == 0) {
            platform::Messaggi("ATTENZIONE: Selezionare un elemento della Tavola\rper poter "
                               "inserire una etichetta testuale!",
                               platform::MessageKind::Information, platform::MessageButtons::Ok);
            return false;
        }
        Modifica->InserisciTesto(x, y);
        // The text tool serves for one insertion only; the next press selects again.
        SelectBtnClick(Seleziona);
        return false;
    }
    if (Strumento == ZoomDinamico) {
        Modifica->RendiIndisponibile();
        p.InizioZoomDinamico(x, y);
        return false;
    }
    // The window zoom can come from its tool or from Shift, Alt and the left button. It is tested
    // before the pan and the Shift drag, so the Pan and move tools do not keep the shortcut from
    // working.
    if (s == (Shift | Alt | Sinistro) || Strumento == ZoomFinestra) {
        Modifica->RendiIndisponibile();
        p.InizioFinestra(x, y);
        return false;
    }
    if (s == Destro) {
        // The click is stored in surface coordinates as the insertion point. popup() returns at
        // once, so this press is finished before a menu command runs.
        p.FPuntoInserimentoX = x;
        p.FPuntoInserimentoY = y;
        // What the menu's commands act on: the pick under the click, a pipe also by a segment.
        p.SelezionaTuboInPunto(x, y, Strumento);
        // The menu opens where the click was, on the screen.
        PopupMenu1->popup(Vista->mapToGlobal(QPoint(x, y)));
        return false;
    }
    if (pan || Strumento == Pan) {
        Modifica->RendiIndisponibile();
        // Only arms the pan. MouseMove shifts the view while this flag is set, and MouseUp clears
        // it.
        p.FPanInCorso = true;
        return false;
    }
    if (s == (Shift | Sinistro) || Strumento == SpostaSchema || Strumento == SpostaElemento) {
        // A drag of the schema or of an element needs an element.
        if (ElementoAttivo() < 0) return false;
        // The pan's flag serves this drag too. MouseMove hands it to TrascinaMovimento, which is
        // how a move after a press differs from a move with the tool merely selected.
        p.FPanInCorso = true;
        return true;
    }
    if (s == (Alt | Ctrl | Sinistro) || Strumento == ScambiaTerminali) {
        v.InizioSpostaTerminale();
        return false;
    }
    // A double click with a selected molecule highlights its circuit. The two buttons are set by
    // hand to the state btnVerdeClick gives them for a nonzero tag.
    if (s == (Sinistro | Doppio) && v.MolecolaSelezionata) {
        btnNascondi->setChecked(true);
        btnVerde->setChecked(false);
        p.EvidenziaCircuito();
        return false;
    }
    if (p.FModoPick == 3 && v.MolecolaSelezionata) {
        // What the last pick hit chooses the drag. These cases return before the selection at the
        // end, so grabbing a vertex, symbol or handle does not pick another element; any other
        // pick breaks out and selects normally.
        switch (p.FUltimoPick) {
        case TPaintVettoriale::kVertice:
            p.InizioTrascinamento(x, y);
            return false;
        case TPaintVettoriale::kSimbolo:
            // MouseUp reads this flag to recompute the extents, then clears it.
            p.FTrascinaMolecola = true;
            return false;
        case TPaintVettoriale::kManiglia:
            // Ended by DisattivaEvidenzia, which MouseUp calls on every release.
            p.AttivaEvidenzia();
            return false;
        default:
            break;
        }
    }
    // Only the bare left button selects. A combination that matched nothing above does nothing.
    if (s == Sinistro) SelezionaElementoInPunto(x, y);
    return false;
}

// Continues what Premuto started. Zooms in progress and the tools that own the pointer come first,
// then the drags, and a move that belongs to no gesture picks what lies under the pointer.
void TFormDraw3D2D::MouseMove(int x, int y, unsigned s) {
    TPaint3D& p = PaintVettoriale1;
    if (Strumento == Testo) return;
    if (p.FZoomDinamico) {
        p.FRiadatta = true;
        p.ZoomDinamico(x, y);
        return;
    }
    // With the tool selected but no zoom running the move is dropped, so nothing is picked under
    // the pointer. The window zoom and RettangoloStampa below do likewise.
    if (Strumento == ZoomDinamico) return;
    if (p.FZoomFinestra || Strumento == ZoomFinestra) {
        if (p.FZoomFinestra) p.AggiornaFinestra(x, y);
        return;
    }
    if (Strumento == RettangoloStampa) return;
    if (s == (Ctrl | Sinistro) || s == Centrale || Strumento == Pan) {
        // The Pan tool gets here without a button held as well; the flag lets only moves after a
        // press shift the view.
        if (p.FPanInCorso) {
            // Shifts by the distance since the last event and then stores the new point. A press
            // at (100, 80) and a move to (110, 85) shift by (10, 5); without the update the next
            // move would count that stretch again.
            p.SpostaVista(x - trascinamento_.UltimoX, y - trascinamento_.UltimoY);
            trascinamento_.UltimoX = x;
            trascinamento_.UltimoY = y;
            // Tells MouseUp that the view really moved, as opposed to a press and release on the
            // spot.
            p.FPanMosso = true;
        }
        return;
    }
    if (s == (Shift | Sinistro) || Strumento == SpostaSchema || Strumento == SpostaElemento) {
        trascinamento_.TrascinaMovimento(p.FPanInCorso, Strumento, x, y);
        return;
    }
    // Selection drags need the Seleziona tool and the bare left button. PassoGesto gets the record
    // MouseDown made, before TrascinaSelezione handles the same move.
    if (s == Sinistro && Strumento == Seleziona) {
        Modifica->PassoGesto(gesto_);
        trascinamento_.TrascinaSelezione(x, y);
        return;
    }
    p.SelezionaInPunto(x, y, Strumento);
}

// Closes whatever the press opened. The recorded gesture is finished first, while the drag flags
// still hold their values; the two zooms then return early, and the remaining flags are cleared
// for the next press.
void TFormDraw3D2D::MouseUp(int x, int y) {
    TPaint3D& p = PaintVettoriale1;
    TC_VETTORIALE& v = p.Modello();
    // The release records the drag its press started, and nothing for any other gesture.
    const GestoPianta gesto = std::exchange(gesto_, GestoPianta{});
    Modifica->FineGesto(gesto, x, y);
    p.DisattivaEvidenzia();
    if (p.FZoomDinamico) {
        p.AzzeraTrascinamento();
        return;
    }
    if (p.FZoomFinestra) {
        p.FRiadatta = true;
        p.FineZoomFinestra(x, y);
        // The window zoom serves once, like the text tool.
        SelectBtnClick(Seleziona);
        return;
    }
    // Must stay ahead of the resets below, which clear both flags it reads. A release that moved
    // nothing skips the recomputation.
    if (p.FTrascinaMolecola || p.FPanMosso) v.CalcolaEstensioni(0, 0);
    p.FPanInCorso = false;
    p.FPanMosso = false;
    p.FTrascinaVertice = false;
    p.FTrascinaMolecola = false;
    if (ModoScambio && v.TrascinamentoTerminaleAvviato) {
        // Read before FineSpostaTerminale, so that closing the drag cannot alter the answer. Only
        // an active drag marks the drawing as modified.
        const bool attivo = v.TrascinamentoTerminaleAttivo != 0;
        v.FineSpostaTerminale();
        if (attivo) trascinamento_.Modificato = true;
        p.Disegna(1);
    }
}

// --- View commands ---

void TFormDraw3D2D::btnZoomInClick() {
    TPaint3D& p = PaintVettoriale1;
    if (!p.Modo2D) {
        p.OpzioniVista().SetProfondita(p.OpzioniVista().Profondita() * 2);
        p.Attiva3D(true);
        p.Disegna(TPaintVettoriale::kTuttiLivelli);
        return;
    }
    // The scale follows the zoom for this painting.
    p.FRiadatta = false;
    p.FScalaFissa = true;
    p.SetZoom(p.Zoom() * 2);
    p.FScalaFissa = false;
}

// The reverse of btnZoomInClick, except that the 3D depth is a whole number and rounding can make
// the way back inexact.
void TFormDraw3D2D::btnZoomOutClick() {
    TPaint3D& p = PaintVettoriale1;
    if (!p.Modo2D) {
        // lround rounds halves away from zero: 5 becomes 3, and zooming in again gives 6. A depth
        // of 1 gives 0.5 and stays 1, so halving never brings a positive depth down to 0.
        p.OpzioniVista().SetProfondita(
            static_cast<std::int32_t>(std::lround(p.OpzioniVista().Profondita() / 2.0)));
        p.Attiva3D(true);
        p.Disegna(TPaintVettoriale::kTuttiLivelli);
        return;
    }
    // The scale follows the zoom for this painting.
    p.FRiadatta = false;
    p.FScalaFissa = true;
    p.SetZoom(p.Zoom() / 2);
    p.FScalaFissa = false;
}

// Back to the starting view: no offset, zoom 1. FRiadatta is true here, while the zoom buttons
// clear it, and it is set before SetZoom as it is there.
void TFormDraw3D2D::btnCentraSchemaClick() {
    TPaint3D& p = PaintVettoriale1;
    p.SetScostaX(0);
    p.SetScostaY(0);
    p.FRiadatta = true;
    p.SetZoom(1);
}

void TFormDraw3D2D::MostraTavolaIntera() {
    btnCentraSchemaClick();
    // FormViewBirds is shared by the program and may belong to another drawing; it follows only
    // when it shows this editor's surface.
    if (FormViewBirds && FormViewBirds->Superficie() == &PaintVettoriale1)
        FormViewBirds->Logica.SeguiSuperficie();
}

// Creates the bird's-eye window only when the frame's mark is clear and none exists; otherwise the
// click just shows the existing one.
void TFormDraw3D2D::btnVistaBirdClick() {
    if (!cornice_.MarcaVistaAerea() && !FormViewBirds) {
        auto* f = new TFormViewBirds(PaintVettoriale1, this);
        // Closing deletes the window, and the destroyed signal connected below then clears the
        // frame's mark.
        f->setAttribute(Qt::WA_DeleteOnClose);
        FormViewBirds = f;
        cornice_.ImpostaMarcaVistaAerea(true);
        // Inside the drawing's area, at its lower right corner, and laid out at that size
        // before the drawing is fitted into it.
        platform::qt::PlaceToolWindow(*f, *Vista, platform::qt::ToolCorner::BottomRight);
        f->layout()->activate();
        f->CollegaDisegno(PaintVettoriale1.Modello());
        // The part of the drawing now in view, as its two opposite corners: (0, 0) and (width,
        // height) of the surface converted to model coordinates.
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        PaintVettoriale1.SchermoAModello(0, 0, x1, y1);
        PaintVettoriale1.SchermoAModello(PaintVettoriale1.Width(), PaintVettoriale1.Height(), x2,
                                         y2);
        f->ImpostaFinestra(x1, y1, x2, y2);
        connect(f, &QObject::destroyed, this, [this] { cornice_.ImpostaMarcaVistaAerea(false); });
    }
    if (FormViewBirds) FormViewBirds->show();
}

// Tag 0 goes to 2D through btnCentraSchemaClick, which resets offset and zoom; any other tag goes
// to solid 3D. Modo2D is changed first because the calls after it work in the new mode.
void TFormDraw3D2D::N3D1Click(int tag) {
    TPaint3D& p = PaintVettoriale1;
    if (tag == 0) {
        p.Modo2D = true;
        btnCentraSchemaClick();
        return;
    }
    p.Modo2D = false;
    p.Attiva3D(true);
    p.Solidi = true;
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
}

void TFormDraw3D2D::btnOnPianoClick(int tag) {
    TC_VETTORIALE& v = PaintVettoriale1.Modello();
    // The flag is the reverse of the tag: button 0 shows level zero, the others hide it. The model
    // is brought up to date before the repaint.
    v.MostraLivelloZero = tag == 0 ? 1 : 0;
    v.AggiornaLivelloZero();
    PaintVettoriale1.Disegna(TPaintVettoriale::kTuttiLivelli);
}

// The two buttons exclude each other by hand here: tag 0 checks btnVerde, any other tag
// btnNascondi.
void TFormDraw3D2D::btnVerdeClick(int tag) {
    btnVerde->setChecked(tag == 0);
    btnNascondi->setChecked(tag != 0);
    PaintVettoriale1.ImpostaModoVisibilita(tag);
}

// --- Status options ---

QString TFormDraw3D2D::CommutaMuoviImpianto(bool commuta) {
    OpzioniPianta& o = Configurazioni->Dati.OpzioniPianta;
    if (commuta) o.MuoviSoloImpiantoAttivo = o.MuoviSoloImpiantoAttivo ? 0 : 1;
    trascinamento_.MuoviSoloAttivo = (o.MuoviSoloImpiantoAttivo != 0);
    return (o.MuoviSoloImpiantoAttivo != 0) ? QStringLiteral("MUOVI IMP: solo attivo")
                                            : QStringLiteral("MUOVI IMP: tutti");
}

QString TFormDraw3D2D::CommutaTuboRigido(bool commuta) {
    OpzioniPianta& o = Configurazioni->Dati.OpzioniPianta;
    if (commuta) {
        o.TubazioneRigida = o.TubazioneRigida ? 0 : 1;
        // The stored option is not what the drawing reads, so a toggle copies it into the model. A
        // plain read leaves the model alone.
        PaintVettoriale1.Modello().TuboRigido = o.TubazioneRigida ? 1 : 0;
    }
    return (o.TubazioneRigida != 0) ? QStringLiteral("TUBO: rigido")
                                    : QStringLiteral("TUBO: elastico");
}

// A nonzero option means a floating end, so the text "ancorato" stands for 0.
QString TFormDraw3D2D::CommutaTuboAncorato(bool commuta) {
    OpzioniPianta& o = Configurazioni->Dati.OpzioniPianta;
    if (commuta) {
        o.TubazioneFluttuante = o.TubazioneFluttuante ? 0 : 1;
        PaintVettoriale1.Modello().EstremoFluttuante = o.TubazioneFluttuante ? 1 : 0;
    }
    return (o.TubazioneFluttuante != 0) ? QStringLiteral("fluttuante") : QStringLiteral("ancorato");
}

QString TFormDraw3D2D::CambiaVerticiAncorati(bool commuta, int passo) {
    OpzioniPianta& o = Configurazioni->Dati.OpzioniPianta;
    // A stored value outside 0..9 is brought into range for display, and is written back only by a
    // change.
    std::int32_t n = std::clamp(o.VerticiAncorati, 0, 9);
    if (commuta) {
        // Steps in a ring: 9 goes up to 0 and 0 goes down to 9. A passo of 0 counts as upwards.
        n = passo >= 0 ? (n == 9 ? 0 : n + 1) : (n == 0 ? 9 : n - 1);
        o.VerticiAncorati = n;
        PaintVettoriale1.Modello().VerticiTrascinati = static_cast<std::int16_t>(n);
    }
    return QString::number(n);
}

// Kept in the building's print options, not in the configuration like the other options here, so
// it belongs to the project's data.
QString TFormDraw3D2D::CommutaNodiCollegati(bool commuta) {
    auto& s = Edificio->DatiEdificio.OpzioniStampa2D;
    if (commuta) {
        s.NodiCollegati = s.NodiCollegati ? 0 : 1;
        PaintVettoriale1.Modello().NodiCollegati = s.NodiCollegati;
    }
    return s.NodiCollegati ? QStringLiteral("NODI: collegati") : QStringLiteral("NODI: scollegati");
}

QString TFormDraw3D2D::CommutaAttacchi(bool commuta) {
    OpzioniPianta& o = Configurazioni->Dati.OpzioniPianta;
    if (commuta) {
        o.NodiAttaccoVisibili = o.NodiAttaccoVisibili ? 0 : 1;
        PaintVettoriale1.Modello().AttacchiVisibili = o.NodiAttaccoVisibili ? 1 : 0;
        // Of these options this is the only one that repaints the drawing itself.
        PaintVettoriale1.Disegna(TPaintVettoriale::kTuttiLivelli);
    }
    return (o.NodiAttaccoVisibili != 0) ? QStringLiteral("ATTACCHI: visibili")
                                        : QStringLiteral("ATTACCHI: invisibili");
}

// Two fields hold three states. Starting from (LegendaDatiTerminale, TipoLegendaTerminale) = (0,
// 1), the steps are (1, 0), (1, 1) and (0, 1): switching on always starts with the reduced form,
// and switching off leaves the type as it was.
QString TFormDraw3D2D::CommutaLegendaTerminale(bool commuta) {
    OpzioniPianta& o = Configurazioni->Dati.OpzioniPianta;
    if (commuta) {
        // off -> reduced -> full -> off
        if (o.LegendaDatiTerminale == 0) {
            o.LegendaDatiTerminale = 1;
            o.TipoLegendaTerminale = 0;
        } else if (o.TipoLegendaTerminale == 0) {
            o.TipoLegendaTerminale = 1;
        } else {
            o.LegendaDatiTerminale = (false) ? 1 : 0;
        }
    }
    if (o.LegendaDatiTerminale == 0) return QStringLiteral("LEGENDE: terminale (NO)");
    return o.TipoLegendaTerminale == 0 ? QStringLiteral("LEGENDE: terminale (ridotte)")
                                       : QStringLiteral("LEGENDE: terminale (tutte)");
}

QString TFormDraw3D2D::CommutaLegendaTubo(bool commuta) {
    OpzioniPianta& o = Configurazioni->Dati.OpzioniPianta;
    if (commuta) o.LegendaDatiTubo = o.LegendaDatiTubo ? 0 : 1;
    return SiNo("tubo", (o.LegendaDatiTubo != 0));
}

QString TFormDraw3D2D::CommutaLegendaNumero(bool commuta) {
    OpzioniPianta& o = Configurazioni->Dati.OpzioniPianta;
    if (commuta) o.LegendaNrAmbiente = o.LegendaNrAmbiente ? 0 : 1;
    return SiNo("nr", (o.LegendaNrAmbiente != 0));
}

QString TFormDraw3D2D::CommutaLegendaTitolo(bool commuta) {
    OpzioniPianta& o = Configurazioni->Dati.OpzioniPianta;
    if (commuta) o.LegendaTitoloAmbiente = o.LegendaTitoloAmbiente ? 0 : 1;
    return SiNo("titolo", (o.LegendaTitoloAmbiente != 0));
}

// Maps a click on a status panel to its option and returns the new text. Panels count from 1, in
// the order in which TestiBarraStato lists their texts, so the two must change together. Only
// panel 4 uses passo; an unknown number gives an empty string and changes nothing.
QString TFormDraw3D2D::ComandoPannello(int pannello, int passo) {
    switch (pannello) {
    case 1:
        return CommutaMuoviImpianto(true);
    case 2:
        return CommutaTuboRigido(true);
    case 3:
        return CommutaTuboAncorato(true);
    case 4:
        return CambiaVerticiAncorati(true, passo);
    case 5:
        return CommutaNodiCollegati(true);
    case 6:
        return CommutaAttacchi(true);
    case 7:
        return CommutaLegendaTerminale(true);
    case 8:
        return CommutaLegendaTubo(true);
    case 9:
        return CommutaLegendaNumero(true);
    case 10:
        return CommutaLegendaTitolo(true);
    default:
        return {};
    }
}

// Reads all the texts without toggling anything. Entry 0 belongs to panel 1 of ComandoPannello,
// entry 9 to panel 10.
std::vector<QString> TFormDraw3D2D::TestiBarraStato() {
    return {CommutaMuoviImpianto(false),    CommutaTuboRigido(false),
            CommutaTuboAncorato(false),     CambiaVerticiAncorati(false, 0),
            CommutaNodiCollegati(false),    CommutaAttacchi(false),
            CommutaLegendaTerminale(false), CommutaLegendaTubo(false),
            CommutaLegendaNumero(false),    CommutaLegendaTitolo(false)};
}

void TFormDraw3D2D::AggiornaBarraStato() {
    cornice_.ScriviBarraStato(TestiBarraStato());
}
