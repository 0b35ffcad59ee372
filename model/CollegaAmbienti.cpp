/*
 * Ties lines of the manifold outline ct_ to lines of the rooms outline crd_, for two-pipe
 * manifolds or, with anelli_ set, for ring manifolds. A link is the rooms line's index in Link
 * plus a Collegato flag on both sides; the rooms side gets only the flag, so unlinking always
 * starts from the ct_ line. Collega sends a unit to AgganciaZona, which hands its rooms one by one
 * to AgganciaAmbiente, and a single branch line to CollegaRiga. Rietichetta rebuilds the texts
 * after each change of link or number. Stored indices hold only while the lines of crd_ keep their
 * places.
 */
#include "model/CollegaAmbienti.h"

#include <vector>

CollegaAmbienti::CollegaAmbienti(OutlineCollettori& ct, OutlineAmbienti& crd, bool anelli)
    : ct_(ct), crd_(crd), anelli_(anelli) {}

// --- Lines ---

int CollegaAmbienti::ContaFigli(std::size_t ct, std::uint8_t tipo) const {
    // Lines stand in tree order, so the descendants of ct are the run of deeper lines right after
    // it, and the first line at its level or above ends the run. Only direct children count: on a
    // ring manifold, asking for branches at the manifold line gives 0, since they sit one level
    // further down.
    int n = 0;
    const std::size_t livello = ct_[ct].Livello;
    for (std::size_t k = ct + 1; k < ct_.NumeroLinee() && ct_[k].Livello > livello; ++k)
        if (ct_[k].Livello == livello + 1 && ct_[k].Dati && ct_[k].Dati->Tipo == tipo) ++n;
    return n;
}

std::string CollegaAmbienti::NomeLinea(std::size_t ct) const {
    // The line must have Dati. Manifold 3 is "C3", its ring 2 "C3.A2", and branch 4 "C3.A2.4" with
    // rings or "C3.4" without. A branch takes the ring number from its parent line, or 1 when
    // there is no parent with data.
    const DatoOutlineCT& d = *ct_[ct].Dati;
    const std::string c = "C" + std::to_string(d.NumeroCollettore);
    switch (d.Tipo) {
    case DatoOutlineCT::LineaCollettore:
        return c;
    case DatoOutlineCT::LineaAnello:
        return c + ".A" + std::to_string(d.Numero);
    default:
        if (anelli_) {
            const auto p = ct_.Padre(ct);
            const int r = p && ct_[*p].Dati ? ct_[*p].Dati->Numero : 1;
            return c + ".A" + std::to_string(r) + "." + std::to_string(d.Numero);
        }
        return c + "." + std::to_string(d.Numero);
    }
}

std::string CollegaAmbienti::TestoAmbiente(std::size_t crd) const {
    // Built from the data and not from Testo, which may already carry a link prefix that would
    // otherwise be repeated.
    const NodoAmbiente* a = crd_[crd].Dati.get();
    return a ? a->CodiceBreve + " " + a->Nome : crd_[crd].Testo;
}

// The texts of a manifold-outline line and, when linked, of its rooms line.
void CollegaAmbienti::Rietichetta(std::size_t ct) {
    DatoOutlineCT& d = *ct_[ct].Dati;
    // Reads Collegato, Link and Numero, so callers set these first. An unlinked line falls through
    // to its plain text, and no rooms line is touched then: whoever unlinks must restore the
    // room's text.
    if (d.Collegato && d.Link >= 0 && static_cast<std::size_t>(d.Link) < crd_.NumeroLinee()) {
        const auto r = static_cast<std::size_t>(d.Link);
        const NodoAmbiente* a = crd_[r].Dati.get();
        const std::string nome = NomeLinea(ct);
        ct_[ct].Testo = nome + " <--- " + (a ? a->CodiceLungo : std::string());
        crd_[r].Testo = nome + " <--- " + TestoAmbiente(r);
        return;
    }
    switch (d.Tipo) {
    case DatoOutlineCT::LineaCollettore:
        ct_[ct].Testo = "C" + std::to_string(d.NumeroCollettore);
        break;
    case DatoOutlineCT::LineaAnello:
        ct_[ct].Testo = "A" + std::to_string(d.Numero);
        break;
    default:
        ct_[ct].Testo = DatoOutlineCT::TestoSegnaposto;
        break;
    }
}

void CollegaAmbienti::Avvisa(const std::string& testo, const std::string& nota) const {
    if (Limite) Limite(testo, nota);
}

// --- Linking ---

bool CollegaAmbienti::Trascinabile(std::size_t crd) const {
    if (crd >= crd_.NumeroLinee()) return false;
    const NodoAmbiente* a = crd_[crd].Dati.get();
    return a && (a->Tipo == NodoAmbiente::Unita || a->Tipo == NodoAmbiente::Ambiente) &&
           !a->Collegato;
}

int CollegaAmbienti::TipoAggancio(std::size_t ct, std::size_t crd) const {
    // 0 refuses, 1 takes a single room, 2 a whole unit. A unit needs the target line itself free,
    // because it occupies that line's Link; a room dropped on a manifold or ring goes to a branch
    // below, so the target may already be linked. With rings, the manifold line takes neither. A
    // full target is not detected here but in AgganciaAmbiente.
    if (crd >= crd_.NumeroLinee() || ct >= ct_.NumeroLinee() || !ct_[ct].Dati) return 0;
    const NodoAmbiente* a = crd_[crd].Dati.get();
    if (!a) return 0;
    const DatoOutlineCT& d = *ct_[ct].Dati;
    const bool duePipe = !anelli_;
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

bool CollegaAmbienti::Collega(std::size_t ct, std::size_t crd) {
    if (ct >= ct_.NumeroLinee() || crd >= crd_.NumeroLinee() || !ct_[ct].Dati) return false;
    const NodoAmbiente* a = crd_[crd].Dati.get();
    if (!a) return false;
    // The result tells whether lines were added, not whether a link was made, so that the caller
    // knows line indices have shifted. Three free rooms on a ring with one free branch add two
    // lines and give true; one room on that free branch gives false.
    const std::size_t righe = ct_.NumeroLinee();
    const bool duePipe = !anelli_;
    const bool zona = a->Tipo == NodoAmbiente::Unita;
    const bool ambiente = a->Tipo == NodoAmbiente::Ambiente;
    switch (ct_[ct].Dati->Tipo) {
    case DatoOutlineCT::LineaCollettore:
        if (zona && duePipe) AgganciaZona(crd, ct);
        if (ambiente && duePipe) AgganciaAmbiente(crd, ct);
        break;
    case DatoOutlineCT::LineaAnello:
        if (zona) AgganciaZona(crd, ct);
        if (ambiente) AgganciaAmbiente(crd, ct);
        break;
    default:
        // CollegaRiga works as a toggle: repeating the call on a pair already linked to each other
        // unlinks it.
        if (ambiente) CollegaRiga(false, crd, ct);
        break;
    }
    return ct_.NumeroLinee() != righe;
}

void CollegaAmbienti::AgganciaZona(std::size_t zona, std::size_t ct) {
    NodoAmbiente* z = crd_[zona].Dati.get();
    DatoOutlineCT& d = *ct_[ct].Dati;
    if (!z || z->Collegato || d.Collegato) return;
    d.Link = static_cast<std::int32_t>(zona);
    d.Collegato = 1;
    z->Collegato = 1;
    Rietichetta(ct);
    // The zone's rooms follow it, up to the first line of another level. Once the target is
    // full the limit has been told once; each room left out is still noted.
    bool pieno = false;
    for (std::size_t r = zona + 1; r < crd_.NumeroLinee(); ++r) {
        const NodoAmbiente* a = crd_[r].Dati.get();
        if (!a || a->Tipo != z->Tipo + 1) break;
        if (pieno) {
            if (!a->Collegato && Limite)
                Limite({}, NomeCommessa + ", " + NomeLinea(ct) + ": " + TestoAmbiente(r));
            continue;
        }
        // An already linked room returns true and does not end the linking. With space for two of
        // four free rooms, the third brings the message with its note and the fourth only a note.
        pieno = !AgganciaAmbiente(r, ct);
    }
}

bool CollegaAmbienti::AgganciaAmbiente(std::size_t ambiente, std::size_t ct) {
    NodoAmbiente* a = crd_[ambiente].Dati.get();
    if (!a || a->Collegato) return true;
    const std::size_t livello = ct_[ct].Livello;
    std::optional<std::size_t> linea;
    for (std::size_t k = ct + 1; k < ct_.NumeroLinee() && ct_[k].Livello > livello; ++k) {
        const DatoOutlineCT* d = ct_[k].Dati.get();
        if (d && d->Tipo == DatoOutlineCT::LineaDerivazione && !d->Collegato) {
            linea = k;
            break;
        }
    }
    if (!linea) {
        // Counted only when no free branch was found, so a full set with a free line still accepts
        // a room. The new number is the count plus one, which stays unique because deletions
        // renumber the remaining branches without gaps.
        const int conta = ContaFigli(ct, DatoOutlineCT::LineaDerivazione);
        const int limite = anelli_ ? MaxDerivazioniAnello : MaxDerivazioniCollettore;
        if (conta >= limite) {
            Avvisa("Al massimo si possono avere \r" + std::to_string(limite) + " derivazioni per " +
                       (anelli_ ? "anello!" : "collettore!"),
                   NomeCommessa + ", " + NomeLinea(ct) + ": " + TestoAmbiente(ambiente));
            return false;
        }
        const DatoOutlineCT& t = *ct_[ct].Dati;
        linea = ct_.AggiungiFiglio(
            ct, DatoOutlineCT::TestoSegnaposto,
            NuovoDatoOutlineCT(t.Nodo, t.IndiceComponente, DatoOutlineCT::LineaDerivazione,
                               t.NumeroCollettore, static_cast<std::uint8_t>(conta + 1)));
    }
    DatoOutlineCT& d = *ct_[*linea].Dati;
    d.Link = static_cast<std::int32_t>(ambiente);
    d.Collegato = 1;
    a->Collegato = 1;
    Rietichetta(*linea);
    return true;
}

void CollegaAmbienti::CollegaRiga(bool rinomina, std::size_t ambiente, std::size_t ct) {
    NodoAmbiente* a = crd_[ambiente].Dati.get();
    DatoOutlineCT& d = *ct_[ct].Dati;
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
        // The link is already cleared, so Rietichetta below will only reset the ct_ line; the
        // room's text has to be put back here.
        crd_[ambiente].Testo = d.Tipo == DatoOutlineCT::LineaDerivazione
                                   ? ".....  " + TestoAmbiente(ambiente)
                                   : TestoAmbiente(ambiente);
        Rietichetta(ct);
    }
}

void CollegaAmbienti::SganciaRiga(std::size_t ct) {
    const DatoOutlineCT* d = ct_[ct].Dati.get();
    // Relies on Link being negative on an unlinked line: with a Link set and both flags at 0,
    // CollegaRiga would link the pair instead of releasing it.
    if (!d || d->Link < 0 || static_cast<std::size_t>(d->Link) >= crd_.NumeroLinee()) return;
    CollegaRiga(false, static_cast<std::size_t>(d->Link), ct);
}

void CollegaAmbienti::Sgancia(std::size_t ct) {
    if (ct >= ct_.NumeroLinee() || !ct_[ct].Dati) return;
    SganciaRiga(ct);
    if (ct_[ct].Dati->Tipo == DatoOutlineCT::LineaDerivazione) return;
    const std::size_t livello = ct_[ct].Livello;
    // Direct children only: on a ring manifold this releases the manifold and its rings, while the
    // branches below them keep their links. SganciaTutto goes through every line.
    for (std::size_t k = ct + 1; k < ct_.NumeroLinee() && ct_[k].Livello > livello; ++k)
        if (ct_[k].Livello == livello + 1) SganciaRiga(k);
}

void CollegaAmbienti::SganciaTutto() {
    for (std::size_t k = 0; k < ct_.NumeroLinee(); ++k) SganciaRiga(k);
}

// --- Rings and deletion ---

std::optional<std::size_t> CollegaAmbienti::AggiungiAnello(std::size_t ct) {
    const DatoOutlineCT* d = ct_[ct].Dati.get();
    if (!d || d->Tipo != DatoOutlineCT::LineaCollettore) return std::nullopt;
    // The count also gives the new ring's number, so rings must be numbered 1 to n without gaps;
    // RinumeraAnelli restores that after a deletion.
    const int conta = ContaFigli(ct, DatoOutlineCT::LineaAnello);
    if (conta >= MaxAnelli) {
        Avvisa("Al massimo si possono avere \r" + std::to_string(MaxAnelli) +
                   " anelli per collettore!",
               NomeCommessa + ", " + NomeLinea(ct) + ": " + std::to_string(MaxAnelli) +
                   " anelli al massimo");
        return std::nullopt;
    }
    const auto numero = static_cast<std::uint8_t>(conta + 1);
    const std::size_t anello = ct_.AggiungiFiglio(ct, "A" + std::to_string(numero),
                                                  NuovoDatoOutlineCT(d->Nodo, d->IndiceComponente,
                                                                     DatoOutlineCT::LineaAnello,
                                                                     d->NumeroCollettore, numero));
    // A ring starts with one free branch, which the first room linked to it will take; Cancella in
    // turn refuses to remove a ring's last branch.
    ct_.AggiungiFiglio(anello, DatoOutlineCT::TestoSegnaposto,
                       NuovoDatoOutlineCT(d->Nodo, d->IndiceComponente,
                                          DatoOutlineCT::LineaDerivazione, d->NumeroCollettore, 1));
    return anello;
}

void CollegaAmbienti::RinumeraAnelli(std::size_t collettore) {
    const std::size_t livello = ct_[collettore].Livello;
    // The branch count restarts at each ring. A ring line comes before its branches, so its new
    // number is in place when their names are rebuilt: with ring 2 of 3 deleted, a linked
    // "C1.A3.1" becomes "C1.A2.1".
    std::uint8_t r = 0;
    std::uint8_t b = 0;
    for (std::size_t k = collettore + 1; k < ct_.NumeroLinee() && ct_[k].Livello > livello; ++k) {
        DatoOutlineCT& d = *ct_[k].Dati;
        if (d.Tipo == DatoOutlineCT::LineaAnello) {
            d.Numero = ++r;
            b = 0;
        } else if (d.Tipo == DatoOutlineCT::LineaDerivazione) {
            d.Numero = ++b;
        }
        Rietichetta(k);
    }
}

void CollegaAmbienti::RinumeraDerivazioni(std::size_t padre) {
    const std::size_t livello = ct_[padre].Livello;
    std::uint8_t b = 0;
    for (std::size_t k = padre + 1; k < ct_.NumeroLinee() && ct_[k].Livello > livello; ++k)
        if (ct_[k].Livello == livello + 1 && ct_[k].Dati->Tipo == DatoOutlineCT::LineaDerivazione) {
            ct_[k].Dati->Numero = ++b;
            Rietichetta(k);
        }
}

bool CollegaAmbienti::Cancella(std::size_t ct) {
    if (ct >= ct_.NumeroLinee() || !ct_[ct].Dati) return false;
    const auto padre = ct_.Padre(ct);
    if (!padre) return false;
    const std::uint8_t tipo = ct_[ct].Dati->Tipo;
    if (tipo == DatoOutlineCT::LineaAnello) {
        if (ContaFigli(*padre, DatoOutlineCT::LineaAnello) < 2) return false;
        // Unlinking must come before removal, because the Link that leads to the rooms disappears
        // with the lines; otherwise the rooms would stay marked as linked. The parent stands above
        // the removed line, so its index still holds for the renumbering.
        Sgancia(ct);
        ct_.SelezionaLinea(nullptr);
        ct_.Rimuovi(ct);
        RinumeraAnelli(*padre);
        return true;
    }
    if (tipo == DatoOutlineCT::LineaDerivazione) {
        if (ContaFigli(*padre, DatoOutlineCT::LineaDerivazione) < 2) return false;
        SganciaRiga(ct);
        ct_.SelezionaLinea(nullptr);
        ct_.Rimuovi(ct);
        RinumeraDerivazioni(*padre);
        return true;
    }
    return false;
}

// --- Link all ---

bool CollegaAmbienti::ConteggiUguali(std::string& testo) const {
    std::size_t collettori = 0;
    for (std::size_t k = 0; k < ct_.NumeroLinee(); ++k)
        if (ct_[k].Dati && ct_[k].Dati->Tipo == DatoOutlineCT::LineaCollettore) ++collettori;
    // The node type counted depends on the system: with rings one manifold is expected for each
    // Zona line, which the message calls a floor, and without rings one for each Unita line. testo
    // is written only when the counts differ.
    const std::uint8_t livello = anelli_ ? NodoAmbiente::Zona : NodoAmbiente::Unita;
    std::size_t zone = 0;
    for (std::size_t r = 0; r < crd_.NumeroLinee(); ++r)
        if (crd_[r].Dati && crd_[r].Dati->Tipo == livello) ++zone;
    if (zone == collettori) return true;
    testo = std::string("L'operazione di aggancio completo automatico è\rpossibile solo se il "
                        "numerodi collettori è uguale al\rnumero di ") +
            (anelli_ ? "piani.\rNel caso di un solo piano con una sola zona\rprocedere con "
                       "\"Assegnazione di una Zona ad un anello\"."
                     : "zone (appartamenti)");
    return false;
}

void CollegaAmbienti::AgganciaTutto() {
    // The i-th manifold line of the outline as it stands.
    const auto collettore = [&](std::size_t i) -> std::optional<std::size_t> {
        // Searched anew at each call, since linking and adding rings insert lines and move the
        // manifolds further down.
        std::size_t n = 0;
        for (std::size_t k = 0; k < ct_.NumeroLinee(); ++k)
            if (ct_[k].Dati && ct_[k].Dati->Tipo == DatoOutlineCT::LineaCollettore && n++ == i)
                return k;
        return std::nullopt;
    };
    // Pairs by order of appearance. With rings, indice follows the floors: if floor 1 has units X
    // and Y and floor 2 has Z, X goes to the first ring of the first manifold, Y to a ring added
    // there and Z to the first ring of the second manifold.
    std::size_t indice = 0;
    bool primaZona = false;
    bool piano = false;
    for (std::size_t r = 0; r < crd_.NumeroLinee(); ++r) {
        const NodoAmbiente* a = crd_[r].Dati.get();
        if (!a) continue;
        if (!anelli_) {
            if (a->Tipo != NodoAmbiente::Unita) continue;
            // indice advances even when the unit is already linked and Collega does nothing, so
            // later units keep their matching manifold.
            if (const auto m = collettore(indice++)) Collega(*m, r);
            continue;
        }
        if (a->Tipo == NodoAmbiente::Zona) {
            // The first floor leaves indice at 0; only later ones move to the next manifold. Units
            // before any floor line are skipped.
            if (piano) ++indice;
            piano = true;
            primaZona = true;
            continue;
        }
        if (a->Tipo != NodoAmbiente::Unita || !piano) continue;
        const auto m = collettore(indice);
        if (!m) continue;
        // The first zone of a floor takes the manifold's first ring, each other one a new ring.
        std::optional<std::size_t> anello;
        if (primaZona) {
            for (std::size_t k = *m + 1; k < ct_.NumeroLinee() && ct_[k].Livello > ct_[*m].Livello;
                 ++k)
                if (ct_[k].Dati->Tipo == DatoOutlineCT::LineaAnello) {
                    anello = k;
                    break;
                }
        } else {
            // At the ring limit this warns and returns nothing, and the unit stays unlinked.
            anello = AggiungiAnello(*m);
        }
        primaZona = false;
        if (anello) Collega(*anello, r);
    }
}
