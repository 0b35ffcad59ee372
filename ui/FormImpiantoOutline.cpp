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
    if (linea >= DatiCT.NumeroLinee()) return;
    OutLineCT->setCurrentIndex(modelloCT_->Indice(linea));
    DatiCT.SelezionaLinea(&DatiCT[linea]);
}

void TFormImpianto::SelezionaCRD(std::size_t linea) {
    if (linea >= DatiCRD.NumeroLinee()) return;
    OutLineCRD->setCurrentIndex(modelloCRD_->Indice(linea));
}

void TFormImpianto::AggiornaOutline(bool struttura) {
    if (struttura) {
        const auto selezionata = LineaCT();
        modelloCT_->Ricostruisci();
        OutLineCT->expandAll();
        if (selezionata) SelezionaCT(*selezionata);
    } else {
        modelloCT_->AggiornaTesti();
    }
    modelloCRD_->AggiornaTesti();
}

int TFormImpianto::ContaFigli(std::size_t ct, std::uint8_t tipo) const {
    int n = 0;
    const std::size_t livello = DatiCT[ct].Livello;
    for (std::size_t k = ct + 1; k < DatiCT.NumeroLinee() && DatiCT[k].Livello > livello; ++k)
        if (DatiCT[k].Livello == livello + 1 && DatiCT[k].Dati && DatiCT[k].Dati->Tipo == tipo) ++n;
    return n;
}

std::string TFormImpianto::NomeLinea(std::size_t ct) const {
    const DatoOutlineCT& d = *DatiCT[ct].Dati;
    const std::string c = "C" + std::to_string(d.NumeroCollettore);
    switch (d.Tipo) {
    case DatoOutlineCT::LineaCollettore:
        return c;
    case DatoOutlineCT::LineaAnello:
        return c + ".A" + std::to_string(d.Numero);
    default:
        if (Anelli()) {
            const auto p = DatiCT.Padre(ct);
            const int r = p && DatiCT[*p].Dati ? DatiCT[*p].Dati->Numero : 1;
            return c + ".A" + std::to_string(r) + "." + std::to_string(d.Numero);
        }
        return c + "." + std::to_string(d.Numero);
    }
}

std::string TFormImpianto::TestoAmbiente(std::size_t crd) const {
    const NodoAmbiente* a = DatiCRD[crd].Dati.get();
    return a ? a->CodiceBreve + " " + a->Nome : DatiCRD[crd].Testo;
}

// The texts of a manifold-outline line and, when linked, of its rooms line.
void TFormImpianto::Rietichetta(std::size_t ct) {
    DatoOutlineCT& d = *DatiCT[ct].Dati;
    if (d.Collegato && d.Link >= 0 && static_cast<std::size_t>(d.Link) < DatiCRD.NumeroLinee()) {
        const auto r = static_cast<std::size_t>(d.Link);
        const NodoAmbiente* a = DatiCRD[r].Dati.get();
        const std::string nome = NomeLinea(ct);
        DatiCT[ct].Testo = nome + " <--- " + (a ? a->CodiceLungo : std::string());
        DatiCRD[r].Testo = nome + " <--- " + TestoAmbiente(r);
        return;
    }
    switch (d.Tipo) {
    case DatoOutlineCT::LineaCollettore:
        DatiCT[ct].Testo = "C" + std::to_string(d.NumeroCollettore);
        break;
    case DatoOutlineCT::LineaAnello:
        DatiCT[ct].Testo = "A" + std::to_string(d.Numero);
        break;
    default:
        DatiCT[ct].Testo = DatoOutlineCT::TestoSegnaposto;
        break;
    }
}

void TFormImpianto::Limite(const std::string& testo, const std::string& cosa) {
    if (Copione) {
        AvvisiLimiti.push_back(cosa);
        return;
    }
    platform::Messaggi(testo, platform::MessageKind::Information, platform::MessageButtons::Ok);
}

// --- Linking ---

bool TFormImpianto::AmbienteTrascinabile() const {
    const auto r = LineaCRD();
    if (!r) return false;
    const NodoAmbiente* a = DatiCRD[*r].Dati.get();
    return a && (a->Tipo == NodoAmbiente::Unita || a->Tipo == NodoAmbiente::Ambiente) &&
           !a->Collegato;
}

int TFormImpianto::TipoAggancio(std::size_t ct) const {
    const auto r = LineaCRD();
    if (!r || ct >= DatiCT.NumeroLinee() || !DatiCT[ct].Dati) return 0;
    const NodoAmbiente* a = DatiCRD[*r].Dati.get();
    if (!a) return 0;
    const DatoOutlineCT& d = *DatiCT[ct].Dati;
    const bool duePipe = !Anelli();
    const bool zona = a->Tipo == NodoAmbiente::Unita;
    const bool ambiente = a->Tipo == NodoAmbiente::Ambiente;
    const bool libero = !a->Collegato;
    const bool lineaLibera = !d.Collegato;
    switch (d.Tipo) {
    case DatoOutlineCT::LineaCollettore:
        if (zona) return duePipe && libero && lineaLibera ? 2 : 0;
        if (ambiente) return duePipe && libero ? 1 : 0;
        return 0;
    case DatoOutlineCT::LineaAnello:
        if (zona) return libero && lineaLibera ? 2 : 0;
        if (ambiente) return libero ? 1 : 0;
        return 0;
    default:
        return ambiente && libero && lineaLibera ? 1 : 0;
    }
}

void TFormImpianto::btnGancioCRDClick() {
    const auto ct = LineaCT();
    const auto crd = LineaCRD();
    if (!ct || !crd) return;
    Collega(*ct, *crd);
}

void TFormImpianto::Collega(std::size_t ct, std::size_t crd) {
    if (ct >= DatiCT.NumeroLinee() || crd >= DatiCRD.NumeroLinee() || !DatiCT[ct].Dati) return;
    const NodoAmbiente* a = DatiCRD[crd].Dati.get();
    if (!a) return;
    const std::size_t righe = DatiCT.NumeroLinee();
    const bool duePipe = !Anelli();
    const bool zona = a->Tipo == NodoAmbiente::Unita;
    const bool ambiente = a->Tipo == NodoAmbiente::Ambiente;
    switch (DatiCT[ct].Dati->Tipo) {
    case DatoOutlineCT::LineaCollettore:
        if (zona && duePipe) AgganciaZona(crd, ct);
        if (ambiente && duePipe) AgganciaAmbiente(crd, ct);
        break;
    case DatoOutlineCT::LineaAnello:
        if (zona) AgganciaZona(crd, ct);
        if (ambiente) AgganciaAmbiente(crd, ct);
        break;
    default:
        if (ambiente) CollegaRiga(false, crd, std::nullopt, ct);
        break;
    }
    Modificato = true;
    AggiornaOutline(DatiCT.NumeroLinee() != righe);
}

void TFormImpianto::AgganciaZona(std::size_t zona, std::size_t ct) {
    NodoAmbiente* z = DatiCRD[zona].Dati.get();
    DatoOutlineCT& d = *DatiCT[ct].Dati;
    if (!z || z->Collegato || d.Collegato) return;
    d.Link = static_cast<std::int32_t>(zona);
    d.Collegato = 1;
    z->Collegato = 1;
    Rietichetta(ct);
    // The zone's rooms follow it, up to the first line of another level; once the target is
    // full, the rooms left are told (a batch notes each one) and not linked.
    bool pieno = false;
    for (std::size_t r = zona + 1; r < DatiCRD.NumeroLinee(); ++r) {
        const NodoAmbiente* a = DatiCRD[r].Dati.get();
        if (!a || a->Tipo != z->Tipo + 1) break;
        if (pieno) {
            if (Copione && !a->Collegato)
                AvvisiLimiti.push_back(LeggiCardo.NomeLavoro + ", " + NomeLinea(ct) + ": " +
                                       TestoAmbiente(r));
            continue;
        }
        pieno = !AgganciaAmbiente(r, ct);
    }
}

bool TFormImpianto::AgganciaAmbiente(std::size_t ambiente, std::size_t ct) {
    NodoAmbiente* a = DatiCRD[ambiente].Dati.get();
    if (!a || a->Collegato) return true;
    const std::size_t livello = DatiCT[ct].Livello;
    std::optional<std::size_t> linea;
    for (std::size_t k = ct + 1; k < DatiCT.NumeroLinee() && DatiCT[k].Livello > livello; ++k) {
        const DatoOutlineCT* d = DatiCT[k].Dati.get();
        if (d && d->Tipo == DatoOutlineCT::LineaDerivazione && !d->Collegato) {
            linea = k;
            break;
        }
    }
    if (!linea) {
        const int conta = ContaFigli(ct, DatoOutlineCT::LineaDerivazione);
        const bool anelli = Anelli();
        const int limite = anelli ? MaxDerivazioniAnello : MaxDerivazioniCollettore;
        if (conta >= limite) {
            Limite("Al massimo si possono avere \r" + std::to_string(limite) + " derivazioni per " +
                       (anelli ? "anello!" : "collettore!"),
                   LeggiCardo.NomeLavoro + ", " + NomeLinea(ct) + ": " + TestoAmbiente(ambiente));
            return false;
        }
        const DatoOutlineCT& t = *DatiCT[ct].Dati;
        linea = DatiCT.AggiungiFiglio(
            ct, DatoOutlineCT::TestoSegnaposto,
            NuovoDatoOutlineCT(t.Nodo, t.IndiceComponente, DatoOutlineCT::LineaDerivazione,
                               t.NumeroCollettore, static_cast<std::uint8_t>(conta + 1)));
    }
    DatoOutlineCT& d = *DatiCT[*linea].Dati;
    d.Link = static_cast<std::int32_t>(ambiente);
    d.Collegato = 1;
    a->Collegato = 1;
    Rietichetta(*linea);
    return true;
}

void TFormImpianto::CollegaRiga(bool rinomina, std::size_t ambiente,
                                std::optional<std::size_t> /*anello*/, std::size_t ct) {
    NodoAmbiente* a = DatiCRD[ambiente].Dati.get();
    DatoOutlineCT& d = *DatiCT[ct].Dati;
    if (!a) return;
    if ((!a->Collegato && !d.Collegato) || rinomina) {
        // The line's name takes its ring from the line above it (NomeLinea).
        d.Link = static_cast<std::int32_t>(ambiente);
        d.Collegato = 1;
        a->Collegato = 1;
        Rietichetta(ct);
        return;
    }
    if (a->Collegato && d.Collegato && d.Link == static_cast<std::int32_t>(ambiente)) {
        d.Link = -1;
        d.Collegato = 0;
        a->Collegato = 0;
        DatiCRD[ambiente].Testo = d.Tipo == DatoOutlineCT::LineaDerivazione
                                      ? ".....  " + TestoAmbiente(ambiente)
                                      : TestoAmbiente(ambiente);
        Rietichetta(ct);
    }
}

void TFormImpianto::SganciaRiga(std::size_t ct) {
    const DatoOutlineCT* d = DatiCT[ct].Dati.get();
    if (!d || d->Link < 0 || static_cast<std::size_t>(d->Link) >= DatiCRD.NumeroLinee()) return;
    CollegaRiga(false, static_cast<std::size_t>(d->Link), std::nullopt, ct);
}

void TFormImpianto::btnOtlCTSganciaClick() {
    const auto ct = LineaCT();
    if (!ct || !DatiCT[*ct].Dati) return;
    SganciaRiga(*ct);
    if (DatiCT[*ct].Dati->Tipo != DatoOutlineCT::LineaDerivazione) {
        const std::size_t livello = DatiCT[*ct].Livello;
        for (std::size_t k = *ct + 1; k < DatiCT.NumeroLinee() && DatiCT[k].Livello > livello; ++k)
            if (DatiCT[k].Livello == livello + 1) SganciaRiga(k);
    }
    AggiornaOutline(false);
}

void TFormImpianto::RiempiCT() {
    for (std::size_t k = 0; k < DatiCT.NumeroLinee(); ++k) SganciaRiga(k);
    DatiCT.Svuota();
    DatiCT.SelezionaLinea(nullptr);
    SchemaImp->RiempiOutlineCT(&DatiCT, &DatiCRD);
    modelloCT_->Ricostruisci();
    OutLineCT->expandAll();
    modelloCRD_->AggiornaTesti();
}

void TFormImpianto::SvuotaTutto() {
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

std::optional<std::size_t> TFormImpianto::AggiungiAnello(std::size_t ct) {
    const DatoOutlineCT* d = DatiCT[ct].Dati.get();
    if (!d || d->Tipo != DatoOutlineCT::LineaCollettore) return std::nullopt;
    const int conta = ContaFigli(ct, DatoOutlineCT::LineaAnello);
    if (conta >= MaxAnelli) {
        Limite("Al massimo si possono avere \r" + std::to_string(MaxAnelli) +
                   " anelli per collettore!",
               LeggiCardo.NomeLavoro + ", " + NomeLinea(ct) + ": " + std::to_string(MaxAnelli) +
                   " anelli al massimo");
        return std::nullopt;
    }
    const auto numero = static_cast<std::uint8_t>(conta + 1);
    const std::size_t anello = DatiCT.AggiungiFiglio(
        ct, "A" + std::to_string(numero),
        NuovoDatoOutlineCT(d->Nodo, d->IndiceComponente, DatoOutlineCT::LineaAnello,
                           d->NumeroCollettore, numero));
    DatiCT.AggiungiFiglio(anello, DatoOutlineCT::TestoSegnaposto,
                          NuovoDatoOutlineCT(d->Nodo, d->IndiceComponente,
                                             DatoOutlineCT::LineaDerivazione, d->NumeroCollettore,
                                             1));
    return anello;
}

void TFormImpianto::btnOtlCTpiuAnelloClick() {
    const auto ct = LineaCT();
    if (!ct) return;
    if (AggiungiAnello(*ct)) AggiornaOutline(true);
}

void TFormImpianto::RinumeraAnelli(std::size_t collettore) {
    const std::size_t livello = DatiCT[collettore].Livello;
    std::uint8_t r = 0;
    std::uint8_t b = 0;
    for (std::size_t k = collettore + 1; k < DatiCT.NumeroLinee() && DatiCT[k].Livello > livello;
         ++k) {
        DatoOutlineCT& d = *DatiCT[k].Dati;
        if (d.Tipo == DatoOutlineCT::LineaAnello) {
            d.Numero = ++r;
            b = 0;
        } else if (d.Tipo == DatoOutlineCT::LineaDerivazione) {
            d.Numero = ++b;
        }
        Rietichetta(k);
    }
}

void TFormImpianto::RinumeraDerivazioni(std::size_t padre) {
    const std::size_t livello = DatiCT[padre].Livello;
    std::uint8_t b = 0;
    for (std::size_t k = padre + 1; k < DatiCT.NumeroLinee() && DatiCT[k].Livello > livello; ++k)
        if (DatiCT[k].Livello == livello + 1 &&
            DatiCT[k].Dati->Tipo == DatoOutlineCT::LineaDerivazione) {
            DatiCT[k].Dati->Numero = ++b;
            Rietichetta(k);
        }
}

void TFormImpianto::btnOtlCTCancellaClick() {
    const auto ct = LineaCT();
    if (!ct || !DatiCT[*ct].Dati) return;
    const auto padre = DatiCT.Padre(*ct);
    if (!padre) return;
    const std::uint8_t tipo = DatiCT[*ct].Dati->Tipo;
    if (tipo == DatoOutlineCT::LineaAnello) {
        if (ContaFigli(*padre, DatoOutlineCT::LineaAnello) < 2) return;
        SganciaRiga(*ct);
        const std::size_t livello = DatiCT[*ct].Livello;
        for (std::size_t k = *ct + 1; k < DatiCT.NumeroLinee() && DatiCT[k].Livello > livello; ++k)
            if (DatiCT[k].Livello == livello + 1) SganciaRiga(k);
        DatiCT.SelezionaLinea(nullptr);
        DatiCT.Rimuovi(*ct);
        RinumeraAnelli(*padre);
    } else if (tipo == DatoOutlineCT::LineaDerivazione) {
        if (ContaFigli(*padre, DatoOutlineCT::LineaDerivazione) < 2) return;
        SganciaRiga(*ct);
        DatiCT.SelezionaLinea(nullptr);
        DatiCT.Rimuovi(*ct);
        RinumeraDerivazioni(*padre);
    } else {
        return;
    }
    Modificato = true;
    modelloCT_->Ricostruisci();
    OutLineCT->expandAll();
    SelezionaCT(*padre);
    modelloCRD_->AggiornaTesti();
}

void TFormImpianto::btnAgganciaTuttoClick() {
    const bool anelli = Anelli();
    std::vector<std::size_t> collettori;
    for (std::size_t k = 0; k < DatiCT.NumeroLinee(); ++k)
        if (DatiCT[k].Dati && DatiCT[k].Dati->Tipo == DatoOutlineCT::LineaCollettore)
            collettori.push_back(k);
    const std::uint8_t livelloZona = anelli ? NodoAmbiente::Zona : NodoAmbiente::Unita;
    std::size_t zone = 0;
    for (std::size_t r = 0; r < DatiCRD.NumeroLinee(); ++r)
        if (DatiCRD[r].Dati && DatiCRD[r].Dati->Tipo == livelloZona) ++zone;
    if (zone != collettori.size()) {
        if (Copione) {
            AvvisiLimiti.push_back(LeggiCardo.NomeLavoro + ": " + std::to_string(zone) +
                                   (anelli ? " piani" : " zone") + " e " +
                                   std::to_string(collettori.size()) +
                                   " collettori, nessun ambiente collegato");
            return;
        }
        platform::Messaggi(
            std::string("L'operazione di aggancio completo automatico è\rpossibile solo se il "
                        "numerodi collettori è uguale al\rnumero di ") +
                (anelli ? "piani.\rNel caso di un solo piano con una sola zona\rprocedere con "
                          "\"Assegnazione di una Zona ad un anello\"."
                        : "zone (appartamenti)"),
            platform::MessageKind::Information, platform::MessageButtons::Ok);
        return;
    }
    btnSvuotaOtlCTClick();
    OutLineCRD->expandAll();
    // The target of each floor or zone is found by its place in the manifold outline (its
    // manifold line, or a ring of it), so a room refused at one manifold moves no later link.
    const auto collettore = [&](std::size_t i) -> std::optional<std::size_t> {
        std::size_t n = 0;
        for (std::size_t k = 0; k < DatiCT.NumeroLinee(); ++k)
            if (DatiCT[k].Dati && DatiCT[k].Dati->Tipo == DatoOutlineCT::LineaCollettore &&
                n++ == i)
                return k;
        return std::nullopt;
    };
    std::size_t indice = 0;
    bool primaZona = false;
    bool piano = false;
    for (std::size_t r = 0; r < DatiCRD.NumeroLinee(); ++r) {
        const NodoAmbiente* a = DatiCRD[r].Dati.get();
        if (!a) continue;
        if (anelli) {
            if (a->Tipo == NodoAmbiente::Zona) {
                if (piano) ++indice;
                piano = true;
                primaZona = true;
                continue;
            }
            if (a->Tipo != NodoAmbiente::Unita || !piano) continue;
            const auto m = collettore(indice);
            if (!m) continue;
            std::optional<std::size_t> anello;
            if (primaZona) {
                for (std::size_t k = *m + 1;
                     k < DatiCT.NumeroLinee() && DatiCT[k].Livello > DatiCT[*m].Livello; ++k)
                    if (DatiCT[k].Dati->Tipo == DatoOutlineCT::LineaAnello) {
                        anello = k;
                        break;
                    }
            } else {
                anello = AggiungiAnello(*m);
                if (anello) AggiornaOutline(true);
            }
            primaZona = false;
            if (!anello) continue;
            SelezionaCRD(r);
            SelezionaCT(*anello);
            btnGancioCRDClick();
        } else {
            if (a->Tipo != NodoAmbiente::Unita) continue;
            const auto m = collettore(indice++);
            if (!m) continue;
            SelezionaCRD(r);
            SelezionaCT(*m);
            btnGancioCRDClick();
        }
    }
    OutLineCT->expandAll();
}

void TFormImpianto::OutLineCTClick(std::size_t ct) {
    const DatoOutlineCT* d = DatiCT[ct].Dati.get();
    if (!d) return;
    DatiCT.SelezionaLinea(&DatiCT[ct]);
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
    platform::RunCommand([&] {
        if (tipo == QEvent::MouseButtonPress) {
            fine();
            if (e->button() != Qt::LeftButton || DatiCRD.Vuoto()) return;
            if (e->modifiers() & Qt::ControlModifier) {
                // Ctrl with the left button links at once.
                if (const auto r = modelloCRD_->Linea(OutLineCRD->indexAt(p))) SelezionaCRD(*r);
                btnGancioCRDClick();
                gestito = true;
                return;
            }
            premutoCRD_ = p;
            return;
        }
        if (tipo == QEvent::MouseMove) {
            if (!premutoCRD_ || !(e->buttons() & Qt::LeftButton)) return;
            if (!trascinaCRD_) {
                if ((p - *premutoCRD_).manhattanLength() < QApplication::startDragDistance())
                    return;
                trascinaCRD_ = true;
            }
            gestito = true;
            const auto ct = lineaSotto();
            if (!ct) {
                vistaCRD->setCursor(Qt::ForbiddenCursor);
                return;
            }
            if (!AmbienteTrascinabile()) {
                fine();
                return;
            }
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
        SelezionaCT(*ct);
        btnGancioCRDClick();
    });
    return gestito;
}
