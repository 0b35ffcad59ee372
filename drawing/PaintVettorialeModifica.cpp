// Editing through the painting control: drags of vertices, handles and molecules by pixel
// deltas, vertex insertion and deletion, terminal rotation, the model's circuit and legend
// operations, the rubber-band window, dynamic zoom and the cross-hair.

#include "PaintVettoriale.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace platform;

namespace {

// The valve molecules of a terminal numbered n.
std::int32_t ValvolaA(std::int32_t n) {
    // Terminal 7 has its valves at 107 and, from ValvolaB, at -107. Both functions must agree with
    // the numbers given to the molecules.
    return n + 100;
}
std::int32_t ValvolaB(std::int32_t n) {
    return -n - 100;
}

} // namespace

void TPaintVettoriale::SpostaMolecola(TMolecolaRec* m, double dx, double dy) const {
    // Null is accepted, so callers pass the result of a search straight in and a missing valve is
    // simply not moved.
    if (!m) return;
    // Only the molecule's own position changes. Its vertices are relative to it and follow without
    // being touched.
    m->X += dx;
    m->Y += dy;
}

// --- Drags ---

void TPaintVettoriale::InizioTrascinamento(int x, int y) {
    TC_VETTORIALE& v = *modello_;
    // The previous pick is dropped before the search, so a press that hits nothing leaves no
    // vertex to drag.
    FTrascinaVertice = false;
    v.VerticeSelezionato = nullptr;
    v.EntitaSelezionata = nullptr;
    TMolecolaRec* m = v.MolecolaSelezionata;
    if (!m) return;
    // ProvaVertice is not told the molecule, so the origin has to be set before the first test.
    OrigineMolecola(*m);
    for (TEntitaRec& e : m->Entita) {
        // Zero means the entity has no vertices to grab. The 1 and 2 are the same values that the
        // drawing code passes to MezzaPresa for the grips of pipes and links. Links can be grabbed
        // only while they are shown.
        int k = 0;
        if (e.Tipo == TipoEntita::LineaDoppia) k = 1;
        if (e.Tipo == TipoEntita::LineaTrasparente && v.AttacchiVisibili) k = 2;
        if (k == 0) continue;
        for (TVerticeRec& vr : e.Vertici) {
            if (ProvaVertice(x, y, vr, k)) {
                // The first hit in list order wins when grips overlap. The address is kept for the
                // whole drag, so the vertex must not be removed or moved in memory meanwhile.
                v.VerticeSelezionato = &vr;
                v.EntitaSelezionata = &e;
                FTrascinaVertice = true;
                return;
            }
        }
    }
}

// Puts the picked vertex under the mouse and reports how far it moved, in drawing units. Note that
// dy comes before dx in the parameters. If the vertex is the start of its entity, `primo` is set
// and the following vertices, the linked end, the terminal and its valves are taken along.
void TPaintVettoriale::TrascinaVertice(int x, int y, double& dy, double& dx, bool& primo) {
    TC_VETTORIALE& v = *modello_;
    dx = dy = 0;
    primo = false;
    TMolecolaRec* m = v.MolecolaSelezionata;
    TVerticeRec* vertice = v.VerticeSelezionato;
    if (!m || !vertice || FScalaX == 0 || FScalaY == 0) return;
    // The molecule's position on the control in pixels. With 200 here, a mouse at 260 and a scale
    // of 2, the vertex gets X 30.
    const int ox = SX(m->X) + scostaX_ + FCentroX;
    const int oy = SY(m->Y) + scostaY_ + FCentroY;
    const double vecchioX = vertice->X, vecchioY = vertice->Y;
    vertice->X = (x - ox) / FScalaX;
    vertice->Y = (y - oy) / FScalaY;
    dx = vertice->X - vecchioX;
    dy = vertice->Y - vecchioY;
    TEntitaRec* e = v.EntitaSelezionata;
    // The deltas are already set at this point, so the caller gets them even when no entity is
    // selected.
    if (!e || e->Vertici.empty()) return;
    primo = &e->Vertici.front() == vertice;
    if (!primo) return;

    // The pipe's next vertices follow its start, less and less (or all alike on a rigid pipe).
    const int seguono = v.VerticiTrascinati;
    if (seguono > 0) {
        const bool estremoCollegato = v.EstremoFluttuante != 0;
        // The linked end counts as one more vertex, which makes the pull fade more slowly along
        // the pipe.
        const int n = static_cast<int>(e->Vertici.size()) + (estremoCollegato ? 1 : 0);
        // With 4 vertices and no link the followers move by 3/4, 2/4 and 1/4 of the drag; with a
        // link n is 5 and they move by 4/5, 3/5 and 2/5.
        auto peso = [n](int j) { return n == 0 ? 0.0 : static_cast<double>(n - j) / n; };
        int j = 0;
        int mossi = 0;
        for (auto it = std::next(e->Vertici.begin()); it != e->Vertici.end() && mossi < seguono;
             ++it, ++mossi) {
            // On a rigid pipe j stays 0, so the weight stays 1 and the followers move by the full
            // drag.
            if (!v.TuboRigido) ++j;
            it->X += peso(j) * dx;
            it->Y += peso(j) * dy;
        }
        // The linked end: where the pipe meets the element moves with the last weight.
        if (estremoCollegato && TC_VETTORIALE::LivelloValido(v.LivelloCorrente)) {
            TEntitaRec* attacco = v.CercaAssociazione(m->Numero, v.LivelloCorrente);
            if (attacco && !attacco->Vertici.empty()) {
                // j still has the value of the last vertex moved, so the pipe and the element it
                // meets shift by the same amount and stay joined.
                attacco->Vertici.front().X += peso(j) * dx;
                attacco->Vertici.front().Y += peso(j) * dy;
            }
        }
    }
    // The terminal at the pipe's start goes with it, with its two valves.
    if (TMolecolaRec* terminale = v.CercaCircuito(m->Numero)) {
        SpostaMolecola(terminale, dx, dy);
        const int l = v.LivelloCorrente;
        // The valves are separate molecules, found by number on the current layer, and would stay
        // behind if only the terminal moved.
        SpostaMolecola(v.CercaMolecola(ValvolaA(terminale->Numero), l), dx, dy);
        SpostaMolecola(v.CercaMolecola(ValvolaB(terminale->Numero), l), dx, dy);
    }
}

void TPaintVettoriale::TrascinaSegmento(int x, int y, double& dy, double& dx) {
    TC_VETTORIALE& v = *modello_;
    dx = dy = 0;
    TMolecolaRec* m = v.MolecolaSelezionata;
    if (!m || FScalaX == 0 || FScalaY == 0) return;
    TManigliaRec* h = nullptr;
    // The remembered handle is only compared by address, not read, until it is found among the
    // selected molecule's handles. A pointer left from another selection therefore ends the drag
    // without harm to the data.
    for (TManigliaRec& candidata : m->Maniglie)
        if (&candidata == manigliaSelezionata_) h = &candidata;
    if (!h) return;
    const int ox = SX(m->X) + scostaX_ + FCentroX;
    const int oy = SY(m->Y) + scostaY_ + FCentroY;
    const double nx = (x - ox) / FScalaX, ny = (y - oy) / FScalaY;
    // A handle of type 0 moves only vertically and one of type 1 only horizontally; the other
    // types move both ways.
    if (h->Tipo != 0) dx = nx - h->X;
    if (h->Tipo != 1) dy = ny - h->Y;
    // Moves a handle together with the vertex it stands for. Either may be null: CancellaVertice
    // clears the vertex of a handle whose vertex is deleted.
    auto sposta = [](TManigliaRec* q, double ddx, double ddy) {
        if (!q) return;
        q->X += ddx;
        q->Y += ddy;
        if (q->Vertice) {
            q->Vertice->X += ddx;
            q->Vertice->Y += ddy;
        }
    };
    sposta(h, dx, dy);
    // In a very short ring the neighbours can be the handle itself or one another; these tests
    // keep a handle from being moved twice.
    if (h->Successiva != h) sposta(h->Successiva, dx, dy);
    if (h->Precedente != h && h->Precedente != h->Successiva) sposta(h->Precedente, dx, dy);
    // Each dependent handle follows along one axis only. Types 2 and 4 send dx to the first and dy
    // to the second, types 3 and 5 the reverse.
    if (h->Tipo == 2 || h->Tipo == 4) {
        sposta(h->Dipendenza1, dx, 0);
        sposta(h->Dipendenza2, 0, dy);
    } else if (h->Tipo == 3 || h->Tipo == 5) {
        sposta(h->Dipendenza1, 0, dy);
        sposta(h->Dipendenza2, dx, 0);
    }
    // Every second handle sits halfway between its neighbours.
    int i = 0;
    const std::size_t n = m->Maniglie.size();
    for (TManigliaRec& q : m->Maniglie) {
        ++i;
        // Counting starts at 1, so the 2nd, 4th and later even handles are placed again:
        // neighbours at X 10 and 30 give 20. Only the handle is moved here, not its vertex.
        if (i % 2 != 0) continue;
        const TManigliaRec* prec = q.Precedente;
        const TManigliaRec* succ =
            static_cast<std::size_t>(i) == n ? &m->Maniglie.front() : q.Successiva;
        if (!prec || !succ) continue;
        q.X = (prec->X + succ->X) / 2;
        q.Y = (prec->Y + succ->Y) / 2;
    }
}

void TPaintVettoriale::SpostaSelezione(int dx, int dy) {
    TC_VETTORIALE& v = *modello_;
    TMolecolaRec* m = v.MolecolaSelezionata;
    if (!m || FScalaX == 0 || FScalaY == 0) return;
    // Pixels become drawing units: 30 pixels at scale 1.5 are 20 units.
    const double mx = dx / FScalaX, my = dy / FScalaY;
    if (m->Ruolo == RuoloMolecola::Collettore) {
        // SpostaSchema moves molecules against its arguments, hence the changed signs: a dx of 10
        // goes in as -10, is subtracted there, and the molecules move by +10 along with the
        // manifold.
        SpostaSchema(-dx, -dy, v.VerticiTrascinati);
        SpostaMolecola(m, mx, my);
        return;
    }
    SpostaMolecola(m, mx, my);
    if (m->Ruolo != RuoloMolecola::Terminale && m->Ruolo != RuoloMolecola::SecondoRiferimento)
        return;
    // The start of the circuit's pipe follows its terminal, the reverse of what TrascinaVertice
    // does. Here only that first vertex moves and the rest of the pipe stays.
    if (TMolecolaRec* fine = v.CercaFineCircuito(m->Numero)) {
        if (!fine->Entita.empty() && !fine->Entita.front().Vertici.empty()) {
            TVerticeRec& primo = fine->Entita.front().Vertici.front();
            primo.X += mx;
            primo.Y += my;
        }
    }
    const int l = v.LivelloCorrente;
    SpostaMolecola(v.CercaMolecola(ValvolaA(m->Numero), l), mx, my);
    SpostaMolecola(v.CercaMolecola(ValvolaB(m->Numero), l), mx, my);
}

// Shifts the drawing of the current layer against the given pixels and bends the circuit ends to
// suit. Vertices of a circuit end move with the given sign, by a weight that grows from the last
// vertex to the first.
void TPaintVettoriale::SpostaSchema(int dx, int dy, int conteggio) {
    TC_VETTORIALE& v = *modello_;
    const int l = v.LivelloCorrente;
    if (!TC_VETTORIALE::LivelloValido(l) || FScalaX == 0 || FScalaY == 0) return;
    const double mx = dx / FScalaX, my = dy / FScalaY;
    const bool rigido = v.TuboRigido != 0;
    for (TMolecolaRec& m : v.Molecole(l)) {
        // Molecules with roles 2 to 6 keep their position.
        if (m.Ruolo < 2 || m.Ruolo > 6) SpostaMolecola(&m, -mx, -my);
        if (m.Ruolo != RuoloMolecola::FineCircuito) continue;
        for (TEntitaRec& e : m.Entita) {
            const int n = static_cast<int>(e.Vertici.size());
            // From n, f falls by one per vertex, so 4 vertices move by 1/4, 2/4 and 3/4 from the
            // last backwards, and the first by the whole. On a rigid pipe f is 0 and the weight is
            // 1 throughout.
            int f = rigido ? 0 : n;
            int i = 0;
            for (auto it = e.Vertici.rbegin(); it != e.Vertici.rend(); ++it) {
                ++i;
                const bool primo = std::next(it) == e.Vertici.rend();
                // Counted from the end, the second vertex of a circle is the one with its radius;
                // shifting it would change the circle's size.
                if (e.Tipo == TipoEntita::Cerchio && i == 2) continue;
                // On a rigid pipe the last `conteggio` vertices, at most 9, stay where they are.
                // The first vertex is never held back by this.
                if (e.Tipo == TipoEntita::LineaDoppia && rigido && i <= conteggio && i <= 9 &&
                    !primo)
                    continue;
                if (primo) {
                    it->X += mx;
                    it->Y += my;
                    continue;
                }
                if (!rigido) --f;
                const double w = n == 0 ? 0.0 : static_cast<double>(n - f) / n;
                it->X += w * mx;
                it->Y += w * my;
            }
            // The entity's own point, which places texts and fills, moves by the full amount as
            // well.
            e.X += mx;
            e.Y += my;
        }
    }
}

void TPaintVettoriale::SpostaMolecole(int dx, int dy, int modo) {
    TC_VETTORIALE& v = *modello_;
    const int l = v.LivelloCorrente;
    if (!TC_VETTORIALE::LivelloValido(l) || FScalaX == 0 || FScalaY == 0) return;
    const double mx = dx / FScalaX, my = dy / FScalaY;
    for (TMolecolaRec& m : v.Molecole(l)) {
        // Each mode leaves one numbered molecule where it is; any other mode moves them all.
        if ((modo == 1 && m.Numero == 114) || (modo == 2 && m.Numero == 100)) continue;
        SpostaMolecola(&m, mx, my);
    }
    if (modo == 1) {
        TMolecolaRec* tronco = v.CercaMolecola(14, l);
        if (tronco && !tronco->Entita.empty() && !tronco->Entita.front().Vertici.empty()) {
            TVerticeRec& primo = tronco->Entita.front().Vertici.front();
            // Molecule 14 has just moved with the rest, so its first vertex is moved back to stay
            // still on the drawing: position 50 and vertex 10 become 55 and 5 after a shift of 5,
            // still 60 together.
            primo.X -= mx;
            primo.Y -= my;
        }
    }
}

void TPaintVettoriale::TraslaLivello(int livello, int dx, int dy) {
    TC_VETTORIALE& v = *modello_;
    if (!TC_VETTORIALE::LivelloValido(livello) || FScalaX == 0 || FScalaY == 0) return;
    for (TMolecolaRec& m : v.Molecole(livello)) SpostaMolecola(&m, dx / FScalaX, dy / FScalaY);
}

void TPaintVettoriale::TraslaTuttiLivelli(int dx, int dy) {
    // The count starts at 1, so layer 0 is not shifted.
    for (int l = 1; l <= modello_->UltimoLivelloUsato(); ++l) TraslaLivello(l, dx, dy);
}

// --- Vertices and symbols ---

bool TPaintVettoriale::InserisciVertice(TVerticeRec*& vertice, int& indice) {
    TC_VETTORIALE& v = *modello_;
    vertice = nullptr;
    indice = -1;
    TMolecolaRec* m = v.MolecolaSelezionata;
    TEntitaRec* e = v.EntitaSelezionata;
    bool inserito = false;
    if (m && e && e->Tipo == TipoEntita::LineaDoppia && FScalaX != 0 && FScalaY != 0 &&
        !e->Vertici.empty()) {
        double mx = 0, my = 0;
        // The segment the click is on; failing that, the first whose box holds it.
        indice = SegmentoInPunto(FPuntoInserimentoX, FPuntoInserimentoY, *m, *e, false, mx, my);
        if (indice < 0)
            indice = SegmentoInPunto(FPuntoInserimentoX, FPuntoInserimentoY, *m, *e, true, mx, my);
        const auto dove = indice >= 0 && indice < static_cast<int>(e->Vertici.size())
                              ? std::next(e->Vertici.begin(), indice)
                              : e->Vertici.end();
        if (indice >= 0) {
            TVerticeRec nuovo;
            TC_VETTORIALE::InizializzaVertice(nuovo, mx, my);
            // The new vertex takes position `indice` and the old one there moves up: index 2 in A,
            // B, C gives A, B, new, C. Handles and the selection keep vertex addresses, so the
            // container must not relocate its elements on insertion.
            vertice = &*e->Vertici.insert(dove, nuovo);
            inserito = true;
            // The new vertex is picked, so that its grip shows where it went and a press on
            // it drags it.
            v.VerticeSelezionato = vertice;
            if (FModoPick == 3) FUltimoPick = kVertice;
        }
    }
    RidisegnaCorrente();
    return inserito;
}

bool TPaintVettoriale::CancellaVertice(int& indice) {
    TC_VETTORIALE& v = *modello_;
    indice = -1;
    TEntitaRec* e = v.EntitaSelezionata;
    TVerticeRec* vertice = v.VerticeSelezionato;
    // The first vertex cannot be deleted: dragging relies on it as the pipe's start, joined to the
    // terminal.
    if (!v.MolecolaSelezionata || !e || !vertice || e->Vertici.empty() ||
        &e->Vertici.front() == vertice)
        return false;
    int k = 0;
    for (auto it = e->Vertici.begin(); it != e->Vertici.end(); ++it, ++k) {
        if (&*it != vertice) continue;
        // The index is the position before the deletion.
        indice = k;
        // A handle standing for the vertex would be left pointing at nothing.
        for (TManigliaRec& h : v.MolecolaSelezionata->Maniglie)
            if (h.Vertice == vertice) h.Vertice = nullptr;
        // Cleared before the erase, because the selection would otherwise hold the address of a
        // destroyed vertex.
        v.VerticeSelezionato = nullptr;
        e->Vertici.erase(it);
        RidisegnaCorrente();
        // Returning here keeps the loop from advancing the iterator that erase has just
        // invalidated.
        return true;
    }
    // Reached when the selected vertex does not belong to the selected entity; nothing is changed.
    return false;
}

void TPaintVettoriale::RuotaTerminale(double angolo) {
    TC_VETTORIALE& v = *modello_;
    // Exactly -1 stands for no rotation; other negative angles go through.
    if (angolo == -1) return;
    TMolecolaRec* m = v.MolecolaSelezionata;
    if (!m) return;
    // When the circuit's pipe is selected, the rotation goes to its terminal, found through the
    // code the pipe carries.
    if (m->Ruolo == RuoloMolecola::FineCircuito) m = v.CercaCircuito(m->Codice);
    if (!m) return;
    TC_VETTORIALE::RuotaEntita(v.EntitaSelezionata, m, angolo);
    const int l = v.LivelloCorrente;
    // The valves are molecules of their own and must turn by the same angle to stay in line with
    // the terminal.
    TC_VETTORIALE::RuotaEntita(nullptr, v.CercaMolecola(ValvolaA(m->Numero), l), angolo);
    TC_VETTORIALE::RuotaEntita(nullptr, v.CercaMolecola(ValvolaB(m->Numero), l), angolo);
    RidisegnaCorrente();
}

void TPaintVettoriale::SpecchiaValvola() {
    TC_VETTORIALE& v = *modello_;
    TMolecolaRec* m = v.MolecolaSelezionata;
    if (!m) return;
    if (m->Ruolo == RuoloMolecola::FineCircuito)
        m = v.CercaCircuito(m->Codice);
    else if (m->Ruolo != RuoloMolecola::Terminale)
        return;
    if (!m) return;
    const int l = v.LivelloCorrente;
    // The mirroring is a half turn of the two valves; the terminal itself is not turned.
    TC_VETTORIALE::RuotaEntita(nullptr, v.CercaMolecola(ValvolaA(m->Numero), l), 180);
    TC_VETTORIALE::RuotaEntita(nullptr, v.CercaMolecola(ValvolaB(m->Numero), l), 180);
    RidisegnaCorrente();
}

void TPaintVettoriale::RuotaMolecole(bool conTronco, double angolo) {
    modello_->RuotaMolecole(conTronco, false, angolo);
    // The model is changed first, then the change is announced, and the repaint comes last so that
    // it works from the new state.
    DisegnoCambiato();
    RidisegnaCorrente();
}

void TPaintVettoriale::SpecchiaSchema(int asse, bool conTronco) {
    modello_->SpecchiaSchema(asse, conTronco);
    DisegnoCambiato();
    RidisegnaCorrente();
}

bool TPaintVettoriale::SganciaDerivazione(std::int32_t& circuito) {
    const bool fatto = modello_->SganciaDerivazione(circuito);
    // With nothing detached the picture is unchanged, so the repaint is skipped.
    if (fatto) RidisegnaCorrente();
    return fatto;
}

void TPaintVettoriale::SganciaTutteDerivazioni(bool tutte) {
    modello_->SganciaTutteDerivazioni(tutte);
    RidisegnaCorrente();
}

bool TPaintVettoriale::LegendaCollettore() {
    const bool fatto = modello_->CreaLegendaCollettore();
    RidisegnaCorrente();
    return fatto;
}

bool TPaintVettoriale::LegendaTuboNodoCT() {
    const bool fatto = modello_->CreaLegendeNodo();
    RidisegnaCorrente();
    return fatto;
}

bool TPaintVettoriale::CancellaLegenda() {
    const bool fatto = modello_->CancellaSelezionata();
    // Unlike the methods that create legends, which repaint whatever the outcome, this one
    // repaints only after a deletion.
    if (fatto) RidisegnaCorrente();
    return fatto;
}

bool TPaintVettoriale::LegendaCaldaia() {
    const bool fatto = modello_->CreaLegendaCaldaia();
    RidisegnaCorrente();
    return fatto;
}

bool TPaintVettoriale::LegendaTronco() {
    const bool fatto = modello_->CreaLegendaTronco();
    RidisegnaCorrente();
    return fatto;
}

void TPaintVettoriale::ImpostaModoVisibilita(int modo) {
    modello_->ImpostaVisibilita(modo);
    RidisegnaCorrente();
}

void TPaintVettoriale::EvidenziaCircuito() {
    modello_->EvidenziaCircuito();
    RidisegnaCorrente();
}

// --- Window, zoom and cursor ---

void TPaintVettoriale::InizioFinestra(int x, int y) {
    // Both corners start at the press. FSecondoAngolo is set only by a later move, which is how
    // ValutaFinestra tells a click from a drag.
    FFinestra.x1 = FFinestra.x2 = x;
    FFinestra.y1 = FFinestra.y2 = y;
    FZoomFinestra = true;
}

void TPaintVettoriale::AggiornaFinestra(int x, int y) {
    FFinestra.x2 = x;
    FFinestra.y2 = y;
    FSecondoAngolo = true;
    FAngoloPrecedente = {x, y};
    FElasticoVisibile = true;
    // Only the overlays are refreshed, so the drawing is not painted again for each mouse move.
    if (superficie_) superficie_->AggiornaSovrapposizioni();
}

// Decides whether the window can be used for a zoom and leaves its corners in order, x1 below x2
// and y1 below y2.
bool TPaintVettoriale::ValutaFinestra() {
    if (!FZoomFinestra) return false;
    if (!FSecondoAngolo) {
        // A click without a drag stands for a square of 32 pixels: (100,80) gives (132,112) as the
        // second corner.
        FFinestra.x2 = FFinestra.x1 + 32;
        FFinestra.y2 = FFinestra.y1 + 32;
        return true;
    }
    Finestra& f = FFinestra;
    // A drag may run in any direction. From (90,70) to (40,20) both pairs are swapped; in the
    // other two cases only the reversed axis is.
    if (f.x2 <= f.x1 && f.y2 <= f.y1) {
        std::swap(f.x1, f.x2);
        std::swap(f.y1, f.y2);
    } else if (f.y2 <= f.y1) {
        std::swap(f.y1, f.y2);
    } else if (f.x2 <= f.x1) {
        std::swap(f.x1, f.x2);
    }
    // Both sides must exceed 4 pixels: 5 by 5 is accepted, 4 by 50 is dropped as a slip of the
    // hand and the drag state is reset.
    if (f.x2 - f.x1 > 4 && f.y2 - f.y1 > 4) return true;
    AzzeraTrascinamento();
    return false;
}

void TPaintVettoriale::FineZoomFinestra(int /*x*/, int /*y*/) {
    // The painting has to come before the reset, which wipes the window and the flags it works
    // with.
    if (ValutaFinestra()) Disegna(kTuttiLivelli);
    const bool elastico = FElasticoVisibile;
    AzzeraTrascinamento();
    if (elastico && superficie_) superficie_->AggiornaSovrapposizioni();
}

void TPaintVettoriale::InizioZoomDinamico(int x, int y) {
    FFinestra.x1 = x;
    FFinestra.y1 = y;
    FZoomDinamico = true;
}

void TPaintVettoriale::ZoomDinamico(int /*x*/, int y) {
    // Moving up zooms in. The factor keeps a floor above 0, so a long drag down ends at a
    // small scale instead of at 0 or below.
    const double fattore = std::max(1.0 + (FFinestra.y1 - y) / 1000.0, 0.05);
    SetZoom(zoom_ * fattore);
    // The start moves with the mouse, so each call applies only the distance since the previous
    // one.
    FFinestra.y1 = y;
}

// Clears the state of window and dynamic zoom together. Pan and drag flags are left alone;
// ModoSelezione resets those.
void TPaintVettoriale::AzzeraTrascinamento() {
    FFinestra = {};
    FEstensioniSalvate = {};
    FElasticoVisibile = false;
    FZoomDinamico = false;
    FZoomFinestra = false;
    FUsaEstensioniSalvate = false;
    FSecondoAngolo = false;
}

void TPaintVettoriale::ModoSelezione() {
    FPanInCorso = false;
    FPanMosso = false;
    FTrascinaVertice = false;
    FTrascinaMolecola = false;
    FModoPick = 3;
    FUltimoPick = 0;
}

void TPaintVettoriale::DisegnaMirino(int x1, int y1, int x2, int y2) {
    if (!mioMetaCaricato_) return;
    // Drawn twice a cross-hair is gone, as with an exclusive-or pen.
    for (const Point p : {Point{x1, y1}, Point{x2, y2}}) {
        const auto it = std::find(mirini_.begin(), mirini_.end(), p);
        if (it != mirini_.end())
            mirini_.erase(it);
        else
            mirini_.push_back(p);
    }
    if (superficie_) superficie_->AggiornaSovrapposizioni();
}
