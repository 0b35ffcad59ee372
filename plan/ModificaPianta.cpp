// The editing operations of the plan editor: rotations, mirrors, vertices, branch hooks,
// legends, texts and the new drawing of an element from its gallery symbol.

#include "plan/ModificaPianta.h"

#include "model/CambioDisegni.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "plan/MotoreCad2D.h"
#include "plan/Trascinamento.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/Numbers.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

ModificaPianta::ModificaPianta(TPaintVettoriale& paint, TC_SCHEMA_SUP& indice, T_LAVAGNA& lavagna,
                               OspitePianta& ospite)
    : paint_(paint), indice_(indice), lavagna_(lavagna), ospite_(ospite) {}

int ModificaPianta::Livello() const {
    return Modello().LivelloCorrente;
}

// Layers count from 1 and index entries from 0, so entry 0 goes with layer 1. Both are
// range-checked here, but not that they belong together: whoever changes one must change the
// other, as SalvaDisegni does.
bool ModificaPianta::ElementoAttivo() const {
    const std::int32_t e = indice_.ElementoCorrente;
    return Livello() >= 1 && TC_VETTORIALE::LivelloValido(Livello()) && e >= 0 &&
           static_cast<std::size_t>(e) < indice_.Elementi.size();
}

int ModificaPianta::ModoSchema() const {
    switch (indice_.TipoElementoCorrente()) {
    case RecElementoSchema::Collettore:
        return TC_VETTORIALE::kSchemaCollettore;
    case RecElementoSchema::Tronco:
        return TC_VETTORIALE::kSchemaTronco;
    default:
        return TC_VETTORIALE::kSchemaGeneratore;
    }
}

// The flag given to the element's rotation and mirror: false just for a run or manifold that has
// linked nodes.
bool ModificaPianta::ConTronco() const {
    return Modello().NodiCollegati == 0 ||
           indice_.TipoElementoCorrente() == RecElementoSchema::Generatore;
}

// There is a single undo record, overwritten by each call. It takes the ids of what is selected at
// the moment of the call, 0 for nothing, so most callers edit first and register after. The
// reference returned lets them add the values of their own kind; fields not set keep what an
// earlier operation left there.
RecAnnullaPianta& ModificaPianta::Registra(std::uint8_t tipo) {
    RecAnnullaPianta& r = lavagna_.StatoPianta;
    const TC_VETTORIALE& v = Modello();
    r.TipoAnnulla = tipo;
    r.Livello = Livello();
    r.TipoElemento = indice_.TipoElementoCorrente();
    r.Molecola = v.MolecolaSelezionata ? v.MolecolaSelezionata->Id : 0;
    r.Vertice = v.VerticeSelezionato ? v.VerticeSelezionato->Id : 0;
    r.Entita = v.EntitaSelezionata ? v.EntitaSelezionata->Id : 0;
    r.Disponibile = true;
    return r;
}

// The index's data serve as the base only for the current layer; another layer starts from a
// default position. Without associations for the layer the base is returned as it is.
DatiPosizione ModificaPianta::PosizioneLivello(int livello) const {
    DatiPosizione base;
    if (ElementoAttivo() && livello == Livello()) base = indice_.DatiElementoCorrente();
    if (!Modello().Associazioni.Contains(livello)) return base;
    return ::PosizioneLivello(Modello(), livello, base);
}

// Entry i is saved from layer i + 1: its drawing goes to the temporary file, from there into the
// store as a new chain, and the chain is registered with the pending switch. The model's current
// layer and the index's selection move along and are not put back here.
void ModificaPianta::SalvaDisegni(const std::string& baseDisegni, const DatiEdificio& lavoro) {
    TC_VETTORIALE& v = Modello();
    TC_RANDOM_FILE store(baseDisegni);
    try {
        CambioDisegni cambio(store, lavoro);
        for (std::size_t i = 0; i < indice_.Elementi.size(); ++i) {
            const int l = static_cast<int>(i) + 1;
            // Layer and entry are set before PosizioneLivello runs, since it takes the element's
            // data as base only when both point at the element being saved.
            v.LivelloCorrente = l;
            indice_.SelezionaElemento(l - 1);
            v.SalvaDisegnoTemp(l);
            const CatenaRDF nuova = cambio.Memorizza(v.NomeFileTemp);
            indice_.RegistraElemento(l - 1, PosizioneLivello(l), nuova, cambio);
        }
        cambio.Concludi();
    } catch (...) {
        // A failure inside the switch may have switched some record files already.
        try {
            // The index is read again to match whatever the records now hold. A second file error
            // is swallowed here so that the first one, rethrown below, is what the caller sees.
            indice_.RileggiDisegni();
        } catch (const platform::IoError&) {
        }
        throw;
    }
    indice_.RileggiDisegni();
    store.Chiudi();
}

void ModificaPianta::LegaCircuitiElemento() {
    LegaCircuitiLivello(paint_, indice_.NumeroDerivazioniElemento(indice_.ElementoCorrente));
}

// --- Rotations and mirrors ---

bool ModificaPianta::AngoloUtilizzabile(double angolo) {
    // The rotation turns degrees into radians by multiplying by pi first.
    return std::isfinite(angolo) && std::isfinite(angolo * std::numbers::pi);
}

// "45" gives 45, an empty text or "abc" gives 0, and "1e999" gives no value, so the callers that
// take text do nothing with it.
std::optional<double> ModificaPianta::AngoloDaTesto(std::string_view testo) {
    if (const std::optional<double> letto = platform::ParseReal(testo))
        return AngoloUtilizzabile(*letto) ? letto : std::nullopt;
    // The parser refuses a number beyond the doubles and a spelled-out infinity or NaN: those
    // are no angle. Any other text turns by 0.
    std::string t(testo);
    // Blanks at the ends are cut because the test below needs strtod to stop exactly at the end of
    // the text; a trailing space would make "1e999 " pass for 0.
    const auto inizio = t.find_first_not_of(" \t");
    const auto fine = t.find_last_not_of(" \t");
    t = inizio == std::string::npos ? std::string() : t.substr(inizio, fine - inizio + 1);
    for (char& c : t)
        if (c == ',') c = '.';
    if (t.empty()) return 0.0;
    char* resto = nullptr;
    const double v = std::strtod(t.c_str(), &resto);
    // Both conditions count: a text read only in part is ordinary wrong input and turns by 0,
    // while one read whole but not finite is refused.
    if (resto == t.c_str() + t.size() && !std::isfinite(v)) return std::nullopt;
    return 0.0;
}

bool ModificaPianta::RuotaElemento(double angolo) {
    if (!ElementoAttivo() || !AngoloUtilizzabile(angolo)) return false;
    paint_.RuotaMolecole(ConTronco(), angolo);
    Modificato = true;
    // The undo stores the opposite angle: a turn by 30 records -30.
    Registra(AnnullaRuotaElemento).Angolo = -angolo;
    return true;
}

bool ModificaPianta::RuotaElementoTesto(std::string_view testo) {
    const std::optional<double> angolo = AngoloDaTesto(testo);
    return angolo && RuotaElemento(*angolo);
}

bool ModificaPianta::RuotaTerminaleSelezionato(double angolo) {
    TC_VETTORIALE& v = Modello();
    // Exactly -1 means no rotation here, so typing "-1" does nothing for a terminal, although
    // RuotaElemento accepts it.
    if (angolo == -1 || !AngoloUtilizzabile(angolo) || !v.MolecolaSelezionata) return false;
    paint_.RuotaTerminale(angolo);
    Modificato = true;
    Registra(AnnullaRuotaTerminale).Angolo = -angolo;
    return true;
}

bool ModificaPianta::RuotaTerminaleTesto(std::string_view testo) {
    const std::optional<double> angolo = AngoloDaTesto(testo);
    return angolo && RuotaTerminaleSelezionato(*angolo);
}

bool ModificaPianta::SpecchiaValvola() {
    const TMolecolaRec* m = Modello().MolecolaSelezionata;
    if (!m || (m->Ruolo != RuoloMolecola::Terminale && m->Ruolo != RuoloMolecola::FineCircuito))
        return false;
    paint_.SpecchiaValvola();
    Modificato = true;
    return true;
}

bool ModificaPianta::SpecchiaElemento(int asse) {
    if (!ElementoAttivo()) return false;
    paint_.SpecchiaSchema(asse, ConTronco());
    Modificato = true;
    // A mirror is its own inverse, so the axis is all the undo needs.
    Registra(AnnullaSpecchia).AsseSpecchio = asse;
    return true;
}

// --- Pipe vertices ---

bool ModificaPianta::InserisciVertice() {
    // Filled by paint_.InserisciVertice. An insertion counts only when the call succeeds and also
    // yields the vertex, because its id is read below for the undo.
    TVerticeRec* nuovo = nullptr;
    int indice = -1;
    bool inserito = paint_.InserisciVertice(nuovo, indice) && nuovo;
    // The click on a pipe's segment where the pick found something else over it (a terminal's
    // or a legend's box): that pipe.
    if (!inserito && paint_.CercaTuboInPunto(paint_.FPuntoInserimentoX, paint_.FPuntoInserimentoY))
        inserito = paint_.InserisciVertice(nuovo, indice) && nuovo;
    if (!inserito) {
        platform::Messaggi(kComeInserireVertice, platform::MessageKind::Information,
                           platform::MessageButtons::Ok);
        return false;
    }
    Modificato = true;
    RecAnnullaPianta& r = Registra(AnnullaInserisciVertice);
    r.VerticeInserito = nuovo->Id;
    r.IndiceVertice = indice;
    return true;
}

bool ModificaPianta::CancellaVertice() {
    TC_VETTORIALE& v = Modello();
    const TMolecolaRec* molecola = v.MolecolaSelezionata;
    const TEntitaRec* entita = v.EntitaSelezionata;
    const TVerticeRec* vertice = v.VerticeSelezionato;
    // Position and id are copied now, as the vertex must not be read through its pointer once
    // CancellaVertice has removed it.
    const double x = vertice ? vertice->X : 0.0;
    const double y = vertice ? vertice->Y : 0.0;
    const std::uint64_t idVertice = vertice ? vertice->Id : 0;
    int indice = -1;
    if (!molecola || !entita || !vertice || !paint_.CancellaVertice(indice)) return false;
    Modificato = true;
    RecAnnullaPianta& r = Registra(AnnullaCancellaVertice);
    // Replaces the id Registra has just taken from the selection, which after the deletion can no
    // longer be the removed vertex.
    r.Vertice = idVertice;
    r.VerticeX = x;
    r.VerticeY = y;
    r.IndiceVertice = indice;
    return true;
}

// --- Branches ---

bool ModificaPianta::DerivazioneAgganciata(int b) const {
    const int l = Livello();
    if (!TC_VETTORIALE::CircuitoValido(b) || !Modello().Associazioni.Contains(l)) return false;
    const TAssociazioniLivelloRec& a = Modello().Associazioni[l];
    for (int j = 1; j <= 14; ++j)
        if (a.Voci[j].NumeroCircuito == b) return true;
    return false;
}

// Works on the selected molecule, which must be a terminal without a circuit number. Mark, panel
// and undo are touched only after AssegnaCircuito has accepted the number, so a refusal leaves
// them as they were.
bool ModificaPianta::AgganciaDerivazione(int b) {
    TC_VETTORIALE& v = Modello();
    TMolecolaRec* m = v.MolecolaSelezionata;
    if (!ElementoAttivo() || !m || m->Ruolo != RuoloMolecola::Terminale ||
        !v.CircuitoSenzaNumero(m))
        return false;
    if (!v.AssegnaCircuito(m, b, OpzioniLegende)) return false;
    Modificato = true;
    paint_.Disegna(Livello());
    ospite_.DisattivaPannelloDerivazione(b);
    Registra(AnnullaAggancia).NumeroDerivazione = b;
    return true;
}

bool ModificaPianta::SganciaDerivazione() {
    std::int32_t n = -1;
    if (!paint_.SganciaDerivazione(n)) return false;
    Modificato = true;
    // The drawing has changed, hence the mark and the true result, but without a valid number
    // there is no panel to release and nothing to hook again on undo.
    if (!TC_VETTORIALE::CircuitoValido(n)) return true;
    ospite_.DeselezionaPannello(n);
    Registra(AnnullaSgancia).NumeroDerivazione = n;
    return true;
}

void ModificaPianta::SganciaTutteDerivazioni() {
    if (!ElementoAttivo()) return;
    paint_.SganciaTutteDerivazioni(DriveTvl && DriveTvl->SganciaTesto);
    Modificato = true;
    for (int b = 1; b <= NumeroPannelli; ++b) ospite_.DeselezionaPannello(b);
}

bool ModificaPianta::InizioTrascinaPannello(int b) {
    // Cleared first, so that a refused start cannot leave an earlier drag active. With 6 branches
    // on the element, panel 7 is refused, and so is a branch already hooked.
    pannello_ = 0;
    if (!ElementoAttivo() || b < 1 ||
        b > indice_.NumeroDerivazioniElemento(indice_.ElementoCorrente) || DerivazioneAgganciata(b))
        return false;
    pannello_ = b;
    return true;
}

bool ModificaPianta::SopraDisegnoPannello(int x, int y, int strumento) {
    if (pannello_ == 0) return false;
    // Hovering really changes the selection: the molecule under the pointer becomes the selected
    // one, and the result tells whether it is a terminal.
    paint_.SelezionaInPunto(x, y, strumento);
    const TMolecolaRec* m = Modello().MolecolaSelezionata;
    return m && m->Ruolo == RuoloMolecola::Terminale;
}

bool ModificaPianta::RilasciaPannello(int x, int y, int strumento) {
    if (pannello_ == 0) return false;
    const int b = pannello_;
    // Selects again at the release point, because AgganciaDerivazione acts on the selection. The
    // result can be ignored: the terminal test is repeated there. The drag ends whether or not the
    // hook succeeds.
    SopraDisegnoPannello(x, y, strumento);
    const bool fatto = AgganciaDerivazione(b);
    pannello_ = 0;
    return fatto;
}

void ModificaPianta::FineTrascinaPannello() {
    pannello_ = 0;
}

// --- Labels, legends and texts ---

bool ModificaPianta::EtichettaElemento() {
    if (!ElementoAttivo()) return false;
    switch (indice_.TipoElementoCorrente()) {
    case RecElementoSchema::Tronco:
        paint_.LegendaTronco();
        break;
    case RecElementoSchema::Generatore:
        paint_.LegendaCaldaia();
        break;
    default: {
        // Both end present, unless both were present before: then both go.
        const bool collettore = paint_.LegendaCollettore();
        // Each call toggles its legend and tells whether it is now present. With only the
        // manifold's legend shown, the calls give false and true, so the manifold's is toggled
        // once more and both end present. With both shown they give false and false, and both stay
        // off.
        const bool nodo = paint_.LegendaTuboNodoCT();
        if (collettore && !nodo)
            paint_.LegendaTuboNodoCT();
        else if (!collettore && nodo)
            paint_.LegendaCollettore();
        break;
    }
    }
    Modificato = true;
    Registra(AnnullaEtichette);
    return true;
}

bool ModificaPianta::CancellaLegenda() {
    if (!paint_.CancellaLegenda()) return false;
    Modificato = true;
    return true;
}

bool ModificaPianta::InserisciTesto(int x, int y) {
    double mx = 0, my = 0;
    // The screen point is converted first; when that fails, or the model refuses the text, neither
    // the modified mark nor the drawing changes.
    if (!ElementoAttivo() || !paint_.SchermoAModello(x, y, mx, my)) return false;
    if (!Modello().NuovoTesto(mx, my)) return false;
    Modificato = true;
    paint_.Disegna(Livello());
    return true;
}

// --- New schema ---

bool ModificaPianta::PosizioneRiferimento(double& x, double& y) {
    // The outputs are zeroed even when the result is false: NuovoSchemaElemento ignores the result
    // and then works from 0, 0.
    x = y = 0;
    const int l = Livello();
    if (!Modello().EstensioniLivelli.Contains(l)) return false;
    const TMolecolaRec* r = Modello().EstensioniLivelli[l].Riferimento;
    if (!r) return false;
    x = r->X;
    y = r->Y;
    return true;
}

bool ModificaPianta::NuovoSchemaElemento() {
    // Steps that can be cancelled or fail come first: the copy for the undo, the choice of symbol,
    // the reading of the gallery. Only then is the layer emptied, refilled, bound to its circuits,
    // given its legend and moved to the old position.
    if (!ElementoAttivo()) return false;
    // The element as it stands, for the undo; a cancelled choice keeps both.
    if (!CopiaElementoNellaLavagna()) return false;
    Registra(AnnullaNuovoSchema);
    const std::uint8_t tipo = indice_.TipoElementoCorrente();
    int simbolo = tipo == RecElementoSchema::Generatore
                      ? TC_MOTORE_CAD2D::SimboloGeneratoreCollegato
                      : TC_MOTORE_CAD2D::SimboloTroncoCollegato;
    if (tipo == RecElementoSchema::Collettore) {
        const std::int16_t n = indice_.NumeroDerivazioniElemento(indice_.ElementoCorrente);
        std::int16_t scelta = 0;
        if (!ospite_.EseguiTipoSchema(n, indice_.SimboloCollettore(n, true),
                                      indice_.SimboloCollettore(n, false), scelta))
            return false;
        // The choice is 1 or 2, matching the two symbols offered: 1 takes the one obtained with
        // true, 2 the one obtained with false. Another value counts as a cancel.
        if (scelta != 1 && scelta != 2) return false;
        simbolo = indice_.SimboloCollettore(n, scelta == 1);
    }
    // The symbol is read before anything changes, so that a missing gallery leaves the
    // element as it was.
    const int l = Livello();
    const std::string galleria = DriveTvl->DIR_ARCHIVI + "GalleriaSimboli.brn";
    // A separate model receives the symbol, on the same layer number, so the open drawing is
    // untouched until the symbol is known to exist.
    TC_VETTORIALE letto;
    if (!platform::FileExists(galleria) || letto.ApriArchivio(galleria) != 0)
        throw platform::IoError(galleria, "apertura", "impossibile aprire la galleria dei simboli");
    letto.AggiungiDisegno(simbolo, l);
    if (letto.Molecole(l).empty())
        throw platform::IoError(galleria, "lettura",
                                "manca il simbolo " + std::to_string(simbolo) + " nella galleria");

    double x = 0, y = 0;
    // Must precede SvuotaLivello, after which the old reference molecule is gone.
    PosizioneRiferimento(x, y);
    TC_VETTORIALE& v = Modello();
    Modificato = true;
    if (tipo == RecElementoSchema::Generatore) {
        v.CancellaLegendeCaldaia();
    } else if (tipo == RecElementoSchema::Tronco) {
        v.CancellaLegendaTronco();
    } else {
        v.CancellaLegendaCollettore();
        v.CancellaLegendeTuboNodoCT();
        v.SganciaTutteDerivazioni(DriveTvl->SganciaTesto);
        for (int b = 1; b <= NumeroPannelli; ++b) ospite_.DeselezionaPannello(b);
    }
    v.SvuotaLivello(l);
    // Splicing moves the list nodes instead of copying them, so the molecules outlive the
    // temporary model that read them.
    v.Molecole(l).splice(v.Molecole(l).end(), letto.Molecole(l));
    paint_.ModoSelezione();
    LegaCircuitiElemento();
    if (tipo == RecElementoSchema::Generatore)
        v.CreaLegendaCaldaia();
    else if (tipo == RecElementoSchema::Tronco)
        v.CreaLegendaTronco();
    else
        v.CreaLegendaCollettore();
    double nx = 0, ny = 0;
    PosizioneRiferimento(nx, ny);
    // Brings the new reference point onto the old one. The second argument is taken the other way
    // round from the first: old point 100, 50 and new point 20, 10 pass 80 and -40.
    v.TraslaLivello(l, x - nx, ny - y);
    // Offsets belonging to the replaced drawing must not carry over to the new one.
    v.Associazioni[l].ScostamentoPernoX = 0;
    v.Associazioni[l].ScostamentoPernoY = 0;
    paint_.DisegnoCambiato();
    paint_.Disegna(l);
    return true;
}
