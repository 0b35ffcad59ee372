/*
 * Turns mouse movement on a plan sheet into moves of the drawing's layers, molecules and vertices,
 * and makes linked elements follow the one dragged. Entry i of the element index is drawn on layer
 * i + 1, so positions handed to the model are 1-based. Free functions work out who is linked, from
 * index entries or by walking the schematic; the TrascinamentoPianta methods then make each linked
 * layer current, select its joining molecule, move it and put the user's selection back. Each
 * movement is the difference from UltimoX and UltimoY, which must hold the starting point before
 * the first call of a drag.
 */
#include "plan/Trascinamento.h"

#include "drawing/PaintVettoriale.h"
#include "model/SchemaBase.h"
#include "plan/SchemaSup.h"

namespace {

// Compares the node order alone. The plant is not part of the test, so ElementiCollegati records
// separately, in Sposta, whether the plants match.
bool StessoNodo(const RecElementoSchema& e, const RecElementoSchema& q) {
    return q.OrdineNodo == e.OrdineNodo;
}

// q is the element that feeds e's node: the pipe run leading to it, or the generator of a
// node without parent. The feeding reference is a record number of the kind it names, so a
// pipe run whose record number equals the plant's is not taken for the generator's.
bool Alimenta(const RecElementoSchema& e, const RecElementoSchema& q) {
    return q.Tipo == e.TipoAlimentazione && q.NumeroRecord == e.Alimentazione &&
           q.Impianto == e.Impianto;
}

} // namespace

// Tests every other entry against the active one; ruolo, the role of the dragged molecule, decides
// which links count. attivo is a 0-based index, and one outside the list gives an empty result,
// while the positions returned are 1-based layer numbers.
std::vector<ElementoCollegato> ElementiCollegati(const std::vector<RecElementoSchema>& elenco,
                                                 std::int32_t attivo, std::uint8_t ruolo) {
    std::vector<ElementoCollegato> collegati;
    if (attivo < 0 || static_cast<std::size_t>(attivo) >= elenco.size()) return collegati;
    const RecElementoSchema& e = elenco[static_cast<std::size_t>(attivo)];
    const bool riferimento = ruolo == RuoloMolecola::Collettore;
    const bool secondo = ruolo == RuoloMolecola::SecondoRiferimento;
    for (std::size_t i = 0; i < elenco.size(); ++i) {
        if (static_cast<std::int32_t>(i) == attivo) continue;
        const RecElementoSchema& q = elenco[i];
        // Elements on the same node are linked unless the reference molecule (Collettore) is
        // dragged, which instead links elements whose Nodo equals the active one's Attributi. The
        // second reference adds the feeding pipe run and the same plant's generator whose
        // Attributi names this node.
        const bool collegato = (StessoNodo(e, q) && !riferimento) ||
                               (secondo && q.Tipo == RecElementoSchema::Tronco && Alimenta(e, q)) ||
                               (riferimento && q.Nodo == e.Attributi && !StessoNodo(e, q)) ||
                               (secondo && q.Tipo == RecElementoSchema::Generatore &&
                                q.Attributi == e.Nodo && q.Impianto == e.Impianto);
        if (!collegato) continue;
        collegati.push_back(
            {static_cast<std::int32_t>(i + 1), MolecolaCollegata(e, q), q.Impianto == e.Impianto});
    }
    return collegati;
}

// Picks which molecule of q meets e: 100 when q feeds e from another node, 114 otherwise. For
// example, if e has node order 3 and is fed by pipe run record 7, that run with node order 2 gives
// 100; an element with node order 3 gives 114.
std::int32_t MolecolaCollegata(const RecElementoSchema& e, const RecElementoSchema& q) {
    const bool alimentatore =
        q.Tipo == RecElementoSchema::Tronco || q.Tipo == RecElementoSchema::Generatore;
    return alimentatore && Alimenta(e, q) && !StessoNodo(e, q) ? 100 : 114;
}

// Lists the given run first, then the manifolds and runs below it. If run 4 leads to a node with
// manifold 2 and branches 5 and 6, the result is 4, 2, 5, whatever hangs below 5, then 6. A
// negative or unknown record gives an empty list.
std::vector<ElementoAValle> RamoAValle(const TC_SCHEMA_BASE& schema, std::int32_t recordTronco) {
    std::vector<ElementoAValle> elementi;
    if (recordTronco < 0) return elementi;
    const RamoSchema* inizio = nullptr;
    for (const auto& n : schema.Nodi) {
        for (const auto& r : n->Rami)
            if (r->RecordTronco == recordTronco) {
                inizio = r.get();
                break;
            }
        if (inizio) break;
    }
    if (!inizio) return elementi;
    // Depth first without recursion: a schematic may be a long chain of nodes.
    std::vector<const RamoSchema*> daVisitare{inizio};
    while (!daVisitare.empty()) {
        const RamoSchema* r = daVisitare.back();
        daVisitare.pop_back();
        if (r->RecordTronco >= 0) elementi.push_back({r->RecordTronco, RecElementoSchema::Tronco});
        const NodoSchema* figlio = r->Figlio;
        if (!figlio) continue;
        for (const auto& c : figlio->Componenti)
            if (c->RecordCollettore >= 0)
                elementi.push_back({c->RecordCollettore, RecElementoSchema::Collettore});
        // Pushed in reverse because the stack pops from the back: the node's first branch is then
        // visited first.
        for (auto it = figlio->Rami.rbegin(); it != figlio->Rami.rend(); ++it)
            daVisitare.push_back(it->get());
    }
    return elementi;
}

// Starts from base, so fields the layer does not hold keep their values; a layer out of range
// returns base unchanged. Pairs are numbered 1 to 14.
DatiPosizione PosizioneLivello(const TC_VETTORIALE& modello, int livello,
                               const DatiPosizione& base) {
    DatiPosizione p = base;
    if (livello < 0 || livello > TC_VETTORIALE::kUltimoLivello) return p;
    const TAssociazioniLivelloRec& a = modello.Associazioni[livello];
    for (int k = 1; k <= 14; ++k) p.Coppie[k] = {a.Voci[k].NumeroTubo, a.Voci[k].NumeroCircuito};
    p.ValoreMemorizzato = a.ValoreMemorizzato;
    p.ScostamentoPernoX = a.ScostamentoPernoX;
    p.ScostamentoPernoY = a.ScostamentoPernoY;
    return p;
}

// The layer and selection to put back after visiting other layers. The pointers are borrowed from
// the model, so nothing may remove or relocate those records between Ricorda and Ripristina.
struct TrascinamentoPianta::Selezione {
    std::int32_t Livello = 0;
    TMolecolaRec* Molecola = nullptr;
    TVerticeRec* Vertice = nullptr;
    TEntitaRec* Entita = nullptr;
};

TrascinamentoPianta::TrascinamentoPianta(TPaintVettoriale& controllo, TC_SCHEMA_SUP& indice)
    : controllo_(controllo), indice_(indice) {}

// Layer 1 is entry 0. Layer 0, or a layer beyond the index, has no element and gives -1.
std::int32_t TrascinamentoPianta::Attivo() const {
    const std::int32_t e = controllo_.Modello().LivelloCorrente - 1;
    if (e < 0 || static_cast<std::size_t>(e) >= indice_.Elementi.size()) return -1;
    return e;
}

// Works on the model's current layer, so the caller must set LivelloCorrente first. An element
// with 4 branches passes 5 to both calls.
void LegaCircuitiLivello(TPaintVettoriale& controllo, std::int16_t derivazioni) {
    TC_VETTORIALE& v = controllo.Modello();
    v.ImpostaCircuiti(derivazioni + 1, 100, 114);
    v.AssociaDerivazioni(derivazioni + 1, v.LivelloCorrente);
    controllo.SetRefFocus(0);
}

void TrascinamentoPianta::LegaElemento(std::int32_t posizione) {
    TC_VETTORIALE& v = controllo_.Modello();
    if (posizione < 1 || static_cast<std::size_t>(posizione) > indice_.Elementi.size()) return;
    const RecElementoSchema& q = indice_.Elementi[static_cast<std::size_t>(posizione - 1)];
    // Must precede LegaCircuitiLivello, which reads the current layer.
    v.LivelloCorrente = posizione;
    LegaCircuitiLivello(controllo_, q.NumeroDerivazioni);
    const int modo = q.Tipo == RecElementoSchema::Collettore ? TC_VETTORIALE::kSchemaCollettore
                     : q.Tipo == RecElementoSchema::Tronco   ? TC_VETTORIALE::kSchemaTronco
                                                             : TC_VETTORIALE::kSchemaGeneratore;
    v.AssociaSchema(modo, q.Posizione2D);
}

// The vertex and entity are cleared because they may belong to the molecule selected before,
// possibly on another layer.
void TrascinamentoPianta::Seleziona(std::int32_t numero) {
    TC_VETTORIALE& v = controllo_.Modello();
    v.MolecolaSelezionata = v.CercaMolecola(numero, v.LivelloCorrente);
    v.VerticeSelezionato = nullptr;
    v.EntitaSelezionata = nullptr;
}

TrascinamentoPianta::Selezione TrascinamentoPianta::Ricorda() const {
    const TC_VETTORIALE& v = controllo_.Modello();
    return {v.LivelloCorrente, v.MolecolaSelezionata, v.VerticeSelezionato, v.EntitaSelezionata};
}

// The layer is assigned again after LegaElemento, which returns without touching it when the saved
// layer has no element. The selection goes last, so it replaces whatever the visited layers left.
void TrascinamentoPianta::Ripristina(const Selezione& s) {
    LegaElemento(s.Livello);
    TC_VETTORIALE& v = controllo_.Modello();
    v.LivelloCorrente = s.Livello;
    v.MolecolaSelezionata = s.Molecola;
    v.VerticeSelezionato = s.Vertice;
    v.EntitaSelezionata = s.Entita;
}

// Drags a whole element or, with another tool, the active plant or all layers. With linked nodes
// on, the element's kind decides how far the move spreads.
void TrascinamentoPianta::TrascinaMovimento(bool attivo, std::uint8_t strumento, std::int32_t x,
                                            std::int32_t y) {
    if (!attivo) return;
    const std::int32_t dx = x - UltimoX, dy = y - UltimoY;
    TC_VETTORIALE& v = controllo_.Modello();
    if (strumento == StrumentoElemento) {
        if (!v.NodiCollegati) {
            controllo_.SpostaMolecole(dx, dy, 0);
        } else {
            switch (indice_.TipoElemento(Attivo())) {
            case RecElementoSchema::Collettore:
                // The trunk stretches: the feeding pipe still arrives at molecule 114.
                controllo_.SpostaMolecole(dx, dy, 1);
                break;
            case RecElementoSchema::Generatore:
                controllo_.SpostaMolecole(dx, dy, 2);
                break;
            default: {
                auto& molecole = v.Molecole(v.LivelloCorrente);
                // TrascinaRamoCollegato does nothing without a selected molecule, so one of the
                // run's own is selected; an empty layer leaves it null and nothing moves.
                v.MolecolaSelezionata = molecole.empty() ? nullptr : &molecole.back();
                TrascinaRamoCollegato(dx, dy);
                break;
            }
            }
        }
    } else if (MuoviSoloAttivo) {
        TraslaImpiantoAttivo(dx, dy);
    } else {
        controllo_.TraslaTuttiLivelli(dx, dy);
    }
    Modificato = true;
    controllo_.Disegna(1);
    UltimoX = x;
    UltimoY = y;
    controllo_.FPanMosso = true;
}

// Handles a vertex drag or a molecule drag, according to the control's flags. Linked elements
// follow only while NodiCollegati is on.
void TrascinamentoPianta::TrascinaSelezione(std::int32_t x, std::int32_t y) {
    TC_VETTORIALE& v = controllo_.Modello();
    const std::int32_t dx = x - UltimoX, dy = y - UltimoY;
    double mdx = 0, mdy = 0;
    bool fine = false;
    if (controllo_.FTrascinaVertice) {
        if (!v.NodiCollegati) {
            Modificato = true;
            controllo_.TrascinaVertice(x, y, mdy, mdx, fine);
            controllo_.Disegna(1);
            return;
        }
        TEntitaRec* e = v.EntitaSelezionata;
        if (!e) return;
        const bool trasparente = e->Tipo == TipoEntita::LineaTrasparente;
        const bool primo = !e->Vertici.empty() && v.VerticeSelezionato == &e->Vertici.front();
        if (!primo || trasparente) {
            Modificato = true;
            controllo_.TrascinaVertice(x, y, mdy, mdx, fine);
            // Linked elements follow only when TrascinaVertice has set fine, and not for a
            // transparent line.
            if (fine && !trasparente) TrascinaNodiCollegati(dx, dy);
            controllo_.Disegna(1);
            UltimoX = x;
            UltimoY = y;
        } else if (v.MolecolaSelezionata) {
            // Dragging a pipe's first vertex drags its terminal: the pipe's number is the
            // circuit's.
            Modificato = true;
            // The drag changes here from vertex to molecule without moving anything. UltimoX and
            // UltimoY stay put, so the next call makes up the distance: from 50, with 54 now and
            // 57 next, it moves by 7.
            controllo_.FTrascinaVertice = false;
            controllo_.FTrascinaMolecola = true;
            v.MolecolaSelezionata = v.CercaCircuito(v.MolecolaSelezionata->Numero);
            v.VerticeSelezionato = nullptr;
            v.EntitaSelezionata = nullptr;
        }
        return;
    }
    if (!controllo_.FTrascinaMolecola) return;
    Modificato = true;
    controllo_.SpostaSelezione(dx, dy);
    if (const TMolecolaRec* m = v.MolecolaSelezionata; m && v.NodiCollegati) {
        const bool collettore = indice_.TipoElemento(Attivo()) == RecElementoSchema::Collettore;
        // Molecule 114 pulls the linked elements for every kind, molecule 100 for all but a
        // manifold.
        if (m->Numero == 114 || (!collettore && m->Numero == 100)) TrascinaNodiCollegati(dx, dy);
    }
    controllo_.Disegna(1);
    UltimoX = x;
    UltimoY = y;
}

// The links are found before the loop because Seleziona replaces the molecule whose role they
// depend on. Elements of another plant are visited but not moved.
void TrascinamentoPianta::TrascinaNodiCollegati(std::int32_t dx, std::int32_t dy) {
    TC_VETTORIALE& v = controllo_.Modello();
    const TMolecolaRec* m = v.MolecolaSelezionata;
    const std::int32_t e = Attivo();
    if (!m || e < 0) return;
    const auto collegati = ElementiCollegati(indice_.Elementi, e, m->Ruolo);
    if (collegati.empty()) return;
    const Selezione s = Ricorda();
    for (const ElementoCollegato& c : collegati) {
        LegaElemento(c.Posizione);
        Seleziona(c.Molecola);
        if (c.Sposta) controllo_.SpostaSelezione(dx, dy);
    }
    Ripristina(s);
}

void TrascinamentoPianta::TrascinaRamoCollegato(std::int32_t dx, std::int32_t dy) {
    TC_VETTORIALE& v = controllo_.Modello();
    const std::int32_t e = Attivo();
    if (!v.MolecolaSelezionata || e < 0) return;
    // The walk runs on the active element's plant.
    if (indice_.ElementoCorrente != e) indice_.SelezionaElemento(e);
    const RecElementoSchema attivo = indice_.Elementi[static_cast<std::size_t>(e)];
    // The list includes the active run itself, so the loop below moves it too.
    const auto aValle = RamoAValle(indice_.SchemaLavoro, attivo.NumeroRecord);
    const Selezione s = Ricorda();
    for (const ElementoAValle& a : aValle) {
        std::int32_t posizione = 0;
        const RecElementoSchema* q = indice_.CercaElemento(a.Record, a.Tipo, posizione);
        // Not on this sheet.
        if (!q) continue;
        LegaElemento(posizione);
        Seleziona(MolecolaCollegata(attivo, *q));
        const bool stesso = posizione == e + 1;
        // The active run uses mode 1, as a dragged manifold does; elements downstream use mode 0,
        // as in an unlinked drag.
        controllo_.SpostaMolecole(dx, dy, stesso ? 1 : 0);
    }
    Ripristina(s);
}

// Shifts every layer whose entry has the active element's plant number. Layer 0, the sheet
// background, is not reached, since entries start at layer 1.
void TrascinamentoPianta::TraslaImpiantoAttivo(std::int32_t dx, std::int32_t dy) {
    const std::int32_t e = Attivo();
    if (e < 0) return;
    const std::int16_t impianto = indice_.Elementi[static_cast<std::size_t>(e)].Impianto;
    for (std::size_t i = 0; i < indice_.Elementi.size(); ++i)
        if (indice_.Elementi[i].Impianto == impianto)
            controllo_.TraslaLivello(static_cast<int>(i + 1), dx, dy);
}
