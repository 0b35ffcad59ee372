// The interactive schematic: the construction editor's editing.

#include "model/Schema.h"

#include "model/SchemaOutline.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>

namespace {

// Restores a flag of the schematic when the scope ends, however it ends.
class Ripristina {
public:
    // The old value is read in the initialiser list, before the body overwrites the flag, so
    // nested guards on one flag each put back the value they found. Only a reference is kept: the
    // flag must outlive the guard.
    Ripristina(bool& flag, bool valore) : flag_(flag), prima_(flag) { flag_ = valore; }
    ~Ripristina() { flag_ = prima_; }
    Ripristina(const Ripristina&) = delete;
    Ripristina& operator=(const Ripristina&) = delete;

private:
    bool& flag_;
    bool prima_;
};

bool Tra(std::uint8_t codice, std::uint8_t da, std::uint8_t a) {
    return codice >= da && codice <= a;
}

bool Contiene(std::initializer_list<std::uint8_t> codici, std::uint8_t codice) {
    return std::find(codici.begin(), codici.end(), codice) != codici.end();
}

// --- Geometry of the overlap test, in screen points ---

struct Punto {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const Punto&) const = default;
};

struct Segmento {
    // The two points may come in either order; MinX to MaxY put them in order, so tests on ranges
    // must use those and not a and b directly. For a rectangle they are two opposite corners.
    Punto a;
    Punto b;
    std::int64_t MinX() const { return std::min(a.x, b.x); }
    std::int64_t MaxX() const { return std::max(a.x, b.x); }
    std::int64_t MinY() const { return std::min(a.y, b.y); }
    std::int64_t MaxY() const { return std::max(a.y, b.y); }
    bool Verticale() const { return a.x == b.x; }
    bool Orizzontale() const { return a.y == b.y; }
};

struct Tratto {
    std::uint8_t tipo = 0;
    Segmento s;
};

bool Dentro(std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return v >= lo && v <= hi;
}

bool NelRettangolo(Punto p, const Segmento& r) {
    return Dentro(p.x, r.MinX(), r.MaxX()) && Dentro(p.y, r.MinY(), r.MaxY());
}

// A horizontal or vertical line that lies within the rectangle's range across it and spans
// it along.
bool Attraversa(const Segmento& l, const Segmento& r) {
    // Covers the line whose ends both lie outside. With a rectangle from (5,0) to (10,10), the
    // line from (0,5) to (20,5) has no end inside, but y 5 is within 0..10 and 0..20 spans 5..10,
    // so it crosses.
    if (l.Orizzontale() && Dentro(l.a.y, r.MinY(), r.MaxY()) && l.MinX() <= r.MinX() &&
        l.MaxX() >= r.MaxX())
        return true;
    return l.Verticale() && Dentro(l.a.x, r.MinX(), r.MaxX()) && l.MinY() <= r.MinY() &&
           l.MaxY() >= r.MaxY();
}

bool LineaRettangolo(const Segmento& l, const Segmento& r) {
    return NelRettangolo(l.a, r) || NelRettangolo(l.b, r) || Attraversa(l, r);
}

// A drawn line against a candidate line. The anchor, the point where the candidate leaves
// its node, lets lines that merely meet there pass.
bool LineaLinea(const Segmento& d, const Segmento& c, const std::optional<Punto>& ancora) {
    // The first two flags compare a single coordinate and serve the lines on a common axis; the
    // third wants a whole end point and serves the lines at right angles. Without an anchor all
    // three are false and any contact counts as overlap.
    const bool yAncora = ancora && (d.a.y == ancora->y || d.b.y == ancora->y);
    const bool xAncora = ancora && (d.a.x == ancora->x || d.b.x == ancora->x);
    const bool estremoAncora = ancora && (d.a == *ancora || d.b == *ancora);
    if (d.Verticale() && c.Verticale() && d.a.x == c.a.x) {
        // Drawn (0,0)-(0,10) and candidate (0,10)-(0,20) share the point (0,10). The limits are
        // inclusive, so this would be a hit, but with the anchor at (0,10) yAncora is true and the
        // lines pass as a plain continuation.
        if ((Dentro(c.a.y, d.MinY(), d.MaxY()) || Dentro(c.b.y, d.MinY(), d.MaxY())) && !yAncora)
            return true;
        // A candidate from 0 to 20 around a drawn line from 5 to 10 has neither end within 5..10,
        // so the test above misses it. The anchor does not excuse this case.
        if (c.MinY() < d.MinY() && d.MaxY() < c.MaxY()) return true;
    }
    if (d.Orizzontale() && c.Orizzontale() && d.a.y == c.a.y &&
        (Dentro(c.a.x, d.MinX(), d.MaxX()) || Dentro(c.b.x, d.MinX(), d.MaxX())) && !xAncora)
        return true;
    // Only a drawn end exactly on the anchor is excused. A candidate that leaves from (0,5),
    // halfway along a drawn line (0,0)-(0,10), still counts as an overlap.
    if (d.Verticale() && c.Orizzontale() && Dentro(c.a.y, d.MinY(), d.MaxY()) &&
        Dentro(d.a.x, c.MinX(), c.MaxX()) && !estremoAncora)
        return true;
    if (d.Orizzontale() && c.Verticale() && Dentro(d.a.y, c.MinY(), c.MaxY()) &&
        Dentro(c.a.x, d.MinX(), d.MaxX()) && !estremoAncora)
        return true;
    return false;
}

bool RettangoloRettangolo(const Segmento& d, const Segmento& c) {
    if (NelRettangolo(d.a, c) || NelRettangolo(d.b, c) || NelRettangolo(c.a, d) ||
        NelRettangolo(c.b, d))
        return true;
    auto copreX = [](const Segmento& p, const Segmento& q) {
        return p.MinX() <= q.MinX() && p.MaxX() >= q.MaxX();
    };
    auto copreY = [](const Segmento& p, const Segmento& q) {
        return p.MinY() <= q.MinY() && p.MaxY() >= q.MaxY();
    };
    // Two bars that form a cross have no corner inside each other: one with x 0..20 and y 5..10,
    // the other with x 5..10 and y 0..20. The first covers the second in x and the second covers
    // the first in y, which is what this catches.
    return (copreX(d, c) && copreY(c, d)) || (copreX(c, d) && copreY(d, c));
}

// Point numbers count from 1, and PuntoSchermo subtracts 1 without checking. A 0 would wrap to a
// huge index, so this test has to come before it.
bool PuntiValidi(const ElementoSimbolo& e) {
    return e.Primo >= 1 && e.Primo <= SimboloLibreria::MaxPunti && e.Secondo >= 1 &&
           e.Secondo <= SimboloLibreria::MaxPunti;
}

Punto PuntoSchermo(const SimboloLibreria& s, std::uint8_t n) {
    const PuntoSimbolo& p = s.PuntiSchermo[n - 1u];
    return {p.X, p.Y};
}

// The drawing elements of a symbol with usable point numbers.
template <typename F> void PerElemento(const SimboloLibreria& s, F&& f) {
    // The count is a raw byte of the symbol's record and may exceed the array, hence the limit.
    // The callback returns true to go on and false to end the walk.
    const std::size_t n = std::min<std::size_t>(s.NumeroElementi, SimboloLibreria::MaxElementi);
    for (std::size_t i = 0; i < n; ++i) {
        const ElementoSimbolo& e = s.Elementi[i];
        if (!PuntiValidi(e)) continue;
        if (!f(Tratto{e.Tipo, {PuntoSchermo(s, e.Primo), PuntoSchermo(s, e.Secondo)}})) return;
    }
}

// The block-type table: the two manifold codes of each side and g.
struct TipoBlocco {
    // The number of floors left for the top node: a column of righe floors gets righe - g risers.
    // With 2, inner nodes carry one manifold and the top node two; with 1, each node is meant to
    // carry a pair.
    std::uint8_t g;
    // Indexed by lato, then by first or second manifold of the pair. The values are component
    // codes for AggiungiOggetto.
    std::array<std::array<std::uint8_t, 2>, 3> lati;
};
constexpr std::array<TipoBlocco, 3> kTipiBlocco{{
    {2, {{{6, 7}, {2, 16}, {9, 14}}}},
    {2, {{{5, 12}, {1, 15}, {10, 13}}}},
    {1, {{{5, 6}, {1, 2}, {10, 9}}}},
}};

constexpr std::uint8_t kMontante = 19;

} // namespace

// --- A new schematic ---

void TC_SCHEMA::NuovoSchema() {
    Svuota();
    ModificaNodi = true;
    PosizioneLavoroX = 0;
    PosizioneLavoroY = 0;
    Intestazione = IntestazioneSchema::Nuovo();
    // The root has to be in the list and current before anything can be drawn, because
    // AggiungiOggetto refuses a current node that is not in Nodi.
    NodoSchema& radice = AggiungiRadice(NodoSchema::Nuovo(0, "N1", 0, 0));
    NodoCorrente = &radice;
}

void TC_SCHEMA::AttivaModificaNodi() {
    ModificaNodi = true;
    NodoCorrente = Nodi.empty() ? nullptr : Nodi.front().get();
}

void TC_SCHEMA::NodoFiglio() {
    if (!InLista(NodoCorrente) || NodoCorrente->Rami.empty()) return;
    // The block functions call this straight after adding a run and count on the last branch being
    // that new one. Without a branch or a child the current node stays where it is.
    if (NodoSchema* figlio = NodoCorrente->Rami.back()->Figlio) NodoCorrente = figlio;
}

// --- Adding ---

bool TC_SCHEMA::InConflitto(std::uint8_t codice, const NodoSchema& nodo) const {
    struct Conflitti {
        std::initializer_list<std::uint8_t> componenti, rami, ingresso;
    };
    // Elements of the node, and codes of the branch that leads into it, that refuse each
    // special pipe run.
    static const Conflitti tabella[] = {
        {{2, 6, 9}, {20, 21, 23, 32, 33, 35, 44, 45, 47}, {26, 27, 29, 38, 39, 41, 50, 51, 53, 56}},
        {{1, 5, 10},
         {22, 24, 26, 34, 36, 38, 46, 48, 50},
         {20, 28, 30, 32, 40, 42, 44, 52, 54, 55}},
        {{3, 7, 12, 13, 14, 15, 16},
         {19, 29, 30, 31, 41, 42, 43, 53, 54},
         {23, 24, 25, 35, 36, 37, 47, 48, 49, 58}},
        {{4, 8, 11, 17, 18},
         {25, 27, 28, 37, 39, 40, 49, 51, 52},
         {19, 21, 22, 31, 33, 34, 43, 45, 46, 57}},
    };
    if (!TroncoSpeciale(codice)) return false;
    // The table has four rows, for codes 55 to 58, so TroncoSpeciale must accept no others. Code
    // 57 takes the third row and is refused, for instance, at a node that holds component 12.
    const Conflitti& t = tabella[codice - 55];
    for (const auto& c : nodo.Componenti)
        if (Contiene(t.componenti, c->Codice)) return true;
    for (const auto& r : nodo.Rami)
        if (Contiene(t.rami, r->Codice)) return true;
    // The parent may have several branches; only the one whose child is this node matters. The
    // root has no parent and skips the check.
    if (const NodoSchema* padre = nodo.Padre)
        for (const auto& r : padre->Rami)
            if (r->Figlio == &nodo && Contiene(t.ingresso, r->Codice)) return true;
    return false;
}

bool TC_SCHEMA::SimboloSovrapposto(const SimboloLibreria& simbolo) const {
    // Screen points without the offsets: the offsets move every point alike.
    std::optional<Punto> ancora;
    bool primo = true;
    bool trovato = false;
    PerElemento(simbolo, [&](const Tratto& c) {
        // Taken from the first usable element before the filter on its kind, so the anchor is set
        // even when that element is neither a line nor a rectangle.
        if (primo) ancora = c.s.a;
        primo = false;
        if (c.tipo != SimboloLibreria::Linea && c.tipo != SimboloLibreria::Rettangolo) return true;
        auto prova = [&](const SimboloLibreria& disegnato) {
            PerElemento(disegnato, [&](const Tratto& d) {
                // Every comparison overwrites trovato. The walk therefore has to stop at the first
                // hit, or a later element that does not overlap would erase it.
                if (d.tipo == SimboloLibreria::Linea)
                    trovato = c.tipo == SimboloLibreria::Linea ? LineaLinea(d.s, c.s, ancora)
                                                               : LineaRettangolo(d.s, c.s);
                else if (d.tipo == SimboloLibreria::Rettangolo)
                    trovato = c.tipo == SimboloLibreria::Linea ? LineaRettangolo(c.s, d.s)
                                                               : RettangoloRettangolo(d.s, c.s);
                return !trovato;
            });
            return trovato;
        };
        if (prova(Intestazione.Simbolo)) return false;
        for (const auto& n : Nodi) {
            for (const auto& k : n->Componenti)
                if (prova(k->Simbolo)) return false;
            // Special runs already drawn are no obstacle to a new symbol. A new special run is in
            // turn judged by codes in InConflitto and not by its geometry.
            for (const auto& r : n->Rami)
                if (!TroncoSpeciale(r->Codice) && prova(r->Simbolo)) return false;
        }
        return true;
    });
    return trovato;
}

void TC_SCHEMA::PosizionaSimboli() {
    PosizionaSimbolo(Intestazione.Simbolo, 0, 0);
    for (auto& n : Nodi) {
        for (auto& c : n->Componenti) PosizionaSimbolo(c->Simbolo, n->X, n->Y);
        for (auto& r : n->Rami) PosizionaSimbolo(r->Simbolo, n->X, n->Y);
    }
}

void TC_SCHEMA::AggiungiComponenteOutline(std::uint8_t indice, ComponenteSchema& componente,
                                          NodoSchema& nodo) {
    // With no outline the component's link is left as it came.
    if (OutlineCT) componente.LinkOutline = OutlineCT->AggiungiComponente(nodo, indice, componente);
}

// Codes 1 to 18 become components of the current node, 19 to 58 branches with a new child node.
// All refusals come before the first addition, so false means that no element was added. A code
// can occur only once at a node. Callers that want to build on from the new child call NodoFiglio
// afterwards.
bool TC_SCHEMA::AggiungiOggetto(std::uint8_t codice) {
    NodoSchema* nodo = NodoCorrente;
    if (!InLista(nodo) || nodo->NumeroElementi() >= NodoSchema::MaxElementi) return false;
    const bool componente = Tra(codice, 1, 18);
    if (!componente && !Tra(codice, 19, 58)) return false;
    if (componente) {
        if (ContaComponenti >= MaxComponenti) return false;
        for (const auto& c : nodo->Componenti)
            if (c->Codice == codice) return false;
    } else {
        // A branch brings its child node with it, so there must be room for both.
        if (ContaRami >= MaxRami || Nodi.size() >= MaxNodi) return false;
        for (const auto& r : nodo->Rami)
            if (r->Codice == codice) return false;
    }

    SimboloLibreria simbolo;
    LeggiSimbolo(codice, simbolo);
    // The overlap test compares screen points, so the drawn symbols and the new one must all be
    // placed first; otherwise it would judge positions left from an earlier placement.
    PosizionaSimboli();
    PosizionaSimbolo(simbolo, nodo->X, nodo->Y);
    if (TroncoSpeciale(codice) ? InConflitto(codice, *nodo) : SimboloSovrapposto(simbolo))
        return false;

    if (componente) {
        const auto numero = static_cast<std::int32_t>(ContaComponenti) + 1;
        ComponenteSchema& c = AggiungiComponente(
            *nodo, ComponenteSchema::Nuovo(codice, numero, std::to_string(numero), simbolo));
        // The size after adding serves as the 1-based position that the outline expects.
        AggiungiComponenteOutline(static_cast<std::uint8_t>(nodo->Componenti.size()), c, *nodo);
    } else {
        // The child node lies at the second-table entry of the symbol's last point.
        const std::size_t punti =
            std::min<std::size_t>(simbolo.NumeroPunti, SimboloLibreria::MaxPunti);
        const PuntoSimbolo arrivo = punti > 0 ? simbolo.Punti2[punti - 1] : PuntoSimbolo{};
        // The sum is made in 64 bits and then limited, so a node near the edge cannot overflow:
        // 2147483600 + 100 gives 2147483647.
        const auto x = platform::ClampTo<std::int32_t>(std::int64_t{nodo->X} + arrivo.X);
        const auto y = platform::ClampTo<std::int32_t>(std::int64_t{nodo->Y} + arrivo.Y);
        // Numbers count from 0 and names from 1: with three branches present the new one gets
        // number 3 and the name T4.
        auto ramo =
            RamoSchema::Nuovo(codice, ContaRami, "T" + std::to_string(ContaRami + 1), simbolo);
        // Provisional until the tree is renumbered.
        ramo->NodoPadre = platform::ClampTo<std::uint16_t>(nodo->Numero);
        ramo->NodoFiglio = platform::ClampTo<std::uint16_t>(std::int64_t{nodo->Numero} + 1);
        AggiungiRamo(*nodo, std::move(ramo),
                     NodoSchema::Nuovo(ContaNodi, "N" + std::to_string(ContaNodi + 1), x, y));
    }
    FlagModificato = true;
    return true;
}

// --- Blocks ---

bool TC_SCHEMA::InserisciBloccoTipo(std::uint8_t tipo, std::uint8_t lato, int righe) {
    if (righe <= 0 || tipo >= kTipiBlocco.size() || lato >= 3) return false;
    const TipoBlocco& t = kTipiBlocco[tipo];
    const std::uint8_t a = t.lati[lato][0];
    const std::uint8_t b = t.lati[lato][1];
    // With g 2 and four floors there are two turns of one manifold and a riser, then two manifolds
    // on the top node: four in all. With g 1 there are three turns, then the last pair. With one
    // floor and g 2 the limit is -1, the loop is skipped and only the first manifold is placed.
    for (int i = 0; i < righe - t.g; ++i) {
        // A refusal ends the column at once. What was added before it stays in the schematic;
        // nothing is rolled back.
        if (!AggiungiOggetto(a)) return false;
        // A refused second manifold on an inner floor does not stop the column.
        if (t.g == 1) AggiungiOggetto(b);
        if (!AggiungiOggetto(kMontante)) return false;
        NodoFiglio();
    }
    if (!AggiungiOggetto(a)) return false;
    if ((t.g == 1 || righe >= 2) && !AggiungiOggetto(b)) return false;
    return true;
}

bool TC_SCHEMA::Colonna(std::uint8_t tipo, std::uint8_t lato, int righe) {
    // The riser keeps the column's manifolds off the start node, from which the run to the next
    // column still has to leave. The current node ends at the top of the column.
    if (!AggiungiOggetto(kMontante)) return false;
    NodoFiglio();
    return InserisciBloccoTipo(tipo, lato, righe);
}

void TC_SCHEMA::InserisciBlocco(int colonne, std::uint8_t tipo, int righe,
                                std::uint8_t disposizione, std::uint8_t inizio, std::uint8_t lato) {
    if (righe <= 0 || colonne <= 0 || disposizione > 2) return;
    // The guards need names: an unnamed temporary would restore the flag at the end of its own
    // statement. As locals they hold through every early return below.
    const Ripristina bloccati(HitTestBloccati, true);
    const Ripristina sospeso(DisegnoSospeso, true);
    // Type 2 uses run codes 12 higher than the other types.
    const int L = tipo == 2 ? 1 : 0;
    NodoSchema* const prima = NodoCorrente;

    if (inizio == 1) {
        if (!AggiungiOggetto(kMontante)) return;
        NodoFiglio();
    }
    if (colonne == 1) {
        InserisciBloccoTipo(tipo, lato, righe);
        return;
    }
    NodoSchema* const base = NodoCorrente;
    // A run at the start node of the last column, then its node becomes current and the
    // start of the next.
    auto tronco = [&](NodoSchema*& partenza, int codice) {
        // Building a column has left the current node at its top, so the run must first go back to
        // the column's start. partenza is a reference: the new start carries over to the next
        // call.
        NodoCorrente = partenza;
        if (!AggiungiOggetto(static_cast<std::uint8_t>(codice))) return false;
        NodoFiglio();
        partenza = NodoCorrente;
        return true;
    };

    if (disposizione < 2) {
        // Arrangement 0 gives R 1, thus run code 26 between columns and 22 before the last;
        // arrangement 1 gives 20 and 21. For type 2 these become 38, 34, 32 and 33.
        const int R = disposizione == 0 ? 1 : 0;
        NodoSchema* partenza = base;
        if (!Colonna(tipo, lato, righe)) return;
        // One column stands at the base and one after the final run, which leaves colonne - 2
        // here. The last column gets no riser of its own.
        for (int i = 0; i < colonne - 2; ++i)
            if (!tronco(partenza, 20 + 6 * R + 12 * L) || !Colonna(tipo, lato, righe)) return;
        if (!tronco(partenza, 21 + R + 12 * L) || !InserisciBloccoTipo(tipo, lato, righe)) return;
    } else {
        const bool dispari = colonne % 2 == 1;
        if (dispari && !Colonna(tipo, lato, righe)) return;
        // The runs on each side before the final one. Five columns give k 1: the middle column
        // plus two on each side. Two columns give k 0: just the final run on each side.
        const int k = colonne / 2 - 1;
        // The first side to the left, the second to the right.
        for (const auto& [orizzontale, finale] : {std::pair{26, 22}, std::pair{20, 21}}) {
            NodoSchema* partenza = base;
            for (int i = 1; i <= k; ++i) {
                // The first run of an even arrangement has its own codes, as no column stands at
                // the base: 26 and 20 become 50 and 44, while type 2 keeps 26 and 20 without the
                // shift of 12. All other runs take the usual codes.
                const int X = (i > 1 || dispari) ? 1 : 0;
                const int Y = (i == 1 && !dispari && L == 0) ? 1 : 0;
                if (!tronco(partenza, orizzontale + 12 * L * X + 24 * Y) ||
                    !Colonna(tipo, lato, righe))
                    return;
            }
            if (!tronco(partenza, finale + 12 * L) || !InserisciBloccoTipo(tipo, lato, righe))
                return;
        }
    }
    // Reached only when several columns were all laid out. After a single column or a refusal the
    // current node stays where building ended.
    NodoCorrente = prima;
}

// --- Deleting ---

void TC_SCHEMA::DimenticaPrecedente() {
    TipoSelezionePrecedente = SelezioneNessuna;
    NodoSelezionatoPrecedente = nullptr;
    IndiceComponentePrecedente = 0;
    IndiceRamoPrecedente = 0;
    FlagNodoPrecedente = false;
}

void TC_SCHEMA::CancellaComponente() {
    if (TipoSelezione != SelezioneNodo) FlagModificato = true;
    NodoSchema* nodo = NodoSelezionato;
    if (TipoSelezione != SelezioneComponente || !InLista(nodo) || nodo != NodoCorrente) return;
    const std::size_t i = IndiceComponente;
    if (i < 1 || i > nodo->Componenti.size()) return;

    ComponenteSchema* const via = nodo->Componenti[i - 1].get();
    // PrimoElemento may hold a plain pointer to this component. It is moved to the first node
    // before the erase, which would leave it dangling.
    if (const auto* c = std::get_if<ComponenteSchema*>(&PrimoElemento); c && *c == via)
        PrimoElemento = Nodi.front().get();
    if (NodoSelezionatoPrecedente == nodo) {
        if (TipoSelezionePrecedente == SelezioneComponente && IndiceComponentePrecedente == i)
            DimenticaPrecedente();
        else if (IndiceComponentePrecedente >= i && IndiceComponentePrecedente > 0)
            --IndiceComponentePrecedente;
    }

    nodo->Componenti.erase(nodo->Componenti.begin() + static_cast<std::ptrdiff_t>(i - 1));
    --ContaComponenti;
    --IndiceComponente;
    // Deleting the first component leaves no component to point at: the node is selected.
    if (IndiceComponente == 0) {
        TipoSelezione = SelezioneNodo;
        IndiceRamo = 0;
    }
}

void TC_SCHEMA::CancellaNodo() {
    NodoSchema* const nodo = NodoCorrente;
    // Only a leaf other than the root can go, so no branch is ever left without its child and the
    // list never becomes empty.
    if (!InLista(nodo) || Nodi.size() <= 1 || !nodo->Padre || !nodo->Rami.empty()) return;
    const Ripristina bloccati(HitTestBloccati, true);
    // Parent, entry and list position are read now because the node is gone after EliminaFoglia.
    NodoSchema* const padre = nodo->Padre;
    const std::uint8_t ingresso = nodo->IndiceIngresso;
    const std::uint16_t indice = nodo->IndiceLista;

    // Neither selection may keep the node, the branch that leads to it, or a later branch of
    // the parent at its old place.
    auto sistema = [&](std::uint8_t& tipo, NodoSchema*& n, std::uint8_t& componente,
                       std::uint8_t& ramo) {
        // If the node hangs on the parent's branch 2, a selection of branch 2 is cleared, branch 4
        // becomes 3 and branch 1 stays.
        const bool via = n == nodo || (n == padre && ramo > 0 && ramo == ingresso);
        if (via) {
            tipo = SelezioneNessuna;
            n = nullptr;
            componente = 0;
            ramo = 0;
        } else if (n == padre && ramo > ingresso) {
            --ramo;
        }
    };
    sistema(TipoSelezione, NodoSelezionato, IndiceComponente, IndiceRamo);
    sistema(TipoSelezionePrecedente, NodoSelezionatoPrecedente, IndiceComponentePrecedente,
            IndiceRamoPrecedente);

    EliminaFoglia(*nodo);
    // Seleziona first stores the current selection as the previous one. That is why the selection
    // had to be corrected before this call: a pointer to the deleted node would otherwise live on
    // there.
    Seleziona(true, Nodi.front().get(), 0, 0);
    NodoEvidenziato = nullptr;
    CorreggiIndiciNodi(indice);
    Rinumera();
    FlagModificato = true;
}

// After a removal at position 2 the node that was at 3 now stands at 2 but still carries 3. The
// walks and NodoSuccessivo index Nodi by this field, so it must match the position.
void TC_SCHEMA::CorreggiIndiciNodi(std::uint16_t indice) {
    for (std::size_t i = indice; i < Nodi.size(); ++i)
        Nodi[i]->IndiceLista = static_cast<std::uint16_t>(i);
}
