// The schematic editor's work: preparing, drawing, adding and cutting symbols, the block, a
// new or imported schematic, the view, saving, generating the plant and leaving.

#include "ui/FormImpianto.h"

#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Schema.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/qt/QtCanvas.h"
#include "ui/ApriFile.h"
#include "ui/BloccoScheDlg.h"
#include "ui/Form1.h"
#include "ui/GalleriaSchemiDlg.h"
#include "ui/ModelloOutline.h"
#include "ui/PaintBoxSchema.h"

#include <QAction>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeView>

namespace {

// The smallest drawing the picture is made for.
constexpr int kLatoMinimo = 40;

// The bar shown when the drawing is longer than the side p, centred on the scroll reference.
void ImpostaBarra(QScrollBar& barra, int p, int q, int& riferimento) {
    // A drawing that just fits (p equal to q) gets no bar, and the scroll reference keeps the
    // value it had.
    if (p >= q) {
        barra.hide();
        return;
    }
    // The range spans the drawing's whole length q with its middle on the centre of the pane. With
    // p = 400 and q = 1000 the reference is 200 and the bar runs from -300 to 700, standing at
    // 200.
    riferimento = p / 2;
    // setRange and setValue would emit valueChanged; blocking it keeps this setup from being taken
    // for a scroll by the user.
    const QSignalBlocker blocco(barra);
    barra.setRange((p - q) / 2, (p + q) / 2);
    barra.setValue(p / 2);
    barra.show();
}

} // namespace

// --- Preparing and drawing ---

void TFormImpianto::Inizializza(int modo, int numero, const std::string& nomeLavoro) {
    // Set first because Impagina does nothing until it is true.
    Inizializzato = true;
    if (modo == 2) {
        // The rooms are read only on entering mode 2. A new schematic chosen while the rooms are
        // shown comes back here with ModoAmbienti still 1, so the rooms are not read again; a call
        // in another mode clears it and the next mode 2 reads afresh.
        if (ModoAmbienti == 0) {
            btnOtlCTpiuAnello->setVisible(Edificio && Edificio->DatiEdificio.TipoImpianto == 1);
            LeggiCardo.NomeLavoro = nomeLavoro;
            DatiCRD.Svuota();
            // The view is brought in line with the emptied outline before the read, so it does not
            // refer to removed lines meanwhile; a second rebuild shows what was read.
            modelloCRD_->Ricostruisci();
            AmbientiLetti = LeggiCardo.Leggi(false, DatiCRD);
            modelloCRD_->Ricostruisci();
            OutLineCRD->expandAll();
            MostraOutline(true);
            ModoAmbienti = 1;
        }
    } else {
        ModoAmbienti = 0;
        MostraOutline(false);
    }
    SchemaImp->Svuota();
    // SelezionaPartenza decides by this flag at the end, so it is taken from the button
    // beforehand.
    SchemaImp->ModificaNodi = btnSelNodi->isChecked();
    if (modo == 1)
        SchemaImp->Carica(2, 0, 0, "");
    else
        SchemaImp->Carica(1, numero, 0, "");
    // The manifold outline is filled from the schematic, so this has to follow Carica. In the
    // other modes the schematic is detached from both outlines.
    if (modo == 2) {
        RiempiCT();
    } else {
        SchemaImp->OutlineCT = nullptr;
        SchemaImp->OutlineSTM = nullptr;
    }
    // The links saved from the previous schematic replace those that came with the loaded one, so
    // the new drawing stays tied to the same generator and plant record.
    if (MantieniLink) {
        SchemaImp->Intestazione.NumeroGeneratore = LinkSalvati[0];
        SchemaImp->Intestazione.RecordImpianto = LinkSalvati[1];
    }
    SelezionaPartenza();
    Disegna();
}

// In node mode node editing is activated; otherwise the states are reset first and the starting
// component is selected after, so that the reset does not undo the selection.
void TFormImpianto::SelezionaPartenza() {
    if (SchemaImp->ModificaNodi) {
        SchemaImp->AttivaModificaNodi();
    } else {
        SchemaImp->AzzeraStati(5);
        SchemaImp->SelezionaInizio();
    }
}

void TFormImpianto::Disegna() {
    // A hidden window or a tiny pane leaves a null picture. Ridisegna returns at once on a null
    // picture, so the editing methods can run without a window and simply draw nothing.
    if (!isVisible() || PaintSch->width() < kLatoMinimo || PaintSch->height() < kLatoMinimo) {
        bitmap_ = QImage();
        return;
    }
    if (bitmap_.size() != PaintSch->size())
        bitmap_ = QImage(PaintSch->size(), QImage::Format_RGB32);
    bitmap_.fill(Qt::white);
    // While this is set Ridisegna refuses to run, so a nested call cannot open a second canvas on
    // the same picture.
    inDisegno_ = true;
    {
        platform::qt::QtCanvas tela(bitmap_);
        SchemaImp->DisegnaSu(PaintSch->width(), PaintSch->height(), tela);
        // The canvas ends here: the schematic must not keep it.
        SchemaImp->Tela = nullptr;
    }
    inDisegno_ = false;
    PaintSch->update();
}

void TFormImpianto::Ridisegna() {
    if (bitmap_.isNull() || inDisegno_) return;
    inDisegno_ = true;
    {
        platform::qt::QtCanvas tela(bitmap_);
        // The canvas lives only in this block; the pointer is cleared before it ends so that the
        // schematic is not left with a dangling one.
        SchemaImp->Tela = &tela;
        SchemaImp->Disegna();
        SchemaImp->Tela = nullptr;
    }
    inDisegno_ = false;
    PaintSch->update();
}

void TFormImpianto::Impagina() {
    // Resizes that arrive before the first Inizializza, or while layout is held back, are ignored.
    if (!ImpaginaConsentita || !Inizializzato) return;
    const int w = PaintSch->width();
    const int h = PaintSch->height();
    const int sv = ScrollVer->sizeHint().width();
    const int sh = ScrollHor->sizeHint().height();
    // The bars lie inside the drawing area, 3 pixels from its edges, and leave the corner free. In
    // an 800 x 600 area with bars 16 thick, the vertical one starts at x = 781 and is 581 high,
    // the horizontal one starts at y = 581 and is 781 wide. The max keeps lengths from going
    // negative in a small pane.
    ScrollVer->setGeometry(w - sv - 3, 0, sv, std::max(0, h - sh - 3));
    ScrollHor->setGeometry(0, h - sh - 3, std::max(0, w - sv - 3), sh);
    Disegna();
}

// --- Editing ---

int TFormImpianto::CodiceOggetto(int tag) const {
    // Each length class takes twelve codes, six per direction. Tag 20 with its flag at 1 and class
    // 2 gives 20 + 6 + 24 = 50. The highest result is 24 + 6 + 24 = 54, just below
    // PrimoTroncoSpeciale, so computed codes never meet the fixed ones.
    if (tag >= PrimaBaseTronco && tag < PrimaBaseTronco + 6)
        return tag + 6 * VersoTronco[static_cast<std::size_t>(tag - PrimaBaseTronco)] +
               12 * ClasseLunghezza;
    return tag;
}

void TFormImpianto::btnAggiungiOggetto1Click(int tag) {
    // Symbols are added only in node mode; in component mode a palette click has no effect.
    if (!btnSelNodi->isChecked()) return;
    const std::size_t righe = DatiCT.NumeroLinee();
    if (SchemaImp->AggiungiOggetto(static_cast<std::uint8_t>(CodiceOggetto(tag))))
        Modificato = true;
    SchemaImp->Rinumera();
    // The outline view is rebuilt only if the number of lines changed while the symbol was being
    // added and renumbered.
    if (DatiCT.NumeroLinee() != righe) AggiornaOutline(true);
    Ridisegna();
}

void TFormImpianto::btnSelOggettiClick(bool nodi) {
    (nodi ? btnSelNodi : btnSelOggetti)->setChecked(true);
    SchemaImp->ModificaNodi = nodi;
    if (nodi) SchemaImp->AzzeraStati(5);
    Evidenzianodi1->setChecked(nodi);
    Evidenziatronchi1->setChecked(!nodi);
    Ridisegna();
}

// The menu entry goes through the button's handler first, so button, flag and ticks agree, and
// then also activates node editing. Evidenziatronchi1Click does the same for components.
void TFormImpianto::Evidenzianodi1Click() {
    btnSelOggettiClick(true);
    SchemaImp->AttivaModificaNodi();
    Ridisegna();
}

void TFormImpianto::Evidenziatronchi1Click() {
    btnSelOggettiClick(false);
    SchemaImp->SelezionaInizio();
    Ridisegna();
}

void TFormImpianto::SuccessivoClick() {
    if (SchemaImp->ModificaNodi)
        SchemaImp->NodoSuccessivo();
    else
        SchemaImp->SelezionaSuccessivo();
    Ridisegna();
}

void TFormImpianto::PrecedenteClick() {
    if (SchemaImp->ModificaNodi)
        SchemaImp->NodoPrecedente();
    else
        SchemaImp->SelezionaPrecedente();
    Ridisegna();
}

void TFormImpianto::btnCancellaClick() {
    // Whether something was really deleted is found by comparing the node and component counts
    // before and after, so a delete that removes nothing does not mark the schematic as changed.
    const std::size_t nodi = SchemaImp->Nodi.size();
    const std::uint16_t componenti = SchemaImp->ContaComponenti;
    if (SchemaImp->ModificaNodi)
        SchemaImp->CancellaNodo();
    else
        SchemaImp->CancellaComponente();
    if (SchemaImp->Nodi.size() != nodi || SchemaImp->ContaComponenti != componenti)
        Modificato = true;
    Ridisegna();
    // Outline lines hold a node pointer and a component index, which a deletion can make stale.
    // Refilling the outline renews them, and also frees every room link made so far.
    if (ModoAmbienti) btnSvuotaOtlCTClick();
}

void TFormImpianto::btnBloccoSchemaClick() {
    SchemaImp->NodoEvidenziato = nullptr;
    // Stays on through the dialog and the insertion, and is turned off on each way out: confirmed,
    // cancelled or by exception.
    SchemaImp->HitTestBloccati = true;
    try {
        ValoriBlocco v;
        if (EseguiBloccoSchema(!DriveTvl || DriveTvl->EmulazioneDosInvio, v, this)) {
            // Drawing is suspended while the block is inserted and renumbered; the finished result
            // is drawn once by btnQuadraSchemaClick.
            SchemaImp->DisegnoSospeso = true;
            // By position: the dialog's side is the block type, its hook the column layout
            // and its direction the manifolds' side.
            SchemaImp->InserisciBlocco(v.Colonne, v.Lato, v.Righe, v.Aggancio, v.Inizio, v.Verso);
            SchemaImp->Rinumera();
            SchemaImp->DisegnoSospeso = false;
            Modificato = true;
            if (ModoAmbienti) AggiornaOutline(true);
            btnQuadraSchemaClick();
        }
    } catch (...) {
        // Both flags outlive this call, so they are reset before the exception goes on; otherwise
        // the editor would stay suspended.
        SchemaImp->DisegnoSospeso = false;
        SchemaImp->HitTestBloccati = false;
        throw;
    }
    SchemaImp->HitTestBloccati = false;
    PaintSch->update();
}

void TFormImpianto::btnNuovoSchemaClick() {
    int numero = 1;
    std::string nomeSchema;
    const int scelta = EseguiGalleriaSchemi(1, numero, nomeSchema, this);
    if (scelta != 1 && scelta != 2) return;
    // Saved now because Inizializza empties the schematic, header included, before it puts these
    // links back.
    LinkSalvati = {SchemaImp->Intestazione.NumeroGeneratore,
                   SchemaImp->Intestazione.RecordImpianto};
    MantieniLink = true;
    Inizializza(ModoAmbienti ? 2 : 0, numero, LeggiCardo.NomeLavoro);
    // A schematic just taken from the library counts as an unsaved change, so leaving can ask
    // before dropping it.
    SchemaImp->FlagModificato = true;
    Modificato = true;
}

void TFormImpianto::btnImportaSchemaClick() {
    // The open job's current plant stays current whatever the dialog and the read below do.
    const std::uint16_t corrente = ImpiantoCorrente;
    RisultatoApriFile scelta;
    const int esito = EseguiApriFile(2, scelta, this);
    ImpiantoCorrente = corrente;
    if (esito != 2) {
        if (ModoAmbienti) btnSvuotaOtlCTClick();
        return;
    }
    LinkSalvati = {SchemaImp->Intestazione.NumeroGeneratore,
                   SchemaImp->Intestazione.RecordImpianto};
    MantieniLink = true;
    // The other job's plant record, read with the editor's own plant object; the read makes
    // that plant current, which the open job's plant must stay.
    const std::string base = scelta.Cartella + scelta.NomeLavoro;
    std::uint16_t letto = 1;
    // The result 0 means success; starting from 1 makes an I/O error count as a failed read. The
    // schematic has not been emptied yet, so a failure here leaves the drawing as it was.
    try {
        ImpiantoImp->AssegnaFile(base);
        letto = ImpiantoImp->Carica(scelta.Impianto);
    } catch (const platform::IoError&) {
        letto = 1;
    }
    ImpiantoCorrente = corrente;
    if (letto != 0) return;
    SchemaImp->Svuota();
    int caricato = 1;
    try {
        // The schematic is found in the other job's .SCI file at the position stored in the plant
        // record, which is why the record has to be read first.
        caricato = SchemaImp->Carica(3, 0, ImpiantoImp->DatiImpianto.PosizioneSCI, base + ".SCI");
    } catch (const platform::IoError&) {
        caricato = 1;
    }
    if (caricato != 0) {
        // The record was read but its schematic was not: the editor's schematic stays empty.
        SchemaImp->Svuota();
        if (ModoAmbienti) btnSvuotaOtlCTClick();
        Disegna();
        return;
    }
    // The imported drawing belongs to another job; the links saved above tie it to the open job's
    // generator and plant record.
    SchemaImp->Intestazione.NumeroGeneratore = LinkSalvati[0];
    SchemaImp->Intestazione.RecordImpianto = LinkSalvati[1];
    SchemaImp->AzzeraRiferimenti();
    SelezionaPartenza();
    Disegna();
    SchemaImp->FlagModificato = true;
    Modificato = true;
    // The nodes were all replaced, so the outline is refilled from the new ones and earlier room
    // links are freed.
    if (ModoAmbienti) btnSvuotaOtlCTClick();
}

// --- View ---

void TFormImpianto::btnQuadraSchemaClick() {
    // Earlier zooming is cancelled before the scale is worked out again. The bars are hidden here
    // and return with the next Zoom if the drawing is longer than the pane.
    SchemaImp->ScalaX = 1.0;
    SchemaImp->ScalaY = 1.0;
    SchemaImp->CalcolaScala(1, 1.0);
    Ridisegna();
    ScrollHor->hide();
    ScrollVer->hide();
}

void TFormImpianto::Zoom(double fattore) {
    SchemaImp->CalcolaScala(0, fattore);
    Ridisegna();
    ImpostaBarre();
}

void TFormImpianto::ImpostaBarre() {
    // The schematic's own scroll positions are passed by reference, so ImpostaBarra recentres them
    // whenever it shows a bar.
    ImpostaBarra(*ScrollHor, PaintSch->width(), SchemaImp->LarghezzaDisegno,
                 SchemaImp->PosizioneOrizzontale);
    ImpostaBarra(*ScrollVer, PaintSch->height(), SchemaImp->AltezzaDisegno,
                 SchemaImp->PosizioneVerticale);
}

void TFormImpianto::Sposta(int dx, int dy) {
    SchemaImp->OffsetX += dx;
    SchemaImp->OffsetY += dy;
    Ridisegna();
}

void TFormImpianto::Etichette1Click() {
    SchemaImp->Etichette = !SchemaImp->Etichette;
    // The entry names what the next click will do, not the present state: with labels on it offers
    // the schematic without them.
    Etichette1->setText(SchemaImp->Etichette ? QStringLiteral("Schema senza &Etichette")
                                             : QStringLiteral("Schema con &Etichette"));
    Ridisegna();
}

// --- Mouse over the drawing ---

void TFormImpianto::PaintSchMouseDown(QMouseEvent* e) {
    UltimoPunto = e->position().toPoint();
    mosso_ = false;
    // Remembered from the press, so the release is still known as the end of a drag if Ctrl was
    // let go first.
    trascinaDisegno_ = e->button() == Qt::MiddleButton ||
                       (e->button() == Qt::LeftButton && (e->modifiers() & Qt::ControlModifier));
}

void TFormImpianto::PaintSchMouseMove(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if ((e->buttons() & Qt::MiddleButton) ||
        ((e->buttons() & Qt::LeftButton) && (e->modifiers() & Qt::ControlModifier))) {
        // Only the step since the last event is added: moving from x = 100 to 110 and then 125
        // adds 10 and 15. Without updating UltimoPunto the first 10 would be counted twice.
        SchemaImp->OffsetX += p.x() - UltimoPunto.x();
        SchemaImp->OffsetY += p.y() - UltimoPunto.y();
        UltimoPunto = p;
        mosso_ = true;
        Ridisegna();
        return;
    }
    if (SchemaImp->EvidenziaPunto(p.x(), p.y())) Ridisegna();
}

void TFormImpianto::PaintSchMouseUp(QMouseEvent* e) {
    // A Ctrl drag that moved the drawing must not select on release, while a Ctrl+click without
    // movement still does.
    if (e->button() != Qt::LeftButton || (trascinaDisegno_ && mosso_)) return;
    if (SchemaImp->SelezionaEvidenziato()) Ridisegna();
}

// --- Save, generate, leave ---

std::string TFormImpianto::FileSalvataggio() const {
    return (DriveTvl ? DriveTvl->DIR_UTIL : std::string()) +
           (Edificio ? Edificio->NomeProgetto : std::string()) + ". TP";
}

void TFormImpianto::btnSalvaClick() {
    SchemaImp->Salva(FileSalvataggio());
    Modificato = false;
}

void TFormImpianto::btnGeneraSchemaClick() {
    // Saving comes first, so if building throws, the saved file is still on disk; the files are
    // removed only after building has returned.
    btnSalvaClick();
    const bool ambienti = ModoAmbienti != 0;
    SchemaImp->CostruisciImpianto(ambienti ? &DatiCT : nullptr, ambienti ? &DatiCRD : nullptr,
                                  Copione == 0);
    platform::RemoveFile((DriveTvl ? DriveTvl->DIR_UTIL : std::string()) + "SCHEMA.TMP");
    platform::RemoveFile(FileSalvataggio());
    Modificato = false;
    Restituisci(true);
}

void TFormImpianto::Ritornaedificio1Click() {
    const bool esisteLavoro = Edificio && platform::FileExists(Edificio->FileLavoro());
    const bool salvato = platform::FileExists(FileSalvataggio());
    // Leaving builds the plant when the job has no file yet or when a saved schematic is waiting.
    // With a job file and no save, it leaves without building.
    const bool costruisci = !esisteLavoro || salvato;
    // Changes that neither "Salva" nor "Genera" kept are not dropped unasked.
    if (!costruisci && Modificato) {
        if (platform::Messaggi(DomandaUscita, platform::MessageKind::Question,
                               platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes) {
            // Generating already hands control back to the working window, so the method returns
            // here rather than do it a second time.
            btnGeneraSchemaClick();
            return;
        }
    }
    if (costruisci) {
        const bool ambienti = ModoAmbienti != 0;
        SchemaImp->CostruisciImpianto(ambienti ? &DatiCT : nullptr, ambienti ? &DatiCRD : nullptr,
                                      true);
    }
    // Removed on leaving, since a leftover save would make the next exit build the plant.
    platform::RemoveFile(FileSalvataggio());
    Modificato = false;
    Restituisci(costruisci);
}

void TFormImpianto::Restituisci(bool costruito) {
    if (Form1) {
        Form1->EditorSchemaAperto = false;
        Form1->Modo = TForm1::ModoElabora;
        // The working window is back at its full size before the plant is drawn in it: a
        // drawing made in the size it keeps behind the editor would stay shrunk.
        Form1->FiglioChiuso(Form1->EditorSchemaAperto, false);
        if (costruito) {
            Form1->ImpostaVociImpianti();
            Form1->RicaricaSchema();
        }
    }
    // Must stay last: the callback lets the frame free this window, so no member may be used after
    // it, here or in the callers.
    if (Rilascia) Rilascia();
}
