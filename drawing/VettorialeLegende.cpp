// Legends of plant drawings (circuits, manifolds, nodes, generators and pipe runs), their texts
// from the circuit and legend data, the sheet frame and the free text molecule.

#include "Vettoriale.h"

#include "model/Stringhe.h"
#include "model/Vocabolario.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// Texts of the legends are black Arial of height 4 unless a legend says otherwise.
constexpr std::int32_t kAltezzaTesto = 4;
constexpr std::int32_t kNero = -1;
constexpr std::int32_t kTagTestoNumero = 999;
// mm of water column in a kPa: the job's display factor for SI pressures.
constexpr double kMmCaPerKPa = 101.972;

// A text of blanks only gives an empty string. The test is needed because substr throws when it is
// given npos as its start.
std::string SenzaBlanchiIniziali(const std::string& testo) {
    const std::size_t primo = testo.find_first_not_of(' ');
    return primo == std::string::npos ? std::string() : testo.substr(primo);
}

// A number of the picture "########" without leading blanks.
std::string Intero(double valore) {
    return SenzaBlanchiIniziali(FormattaNumero("########", valore));
}

// --- Texts of circuit n ---

// A circuit of a stopped manifold calculation shows none of its results.
std::string TestoPotenza(const TDatiCircuitoRec& c) {
    // A power of exactly -1 counts as absent and leaves the line empty. Any other value, 0
    // included, is shown with its unit.
    return c.Calcolato && c.Potenza != -1.0 ? Intero(c.Potenza) + " W" : std::string();
}
// Here 0, not -1, is the value that means there is nothing to show.
std::string TestoDimensione(const TDatiCircuitoRec& c) {
    return c.Calcolato && c.Dimensione != 0 ? Intero(c.Dimensione) + " mm" : std::string();
}
// The label is written even when the setting itself is empty, so the line of a calculated circuit
// is not blank.
std::string TestoRegolazione(const TDatiCircuitoRec& c) {
    return c.Calcolato ? "Reg= " + c.Regolazione : std::string();
}
std::string TestoDiametro(const TDatiCircuitoRec& c) {
    return c.Calcolato ? TrimCtrlDestra(c.DiametroTubo) : std::string();
}
std::string TestoPortata(double portata) {
    return Intero(portata) + " l/h";
}
std::string TestoPortata(const TDatiCircuitoRec& c) {
    return c.Calcolato ? TestoPortata(c.Portata) : std::string();
}

// --- Texts of the legend data ---

// An element whose results are not of its data shows its error mark in the flow's place.
std::string TestoPrimoValore(const TDatiLegendaRec& d) {
    return d.Errore.empty() ? TestoPortata(d.PrimoValore) : d.Errore;
}
// A manifold's Dpi is its data and is always shown.
std::string TestoSecondoValore(const TDatiLegendaRec& d) {
    // The unit is not added here because it is part of the mask: the generator and trunk setters
    // append it to the number picture before storing it.
    return SenzaBlanchiIniziali(FormattaNumero(d.Maschera, d.SecondoValore));
}
// The pump head is a result of the network.
std::string TestoPrevalenzaGeneratore(const TDatiLegendaRec& d) {
    // With an error the head is left empty, since the flow line of the same legend already carries
    // the mark.
    return d.Errore.empty() ? TestoSecondoValore(d) : std::string();
}
std::string TestoNodo(const TDatiLegendaRec& d) {
    return "N" + FormattaNumero("@#", d.NumeroNodo);
}
// Creation and refresh both build the line here, so the pipe legend reads the same after either.
std::string TestoNodoCollettore(const TDatiLegendaRec& d, std::int32_t elemento) {
    return TestoNodo(d) + "-" + "C" + FormattaNumero("@#", elemento);
}
std::string TestoPortataGeneratore(const TDatiLegendaRec& d) {
    if (!d.Errore.empty()) return d.Errore;
    return SenzaBlanchiIniziali(FormattaNumero("########.##", d.PrimoValore)) + " m³/h";
}

// Replaces the text of the molecule's entity with the tag, when both exist.
void ImpostaTesto(TMolecolaRec* molecola, std::int32_t tag, const std::string& testo) {
    // A tag the molecule does not have is skipped. The small terminal legend relies on this: it
    // has no power or size text, yet the refresh still asks for tags 997 and 996.
    if (TEntitaRec* e = TC_VETTORIALE::CercaEntita(molecola, tag)) e->Testo = testo;
}

void Testo(TMolecolaRec* m, std::int32_t tag, double x, double y, const std::string& testo) {
    TC_VETTORIALE::AggiungiTesto(m, tag, x, y, testo, "Arial", kAltezzaTesto, kNero, false, false,
                                 false, false);
}

// A rectangle (type 3) through the two corners.
void Cornice(TMolecolaRec* m, std::int32_t tag, double x1, double y1, double x2, double y2) {
    // A missing molecule is skipped, as AggiungiTesto does, so drawing a frame does nothing when
    // no molecule could be appended.
    if (!m) return;
    TEntitaRec e;
    TC_VETTORIALE::InizializzaEntita(tag, TipoEntita::Rettangolo, 0, 0, e);
    TC_VETTORIALE::AggiungiVertice(e, x1, y1);
    TC_VETTORIALE::AggiungiVertice(e, x2, y2);
    TC_VETTORIALE::AggiungiEntita(*m, std::move(e));
}

// Only spaces count as blank. A tab or any other character makes the text worth showing.
bool Vuoto(const std::string& testo) {
    return testo.find_first_not_of(' ') == std::string::npos;
}

// A box in model coordinates.
struct Riquadro {
    // The corners must be ordered, x1 <= x2 and y1 <= y2, or Interseca gives wrong answers.
    // RiquadroMolecola keeps that order with min and max.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool Interseca(const Riquadro& r) const {
        // The comparisons are strict, so boxes that only touch do not intersect: one ending at x =
        // 4 and one starting at x = 4 are apart.
        return x1 < r.x2 && r.x1 < x2 && y1 < r.y2 && r.y1 < y2;
    }
};

// The box of the molecule's outlines (rectangles, polygons, polylines, lines and circles);
// none when it has none.
std::optional<Riquadro> RiquadroMolecola(const TMolecolaRec* m) {
    if (!m) return std::nullopt;
    std::optional<Riquadro> r;
    // Vertices are relative to the molecule's origin, so its position is added first. The first
    // point starts the box by itself; starting from a zero box would wrongly stretch it to the
    // drawing's origin.
    const auto estendi = [&](double x, double y) {
        x += m->X;
        y += m->Y;
        if (!r)
            r = Riquadro{x, y, x, y};
        else
            r = Riquadro{std::min(r->x1, x), std::min(r->y1, y), std::max(r->x2, x),
                         std::max(r->y2, y)};
    };
    for (const TEntitaRec& e : m->Entita) {
        switch (e.Tipo) {
        case TipoEntita::Rettangolo:
        case TipoEntita::Poligono:
        case TipoEntita::Polilinea:
        case TipoEntita::Linea:
            for (const TVerticeRec& v : e.Vertici) estendi(v.X, v.Y);
            break;
        case TipoEntita::Cerchio:
            if (e.Vertici.size() >= 2) {
                // A circle keeps its radius in the X of the first vertex and its centre in the
                // second. With vertices (4, 0) and (0, 0) the box runs from -4 to 4 around the
                // molecule on both axes.
                const double raggio = e.Vertici.front().X;
                const TVerticeRec& c = *std::next(e.Vertici.begin());
                estendi(c.X - raggio, c.Y - raggio);
                estendi(c.X + raggio, c.Y + raggio);
            }
            break;
        // Texts and the remaining types do not widen the box, so a text that overflows its frame
        // is not taken into account.
        default:
            break;
        }
    }
    return r;
}

// The boxes of the room labels made at (x, y), the name label `passo` lower when both are.
std::vector<Riquadro> RiquadriEtichette(bool nome, bool codice, double x, double y, double passo) {
    // These sizes repeat the shapes drawn by CreaEtichetteLocale, a circle of radius 4 and a 26 by
    // 6 frame, and must change with them. At y = 100 with a step of 10 and both labels, the code
    // covers 96 to 104 and the name 107 to 113.
    std::vector<Riquadro> r;
    if (codice) r.push_back({x - 4, y - 4, x + 4, y + 4});
    if (nome) {
        const double yNome = codice ? y + passo : y;
        r.push_back({x - 13, yNome - 3, x + 13, yNome + 3});
    }
    return r;
}

// Whether one of the boxes covers one of the molecules.
bool Copre(const std::vector<Riquadro>& riquadri,
           const std::vector<const TMolecolaRec*>& molecole) {
    // A null molecule, or one without outlines, has no box and cannot be covered, so callers may
    // pass optional elements as they are.
    for (const TMolecolaRec* m : molecole)
        if (const auto e = RiquadroMolecola(m))
            for (const Riquadro& r : riquadri)
                if (e->Interseca(r)) return true;
    return false;
}

// A new legend molecule (role 6) appended to the layer.
TMolecolaRec* NuovaLegenda(TC_VETTORIALE& v, int livello, std::int32_t codice, std::int32_t numero,
                           double x, double y) {
    // The role is set before the molecule is moved into the layer. It is what LegendaVuota checks
    // and what makes rotation and mirroring treat the molecule as a legend. The returned pointer
    // is the stored molecule, not this local one.
    TMolecolaRec m;
    TC_VETTORIALE::InizializzaMolecola(static_cast<std::uint16_t>(codice), numero, x, y, m);
    m.Ruolo = RuoloMolecola::Legenda;
    return v.AggiungiMolecola(livello, std::move(m));
}

} // namespace

// Builds the entity locally, fills its font and then moves it into the molecule, returning the
// stored entity or null without a molecule. It needs InizializzaEntita to give a TestoFont entity
// its font record, which is dereferenced at once.
TEntitaRec* TC_VETTORIALE::AggiungiTesto(TMolecolaRec* molecola, std::int32_t tag, double x,
                                         double y, const std::string& testo,
                                         const std::string& font, std::int32_t altezza,
                                         std::int32_t indiceColore, bool grassetto, bool corsivo,
                                         bool sottolineato, bool barrato) {
    if (!molecola) return nullptr;
    TEntitaRec e;
    InizializzaEntita(tag, TipoEntita::TestoFont, x, y, e);
    e.Testo = testo;
    FontEntita& f = *e.Font;
    f.Nome = font;
    f.Altezza = altezza;
    f.Colore = ColoreDaIndice(indiceColore);
    f.Grassetto = grassetto;
    f.Corsivo = corsivo;
    f.Sottolineato = sottolineato;
    f.Barrato = barrato;
    return AggiungiEntita(*molecola, std::move(e));
}

// Tells whether a legend has texts and all of them are blank. The first text with content settles
// the answer, and molecules of other roles are never empty legends.
bool TC_VETTORIALE::LegendaVuota(const TMolecolaRec& molecola) {
    if (molecola.Ruolo != RuoloMolecola::Legenda) return false;
    bool testi = false;
    for (const TEntitaRec& e : molecola.Entita) {
        if (e.Tipo != TipoEntita::TestoFont && e.Tipo != TipoEntita::Testo) continue;
        if (!Vuoto(e.Testo)) return false;
        testi = true;
    }
    // A legend without any text entity is not reported as empty: there must be at least one blank
    // text.
    return testi;
}

// --- Circuit legends ---

void TC_VETTORIALE::CreaLegendeCircuito(int voce, int livello, TMolecolaRec*& legendaTubo,
                                        TMolecolaRec*& legendaTerminale,
                                        const TOpzioniLegendeCircuito& opzioni, std::int32_t n,
                                        double x, double y) {
    // On an invalid circuit or level both legend references stay as they were. Otherwise they are
    // replaced one by one, each only when its option asks for it.
    if (!CircuitoValido(n) || !LivelloValido(livello)) return;
    const TDatiCircuitoRec& c = DatiCircuiti[n];
    const std::string numero = std::to_string(n);
    if (opzioni.LegendaTerminale) {
        // A legend built anew replaces the one the entry held, which would be left unbound.
        CancellaMolecola(legendaTerminale);
        TMolecolaRec* m = NuovaLegenda(*this, livello, CodiceLegenda::Terminale, n, x, y);
        // Size 1 is the full 20 by 20 legend with body, power, size and setting; any other value
        // gives the 20 by 9 one with body and setting only. The tags are the link to
        // AggiornaTestiCircuiti, so a tag changed here must change there too.
        if (opzioni.Dimensione == 1) {
            Cornice(m, -1, -10, -10, 10, 10);
            Testo(m, 998, 0, -6, c.NomeCorpo);
            Testo(m, 997, 0, -2, TestoPotenza(c));
            Testo(m, 996, 0, 2, TestoDimensione(c));
            Testo(m, 995, 0, 6, TestoRegolazione(c));
            // The number box stands on the frame's edge at y = -10, and its text goes in the
            // middle: (-10 - 6) / 2 = -8 and (-15 - 10) / 2 = -12.5.
            Cornice(m, 2000, -10, -15, -6, -10);
            Testo(m, 985, -8, -12.5, numero);
        } else {
            Cornice(m, -1, -10, -4.5, 10, 4.5);
            Testo(m, 998, 0, -2, c.NomeCorpo);
            Testo(m, 995, 0, 2, TestoRegolazione(c));
            Cornice(m, 2000, -10, -9.5, -6, -4.5);
            Testo(m, 985, -8, -7, numero);
        }
        legendaTerminale = m;
    }
    if (opzioni.LegendaTubo) {
        CancellaMolecola(legendaTubo);
        // The offset of 20 keeps the two legends apart: the terminal frame ends at x + 10 and this
        // one starts at x + 20 - 7 = x + 13.
        TMolecolaRec* m = NuovaLegenda(*this, livello, CodiceLegenda::Tubo, n, x + 20, y);
        Cornice(m, -1, -7, -4.5, 7, 4.5);
        Testo(m, 994, 0, -2, TestoDiametro(c));
        Testo(m, 993, 0, 2, TestoPortata(c));
        Cornice(m, 2001, -7, -9.5, -3, -4.5);
        Testo(m, 984, -5, -7, numero);
        legendaTubo = m;
    }
    // The room labels go below the legends, or above the terminal when there they would
    // cover the element's symbol or its legend.
    const TDatiCircuitoRec& dati = DatiCircuiti[n];
    // Blank names are ruled out already here because the choice of place depends on which labels
    // will really be made.
    const bool nome = opzioni.NomeLocale && !Vuoto(dati.NomeLocale);
    const bool codice = opzioni.CodiceLocale && !Vuoto(dati.CodiceLocale);
    const TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti();
    // The labels must keep clear of the layer's reference molecule and of the element's main
    // legend. Either may be null, which Copre skips.
    const std::vector<const TMolecolaRec*> elemento{EstensioniLivelli[livello].Riferimento,
                                                    associazioni ? associazioni->LegendaPrincipale
                                                                 : nullptr};
    double yLocale = y + 25, passo = 10;
    // The labels move above only when the place below is covered and the one above is free; if
    // both are covered they stay below. For a terminal at y = 100 with both labels, the code goes
    // to 125 and the name to 135, or else to 78 and 68.
    if (Copre(RiquadriEtichette(nome, codice, x, yLocale, passo), elemento) &&
        !Copre(RiquadriEtichette(nome, codice, x, y - 22, -10), elemento)) {
        yLocale = y - 22;
        passo = -10;
    }
    CreaEtichetteLocale(voce, n, nome, codice, x, yLocale, passo);
}

void TC_VETTORIALE::CreaEtichetteLocale(int voce, std::int32_t n, bool nome, bool codice, double x,
                                        double y, double passo) {
    TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti();
    // Entries run from 1 to 14, so 0 is refused. The checks come before any deletion, and a
    // refused call leaves the existing labels in place.
    if (!associazioni || !CircuitoValido(n) || voce < 1 || voce > 14) return;
    TAssociazioneRec& v = associazioni->Voci[voce];
    const TDatiCircuitoRec& c = DatiCircuiti[n];
    // A label with nothing to show is not made: an empty box would only hide the drawing.
    nome = nome && !Vuoto(c.NomeLocale);
    codice = codice && !Vuoto(c.CodiceLocale);
    // The name takes the second place only when the code label is made too; alone it sits at y
    // itself. RiquadriEtichette follows the same rule, so the space tested is the space used.
    if (nome) {
        CancellaMolecola(v.EtichettaNomeLocale);
        TMolecolaRec* m = NuovaLegenda(*this, LivelloCorrente, CodiceLegenda::NomeLocale, n, x,
                                       codice ? y + passo : y);
        Cornice(m, 2006, -13, -3, 13, 3);
        Testo(m, 987, 0, 0, c.NomeLocale);
        v.EtichettaNomeLocale = m;
    }
    if (codice) {
        CancellaMolecola(v.EtichettaCodiceLocale);
        TMolecolaRec* m =
            NuovaLegenda(*this, LivelloCorrente, CodiceLegenda::CodiceLocale, n, x, y);
        TEntitaRec cerchio;
        InizializzaEntita(2005, TipoEntita::Cerchio, 0, 0, cerchio);
        // The order matters: the first vertex holds the radius 4 and the second the centre.
        AggiungiVertice(cerchio, 4, 0);
        AggiungiVertice(cerchio, 0, 0);
        AggiungiEntita(*m, std::move(cerchio));
        AggiungiTesto(m, 983, 0, 0, c.CodiceLocale, "Arial", 5, kNero, true, false, false, false);
        v.EtichettaCodiceLocale = m;
    }
}

// --- Element legends ---

bool TC_VETTORIALE::PosizioneAttaccoTronco(double& x, double& y) {
    // The attachment point is the terminal of entry 1. Without it the result is false and x and y
    // are left untouched.
    TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti();
    const TMolecolaRec* terminale = associazioni ? associazioni->Voci[1].Terminale : nullptr;
    if (!terminale) return false;
    x = terminale->X;
    y = terminale->Y;
    return true;
}

// Works as a switch: an existing legend is deleted and the result is false, and true means that
// one was made. The texts come from DatiLegenda, so ImpostaLegendaCollettore has to run first.
bool TC_VETTORIALE::CreaLegendaCollettore() {
    TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti();
    if (!associazioni) return false;
    if (associazioni->LegendaPrincipale) {
        CancellaMolecola(associazioni->LegendaPrincipale);
        return false;
    }
    const TMolecolaRec* riferimento = EstensioniLivelli[LivelloCorrente].Riferimento;
    if (!riferimento) return false;
    // The number -1 says the legend belongs to no circuit. AggiornaTestiCollettore looks it up by
    // this code and number, so both must stay in step.
    TMolecolaRec* m = NuovaLegenda(*this, LivelloCorrente, CodiceLegenda::Collettore, -1,
                                   riferimento->X + 22, riferimento->Y);
    Cornice(m, -1, -10, -10, 10, 10);
    Testo(m, 992, 0, -6, DatiLegenda.Descrizione);
    Testo(m, 991, 0, -2, TestoPrimoValore(DatiLegenda));
    Testo(m, 990, 0, 2, TestoSecondoValore(DatiLegenda));
    Cornice(m, 2002, -10, -15, -2, -10);
    Testo(m, 989, -6, -12.5, "C" + std::to_string(associazioni->NumeroElemento));
    associazioni->LegendaPrincipale = m;
    return true;
}

bool TC_VETTORIALE::CreaLegendeNodo() {
    TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti();
    if (!associazioni) return false;
    // One of the two legends is enough to count as shown: both are then deleted, so a pair left
    // incomplete is cleared before a new one is made.
    if (associazioni->SecondaLegenda || associazioni->TerzaLegenda) {
        CancellaLegendeTuboNodoCT();
        return false;
    }
    double x = 0, y = 0;
    if (!PosizioneAttaccoTronco(x, y)) return false;
    TMolecolaRec* nodo = NuovaLegenda(*this, LivelloCorrente, CodiceLegenda::Nodo, -1, x + 12, y);
    Cornice(nodo, 2003, -4, -3, 4, 3);
    Testo(nodo, 988, 0, 0, TestoNodo(DatiLegenda));
    // The pipe legend is 20 lower so that the frames do not meet: the node's ends at y + 3 and
    // this one starts at y + 20 - 4.5 = y + 15.5.
    TMolecolaRec* tubo =
        NuovaLegenda(*this, LivelloCorrente, CodiceLegenda::TuboNodo, -1, x + 12, y + 20);
    Cornice(tubo, 2004, -7, -4.5, 7, 4.5);
    // Tag 987 is also used by the room name label. This does no harm because texts are looked up
    // inside one molecule, so a tag has to be unique only there.
    Testo(tubo, 987, 0, -2, TestoNodoCollettore(DatiLegenda, associazioni->NumeroElemento));
    Testo(tubo, 986, 0, 2, TrimSpazi(DatiLegenda.TestoBreve));
    associazioni->TerzaLegenda = nodo;
    associazioni->SecondaLegenda = tubo;
    return true;
}

bool TC_VETTORIALE::CreaLegendaCaldaia() {
    TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti();
    if (!associazioni) return false;
    // Whether the legends are shown is decided by their codes on the current layer, not by the
    // association's references. Finding either one deletes both.
    if (CercaMolecolaPerCodice(CodiceLegenda::Generatore, LivelloCorrente) ||
        CercaMolecolaPerCodice(CodiceLegenda::TuboGeneratore, LivelloCorrente)) {
        CancellaLegendeCaldaia();
        return false;
    }
    // The generator legend is placed beside the second reference molecule. Without that molecule
    // nothing is made.
    const TMolecolaRec* secondo = CercaMolecola(NumeroSecondoRiferimento, LivelloCorrente);
    if (!secondo) return false;
    TMolecolaRec* m = NuovaLegenda(*this, LivelloCorrente, CodiceLegenda::Generatore, -1,
                                   secondo->X + 22, secondo->Y);
    Cornice(m, -1, -10, -10, 10, 10);
    Testo(m, 981, 0, -6, DatiLegenda.Descrizione);
    Testo(m, 980, 0, -2, TestoPortataGeneratore(DatiLegenda));
    Testo(m, 979, 0, 2, TestoPrevalenzaGeneratore(DatiLegenda));
    associazioni->LegendaPrincipale = m;
    double x = 0, y = 0;
    // The pipe legend is optional: without a terminal in entry 1 only the generator legend is
    // made, and the result is still true.
    if (PosizioneAttaccoTronco(x, y)) {
        TMolecolaRec* tubo =
            NuovaLegenda(*this, LivelloCorrente, CodiceLegenda::TuboGeneratore, -1, x + 12, y + 20);
        Cornice(tubo, 2007, -7, -4.5, 7, 4.5);
        Testo(tubo, 978, 0, -2, "Tubo CA");
        Testo(tubo, 977, 0, 2, DatiLegenda.TestoBreve);
        associazioni->SecondaLegenda = tubo;
    }
    return true;
}

bool TC_VETTORIALE::CreaLegendaTronco() {
    // The trunk legend is not stored in the association, so switching, deleting and refreshing all
    // find it by its code on the current layer.
    if (TMolecolaRec* legenda = CercaMolecolaPerCodice(CodiceLegenda::Tronco, LivelloCorrente)) {
        CancellaMolecola(legenda);
        return false;
    }
    double x = 0, y = 0;
    if (!PosizioneAttaccoTronco(x, y)) return false;
    TMolecolaRec* m = NuovaLegenda(*this, LivelloCorrente, CodiceLegenda::Tronco, -1, x + 12, y);
    Cornice(m, 2009, -7, -4.5, 7, 4.5);
    Testo(m, 974, 0, -2, DatiLegenda.TestoBreve);
    Testo(m, 975, 0, 2, TestoPrimoValore(DatiLegenda));
    Cornice(m, 2008, -7, -9.5, -3, -4.5);
    Testo(m, 976, -5, -7, DatiLegenda.Descrizione);
    return true;
}

// --- Deleting ---

bool TC_VETTORIALE::CancellaLegendaCollettore() {
    TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti();
    if (!associazioni || !associazioni->LegendaPrincipale) return false;
    CancellaMolecola(associazioni->LegendaPrincipale);
    return true;
}

bool TC_VETTORIALE::CancellaLegendeTuboNodoCT() {
    TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti();
    if (!associazioni) return false;
    // The answer is taken before deleting, because deletion clears the references it is read from.
    const bool cancellate = associazioni->SecondaLegenda || associazioni->TerzaLegenda;
    CancellaMolecola(associazioni->SecondaLegenda);
    CancellaMolecola(associazioni->TerzaLegenda);
    return cancellate;
}

bool TC_VETTORIALE::CancellaLegendaTronco() {
    TMolecolaRec* legenda = CercaMolecolaPerCodice(CodiceLegenda::Tronco, LivelloCorrente);
    if (!legenda) return false;
    CancellaMolecola(legenda);
    return true;
}

bool TC_VETTORIALE::CancellaLegendeCaldaia() {
    bool cancellate = false;
    for (std::int32_t codice : {CodiceLegenda::Generatore, CodiceLegenda::TuboGeneratore}) {
        TMolecolaRec* legenda = CercaMolecolaPerCodice(codice, LivelloCorrente);
        if (!legenda) continue;
        CancellaMolecola(legenda);
        cancellate = true;
    }
    if (TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti()) {
        // The references are cleared even when no legend was found by code, so none of them can
        // outlive its molecule.
        associazioni->LegendaPrincipale = nullptr;
        associazioni->SecondaLegenda = nullptr;
    }
    return cancellate;
}

bool TC_VETTORIALE::CancellaSelezionata() {
    TMolecolaRec* selezionata = MolecolaSelezionata;
    if (!selezionata) return false;
    // Only free texts, framed texts and the legends and labels held by the current association may
    // be deleted. The element's body and its terminals match none of these tests and are refused.
    bool cancellabile = selezionata->Ruolo == RuoloMolecola::TestoIncorniciato ||
                        selezionata->Ruolo == RuoloMolecola::TestoLibero;
    if (const TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti()) {
        for (const TMolecolaRec* legenda :
             {associazioni->LegendaPrincipale, associazioni->SecondaLegenda,
              associazioni->TerzaLegenda})
            cancellabile = cancellabile || legenda == selezionata;
        for (const TAssociazioneRec& voce : associazioni->Voci)
            for (const TMolecolaRec* legenda :
                 {voce.LegendaTerminale, voce.LegendaTubo, voce.EtichettaNomeLocale,
                  voce.EtichettaCodiceLocale})
                cancellabile = cancellabile || legenda == selezionata;
    }
    if (!cancellabile) return false;
    // Deleting clears every reference to the molecule, the association's among them.
    CancellaMolecola(selezionata);
    AnnullaSelezione();
    return true;
}

// --- Refreshing ---

void TC_VETTORIALE::AggiornaTestiCircuiti() {
    TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti();
    if (!associazioni) return;
    for (TAssociazioneRec& voce : associazioni->Voci) {
        const std::int32_t n = voce.NumeroCircuito;
        // Entries without a valid circuit are passed over and keep the texts they have.
        if (!CircuitoValido(n)) continue;
        const TDatiCircuitoRec& c = DatiCircuiti[n];
        const std::string numero = std::to_string(n);
        // The terminal shows the circuit number too, so it is rewritten with the legends and the
        // numbers agree after a renumbering.
        ImpostaTesto(voce.Terminale, kTagTestoNumero, numero);
        ImpostaTesto(voce.LegendaTerminale, 985, numero);
        ImpostaTesto(voce.LegendaTerminale, 998, c.NomeCorpo);
        ImpostaTesto(voce.LegendaTerminale, 997, TestoPotenza(c));
        ImpostaTesto(voce.LegendaTerminale, 996, TestoDimensione(c));
        ImpostaTesto(voce.LegendaTerminale, 995, TestoRegolazione(c));
        ImpostaTesto(voce.LegendaTubo, 994, TestoDiametro(c));
        ImpostaTesto(voce.LegendaTubo, 993, TestoPortata(c));
        ImpostaTesto(voce.LegendaTubo, 984, numero);
        ImpostaTesto(voce.EtichettaNomeLocale, 987, c.NomeLocale);
        ImpostaTesto(voce.EtichettaCodiceLocale, 983, c.CodiceLocale);
        // The number binds a legend to its circuit when the drawing is loaded again.
        for (TMolecolaRec* legenda : {voce.LegendaTerminale, voce.LegendaTubo,
                                      voce.EtichettaNomeLocale, voce.EtichettaCodiceLocale})
            if (legenda) legenda->Numero = n;
    }
}

void TC_VETTORIALE::AggiornaTestiCollettore() {
    TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti();
    if (!associazioni) return;
    const std::int32_t elemento = associazioni->NumeroElemento;
    if (TMolecolaRec* m = CercaMolecolaCodice(LivelloCorrente, CodiceLegenda::Collettore, -1)) {
        // The role is set again on each refresh, so a molecule recognised by its code alone is
        // treated as a legend by LegendaVuota and by rotation and mirroring.
        m->Ruolo = RuoloMolecola::Legenda;
        ImpostaTesto(m, 992, DatiLegenda.Descrizione);
        ImpostaTesto(m, 991, TestoPrimoValore(DatiLegenda));
        ImpostaTesto(m, 990, TestoSecondoValore(DatiLegenda));
        ImpostaTesto(m, 989, "C" + std::to_string(elemento));
    }
    if (TMolecolaRec* m = CercaMolecolaCodice(LivelloCorrente, CodiceLegenda::TuboNodo, -1)) {
        m->Ruolo = RuoloMolecola::Legenda;
        ImpostaTesto(m, 987, TestoNodoCollettore(DatiLegenda, elemento));
        ImpostaTesto(m, 986, TrimSpazi(DatiLegenda.TestoBreve));
    }
    if (TMolecolaRec* m = CercaMolecolaCodice(LivelloCorrente, CodiceLegenda::Nodo, -1)) {
        m->Ruolo = RuoloMolecola::Legenda;
        ImpostaTesto(m, 988, TestoNodo(DatiLegenda));
    }
}

void TC_VETTORIALE::AggiornaTestiCaldaia() {
    TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti();
    if (!associazioni) return;
    TMolecolaRec* generatore = CercaMolecolaPerCodice(CodiceLegenda::Generatore, LivelloCorrente);
    if (generatore) {
        generatore->Ruolo = RuoloMolecola::Legenda;
        ImpostaTesto(generatore, 981, DatiLegenda.Descrizione);
        ImpostaTesto(generatore, 980, TestoPortataGeneratore(DatiLegenda));
        ImpostaTesto(generatore, 979, TestoPrevalenzaGeneratore(DatiLegenda));
    }
    TMolecolaRec* tubo = CercaMolecolaPerCodice(CodiceLegenda::TuboGeneratore, LivelloCorrente);
    if (tubo) {
        tubo->Ruolo = RuoloMolecola::Legenda;
        // Only the diameter line is rewritten. The heading above it is a fixed text that does not
        // depend on the data.
        ImpostaTesto(tubo, 977, DatiLegenda.TestoBreve);
    }
    // Both references are set to what the search found, null included, so the association matches
    // the layer even when a legend is gone.
    associazioni->LegendaPrincipale = generatore;
    associazioni->SecondaLegenda = tubo;
}

void TC_VETTORIALE::AggiornaTestiTronco() {
    TMolecolaRec* m = CercaMolecolaPerCodice(CodiceLegenda::Tronco, LivelloCorrente);
    if (!m) return;
    m->Ruolo = RuoloMolecola::Legenda;
    // The description goes in the small box on top of the frame, while the diameter and the flow,
    // or its error mark, fill the two lines inside.
    ImpostaTesto(m, 976, DatiLegenda.Descrizione);
    ImpostaTesto(m, 975, TestoPrimoValore(DatiLegenda));
    ImpostaTesto(m, 974, DatiLegenda.TestoBreve);
}

// --- Sheet texts ---

TMolecolaRec* TC_VETTORIALE::NuovoTesto(double x, double y) {
    TMolecolaRec rec;
    InizializzaMolecola(static_cast<std::uint16_t>(CodiceLegenda::TestoLibero), 0, x, y, rec);
    rec.Ruolo = RuoloMolecola::TestoLibero;
    TMolecolaRec* m = AggiungiMolecola(LivelloCorrente, std::move(rec));
    // The append can fail, and then null is returned before any frame or text is added.
    if (!m) return nullptr;
    Cornice(m, 2006, -30, -6, 30, 6);
    AggiungiTesto(m, 555, 0, 0, "Nuovo testo", "Arial", 10, kNero, false, false, false, false);
    return m;
}

bool TC_VETTORIALE::CreaCorniceTavola(int tavola) {
    // The plan editor loads a sheet background first; a sheet without one has no molecule to
    // take the frame, and gets none.
    if (Livelli[0].empty()) return false;
    // The frame becomes part of the first molecule of level 0, so its coordinates are relative to
    // that molecule's origin and it moves with it.
    TMolecolaRec& base = Livelli[0].front();
    TEntitaRec cornice;
    // The polyline is closed by repeating its first corner as the fifth point. It measures 520 by
    // 420.
    InizializzaEntita(0, TipoEntita::Polilinea, 0, 0, cornice);
    for (const auto& [x, y] :
         {std::pair{-210.0, -210.0}, std::pair{310.0, -210.0}, std::pair{310.0, 210.0},
          std::pair{-210.0, 210.0}, std::pair{-210.0, -210.0}})
        AggiungiVertice(cornice, x, y);
    AggiungiEntita(base, std::move(cornice));
    // The printed number is one less than the argument: sheet 3 is titled with 2.
    AggiungiTesto(&base, 1, 250, -190, "TAVOLA " + FormattaNumero("@#", tavola - 1), "Arial", 24,
                  kNero, false, false, false, false);
    return true;
}

// --- Legend data ---

void TC_VETTORIALE::ImpostaLegendaCollettore(const DatiLegendaCollettore& dati) {
    // The element number needs a current association and is skipped without one, while the legend
    // and circuit data are filled in either case.
    if (TAssociazioniLivelloRec* associazioni = AssociazioniCorrenti())
        associazioni->NumeroElemento = dati.NumeroCollettore;
    DatiLegenda.PrimoValore = dati.Portata;
    DatiLegenda.SecondoValore = dati.Pressione;
    DatiLegenda.Maschera = StrSinistra(dati.Maschera, 20);
    DatiLegenda.NumeroNodo = dati.NumeroNodo;
    DatiLegenda.TestoBreve = StrSinistra(dati.TestoBreve, 10);
    // A manifold's data has no description: one left by another element would be wrong here.
    DatiLegenda.Descrizione.clear();
    DatiLegenda.Errore = dati.Errore;
    // Slots 1 to 13 take the list's items 0 to 12. With 5 circuits given, 1 to 5 are filled and 6
    // to 13 are only reset, so nothing stays from the previous manifold; items after the
    // thirteenth are ignored.
    for (int n = 1; n <= 13; ++n) {
        TDatiCircuitoRec& c = DatiCircuiti[n];
        c = TDatiCircuitoRec{};
        if (static_cast<std::size_t>(n) > dati.Circuiti.size()) continue;
        const CircuitoLegendaCollettore& d = dati.Circuiti[static_cast<std::size_t>(n - 1)];
        c.CodiceCorpo = d.CodiceCorpo;
        c.NomeCorpo = d.NomeCorpo;
        c.Potenza = d.Potenza;
        c.Portata = d.Portata;
        c.Dimensione = d.Dimensione;
        c.Regolazione = d.Regolazione;
        c.DiametroTubo = d.DiametroTubo;
        c.NomeLocale = d.NomeLocale;
        c.CodiceLocale = d.CodiceLocale;
        c.CodiceAttacco = d.CodiceAttacco;
        // One error on the manifold marks every circuit as not calculated. The result texts then
        // come out empty, while body and room names are still shown.
        c.Calcolato = dati.Errore.empty();
    }
}

void TC_VETTORIALE::ImpostaLegendaGeneratore(const DatiLegendaGeneratore& dati) {
    // Every value other than 0 is taken as system 1, so the mask and unit functions only receive 0
    // or 1.
    const int sistema = dati.SistemaUnita == 0 ? 0 : 1;
    // The legend shows the flow in m³/h and the head in the job's pressure unit: the plant
    // holds them in l/h and in metres of water.
    DatiLegenda.PrimoValore = dati.Portata / 1000.0;
    // A head of 5 m becomes 5000 mm, shown as such in system 0 and as 5000 / 101.972 = 49.03 kPa
    // in system 1. In the same way a flow of 1500 l/h was stored above as 1.5 m³/h.
    const double mmCa = dati.Prevalenza * 1000.0;
    DatiLegenda.SecondoValore = sistema == 0 ? mmCa : mmCa / kMmCaPerKPa;
    DatiLegenda.Maschera = StrSinistra(MascheraNumero(sistema) + " " + UnitaPressione(sistema), 20);
    DatiLegenda.NumeroNodo = 0;
    // A diameter that was not calculated leaves the line empty instead of showing a number that is
    // no result.
    DatiLegenda.TestoBreve =
        dati.DiametroCalcolato ? StrSinistra(FormattaNumero("###", dati.DiametroTubo), 10) : "";
    DatiLegenda.Descrizione = StrSinistra(dati.Descrizione, 20);
    DatiLegenda.Errore = dati.Errore;
}

void TC_VETTORIALE::ImpostaLegendaTronco(const DatiLegendaTronco& dati) {
    const int sistema = dati.SistemaUnita == 0 ? 0 : 1;
    // The trunk's flow stays in l/h, unlike the generator's, because its legend uses
    // TestoPrimoValore, which appends that unit.
    DatiLegenda.PrimoValore = dati.Portata;
    // The loss arrives in mm of water column, so it is divided only for system 1: 1000 mm become
    // 9.81 kPa.
    DatiLegenda.SecondoValore = sistema == 0 ? dati.Perdita : dati.Perdita / kMmCaPerKPa;
    DatiLegenda.Maschera = StrSinistra(MascheraNumero(sistema) + " " + UnitaPressione(sistema), 20);
    DatiLegenda.TestoBreve =
        dati.DiametroCalcolato ? StrSinistra(FormattaNumero("###", dati.DiametroTubo), 10) : "";
    DatiLegenda.Descrizione = StrSinistra(dati.Descrizione, 20);
    DatiLegenda.Errore = dati.Errore;
}
