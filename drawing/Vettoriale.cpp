// Creation, release, searches, selection and the layer table of the drawing model.

#include "Vettoriale.h"

#include "Palette.h"

#include "model/Vocabolario.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_set>

namespace {

struct LivelloSchema {
    const char* nome;
    std::int32_t colore;
};

// The constructor reads these nine rows by position, row n - 1 into LivelliSchema[n], so their
// order sets the layer numbers.
constexpr LivelloSchema kLivelliSchema[] = {
    {"Tal5-TuboAndata", 1},     {"Tal5-TuboRitorno", 5},  {"Tal5-RiquadriLegende", 9},
    {"Tal5-TestoTerminali", 2}, {"Tal5-TestoLegende", 3}, {"Tal5-Terminali", 3},
    {"Tal5-Collettore", 9},     {"Tal5-Caldaia", 8},      {"Tal5-Valvole", 4},
};

} // namespace

TC_VETTORIALE::TC_VETTORIALE() {
    for (int l = kPrimoLivello; l <= kUltimoLivello; ++l) {
        TLivelloRec& rec = TabellaLivelli[l];
        rec.Nome = l == kLivelloBlocchi ? "BLOCCHI" : std::to_string(l);
        // LivelloVisibile takes a colour of 0 or more as shown, so the layers start visible.
        rec.Colore = 256;
        rec.Flag = 0;
        rec.TipoLinea = "CONTINUOUS";
    }
    // Slot 0 pairs the trunk end 114 with the trunk 14, slot k the terminal 100 + k with k.
    for (int k = 0; k <= 13; ++k) {
        SlotCircuiti[k].NumeroTerminale = k == 0 ? 114 : 100 + k;
        SlotCircuiti[k].NumeroFine = k == 0 ? 14 : k;
    }
    // Entry 1 is the trunk (pipe 14), entry j the branch j - 1.
    for (auto& associazioni : Associazioni)
        for (int j = 1; j <= 14; ++j) associazioni.Voci[j].NumeroTubo = j == 1 ? 14 : j - 1;
    for (int n = 1; n <= 9; ++n) {
        LivelliSchema[n].Nome = kLivelliSchema[n - 1].nome;
        LivelliSchema[n].Colore = kLivelliSchema[n - 1].colore;
    }
    RipristinaBlocco(nullptr);
}

TC_VETTORIALE::~TC_VETTORIALE() {
    Azzera();
}

int TC_VETTORIALE::UltimoLivelloUsato() const {
    // LivelloMassimo is a public field that may exceed the tables; the cap keeps the layer loops
    // inside them.
    return std::min<std::int32_t>(LivelloMassimo, kUltimoLivello);
}

// --- References ---

template <typename F> void TC_VETTORIALE::PerOgniRiferimento(F&& f) {
    // This is the one list of the pointers that the model clears on a release. A new reference
    // field has to be added here, or it would keep pointing at freed elements. The callback
    // receives three pointer types, so it has to be generic.
    f(MolecolaSelezionata);
    f(EntitaSelezionata);
    f(VerticeSelezionato);
    for (auto& estensioni : EstensioniLivelli) f(estensioni.Riferimento);
    for (auto& slot : SlotCircuiti) {
        f(slot.Terminale);
        f(slot.Fine);
    }
    for (auto& associazioni : Associazioni) {
        f(associazioni.LegendaPrincipale);
        f(associazioni.SecondaLegenda);
        f(associazioni.TerzaLegenda);
        for (auto& voce : associazioni.Voci) {
            f(voce.Tubo);
            f(voce.Attacco);
            f(voce.Terminale);
            f(voce.TestoNumero);
            f(voce.Diagonali);
            f(voce.LegendaTerminale);
            f(voce.LegendaTubo);
            f(voce.EtichettaNomeLocale);
            f(voce.EtichettaCodiceLocale);
            f(voce.PrimaEtichetta);
            f(voce.SecondaEtichetta);
        }
    }
}

bool TC_VETTORIALE::HaRiferimenti() {
    bool trovato = false;
    PerOgniRiferimento([&](auto* riferimento) { trovato = trovato || riferimento != nullptr; });
    return trovato;
}

void TC_VETTORIALE::DimenticaTutto() {
    PerOgniRiferimento([](auto*& riferimento) { riferimento = nullptr; });
}

// Gathers the addresses of what is about to be freed, then nulls the references found among them.
// It has to run before the release, while the entities and vertices can still be walked. The scope
// decides what survives: with Portata::Entita a selected molecule stays selected, while a selected
// entity inside it is cleared.
void TC_VETTORIALE::DimenticaMolecole(std::span<const TMolecolaRec* const> molecole,
                                      Portata portata) {
    // Most releases happen with no reference set: nothing to look up then.
    if (molecole.empty() || !HaRiferimenti()) return;
    std::unordered_set<const void*> liberati;
    for (const TMolecolaRec* m : molecole) {
        if (portata == Portata::Molecola) liberati.insert(m);
        for (const TEntitaRec& e : m->Entita) {
            if (portata != Portata::Vertici) liberati.insert(&e);
            for (const TVerticeRec& v : e.Vertici) liberati.insert(&v);
        }
    }
    PerOgniRiferimento([&](auto*& riferimento) {
        if (riferimento && liberati.contains(riferimento)) riferimento = nullptr;
    });
}

// Membership is tested by address, so a null entity or one of another molecule changes nothing.
// The references and handles are dealt with before the erase, because entita and its vertices are
// gone after it.
void TC_VETTORIALE::RimuoviEntita(TMolecolaRec& molecola, TEntitaRec* entita) {
    const auto it = std::find_if(molecola.Entita.begin(), molecola.Entita.end(),
                                 [&](const TEntitaRec& e) { return &e == entita; });
    if (it == molecola.Entita.end()) return;
    std::unordered_set<const void*> liberati{entita};
    for (const TVerticeRec& v : entita->Vertici) liberati.insert(&v);
    PerOgniRiferimento([&](auto*& riferimento) {
        if (riferimento && liberati.contains(riferimento)) riferimento = nullptr;
    });
    // The handles form a ring over the molecule's vertices: one standing for a vertex that goes
    // makes the ring stale.
    if (std::any_of(molecola.Maniglie.begin(), molecola.Maniglie.end(),
                    [&](const TManigliaRec& h) { return liberati.contains(h.Vertice); }))
        molecola.Maniglie.clear();
    molecola.Entita.erase(it);
}

// Collects the whole layer first, so that the model's references are scanned once and not once per
// molecule.
void TC_VETTORIALE::DimenticaLivello(int livello, Portata portata) {
    std::vector<const TMolecolaRec*> molecole;
    molecole.reserve(Livelli[livello].size());
    for (const TMolecolaRec& m : Livelli[livello]) molecole.push_back(&m);
    DimenticaMolecole(molecole, portata);
}

// --- Creation and release ---

void TC_VETTORIALE::Azzera() {
    // Every layer, not only those up to the highest: molecules left above it would come
    // back into a drawing read later.
    for (auto& livello : Livelli) livello.clear();
    // With every layer emptied, the references can be nulled without looking at their targets.
    // This is why the call may follow the clearing, where DimenticaMolecole has to come before it.
    DimenticaTutto();
    PosizioneFine = 0;
    PrimoPunto = 1;
    NumeroDisegno = 1;
    LivelloCorrente = 0;
    Estensioni = {};
    AnnullaSelezione();
}

void TC_VETTORIALE::SvuotaLivelliAlti() {
    // Stopping at 1 keeps the block definitions in layer -1 and the sheet background in layer 0.
    for (int l = UltimoLivelloUsato(); l >= 1; --l) SvuotaLivello(l);
    AnnullaSelezione();
}

void TC_VETTORIALE::SvuotaLivello(int livello) {
    if (!LivelloValido(livello)) return;
    DimenticaLivello(livello, Portata::Molecola);
    Livelli[livello].clear();
}

void TC_VETTORIALE::LiberaLivello(int livello) {
    if (!LivelloValido(livello)) return;
    // The molecules stay in the layer, so references to them remain valid and only those to their
    // entities and vertices are cleared.
    DimenticaLivello(livello, Portata::Entita);
    for (auto it = Livelli[livello].rbegin(); it != Livelli[livello].rend(); ++it) {
        it->Entita.clear();
        it->Maniglie.clear();
    }
}

void TC_VETTORIALE::LiberaMolecola(TMolecolaRec* molecola) {
    if (!molecola) return;
    const TMolecolaRec* una[] = {molecola};
    // The entities outlive this call, so a selected entity stays selected although its vertices
    // and attributes are gone.
    DimenticaMolecole(una, Portata::Vertici);
    for (auto it = molecola->Entita.rbegin(); it != molecola->Entita.rend(); ++it) {
        it->Vertici.clear();
        it->Penna.reset();
        it->Pennello.reset();
        it->Font.reset();
        it->Inserzione.reset();
    }
    // Handles stand for vertices that no longer exist.
    molecola->Maniglie.clear();
}

void TC_VETTORIALE::SostituisciEntita(TMolecolaRec& molecola, std::list<TEntitaRec>& entita) {
    const TMolecolaRec* una[] = {&molecola};
    // The old entities live on in the caller's list, whose lifetime the model does not control, so
    // it drops its references to them before the swap.
    DimenticaMolecole(una, Portata::Entita);
    molecola.Maniglie.clear();
    // A swap moves the list nodes: pointers to the new entities stay valid.
    molecola.Entita.swap(entita);
}

bool TC_VETTORIALE::CancellaMolecola(TMolecolaRec*& molecola) {
    if (!molecola) return true;
    auto rimuovi = [&](int livello) {
        auto& lista = Livelli[livello];
        const auto it = std::find_if(lista.begin(), lista.end(),
                                     [&](const TMolecolaRec& m) { return &m == molecola; });
        if (it == lista.end()) return false;
        const TMolecolaRec* una[] = {molecola};
        // The molecola argument may itself be one of the model's references, such as the
        // selection, and this call then nulls it. The iterator was found beforehand, so the erase
        // below still removes the right molecule.
        DimenticaMolecole(una, Portata::Molecola);
        lista.erase(it);
        return true;
    };
    // The molecule's own layer: the current one as a rule, any other when it lies there.
    bool fatto = LivelloValido(LivelloCorrente) && rimuovi(LivelloCorrente);
    for (int l = kPrimoLivello; !fatto && l <= kUltimoLivello; ++l)
        if (l != LivelloCorrente) fatto = rimuovi(l);
    // A molecule found in no layer is not freed, yet the caller's pointer is nulled and the result
    // is still true.
    molecola = nullptr;
    return true;
}

void TC_VETTORIALE::InizializzaMolecola(std::uint16_t codice, std::int32_t numero, double x,
                                        double y, TMolecolaRec& rec) {
    // Replaces the whole record, including any entities it held, and clears no reference into
    // them. Use it on a record that no reference points into.
    rec = TMolecolaRec{};
    rec.X = rec.XCopia = x;
    rec.Y = rec.YCopia = y;
    rec.Numero = numero;
    rec.Codice = codice;
}

void TC_VETTORIALE::InizializzaEntita(std::int32_t tag, std::int16_t tipo, double x, double y,
                                      TEntitaRec& rec) {
    rec = TEntitaRec{};
    rec.Tag = tag;
    rec.Tipo = tipo;
    // The attribute the type needs is created here with default values; without its pen, for
    // example, a pen entity would be refused by AggiungiEntita.
    switch (tipo) {
    case TipoEntita::Penna:
        rec.Penna.emplace();
        break;
    case TipoEntita::Brush:
        rec.Pennello.emplace();
        break;
    case TipoEntita::TestoFont:
    case TipoEntita::Font:
    case TipoEntita::Testo:
        rec.Font.emplace();
        break;
    default:
        break;
    }
    rec.X = rec.XCopia = x;
    rec.Y = rec.YCopia = y;
}

void TC_VETTORIALE::InizializzaVertice(TVerticeRec& rec, double x, double y) {
    // Sets the coordinates and leaves the other fields, such as Id, as they are, unlike the
    // molecule and entity versions, which start from an empty record.
    rec.XSchermo = rec.YSchermo = 0;
    rec.X = rec.XCopia = x;
    rec.Y = rec.YCopia = y;
}

void TC_VETTORIALE::InizializzaLineaDoppia(TEntitaRec* entita) {
    if (!entita) return;
    entita->CodiciDirezione[0] = entita->CodiciDirezione[1] = 0;
    entita->Parametro = 1.0;
    entita->FlagLineaDoppia = 1;
    entita->Linea1 = {0, 1, 0};
    entita->Linea2 = {0, 1, 0};
    entita->Chiusura = 0;
}

// Parametro is shared between types: 1.0 is the offset that InizializzaLineaDoppia sets, 3.0 the
// order of a B-spline. Calling both on one entity keeps the later value.
void TC_VETTORIALE::InizializzaParametro(TEntitaRec* entita) {
    if (entita) entita->Parametro = 3.0;
}

void TC_VETTORIALE::InizializzaInserzione(TInserzioneBloccoRec& rec) {
    rec = TInserzioneBloccoRec{};
}

// LivelloMassimo is not raised here. A molecule appended above it is missed by the loops that stop
// at UltimoLivelloUsato until the caller raises it.
TMolecolaRec* TC_VETTORIALE::AggiungiMolecola(int livello, TMolecolaRec molecola) {
    if (!LivelloValido(livello)) return nullptr;
    return &Livelli[livello].emplace_back(std::move(molecola));
}

TEntitaRec* TC_VETTORIALE::AggiungiEntita(TMolecolaRec& molecola, TEntitaRec entita) {
    // The check runs at the moment of appending, so the vertices and attributes have to be in the
    // record already. An entity built up step by step is completed first and appended last.
    if (!EntitaCompleta(entita)) return nullptr;
    return &molecola.Entita.emplace_back(std::move(entita));
}

TVerticeRec& TC_VETTORIALE::AggiungiVertice(TEntitaRec& entita, double x, double y) {
    TVerticeRec& v = entita.Vertici.emplace_back();
    InizializzaVertice(v, x, y);
    return v;
}

// --- Searches ---

TMolecolaRec* TC_VETTORIALE::CercaMolecola(std::int32_t numero, int livello) {
    if (!LivelloValido(livello)) return nullptr;
    // Appending does not check that numbers are unique; among duplicates the first in list order
    // wins.
    for (TMolecolaRec& m : Livelli[livello])
        if (m.Numero == numero) return &m;
    return nullptr;
}

TMolecolaRec* TC_VETTORIALE::CercaMolecolaPerCodice(std::int32_t codice, int livello) {
    if (!LivelloValido(livello)) return nullptr;
    for (TMolecolaRec& m : Livelli[livello])
        if (m.Codice == codice) return &m;
    return nullptr;
}

TMolecolaRec* TC_VETTORIALE::CercaMolecolaCodice(int livello, std::int32_t codice,
                                                 std::int32_t numero) {
    if (!LivelloValido(livello)) return nullptr;
    // Number and code have to match on the same molecule, which tells apart legends of different
    // kinds that carry the same circuit number.
    for (TMolecolaRec& m : Livelli[livello])
        if (m.Numero == numero && m.Codice == codice) return &m;
    return nullptr;
}

TEntitaRec* TC_VETTORIALE::CercaEntita(TMolecolaRec* molecola, std::int32_t tag) {
    if (!molecola) return nullptr;
    for (TEntitaRec& e : molecola->Entita)
        if (e.Tag == tag) return &e;
    return nullptr;
}

TMolecolaRec* TC_VETTORIALE::CercaMolecolaId(std::uint64_t id, int livello) {
    // Id 0 stands for no element, so it is refused before the search and cannot match a record
    // whose id is 0.
    if (id == 0 || !LivelloValido(livello)) return nullptr;
    for (TMolecolaRec& m : Livelli[livello])
        if (m.Id == id) return &m;
    return nullptr;
}

TEntitaRec* TC_VETTORIALE::CercaEntitaId(std::uint64_t id, int livello) {
    if (id == 0 || !LivelloValido(livello)) return nullptr;
    for (TMolecolaRec& m : Livelli[livello])
        for (TEntitaRec& e : m.Entita)
            if (e.Id == id) return &e;
    return nullptr;
}

TVerticeRec* TC_VETTORIALE::CercaVerticeId(std::uint64_t id, int livello) {
    if (id == 0 || !LivelloValido(livello)) return nullptr;
    // Walks every vertex of the layer until the id matches, so the cost grows with the layer's
    // size. A caller that keeps an id instead of a pointer can ask again after a release and get
    // nullptr.
    for (TMolecolaRec& m : Livelli[livello])
        for (TEntitaRec& e : m.Entita)
            for (TVerticeRec& v : e.Vertici)
                if (v.Id == id) return &v;
    return nullptr;
}

void TC_VETTORIALE::AnnullaSelezione() {
    MolecolaSelezionata = nullptr;
    VerticeSelezionato = nullptr;
    EntitaSelezionata = nullptr;
}

// --- Layer table ---

bool TC_VETTORIALE::LivelloVisibile(int livello) const {
    // The sign of the colour carries the visibility: 256 and 0 are shown, -3 is hidden.
    return LivelloValido(livello) && TabellaLivelli[livello].Colore >= 0;
}

void TC_VETTORIALE::MostraLivello(int livello) {
    if (LivelloValido(livello))
        TabellaLivelli[livello].Colore = ColoreMostrato(TabellaLivelli[livello].Colore);
}

void TC_VETTORIALE::NascondiLivello(int livello) {
    if (LivelloValido(livello))
        TabellaLivelli[livello].Colore = ColoreNascosto(TabellaLivelli[livello].Colore);
}

void TC_VETTORIALE::SalvaTabellaLivelli() {
    ModoIsolamento = 0;
    for (int l = kPrimoLivello; l <= UltimoLivelloUsato(); ++l)
        TabellaLivelliSalvata[l] = TabellaLivelli[l];
}

void TC_VETTORIALE::RipristinaTabellaLivelli() {
    ModoIsolamento = 0;
    // The range follows the highest layer as it stands now, not as it was at the save. If
    // LivelloMassimo has grown in between, the entries above the old one come from a table that
    // this save did not fill.
    for (int l = kPrimoLivello; l <= UltimoLivelloUsato(); ++l)
        TabellaLivelli[l] = TabellaLivelliSalvata[l];
}

void TC_VETTORIALE::MostraSoloLivello(int livello) {
    if (!ModoIsolamento) return;
    // Everything is hidden first, the given layer included, and then that one is shown. With a
    // layer number out of range, all of them stay hidden.
    for (int l = kPrimoLivello; l <= UltimoLivelloUsato(); ++l) NascondiLivello(l);
    MostraLivello(livello);
}

void TC_VETTORIALE::SelezionaLivello(int livello) {
    if (!ModoIsolamento) return;
    MostraSoloLivello(livello);
    // The option for layer 0 is applied last and wins: with MostraLivelloZero at 0, selecting
    // layer 0 leaves it hidden; with 1, layer 0 shows beside the selected layer.
    AggiornaLivelloZero();
}

void TC_VETTORIALE::MostraTuttiLivelli() {
    ModoIsolamento = 0;
    for (int l = kPrimoLivello; l <= UltimoLivelloUsato(); ++l) MostraLivello(l);
    // The loop has just shown layer 0 too, so the option has to be applied after it to hide that
    // layer again.
    AggiornaLivelloZero();
}

void TC_VETTORIALE::AggiornaLivelloZero() {
    if (MostraLivelloZero)
        MostraLivello(0);
    else
        NascondiLivello(0);
}

void TC_VETTORIALE::AssegnaRuoliTestiLegende() {
    if (!LivelloValido(LivelloCorrente)) return;
    // Molecules with any other code keep the role they have. The code ranges do not overlap, so
    // the order of the tests does not matter.
    for (TMolecolaRec& m : Livelli[LivelloCorrente]) {
        if (m.Codice >= CodiceLegenda::Terminale && m.Codice <= CodiceLegenda::Tronco)
            m.Ruolo = RuoloMolecola::Legenda;
        if (m.Codice == 5555) m.Ruolo = RuoloMolecola::TestoIncorniciato;
        if (m.Codice == 5556) m.Ruolo = RuoloMolecola::TestoLibero;
    }
}

// --- Colours ---

std::int32_t TC_VETTORIALE::IndiceDaColore(platform::Color colore) {
    // The first entry wins if two share a colour. The -1 for an unknown colour does not lead back
    // to it: ColoreDaIndice gives black for an index outside the palette.
    for (const auto& voce : kPalette)
        if (voce.colore == colore) return voce.indice;
    return -1;
}

// --- Free routines ---

double CalcolaScalaAdatta(const TC_VETTORIALE& modello, double larghezza, double altezza) {
    const TEstensioniDisegno& e = modello.Estensioni;
    // Extents of 200 x 100 in 400 x 300 pixels give 400 / 200 = 2, and the height needs 200, which
    // fits. In 400 x 150 pixels it does not, so the scale becomes 150 / 100 = 1.5. Width 0 starts
    // from infinity, which lets the height decide; testing the height for 0 first avoids infinity
    // times 0.
    double scala =
        e.Larghezza != 0 ? larghezza / e.Larghezza : std::numeric_limits<double>::infinity();
    if (e.Altezza != 0 && altezza < scala * e.Altezza) scala = altezza / e.Altezza;
    return scala;
}

bool PuntoSuSegmento(std::int32_t px, std::int32_t py, std::int32_t origineX, std::int32_t origineY,
                     const TVerticeRec* a, const TVerticeRec* b, double& medioX, double& medioY) {
    medioX = 0;
    medioY = 0;
    if (!a || !b) return false;
    // The conversion to double comes before the sum, so large screen coordinates cannot overflow.
    // Points (10, 20) and (30, 40) give (20, 30).
    medioX = (static_cast<double>(a->XSchermo) + b->XSchermo) / 2;
    medioY = (static_cast<double>(a->YSchermo) + b->YSchermo) / 2;
    const double ox = origineX, oy = origineY;
    // The test uses the whole box between the two points, not the distance from the line, so on a
    // slanting segment a point far from the line can still hit. With origin (5, 5) the points (10,
    // 20) and (30, 40) span 15 to 35 by 25 to 45.
    return PuntoInRettangolo(px, py, a->XSchermo + ox, a->YSchermo + oy, b->XSchermo + ox,
                             b->YSchermo + oy);
}
