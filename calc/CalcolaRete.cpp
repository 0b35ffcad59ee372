#include "calc/CalcolaRete.h"

#include "calc/Calcolo2.h"
#include "calc/CalcoloCollettore.h"
#include "calc/CalcoloTronco.h"
#include "calc/CentraleTermica.h"
#include "calc/KvBilanciamento.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Schema.h"
#include "model/Stringhe.h"
#include "model/Tronchi.h"

#include <cstddef>

namespace {

constexpr std::size_t kLunghezzaNumeroErrore = 11;
constexpr double kTaraturaAperta = 4.0;

// Calculates, flags and stores the run of the branch that leads to the node; true when it
// passed.
bool CalcolaRamo(const RamoSchema& ramo, const NodoSchema& nodo, DatiImpianto& d) {
    Tronchi->LeggiTronco(ramo.RecordTronco);
    CalcolaTronco(nodo);
    const bool riuscito = Tronchi->RecTronco.CodiceErroreTronco == 0;
    if (!riuscito) SegnalaErrore(d, 'T', ramo.Numero);
    Tronchi->ScriviTronco(ramo.RecordTronco);
    return riuscito;
}

const RamoSchema* RamoEntrante(const NodoSchema& nodo) {
    if (!nodo.Padre) return nullptr;
    for (const auto& r : nodo.Padre->Rami)
        if (r->Figlio == &nodo) return r.get();
    return nullptr;
}

// Every run after all the runs below it, branches of a node in their order; true when every
// run passed.
bool CalcolaTronchi(TC_SCHEMA& schema, DatiImpianto& d) {
    for (auto& n : schema.Nodi) {
        n->Visitato = 0;
        n->CursoreRami = 0;
    }
    bool riusciti = true;
    NodoSchema* n = schema.Nodi.empty() ? nullptr : schema.Nodi.front().get();
    while (n) {
        if (!n->Visitato) {
            n->Visitato = 1;
            n->CursoreRami = 0;
        }
        if (n->CursoreRami < n->Rami.size()) {
            n = n->Rami[n->CursoreRami++]->Figlio;
            continue;
        }
        if (const RamoSchema* r = RamoEntrante(*n)) riusciti = CalcolaRamo(*r, *n, d) && riusciti;
        n = n->Padre;
    }
    return riusciti;
}

double LeggiDatiCollettore(std::int32_t k, double& portata, std::uint8_t& tipoValvola) {
    if (Edificio->DatiEdificio.TipoImpianto == 1)
        return ColAnello->LeggiDatiCollettore(k, portata, tipoValvola);
    return Collettore->LeggiDatiCollettore(k, portata, tipoValvola);
}

// The first manifold of the schematic whose calculation stopped before its results; null when
// none did.
const ComponenteSchema* CollettoreFermato(const TC_SCHEMA& schema) {
    const bool anelli = Edificio->DatiEdificio.TipoImpianto == 1;
    for (const auto& nodo : schema.Nodi)
        for (const auto& c : nodo->Componenti) {
            if (c->RecordCollettore < 0) continue;
            const std::int16_t codice =
                anelli ? ColAnello->CodiceErroreCollettore(c->RecordCollettore)
                       : Collettore->CodiceErroreCollettore(c->RecordCollettore);
            if (CalcoloFermatoPrimaDeiRisultati(codice)) return c.get();
        }
    return nullptr;
}

void Memorizza(TC_SCHEMA& schema, TC_IMPIANTO& impianto) {
    schema.ApriFileSCI(impianto.DatiImpianto.PosizioneSCI);
    try {
        schema.Salva();
    } catch (...) {
        schema.ChiudiFileSchema();
        throw;
    }
    schema.ChiudiFileSchema();
    impianto.ScriviRecord(schema.Intestazione.RecordImpianto);
}

} // namespace

// A zeroed record holds no error either.
bool SenzaErrore(const DatiImpianto& d) {
    return d.TipoErrore == ' ' || d.TipoErrore == 0;
}

bool RisultatiReteSuperati(const DatiImpianto& d) {
    return d.TipoErrore == 'C' || d.TipoErrore == 'T';
}

bool RisultatiTronchiSuperati(const DatiImpianto& d) {
    return d.TipoErrore == 'C';
}

std::string SiglaErroreImpianto(const DatiImpianto& d) {
    if (SenzaErrore(d)) return {};
    return "E : " + std::string(1, d.TipoErrore) + d.NumeroErrore;
}

void SegnalaErrore(DatiImpianto& d, char Tipo, std::int32_t Numero) {
    if (!SenzaErrore(d)) return;
    d.TipoErrore = Tipo;
    std::string numero = StrPulisci(FormattaNumero("######", Numero), kPulisciTuttiSpazi);
    if (numero.size() > kLunghezzaNumeroErrore) numero.resize(kLunghezzaNumeroErrore);
    d.NumeroErrore = numero;
}

void AzzeraErroreSegnala(DatiImpianto& d) {
    d.TipoErrore = ' ';
    d.NumeroErrore.clear();
    d.SegnalaErrori = 1;
}

void AzzeraErrore(DatiImpianto& d) {
    d.TipoErrore = ' ';
    d.NumeroErrore.clear();
    d.SegnalaErrori = 0;
}

void NonSegnalaSeSenzaErrori(DatiImpianto& d) {
    if (SenzaErrore(d)) d.SegnalaErrori = 0;
}

std::int16_t CalcolaRete() {
    TC_IMPIANTO& impianto = *Impianto;
    TC_SCHEMA& schema = *Schema;
    DatiImpianto& d = impianto.DatiImpianto;
    if (schema.Nodi.empty()) return 0;

    // A manifold whose calculation stopped has no flow or drop of its data to give the runs
    // and the network: stop with it as the plant's error, as the whole recalculation does.
    if (const ComponenteSchema* c = CollettoreFermato(schema)) {
        SegnalaErrore(d, 'C', c->Numero);
        impianto.ScriviRecord(schema.Intestazione.RecordImpianto);
        return 0;
    }

    // 1. Pipe runs. A failed run has no drop to give the network: stop with its error.
    if (!CalcolaTronchi(schema, d)) {
        impianto.ScriviRecord(schema.Intestazione.RecordImpianto);
        return 0;
    }

    // 2. Boiler room.
    bool totali = true;
    CalcolaCentrale(totali);
    if (d.CodiceErrore != 0) SegnalaErrore(d, 'i', d.CodiceErrore);

    // 3. Pressure drops from the generator; the first of equal maxima is the disadvantaged one.
    NodoSchema& radice = *schema.Nodi.front();
    radice.PerditaCarico = d.DpPrincipale;
    double massimo = 0;
    ComponenteSchema* sfavorito = nullptr;
    std::size_t componenti = 0;
    for (auto& nodo : schema.Nodi) {
        const double p = nodo->PerditaCarico;
        for (auto& c : nodo->Componenti) {
            ++componenti;
            double portata = 0;
            std::uint8_t tipo = 0;
            c->PerditaCircuito = LeggiDatiCollettore(c->RecordCollettore, portata, tipo);
            c->PortataPreregolazione = portata;
            c->TipoValvola = tipo;
            c->PerditaTotale = p + c->PerditaCircuito;
            if (c->PerditaTotale > massimo) {
                massimo = c->PerditaTotale;
                sfavorito = c.get();
            }
        }
        for (auto& r : nodo->Rami)
            if (r->Figlio) r->Figlio->PerditaCarico = p + PerditaTronco(*Tronchi, r->RecordTronco);
    }
    const bool bilanciamento = componenti > 1;

    // 4. The disadvantaged circuit's balancing valve, fully open.
    if (sfavorito && d.Bilanciamento != 0 && bilanciamento) {
        const double dp =
            Calcolo2->DpValvolaBilAperta(sfavorito->TipoValvola, sfavorito->PortataPreregolazione);
        massimo += dp;
        sfavorito->PerditaTotale = massimo;
        sfavorito->PerditaCircuito += dp;
    }

    // 5. With no circuit above 0 there is no disadvantaged circuit and so no drop of it.
    d.DpColSfav = sfavorito ? massimo - d.DpPrincipale : 0.0;
    d.PrevalenzaElettropompa = PrevalenzaPompa(d) / 1000;

    // 6. Balancing: from here on a node's value is the pressure available there.
    if (bilanciamento) {
        radice.PerditaCarico = massimo - d.DpPrincipale;
        for (auto& nodo : schema.Nodi) {
            const double a = nodo->PerditaCarico;
            for (auto& c : nodo->Componenti) {
                const double eccesso = massimo - c->PerditaTotale;
                c->PerditaTotale = c->PerditaCircuito;
                c->PerditaCircuito = eccesso;
                c->KvRichiesto = KvNecessario(c->PortataPreregolazione, eccesso);
                PosizioneTaratura(c->TipoValvola, c->PortataPreregolazione, c->KvRichiesto);
            }
            for (auto& r : nodo->Rami)
                if (r->Figlio)
                    r->Figlio->PerditaCarico = a - PerditaTronco(*Tronchi, r->RecordTronco);
        }
    } else {
        // A lone circuit needs no balancing valve: no Kv of an earlier calculation stays.
        for (auto& nodo : schema.Nodi)
            for (auto& c : nodo->Componenti) c->KvRichiesto = 0;
    }

    // 7. The disadvantaged circuit's valve stays fully open.
    if (sfavorito) sfavorito->PortataPreregolazione = kTaraturaAperta;

    // 8. Store.
    Memorizza(schema, impianto);
    return 0;
}
