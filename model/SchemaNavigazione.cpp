// The interactive schematic: selection, the walk over the elements and the hit tests.

#include "model/Schema.h"

#include "model/SchemaOutline.h"

#include <algorithm>

// --- Selection ---

bool TC_SCHEMA::Seleziona(bool flagNodo, NodoSchema* nodo, std::uint8_t indiceComponente,
                          std::uint8_t indiceRamo) {
    // Has to run before the fields below are overwritten, or the previous selection would equal
    // the new one.
    RicordaSelezione();
    NodoSelezionato = nodo;
    NodoCorrente = nodo;
    // The later test wins: node over component over branch. With both indices 0 and flagNodo false
    // the kind stays as it was.
    if (indiceRamo != 0) TipoSelezione = SelezioneRamo;
    if (indiceComponente != 0) TipoSelezione = SelezioneComponente;
    if (flagNodo) TipoSelezione = SelezioneNodo;
    IndiceComponente = indiceComponente;
    IndiceRamo = indiceRamo;
    FlagNodo = flagNodo;
    return flagNodo;
}

void TC_SCHEMA::RicordaSelezione() {
    TipoSelezionePrecedente = TipoSelezione;
    NodoSelezionatoPrecedente = NodoSelezionato;
    IndiceRamoPrecedente = IndiceRamo;
    IndiceComponentePrecedente = IndiceComponente;
    FlagNodoPrecedente = FlagNodo;
}

// Positions run from 1 through the components and then the branches: with three components,
// position 5 is the second branch. The caller must keep p between 1 and NumeroElementi; nothing is
// checked here.
SimboloLibreria& TC_SCHEMA::SimboloElemento(NodoSchema& nodo, std::size_t p) {
    const std::size_t nc = nodo.Componenti.size();
    return p <= nc ? nodo.Componenti[p - 1]->Simbolo : nodo.Rami[p - nc - 1]->Simbolo;
}

// The inverse of that numbering, with 0 for the node itself or no node. The branch index is tested
// first because the component cursor can be non-zero while a branch is selected. The limits keep
// an outdated index within the node.
std::size_t TC_SCHEMA::PosizioneSelezione() const {
    if (!NodoSelezionato) return 0;
    const std::size_t nc = NodoSelezionato->Componenti.size();
    if (IndiceRamo > 0)
        return std::min<std::size_t>(nc + IndiceRamo, NodoSelezionato->NumeroElementi());
    return std::min<std::size_t>(IndiceComponente, nc);
}

// Does not remember the old selection; the walks call RicordaSelezione before they come here.
void TC_SCHEMA::SelezionaElemento(NodoSchema& nodo, std::size_t p) {
    AzzeraStati(5);
    SimboloElemento(nodo, p).Selezionato = 1;
    NodoSelezionato = &nodo;
    NodoCorrente = &nodo;
    const std::size_t nc = nodo.Componenti.size();
    if (p <= nc) {
        TipoSelezione = SelezioneComponente;
        IndiceComponente = static_cast<std::uint8_t>(p);
        IndiceRamo = 0;
    } else {
        // The component cursor has passed every component, as the walk leaves it.
        TipoSelezione = SelezioneRamo;
        IndiceComponente = static_cast<std::uint8_t>(nc);
        IndiceRamo = static_cast<std::uint8_t>(p - nc);
    }
    Ridisegna();
}

// The start of the walk is the generator: its symbol is marked, while the selection is held as the
// first node with both indices 0.
void TC_SCHEMA::SelezionaInizio() {
    AzzeraStati(5);
    Seleziona(true, Nodi.empty() ? nullptr : Nodi.front().get(), 0, 0);
    Intestazione.Simbolo.Selezionato = 1;
    Ridisegna();
}

bool TC_SCHEMA::SelezionaSuccessivo() {
    RicordaSelezione();
    if (Nodi.empty()) return false;
    // From the generator, or a node that is not in the list, the walk starts before the first
    // node.
    const bool daNodo = InLista(NodoSelezionato);
    std::size_t i = daNodo ? NodoSelezionato->IndiceLista : 0;
    std::size_t p = daNodo ? PosizioneSelezione() : 0;
    const std::size_t inizio = i;
    for (;;) {
        NodoSchema& nodo = *Nodi[i];
        // From the last element of a node the search passes over nodes without elements. If node 0
        // is at its end, node 1 is empty and node 2 has one element, that element is selected.
        if (p < nodo.NumeroElementi()) {
            SelezionaElemento(nodo, p + 1);
            return true;
        }
        if (i + 1 >= Nodi.size()) break;
        ++i;
        p = 0;
    }
    // No later element. A node selection moves to the last node; a selected element stays
    // selected, rather than leaving its kind on a node that has no such element.
    if (i != inizio && TipoSelezione != SelezioneComponente && TipoSelezione != SelezioneRamo) {
        NodoSelezionato = Nodi.back().get();
        NodoCorrente = NodoSelezionato;
        IndiceComponente = 0;
        IndiceRamo = 0;
    }
    return false;
}

void TC_SCHEMA::SelezionaPrecedente() {
    RicordaSelezione();
    if (!InLista(NodoSelezionato)) {
        SelezionaInizio();
        return;
    }
    std::size_t i = NodoSelezionato->IndiceLista;
    std::size_t p = PosizioneSelezione();
    for (;;) {
        // Positions 0 and 1 both have nothing before them at this node, so the search goes back to
        // an earlier one.
        if (p > 1) {
            SelezionaElemento(*Nodi[i], p - 1);
            return;
        }
        // Nothing earlier at this node: the last element of the previous node with one.
        if (i == 0) {
            SelezionaInizio();
            return;
        }
        --i;
        // One past the last element, so that the next turn selects p - 1: four elements give 5 and
        // select the fourth. An empty node gives 1 and the search moves on to the node before it.
        p = Nodi[i]->NumeroElementi() + 1;
    }
}

void TC_SCHEMA::SelezionaFine() {
    if (Nodi.empty()) return;
    RicordaSelezione();
    NodoSchema& ultimo = *Nodi.back();
    if (ultimo.NumeroElementi() > 0) {
        SelezionaElemento(ultimo, ultimo.NumeroElementi());
        return;
    }
    // An element stays selected: the last one of the list takes its place.
    if (TipoSelezione == SelezioneComponente || TipoSelezione == SelezioneRamo) {
        for (auto n = Nodi.rbegin(); n != Nodi.rend(); ++n) {
            if ((*n)->NumeroElementi() > 0) {
                SelezionaElemento(**n, (*n)->NumeroElementi());
                return;
            }
        }
    }
    NodoSelezionato = &ultimo;
    NodoCorrente = &ultimo;
    IndiceComponente = 0;
    IndiceRamo = 0;
}

void TC_SCHEMA::SelezionaComponente(NodoSchema& nodo, std::uint8_t indice) {
    // Does nothing while SincronizzaOutline is off. The index counts from 1, so 0 is refused along
    // with anything past the end. Unlike SelezionaEvidenziato this does not call MostraInOutline,
    // so the choice is not sent back to the outline.
    if (!SincronizzaOutline || !InLista(&nodo) || indice < 1 || indice > nodo.Componenti.size())
        return;
    AzzeraStati(3);
    Seleziona(false, &nodo, indice, 0);
    nodo.Componenti[indice - 1u]->Simbolo.Selezionato = 1;
    Ridisegna();
}

void TC_SCHEMA::MostraInOutline(const void* linea) {
    if (OutlineCT && linea) OutlineCT->SelezionaLinea(linea);
}

// Checks that both selections, the current node and the highlighted node still refer to things
// that exist. Editing functions must leave the schematic in a state where this holds.
bool TC_SCHEMA::SelezioneValida() const {
    auto esiste = [&](const NodoSchema* n) {
        // Compares addresses only and never reads through n, so a pointer to a deleted node is
        // detected without being followed. Null is accepted, since a selected generator has no
        // node.
        return !n ||
               std::any_of(Nodi.begin(), Nodi.end(), [&](const auto& k) { return k.get() == n; });
    };
    auto valida = [&](std::uint8_t tipo, const NodoSchema* nodo, std::uint8_t componente,
                      std::uint8_t ramo) {
        // Must come first: the cases below read the node's lists, which is only possible once the
        // node is known to exist.
        if (!esiste(nodo)) return false;
        switch (tipo) {
        case SelezioneNessuna:
        case SelezioneNodo:
            return true;
        case SelezioneComponente:
            return nodo && componente >= 1 && componente <= nodo->Componenti.size();
        case SelezioneRamo:
            return nodo && ramo >= 1 && ramo <= nodo->Rami.size();
        default:
            return false;
        }
    };
    return valida(TipoSelezione, NodoSelezionato, IndiceComponente, IndiceRamo) &&
           valida(TipoSelezionePrecedente, NodoSelezionatoPrecedente, IndiceComponentePrecedente,
                  IndiceRamoPrecedente) &&
           esiste(NodoCorrente) && esiste(NodoEvidenziato);
}

// --- Hit tests ---

bool TC_SCHEMA::EvidenziaPunto(int x, int y) {
    // Set while a block is inserted or a node deleted, when the node list is in the middle of a
    // change.
    if (HitTestBloccati) return false;
    if (ModificaNodi) return EvidenziaNodo(x, y);
    // The first element under the point is the one: the generator wins over every element,
    // an earlier node over a later one, a component over a branch. When it is highlighted
    // already nothing changes, so that overlapping symbols never take turns.
    const ElementoTrovato e = ElementoInPunto(x, y);
    SimboloLibreria* s = nullptr;
    // In a hit result the node kind stands for the generator, and the index counts from 1 within
    // components or branches.
    if (e.Tipo == SelezioneNodo)
        s = &Intestazione.Simbolo;
    else if (e.Tipo == SelezioneComponente)
        s = &e.Nodo->Componenti[e.Indice - 1u]->Simbolo;
    else if (e.Tipo == SelezioneRamo)
        s = &e.Nodo->Rami[e.Indice - 1u]->Simbolo;
    if (!s || s->Evidenziato) return false;
    AzzeraStati(1);
    s->Evidenziato = 1;
    Ridisegna();
    return true;
}

bool TC_SCHEMA::EvidenziaNodo(int x, int y) {
    if (HitTestBloccati) return false;
    NodoSchema* n = NodoInPunto(x, y);
    // A miss keeps the node highlighted before.
    if (!n) return false;
    NodoEvidenziato = n;
    Ridisegna();
    return true;
}

bool TC_SCHEMA::SelezionaEvidenziato() {
    if (ModificaNodi) {
        // While nodes are being edited only the current node moves; the selection stays as it was.
        if (!InLista(NodoEvidenziato)) return false;
        NodoCorrente = NodoEvidenziato;
        Ridisegna();
        return true;
    }
    SimboloLibreria& generatore = Intestazione.Simbolo;
    if (generatore.Evidenziato) {
        // Already selected: false tells the caller that nothing changed, and neither the previous
        // selection nor the drawing is touched.
        if (generatore.Selezionato) return false;
        AzzeraStati(3);
        generatore.Selezionato = 1;
        generatore.Evidenziato = 0;
        // A null node means the generator. The current node becomes null as well, and
        // SelezionaSuccessivo then starts from the first node's first element.
        Seleziona(true, nullptr, 0, 0);
        Ridisegna();
        return true;
    }
    auto prendi = [&](SimboloLibreria& s) {
        AzzeraStati(3);
        s.Selezionato = 1;
        s.Evidenziato = 0;
    };
    for (auto& n : Nodi) {
        for (std::size_t i = 0; i < n->Componenti.size(); ++i) {
            ComponenteSchema& c = *n->Componenti[i];
            if (!c.Simbolo.Evidenziato) continue;
            if (c.Simbolo.Selezionato) return false;
            prendi(c.Simbolo);
            Seleziona(false, n.get(), static_cast<std::uint8_t>(i + 1), 0);
            // Only components carry an outline link, so the branch case below has no such call.
            MostraInOutline(c.LinkOutline);
            Ridisegna();
            return true;
        }
        for (std::size_t i = 0; i < n->Rami.size(); ++i) {
            RamoSchema& r = *n->Rami[i];
            if (!r.Simbolo.Evidenziato) continue;
            if (r.Simbolo.Selezionato) return false;
            prendi(r.Simbolo);
            Seleziona(false, n.get(), 0, static_cast<std::uint8_t>(i + 1));
            Ridisegna();
            return true;
        }
    }
    return false;
}

void TC_SCHEMA::NodoSuccessivo() {
    // Stops at the last node without wrapping round. Only the current node moves, so
    // CancellaComponente, which wants the selected node to be the current one, refuses until they
    // agree again.
    if (!InLista(NodoCorrente) || NodoCorrente->IndiceLista + 1u >= Nodi.size()) return;
    NodoCorrente = Nodi[NodoCorrente->IndiceLista + 1u].get();
    Ridisegna();
}

void TC_SCHEMA::NodoPrecedente() {
    if (!InLista(NodoCorrente) || NodoCorrente->IndiceLista == 0) return;
    NodoCorrente = Nodi[NodoCorrente->IndiceLista - 1u].get();
    Ridisegna();
}
