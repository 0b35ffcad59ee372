// The plan editor's commands that change drawings and sheets: the undo, the dialogs of the
// selected molecule, the sheet commands, the association window and the options, the branch
// panels dragged onto the drawing, and what the editing operations borrow of the window.

#include "plan/forms/FormDraw3D2D.h"

#include "drawing/view/VistaVettoriale.h"
#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "plan/AnimazionePianta.h"
#include "plan/forms/CornicePianta.h"
#include "plan/forms/DlgRotazioneTerminale.h"
#include "plan/forms/DlgTipoSchema.h"
#include "plan/forms/FormDlgOpzioniAssociaDer.h"
#include "plan/forms/FormDlgSetRettangolo.h"
#include "plan/forms/FormDlgSetTesto.h"
#include "plan/forms/FormVistaAerea.h"
#include "plan/forms/ImportaTavolaDXF.h"
#include "platform/qt/ToolWindow.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace {

// The undo kind of a background paste: the sheet operations record it, the window replays it.
constexpr std::uint8_t kAnnullaIncollaSfondo = 6;

// Panel colours during a drag: green from an accepted press and over a point the editing
// operations accept, red over one they refuse.
const QColor kVerde(0, 128, 0);
const QColor kRosso(255, 0, 0);

} // namespace

// --- Undo and the selected molecule's dialogs ---

void TFormDraw3D2D::AnnullaClick() {
    // The record is shared through LavagnaMateriali: btnIncollaTavolaClick marks it as a
    // background paste, and the kind read here decides who handles the undo.
    RecAnnullaPianta& r = LavagnaMateriali->StatoPianta;
    if (r.Disponibile && r.TipoAnnulla == kAnnullaIncollaSfondo) {
        // The paste undone pastes the replaced background back: the record stays, and a
        // second undo pastes again.
        if (Tavole->AnnullaIncollaSfondo(TavolaCorrente())) {
            PaintVettoriale1.LiberaAnnulla();
            MostraTavolaIntera();
        }
        // Reached also when the paste back did not succeed, so a background record is never handed
        // to Modifica->Annulla.
        return;
    }
    Modifica->Annulla();
}

void TFormDraw3D2D::ModificaRettangolo1Click() {
    if (!EseguiSetRettangolo(PaintVettoriale1.Modello().MolecolaSelezionata, this)) return;
    // Set only after the dialog is accepted; Modificato() combines this mark with the one of
    // Modifica.
    trascinamento_.Modificato = true;
    PaintVettoriale1.Disegna(1);
}

void TFormDraw3D2D::ModificaTesto1Click() {
    if (!EseguiSetTesto(PaintVettoriale1.Modello().MolecolaSelezionata, this)) return;
    trascinamento_.Modificato = true;
    PaintVettoriale1.Disegna(1);
}

void TFormDraw3D2D::Rad1Click() {
    // Built at the first use and then reused; the QPointer turns null if the window is destroyed,
    // and the next click builds another. The angle goes to Modifica when the callback runs, so it
    // acts on the selection of that moment.
    if (!DlgRotazioneTerminale)
        DlgRotazioneTerminale = new TDlgRotazioneTerminale(
            [this](int angolo) { Modifica->RuotaTerminaleSelezionato(angolo); }, this);
    DlgRotazioneTerminale->show();
    DlgRotazioneTerminale->raise();
}

// --- Sheets ---

std::vector<std::string> TFormDraw3D2D::NomiTavole() const {
    std::vector<std::string> nomi;
    for (int i = 0; i < cmbPiani->count(); ++i) nomi.push_back(cmbPiani->itemText(i).toStdString());
    return nomi;
}

void TFormDraw3D2D::CambiaTavola(int tavola) {
    // Sheets count from 1 and combo rows from 0: sheet 3 selects row 2. A number outside the list
    // leaves the current sheet as it is.
    if (tavola < 1 || tavola > cmbPiani->count()) return;
    cmbPiani->setCurrentIndex(tavola - 1);
    cmbPianiChange();
}

bool TFormDraw3D2D::NuovaTavola() {
    if (!Tavole->NuovaTavola()) return false;
    // The combo is refilled before the change handler runs, because TavolaCorrente reads the sheet
    // from it.
    AggiornaElencoTavole();
    cmbPianiChange();
    return true;
}

void TFormDraw3D2D::btnDecNrPianiClick() {
    if (!Tavole->RimuoviUltimaTavola()) return;
    AggiornaElencoTavole();
    cmbPianiChange();
}

void TFormDraw3D2D::CAD1Click() {
    if (!ImportaTavolaDXF(*Tavole, PaintVettoriale1.Modello(), TavolaCorrente(), this)) return;
    PaintVettoriale1.LiberaAnnulla();
    PaintVettoriale1.DisegnoCambiato();
    MostraTavolaIntera();
    MostraNomeDXF();
}

void TFormDraw3D2D::btnCADClick() {
    Tavole->SfondoDaGalleria(TavolaCorrente());
    PaintVettoriale1.DisegnoCambiato();
    MostraTavolaIntera();
}

void TFormDraw3D2D::btnCopiaTavolaClick() {
    Tavole->CopiaSfondo();
}

void TFormDraw3D2D::btnIncollaTavolaClick() {
    // The callback marks the shared undo record with the kind and availability that AnnullaClick
    // tests; IncollaSfondo decides when it runs.
    const bool incollato = Tavole->IncollaSfondo(TavolaCorrente(), [] {
        RecAnnullaPianta& r = LavagnaMateriali->StatoPianta;
        r.TipoAnnulla = kAnnullaIncollaSfondo;
        r.Disponibile = true;
    });
    if (!incollato) return;
    PaintVettoriale1.LiberaAnnulla();
    PaintVettoriale1.DisegnoCambiato();
    MostraTavolaIntera();
}

void TFormDraw3D2D::EsportaDXF1Click() {
    Tavole->EsportaDXF(TavolaCorrente());
    Ridisegna();
}

void TFormDraw3D2D::SalvaAnimazione1Click() {
    // Taken before the export so that both exits reactivate the same entry: layer 3 gives entry 2,
    // layer 0 gives -1.
    const int attivo = PaintVettoriale1.Modello().LivelloCorrente - 1;
    // Activating the element again binds it from its index entry: the entry takes the
    // placement first, so the branches hooked since the last switch stay hooked.
    RicordaPosizioneCorrente();
    try {
        AnimazionePianta(PaintVettoriale1.Modello(), *Indice, DriveTvl->DIR_UTIL).Esporta();
    } catch (...) {
        // The entry is reactivated before the exception goes on unchanged to the caller.
        AttivaElemento(attivo);
        throw;
    }
    AttivaElemento(attivo);
}

void TFormDraw3D2D::btnVistaAereaSchemaClick() {
    if (!FormVistaAerea) {
        FormVistaAerea = new TFormVistaAerea(*this, this);
        FormVistaAerea->ScegliImpianto = [this] { return cornice_.ScegliImpianto(); };
        // At the drawing's right edge, clear of the menus and of the sheet's middle.
        platform::qt::PlaceToolWindow(*FormVistaAerea, *Vista, platform::qt::ToolCorner::TopRight);
    }
    // Done at each opening, not just at creation, so a reused window shows the plant that is
    // current now.
    FormVistaAerea->DisegnaImpianto(ImpiantoCorrente);
    FormVistaAerea->show();
    FormVistaAerea->raise();
}

void TFormDraw3D2D::btnOpzioniAssociaDerClick() {
    if (!ModificaOpzioniAssociaDer(*Configurazioni, Edificio->DatiEdificio, TavolaCorrente(), this))
        return;
    ApplicaOpzioni();
    // The options are applied first, so either way of redrawing already uses them.
    if (btnNascondi->isChecked())
        PaintVettoriale1.EvidenziaCircuito();
    else
        PaintVettoriale1.Disegna(TPaintVettoriale::kTuttiLivelli);
    AggiornaBarraStato();
}

// --- Branch panels ---

void TFormDraw3D2D::ColoraPannello(int b, const QColor& fondo, const QColor& testo) {
    // Panels count from 1, the arrays from 0: panel 13 is element 12. The caller must pass 1 to
    // 13, since 0 would wrap to a huge index.
    const auto i = static_cast<std::size_t>(b - 1);
    QPalette p = Pannelli[i]->palette();
    p.setColor(QPalette::Window, fondo);
    Pannelli[i]->setPalette(p);
    for (QLabel* l : {EtichetteSopra[i], EtichetteSotto[i]}) {
        QPalette t = l->palette();
        t.setColor(QPalette::WindowText, testo);
        l->setPalette(t);
    }
}

bool TFormDraw3D2D::PuntoSuperficie(QPoint schermo, QPoint& punto) const {
    // The point is written even when the result is false; callers use it only on true.
    punto = Vista->mapFromGlobal(schermo);
    return Vista->rect().contains(punto);
}

void TFormDraw3D2D::PannelloPremuto(int b) {
    // Cleared first, so a refused press leaves no drag. The range test comes before
    // InizioTrascinaPannello, which therefore sees only panels 1 to 13.
    pannelloTrascinato_ = 0;
    if (b < 1 || b > PannelliDerivazione || !Modifica->InizioTrascinaPannello(b)) return;
    pannelloTrascinato_ = b;
    ColoraPannello(b, kVerde, Qt::white);
}

void TFormDraw3D2D::PannelloMosso(QPoint schermo) {
    if (pannelloTrascinato_ == 0) return;
    QFrame* f = Pannelli[static_cast<std::size_t>(pannelloTrascinato_ - 1)];
    QPoint q;
    // Outside the surface only the cursor is reset; the panel keeps its last colour.
    if (!PuntoSuperficie(schermo, q)) {
        f->unsetCursor();
        return;
    }
    f->setCursor(Qt::PointingHandCursor);
    const bool terminale = Modifica->SopraDisegnoPannello(q.x(), q.y(), Strumento);
    ColoraPannello(pannelloTrascinato_, terminale ? kVerde : kRosso, Qt::white);
}

void TFormDraw3D2D::PannelloRilasciato(QPoint schermo) {
    const int b = pannelloTrascinato_;
    if (b == 0) return;
    // The number is kept in b and the field cleared before the hook, so whatever runs during the
    // release already finds no drag in progress.
    pannelloTrascinato_ = 0;
    QPoint q;
    // Must precede RilasciaPannello, whose hook takes its legend options from the status panels.
    AggiornaOpzioniLegende();
    if (PuntoSuperficie(schermo, q)) Modifica->RilasciaPannello(q.x(), q.y(), Strumento);
    // Runs also for a release outside the surface, where nothing is hooked, so each accepted press
    // is closed.
    Modifica->FineTrascinaPannello();
    QFrame* f = Pannelli[static_cast<std::size_t>(b - 1)];
    f->unsetCursor();
    ColoraPannello(b, palette().color(QPalette::Window), Qt::black);
    RipristinaCursore();
}

// --- What the editing operations borrow ---

void TFormDraw3D2D::ImpostaUltimaPosizione(int x, int y) {
    trascinamento_.UltimoX = x;
    trascinamento_.UltimoY = y;
}

void TFormDraw3D2D::TrascinaMovimento(bool attivo, int strumento, int x, int y) {
    // The narrowing loses nothing for the tool numbers, which run from 0 to 10.
    trascinamento_.TrascinaMovimento(attivo, static_cast<std::uint8_t>(strumento), x, y);
}

void TFormDraw3D2D::TrascinaSelezione(int x, int y) {
    trascinamento_.TrascinaSelezione(x, y);
}

bool TFormDraw3D2D::EseguiTipoSchema(std::int16_t derivazioni, std::int16_t ragno,
                                     std::int16_t rastrello, std::int16_t& scelta) {
    // The leading :: is needed: inside the class the member of the same name hides the free
    // function, which also takes the parent window.
    return ::EseguiTipoSchema(derivazioni, ragno, rastrello, scelta, this);
}
