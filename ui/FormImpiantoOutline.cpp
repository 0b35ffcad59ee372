// The schematic editor's two outlines: the manifolds of the schematic and the rooms of the
// sibling job, and the linking of zones and rooms to manifolds, rings and branch lines by
// drag, Ctrl+click, the buttons or all at once.

#include "ui/FormImpianto.h"

#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Schema.h"
#include "platform/Command.h"
#include "platform/Messaggi.h"
#include "ui/ModelloOutline.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTreeView>

namespace {

// Every plant type other than 0 counts as having rings; without a building the answer is false.
bool Anelli() {
    return Edificio && Edificio->DatiEdificio.TipoImpianto != 0;
}

} // namespace

// --- Lines and selection ---

std::optional<std::size_t> TFormImpianto::LineaCT() const {
    return modelloCT_->Linea(OutLineCT->currentIndex());
}

std::optional<std::size_t> TFormImpianto::LineaCRD() const {
    return modelloCRD_->Linea(OutLineCRD->currentIndex());
}

void TFormImpianto::SelezionaCT(std::size_t linea) {
    // Numbers past the end are ignored, so callers may pass one remembered from before the outline
    // was rebuilt.
    if (linea >= DatiCT.NumeroLinee()) return;
    OutLineCT->setCurrentIndex(modelloCT_->Indice(linea));
    // The outline keeps a selected line of its own besides the view's, and both are set together.
    DatiCT.SelezionaLinea(&DatiCT[linea]);
}

void TFormImpianto::SelezionaCRD(std::size_t linea) {
    if (linea >= DatiCRD.NumeroLinee()) return;
    OutLineCRD->setCurrentIndex(modelloCRD_->Indice(linea));
}

void TFormImpianto::AggiornaOutline(bool struttura) {
    if (struttura) {
        // A rebuild loses the view's current line and its expansion. The selection is kept as a
        // line number, so after insertions or removals it may fall on a different line.
        const auto selezionata = LineaCT();
        modelloCT_->Ricostruisci();
        OutLineCT->expandAll();
        if (selezionata) SelezionaCT(*selezionata);
    } else {
        modelloCT_->AggiornaTesti();
    }
    modelloCRD_->AggiornaTesti();
}

CollegaAmbienti TFormImpianto::Legami() {
    // Made anew at each call, so it follows the current building's plant type; it works on the
    // window's own outlines, and the changes remain after the temporary is gone. The callback
    // captures this window and must not outlive it.
    CollegaAmbienti c(DatiCT, DatiCRD, Anelli());
    c.NomeCommessa = LeggiCardo.NomeLavoro;
    c.Limite = [this](const std::string& testo, const std::string& nota) {
        // A batch gathers the notes; the user sees each limit once.
        if (Copione)
            AvvisiLimiti.push_back(nota);
        else if (!testo.empty())
            platform::Messaggi(testo, platform::MessageKind::Information,
                               platform::MessageButtons::Ok);
    };
    return c;
}

int TFormImpianto::ContaFigli(std::size_t ct, std::uint8_t tipo) {
    return Legami().ContaFigli(ct, tipo);
}

bool TFormImpianto::AmbienteTrascinabile() {
    const auto r = LineaCRD();
    return r && Legami().Trascinabile(*r);
}

int TFormImpianto::TipoAggancio(std::size_t ct) {
    const auto r = LineaCRD();
    // Without a current rooms line nothing can be hung, hence 0.
    return r ? Legami().TipoAggancio(ct, *r) : 0;
}

void TFormImpianto::btnGancioCRDClick() {
    const auto ct = LineaCT();
    const auto crd = LineaCRD();
    if (!ct || !crd) return;
    // The result of Collega decides between rebuilding the manifold view and refreshing only the
    // texts.
    const bool righe = Legami().Collega(*ct, *crd);
    Modificato = true;
    AggiornaOutline(righe);
}

void TFormImpianto::btnOtlCTSganciaClick() {
    const auto ct = LineaCT();
    if (!ct) return;
    Legami().Sgancia(*ct);
    AggiornaOutline(false);
}

void TFormImpianto::RiempiCT() {
    // Links are freed while the lines of both outlines still exist; only then are the manifold
    // lines dropped, and the selected line with them, before refilling from the schematic.
    Legami().SganciaTutto();
    DatiCT.Svuota();
    DatiCT.SelezionaLinea(nullptr);
    SchemaImp->RiempiOutlineCT(&DatiCT, &DatiCRD);
    modelloCT_->Ricostruisci();
    OutLineCT->expandAll();
    modelloCRD_->AggiornaTesti();
}

void TFormImpianto::SvuotaTutto() {
    // The schematic is detached from the outlines before anything is emptied, and the selected
    // line is cleared before the lines it points into are freed. The models are rebuilt last, over
    // empty outlines.
    SchemaImp->OutlineCT = nullptr;
    SchemaImp->OutlineSTM = nullptr;
    SchemaImp->Svuota();
    DatiCT.SelezionaLinea(nullptr);
    DatiCT.Svuota();
    DatiCRD.Svuota();
    modelloCT_->Ricostruisci();
    modelloCRD_->Ricostruisci();
}

void TFormImpianto::btnSvuotaOtlCTClick() {
    RiempiCT();
}

void TFormImpianto::btnOtlCTpiuAnelloClick() {
    const auto ct = LineaCT();
    if (!ct) return;
    if (Legami().AggiungiAnello(*ct)) AggiornaOutline(true);
}

void TFormImpianto::btnOtlCTCancellaClick() {
    const auto ct = LineaCT();
    if (!ct) return;
    // Asked before the deletion, because afterwards this number no longer stands for the deleted
    // line. The parent then becomes the selected line.
    const auto padre = DatiCT.Padre(*ct);
    if (!Legami().Cancella(*ct)) return;
    Modificato = true;
    modelloCT_->Ricostruisci();
    OutLineCT->expandAll();
    if (padre) SelezionaCT(*padre);
    modelloCRD_->AggiornaTesti();
}

void TFormImpianto::btnAgganciaTuttoClick() {
    std::string testo;
    // Linking everything requires matching counts. On a mismatch the existing links are untouched;
    // a batch records a note instead of opening a message that would wait for an answer.
    if (!Legami().ConteggiUguali(testo)) {
        if (Copione) {
            AvvisiLimiti.push_back(LeggiCardo.NomeLavoro +
                                   ": collettori e zone in numero diverso, nessun ambiente "
                                   "collegato");
            return;
        }
        platform::Messaggi(testo, platform::MessageKind::Information, platform::MessageButtons::Ok);
        return;
    }
    // Refilling frees all earlier links, including those made by hand, so the automatic linking
    // starts from an unlinked outline.
    btnSvuotaOtlCTClick();
    OutLineCRD->expandAll();
    Legami().AgganciaTutto();
    Modificato = true;
    AggiornaOutline(true);
}

void TFormImpianto::OutLineCTClick(std::size_t ct) {
    const DatoOutlineCT* d = DatiCT[ct].Dati.get();
    if (!d) return;
    DatiCT.SelezionaLinea(&DatiCT[ct]);
    // The stored node pointer is only compared, never followed, so a node no longer in the
    // schematic is just not found. The component index counts from 1: with three components, 1 to
    // 3 are accepted and 0 is not.
    for (auto& n : SchemaImp->Nodi)
        if (n.get() == d->Nodo && d->IndiceComponente >= 1 &&
            d->IndiceComponente <= n->Componenti.size()) {
            SchemaImp->SelezionaComponente(*n, d->IndiceComponente);
            Ridisegna();
            return;
        }
}

// --- The drag of a rooms line onto the manifold outline ---

bool TFormImpianto::TrascinaCRD(QObject* /*oggetto*/, QEvent* evento) {
    const auto tipo = evento->type();
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseMove &&
        tipo != QEvent::MouseButtonRelease)
        return false;
    auto* e = static_cast<QMouseEvent*>(evento);
    const QPoint p = e->position().toPoint();
    QWidget* vistaCRD = OutLineCRD->viewport();
    QWidget* vistaCT = OutLineCT->viewport();
    // The manifold-outline line under the point, when the point is over that outline.
    const auto lineaSotto = [&]() -> std::optional<std::size_t> {
        // The mouse events come from the rooms view even when the pointer is over the other
        // outline, so the point is converted through screen coordinates.
        const QPoint q = vistaCT->mapFromGlobal(vistaCRD->mapToGlobal(p));
        if (!vistaCT->rect().contains(q) || !OutLineCT->isVisible()) return std::nullopt;
        return modelloCT_->Linea(OutLineCT->indexAt(q));
    };
    const auto fine = [&] {
        trascinaCRD_ = false;
        premutoCRD_.reset();
        vistaCRD->unsetCursor();
    };
    bool gestito = false;
    // A return inside the lambda ends only the command; gestito carries out whether the event is
    // to be kept from the view.
    platform::RunCommand([&] {
        if (tipo == QEvent::MouseButtonPress) {
            // Any press first clears what an interrupted drag may have left behind.
            fine();
            if (e->button() != Qt::LeftButton || DatiCRD.Vuoto()) return;
            if (e->modifiers() & Qt::ControlModifier) {
                // Ctrl with the left button links at once.
                if (const auto r = modelloCRD_->Linea(OutLineCRD->indexAt(p))) SelezionaCRD(*r);
                // If no line was under the pointer, the rooms line already selected is the one
                // linked.
                btnGancioCRDClick();
                gestito = true;
                return;
            }
            // The press is left unhandled so the view still makes the pressed line current; the
            // drag later works on that current line.
            premutoCRD_ = p;
            return;
        }
        if (tipo == QEvent::MouseMove) {
            if (!premutoCRD_ || !(e->buttons() & Qt::LeftButton)) return;
            if (!trascinaCRD_) {
                // Small movements remain a click: with a threshold of 10, a shift of 3 across and
                // 4 down counts 7 and starts nothing.
                if ((p - *premutoCRD_).manhattanLength() < QApplication::startDragDistance())
                    return;
                trascinaCRD_ = true;
            }
            gestito = true;
            const auto ct = lineaSotto();
            // Outside the manifold outline the drag goes on with a forbidden cursor and resumes
            // when the pointer comes back.
            if (!ct) {
                vistaCRD->setCursor(Qt::ForbiddenCursor);
                return;
            }
            // A line that is already linked, or is neither zone nor room, ends the drag; a new
            // press is needed to start another.
            if (!AmbienteTrascinabile()) {
                fine();
                return;
            }
            // The manifold selection follows the pointer, showing where the drop would land.
            SelezionaCT(*ct);
            const int t = TipoAggancio(*ct);
            vistaCRD->setCursor(t == 1   ? Qt::DragCopyCursor
                                : t == 2 ? Qt::DragLinkCursor
                                         : Qt::ForbiddenCursor);
            return;
        }
        // Release: the drop.
        if (!trascinaCRD_) {
            premutoCRD_.reset();
            return;
        }
        gestito = true;
        const auto ct = lineaSotto();
        const bool accettato = ct && AmbienteTrascinabile();
        fine();
        if (!accettato) return;
        // btnGancioCRDClick works on the two selected lines, so the drop target has to be selected
        // first.
        SelezionaCT(*ct);
        btnGancioCRDClick();
    });
    return gestito;
}
