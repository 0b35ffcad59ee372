/*
 * Turns the flow a node draws into a diameter, a pressure drop and an error code for the run that
 * feeds it. CalcolaTronco gets the flow from PortataNodo and passes it to CalcolaTroncoPortata,
 * which fills the current record of Tronchi and leaves at the first value it cannot use. The
 * fields of the record therefore stop being updated at different points, and the two predicates on
 * the code tell how far the calculation got.
 */
#include "calc/CalcoloTronco.h"

#include "calc/Calcolo2.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/NodoSchema.h"
#include "model/Tronchi.h"

#include <optional>

bool PerditaTroncoCorrente(std::int16_t codice) {
    return codice == 0;
}

// The flow check is the one exit taken before DITronco is assigned; codes such as 103 or 151 are
// set after it.
bool DiametroTroncoCorrente(std::int16_t codice) {
    return codice != ErroreTroncoPortata;
}

void CalcolaTroncoPortata(RecTronco& t, double Q, TC_CALCOLO2& calcolo2, double IT, double TMedia) {
    t.PortataTronco = Q;
    if (Q <= 0) {
        t.CodiceErroreTronco = ErroreTroncoPortata;
        return;
    }
    const double DI = calcolo2.DimensionaTubo(t.MaterialeTronco, t.CodiceErroreTronco, Q, IT);
    // A forced diameter stays unless the flow needs a larger one.
    if (!(t.FlagTronco & RecTronco::FlagDiametroForzato) || DI > t.DITronco) t.DITronco = DI;
    // Tested before Leq, so that a later code does not replace the sizing error.
    if (t.CodiceErroreTronco == TC_CALCOLO2::ErroreTuboInsufficiente) return;
    if (t.Leq < LeqMinimaTronco) {
        t.CodiceErroreTronco = ErroreTroncoLeq;
        return;
    }
    if (t.AltreLeq < 0) {
        t.CodiceErroreTronco = ErroreTroncoAltreLeq;
        return;
    }
    // One metre is always added for the fittings at the run's ends.
    t.DpTronco =
        calcolo2.PerditaTubo(t.MaterialeTronco, Q, t.Leq + t.AltreLeq + 1, t.DITronco, TMedia);
    if (t.Kv > 0) {
        // A flow of 1000 through a Kv of 5 adds (1000 / 10 / 5)² = 400 to the drop.
        const double x = Q / 10 / t.Kv;
        t.DpTronco += x * x;
        t.CodiceErroreTronco = 0;
    } else if (t.Kv == 0) {
        t.CodiceErroreTronco = 0;
    } else {
        t.CodiceErroreTronco = ErroreTroncoKv;
    }
}

double PortataNodo(const NodoSchema& nodo, TC_TRONCHI& tronchi) {
    double Q = 0;
    const bool anelli = Edificio && Edificio->DatiEdificio.TipoImpianto == 1;
    for (const auto& c : nodo.Componenti)
        Q += anelli ? ColAnello->PortataCollettore(c->RecordCollettore)
                    : Collettore->PortataCollettore(c->RecordCollettore);
    if (!nodo.Rami.empty()) {
        // LeggiTronco overwrites the current record, which for CalcolaTronco is the very run being
        // calculated, so it is copied and put back.
        const RecTronco corrente = tronchi.RecTronco;
        for (const auto& r : nodo.Rami) {
            tronchi.LeggiTronco(r->RecordTronco);
            Q += tronchi.RecTronco.PortataTronco;
        }
        tronchi.RecTronco = corrente;
    }
    return Q;
}

void CalcolaTronco(const NodoSchema& nodo) {
    const double Q = PortataNodo(nodo, *Tronchi);
    const DatiImpianto* d = Impianto ? &Impianto->DatiImpianto : nullptr;
    CalcolaTroncoPortata(Tronchi->RecTronco, Q, *Calcolo2, d ? d->IndiceTubi : 0.0,
                         d ? d->TMedia : 0.0);
}

double ContenutoAcquaTronco(TC_TRONCHI& tronchi, std::int32_t n) {
    if (n < 0) return 0;
    const std::optional<platform::Bytes> b = tronchi.Famiglia().LeggiRecordSeEsiste(n);
    if (!b) return 0;
    tronchi.RecTronco = RecTronco::FromBytes(*b);
    return Calcolo2->ContenutoAcquaTubo(tronchi.RecTronco.Leq, tronchi.RecTronco.DITronco);
}

double PerditaTronco(TC_TRONCHI& tronchi, std::int32_t n) {
    return RecTronco::FromBytes(tronchi.Famiglia().LeggiRecord(n)).DpTronco;
}
