// The single-step undo of the plan editor: the drags recorded at the release of the gesture
// that started them, and the replay of every recorded step by its kind.

#include "plan/ModificaPianta.h"

#include "platform/Numbers.h"

#include <utility>

namespace {

// The painting control's scales set to the recorded drag's for one replay.
class ScaleRegistrate {
public:
    ScaleRegistrate(TPaintVettoriale& paint, const RecAnnullaPianta& r)
        : paint_(paint), x_(paint.FScalaX), y_(paint.FScalaY) {
        paint_.FScalaX = r.ScalaX;
        paint_.FScalaY = r.ScalaY;
    }
    ~ScaleRegistrate() {
        paint_.FScalaX = x_;
        paint_.FScalaY = y_;
    }
    ScaleRegistrate(const ScaleRegistrate&) = delete;
    ScaleRegistrate& operator=(const ScaleRegistrate&) = delete;

private:
    TPaintVettoriale& paint_;
    double x_;
    double y_;
};

} // namespace

GestoPianta ModificaPianta::InizioGesto(bool trascinaSchema, int strumento, int x, int y) const {
    GestoPianta g;
    g.Strumento = static_cast<std::uint8_t>(strumento);
    g.InizioX = x;
    g.InizioY = y;
    if (trascinaSchema) {
        g.Tipo = strumento == 8 ? AnnullaElemento : AnnullaSchema;
        g.Trascinamento = 1;
    } else if (strumento == 0 && (paint_.FTrascinaVertice || paint_.FTrascinaMolecola)) {
        g.Tipo = AnnullaSelezione;
        PassoGesto(g);
    }
    return g;
}

void ModificaPianta::PassoGesto(GestoPianta& g) const {
    if (g.Tipo != AnnullaSelezione) return;
    const TC_VETTORIALE& v = Modello();
    g.TrascinamentoVertice = paint_.FTrascinaVertice ? 1 : 0;
    g.TrascinamentoMolecola = paint_.FTrascinaMolecola ? 1 : 0;
    g.Livello = v.LivelloCorrente;
    g.Molecola = v.MolecolaSelezionata ? v.MolecolaSelezionata->Id : 0;
    g.Vertice = v.VerticeSelezionato ? v.VerticeSelezionato->Id : 0;
    g.Entita = v.EntitaSelezionata ? v.EntitaSelezionata->Id : 0;
}

void ModificaPianta::FineGesto(const GestoPianta& g, int x, int y) {
    // A drag released where it was pressed moved nothing: its replay would move nothing
    // either, so the record keeps the step before it.
    if (g.Tipo == 0 || (x == g.InizioX && y == g.InizioY)) return;
    RecAnnullaPianta& r = lavagna_.StatoPianta;
    r.TipoAnnulla = g.Tipo;
    r.Strumento = g.Strumento;
    r.Trascinamento = g.Trascinamento;
    r.InizioX = g.InizioX;
    r.InizioY = g.InizioY;
    r.FineX = x;
    r.FineY = y;
    r.TipoElemento = indice_.TipoElementoCorrente();
    r.Livello = Livello();
    paint_.LeggiScale(r.ScalaX, r.ScalaY);
    r.CentraturaX = paint_.FCentroX;
    r.CentraturaY = paint_.FCentroY;
    r.SpostamentoX = paint_.ScostaX();
    r.SpostamentoY = paint_.ScostaY();
    r.TrascinamentoVertice = g.TrascinamentoVertice;
    r.TrascinamentoMolecola = g.TrascinamentoMolecola;
    r.Molecola = g.Molecola;
    r.Vertice = g.Vertice;
    r.Entita = g.Entita;
    if (g.Tipo == AnnullaSelezione) r.Livello = g.Livello;
    r.Disponibile = true;
}

bool ModificaPianta::RisolviSelezione(bool vertice, bool entita) {
    RecAnnullaPianta& r = lavagna_.StatoPianta;
    TC_VETTORIALE& v = Modello();
    TMolecolaRec* m = nullptr;
    TVerticeRec* p = nullptr;
    TEntitaRec* e = nullptr;
    bool trovati = true;
    if (r.Molecola != 0) trovati = (m = v.CercaMolecolaId(r.Molecola, r.Livello)) != nullptr;
    if (trovati && vertice && r.Vertice != 0)
        trovati = (p = v.CercaVerticeId(r.Vertice, r.Livello)) != nullptr;
    if (trovati && entita && r.Entita != 0)
        trovati = (e = v.CercaEntitaId(r.Entita, r.Livello)) != nullptr;
    if (!trovati) {
        r.Disponibile = false;
        return false;
    }
    v.MolecolaSelezionata = m;
    v.VerticeSelezionato = p;
    v.EntitaSelezionata = e;
    return true;
}

void ModificaPianta::AnnullaTrascinamento(RecAnnullaPianta& r) {
    std::swap(r.InizioX, r.FineX);
    std::swap(r.InizioY, r.FineY);
    ospite_.ImpostaUltimaPosizione(r.InizioX, r.InizioY);
    const ScaleRegistrate scale(paint_, r);
    ospite_.TrascinaMovimento(true, r.Strumento, r.FineX, r.FineY);
}

void ModificaPianta::AnnullaSelezioneTrascinata(RecAnnullaPianta& r) {
    if (!RisolviSelezione(true, true)) return;
    std::swap(r.InizioX, r.FineX);
    std::swap(r.InizioY, r.FineY);
    ospite_.ImpostaUltimaPosizione(r.InizioX, r.InizioY);
    paint_.FTrascinaVertice = r.TrascinamentoVertice != 0;
    paint_.FTrascinaMolecola = r.TrascinamentoMolecola != 0;
    {
        const ScaleRegistrate scale(paint_, r);
        ospite_.TrascinaSelezione(r.FineX, r.FineY);
    }
    paint_.FTrascinaVertice = false;
    paint_.FTrascinaMolecola = false;
}

void ModificaPianta::Annulla() {
    RecAnnullaPianta& r = lavagna_.StatoPianta;
    if (!r.Disponibile) return;
    // A step of another layer, or with no element left, cannot be undone here.
    if (r.Livello != Livello() || !ElementoAttivo()) {
        r.Disponibile = false;
        return;
    }
    TC_VETTORIALE& v = Modello();
    switch (r.TipoAnnulla) {
    case AnnullaSchema:
    case AnnullaElemento:
        AnnullaTrascinamento(r);
        break;
    case AnnullaSelezione:
        AnnullaSelezioneTrascinata(r);
        break;
    case AnnullaNuovoSchema:
        // The clipboard's head is the drawing before the new schema: the present one goes to
        // the list, the head is pasted in place, and the present one takes the head for the
        // next undo.
        if (!CopiaElemento() || !IncollaElemento(true)) {
            r.Disponibile = false;
            break;
        }
        UltimoInTesta();
        Registra(AnnullaNuovoSchema);
        break;
    case AnnullaIncolla:
        // The paste appended the element's state before it: it takes the head and is pasted
        // back; the next undo pastes the former head again.
        UltimoInTesta();
        if (!IncollaElemento(false)) {
            r.Disponibile = false;
            break;
        }
        Registra(AnnullaIncolla);
        break;
    case AnnullaInserisciVertice: {
        if (!RisolviSelezione(false, true)) break;
        TVerticeRec* inserito = v.CercaVerticeId(r.VerticeInserito, r.Livello);
        if (!inserito) {
            r.Disponibile = false;
            break;
        }
        v.VerticeSelezionato = inserito;
        CancellaVertice();
        break;
    }
    case AnnullaCancellaVertice: {
        if (!RisolviSelezione(false, true)) break;
        TEntitaRec* e = v.EntitaSelezionata;
        if (!e) break;
        auto dove = e->Vertici.begin();
        for (int k = 0; k < r.IndiceVertice && dove != e->Vertici.end(); ++k) ++dove;
        TVerticeRec nuovo;
        TC_VETTORIALE::InizializzaVertice(nuovo, r.VerticeX, r.VerticeY);
        TVerticeRec& inserito = *e->Vertici.insert(dove, nuovo);
        v.VerticeSelezionato = &inserito;
        r.VerticeInserito = inserito.Id;
        r.Vertice = inserito.Id;
        r.TipoAnnulla = AnnullaInserisciVertice;
        Modificato = true;
        paint_.DisegnoCambiato();
        paint_.Disegna(Livello());
        break;
    }
    case AnnullaRuotaElemento:
        if (RisolviSelezione(false, false)) RuotaElemento(r.Angolo);
        break;
    case AnnullaRuotaTerminale:
        if (RisolviSelezione(true, true)) {
            // -1 means no angle to the rotation: the same turn as 359.
            double angolo = static_cast<double>(platform::Round(r.Angolo));
            if (angolo == -1) angolo = 359;
            RuotaTerminaleSelezionato(angolo);
        }
        break;
    case AnnullaSpecchia:
        if (RisolviSelezione(false, false)) SpecchiaElemento(r.AsseSpecchio);
        break;
    case AnnullaAggancia:
        if (RisolviSelezione(false, false)) SganciaDerivazione();
        break;
    case AnnullaSgancia:
        if (RisolviSelezione(false, false)) AgganciaDerivazione(r.NumeroDerivazione);
        break;
    case AnnullaEtichette:
        if (RisolviSelezione(false, false)) EtichettaElemento();
        break;
    default:
        break;
    }
}
