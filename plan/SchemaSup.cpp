/*
 * Builds the list of plant elements that can go on a plan sheet, keeps their placement in step
 * with the stored records and fills the legend data of their symbols. CreaElenco walks plants,
 * nodes, manifolds and pipe runs into two parallel lists, captions and elements, whose common
 * index the other methods take. Loading goes through shared working records, which each read
 * overwrites. SelezionaElemento therefore has to run before CompilaDatiSimbolo, which uses what
 * those records hold at that moment. Placement changes reach the list through
 * AggiornaPosizioneElemento and the records through RegistraElemento; RileggiDisegni brings the
 * list back to what the records say.
 */
#include "plan/SchemaSup.h"

#include "calc/CalcolaRete.h"
#include "calc/CalcoloCollettore.h"
#include "calc/CalcoloTronco.h"
#include "calc/CollettoreTubiCalcolo.h"
#include "calc/ErroriCalcolo.h"
#include "model/CorpoCS.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/NodoSchema.h"
#include "model/Stringhe.h"
#include "model/Vocabolario.h"

#include <cctype>
#include <stdexcept>

namespace {

std::string Taglia(std::string s, std::size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
}

// At most n characters of a text bound for a short string of the drawing.
std::string Corto(std::string_view s, std::size_t n) {
    return StrSinistra(s, static_cast<int>(n));
}

// Copies only the placement word and the offsets; the circuit pairs of p are left as they were,
// since this block has none.
void PosizioneDa(DatiPosizione& p, const DatiDisegno2D& d) {
    p.ValoreMemorizzato = d.ValoreMemorizzato;
    p.ScostamentoPernoX = d.ScostamentoPernoX;
    p.ScostamentoPernoY = d.ScostamentoPernoY;
}

// The reverse of PosizioneDa. It leaves the block's chain and sheet number alone; RegistraElemento
// sets the chain itself.
void PosizioneIn(DatiDisegno2D& d, const DatiPosizione& p) {
    d.ValoreMemorizzato = p.ValoreMemorizzato;
    d.ScostamentoPernoX = p.ScostamentoPernoX;
    d.ScostamentoPernoY = p.ScostamentoPernoY;
}

DatiPosizione PosizioneCollettore(const DatiCollettore& c) {
    DatiPosizione p;
    for (int k = 1; k <= 14; ++k) {
        // The record holds the 14 pairs as one flat array, pipe number first and circuit second:
        // pair 1 is at 0 and 1, pair 3 at 4 and 5, pair 14 at 26 and 27.
        const auto i = static_cast<std::size_t>(2 * (k - 1));
        p.Coppie[k] = {c.CollegamentiCircuiti[i], c.CollegamentiCircuiti[i + 1]};
    }
    p.ValoreMemorizzato = c.ValoreMemorizzato;
    p.ScostamentoPernoX = c.ScostamentoPernoX;
    p.ScostamentoPernoY = c.ScostamentoPernoY;
    return p;
}

// The record of the pipe run feeding a node: the parent's branch leading to it, or the plant.
std::int32_t Alimentazione(const NodoSchema& nodo, std::int32_t recordImpianto) {
    // A node without a parent is the root, which is fed by the generator and so takes the plant's
    // record.
    const NodoSchema* padre = nodo.Padre;
    if (!padre) return recordImpianto;
    for (const auto& r : padre->Rami)
        if (r->Figlio == &nodo) return r->RecordTronco;
    return recordImpianto;
}

} // namespace

TC_SCHEMA_SUP::TC_SCHEMA_SUP() {
    CollettoreLavoro.AssegnaFile();
    TroncoLavoro.AssegnaFile();
    ImpiantoLavoro.AssegnaFileProgetto();
    InizializzaSimboli();
}

TC_SCHEMA_SUP::~TC_SCHEMA_SUP() = default;

void TC_SCHEMA_SUP::InizializzaSimboli() {
    // Spider symbols run downwards from 28 for 2..7 branches and upwards from 29 for 8..13;
    // rake symbols run upwards from 35. One branch has a single symbol.
    simboli_[1] = {52, 52};
    for (int n = 2; n <= 13; ++n) {
        // For 2 and 7 branches this gives 28 and 23, for 8 and 13 it gives 29 and 34. The rake
        // column runs from 35 to 46 for the same counts.
        const int ragno = n <= 7 ? 30 - n : 21 + n;
        simboli_[static_cast<std::size_t>(n)] = {static_cast<std::int16_t>(ragno),
                                                 static_cast<std::int16_t>(33 + n)};
    }
}

// Gives 0 for a branch count that has no symbol, so callers must not take every result as a symbol
// number.
std::int16_t TC_SCHEMA_SUP::SimboloCollettore(int derivazioni, bool ragno) const {
    if (derivazioni < 1 || derivazioni > static_cast<int>(MassimoSimboli)) return 0;
    const Simbolo& s = simboli_[static_cast<std::size_t>(derivazioni)];
    return ragno ? s.Ragno : s.Rastrello;
}

// Leaves ElementoCorrente untouched; a caller that empties the list has to reset it, as CreaElenco
// does.
void TC_SCHEMA_SUP::Svuota() {
    Didascalie.clear();
    Elementi.clear();
    Eccedenti = 0;
}

// Two results tell three cases apart: record is -1 when the plant cannot be loaded, and a valid
// record with false means a plant whose schematic is missing or did not load. A plant number below
// 1 is never looked up.
bool TC_SCHEMA_SUP::CaricaImpianto(std::int16_t p, std::int32_t& record) {
    record = p < 1 ? -1 : ImpiantoLavoro.CaricaRecord(static_cast<std::uint16_t>(p)).value_or(-1);
    // Emptied before the early return, so that a plant without a schematic does not leave the
    // nodes of the previous plant behind.
    SchemaLavoro.Svuota();
    if (record < 0 || ImpiantoLavoro.DatiImpianto.PosizioneSCI < 0) return false;
    return SchemaLavoro.Carica(3, 0, ImpiantoLavoro.DatiImpianto.PosizioneSCI,
                               ImpiantoLavoro.FileSCI()) == 0;
}

void TC_SCHEMA_SUP::Aggiungi(RecElementoSchema e, std::string didascalia) {
    // Past the limit the element is only counted in Eccedenti. Neither list grows then, which
    // keeps a caption and its element at the same index.
    if (Elementi.size() >= MassimoElementi) {
        ++Eccedenti;
        return;
    }
    Elementi.push_back(std::move(e));
    Didascalie.push_back(std::move(didascalia));
}

void TC_SCHEMA_SUP::CreaElenco(std::int16_t impianto, std::int32_t tavola) {
    const SelezioneCorrenteSalvata globali;
    Svuota();
    ElementoCorrente = -1;
    // Runs on across plants and is not reset for each one, so a node's order number is unique in
    // the whole list.
    std::int32_t ordine = 0;
    const auto numeroImpianti = static_cast<std::int16_t>(Edificio->DatiEdificio.ContaImpianti);
    // Manifolds are listed only for this plant type; generators and pipe runs are listed for every
    // type.
    const bool collettori = Edificio->DatiEdificio.TipoImpianto == 0;
    // Plant 0 asks for all plants, 1 to the building's count; another number limits the walk to
    // that plant.
    const std::int16_t primo = impianto == 0 ? std::int16_t{1} : impianto;
    const std::int16_t ultimo = impianto == 0 ? numeroImpianti : impianto;
    // Sheet -1 accepts every element, placed or not. Another number keeps only the elements on
    // that sheet.
    const auto sulFoglio = [tavola](std::int32_t t) { return tavola == -1 || t == tavola; };
    for (std::int16_t p = primo; p <= ultimo; ++p) {
        std::int32_t recordImpianto = -1;
        const bool conSchema = CaricaImpianto(p, recordImpianto);
        // A plant that cannot be loaded has no element to place; one without a schematic
        // still has its generator, under its own record.
        if (recordImpianto < 0) continue;
        // Plants are named only when there is more than one. Ten characters hold "Imp.", five
        // digits and the space, so the cut does not touch a plant number of 16 bits.
        const std::string prefisso =
            numeroImpianti > 1 ? Taglia("Imp." + std::to_string(p) + " ", 10) : std::string();
        const DatiImpianto& di = ImpiantoLavoro.DatiImpianto;
        if (sulFoglio(di.DatiDisegno2D.Tavola)) {
            RecElementoSchema e;
            e.NumeroRecord = recordImpianto;
            e.Impianto = p;
            e.PrimoBlocco = di.DatiDisegno2D.PrimoBlocco;
            e.UltimoBlocco = di.DatiDisegno2D.UltimoBlocco;
            e.Tipo = RecElementoSchema::Generatore;
            e.Posizione = 0;
            // The nodes counted before this plant: 0 for the first plant's generator, 7 for the
            // second's if the first had 7 nodes.
            e.OrdineNodo = ordine;
            e.Alimentazione = -1;
            e.Attributi =
                conSchema && !SchemaLavoro.Nodi.empty() ? SchemaLavoro.Nodi.front()->Numero : -1;
            e.Nodo = -1;
            PosizioneDa(e.Posizione2D, di.DatiDisegno2D);
            e.Tavola = static_cast<std::int16_t>(di.DatiDisegno2D.Tavola);
            Aggiungi(std::move(e), Taglia(prefisso + "generatore", 20));
        }
        if (!conSchema) continue;
        for (const auto& nodo : SchemaLavoro.Nodi) {
            // Counted before any filter, so a node with nothing on the requested sheet still takes
            // a number and the others keep theirs.
            ++ordine;
            const std::int32_t alimentazione = Alimentazione(*nodo, recordImpianto);
            const std::uint8_t tipoAlimentazione =
                nodo->Padre ? RecElementoSchema::Tronco : RecElementoSchema::Generatore;
            if (collettori) {
                for (std::size_t i = 0; i < nodo->Componenti.size(); ++i) {
                    const ComponenteSchema& c = *nodo->Componenti[i];
                    // Components without a manifold record are skipped but still count in
                    // Posizione: if the first of two has none, the second is listed as 2.
                    if (c.RecordCollettore < 0) continue;
                    CollettoreLavoro.Leggi(c.RecordCollettore);
                    // Refers to the shared working record, so everything needed must be copied
                    // into e before the next Leggi.
                    const DatiCollettore& dc = CollettoreLavoro.DatiCollettore;
                    if (!sulFoglio(dc.Tavola)) continue;
                    RecElementoSchema e;
                    e.NumeroRecord = c.RecordCollettore;
                    e.Impianto = p;
                    e.PrimoBlocco = dc.PrimoBlocco;
                    e.UltimoBlocco = dc.UltimoBlocco;
                    e.Tipo = RecElementoSchema::Collettore;
                    e.Posizione = static_cast<std::int16_t>(i + 1);
                    e.OrdineNodo = ordine;
                    e.Alimentazione = alimentazione;
                    e.TipoAlimentazione = tipoAlimentazione;
                    e.Attributi = -1;
                    e.Nodo = nodo->Numero;
                    e.NumeroDerivazioni = dc.NumeroDerivazioni;
                    e.Posizione2D = PosizioneCollettore(dc);
                    e.Tavola = static_cast<std::int16_t>(dc.Tavola);
                    Aggiungi(
                        std::move(e),
                        Taglia(prefisso + "C", 11) + std::to_string(dc.NumeroCollettore) + " " +
                            DescrizioneCollettore(static_cast<unsigned char>(dc.TipoCollettore)) +
                            "  " +
                            DescrizioneVersoAlimentazione(
                                static_cast<unsigned char>(dc.VersoAlimentazione)));
                }
            }
            for (std::size_t i = 0; i < nodo->Rami.size(); ++i) {
                const RamoSchema& r = *nodo->Rami[i];
                if (r.RecordTronco < 0) continue;
                TroncoLavoro.LeggiTronco(r.RecordTronco);
                const RecTronco& t = TroncoLavoro.RecTronco;
                if (!sulFoglio(t.DatiDisegno2D.Tavola)) continue;
                RecElementoSchema e;
                e.NumeroRecord = r.RecordTronco;
                e.Impianto = p;
                e.PrimoBlocco = t.DatiDisegno2D.PrimoBlocco;
                e.UltimoBlocco = t.DatiDisegno2D.UltimoBlocco;
                e.Tipo = RecElementoSchema::Tronco;
                e.Posizione = static_cast<std::int16_t>(i + 1);
                e.OrdineNodo = ordine;
                e.Alimentazione = alimentazione;
                e.TipoAlimentazione = tipoAlimentazione;
                // A run that leads to no node has -1 here, while its caption shows 0 as the end
                // node.
                e.Attributi = r.Figlio ? r.Figlio->Numero : -1;
                e.Nodo = nodo->Numero;
                PosizioneDa(e.Posizione2D, t.DatiDisegno2D);
                e.Tavola = static_cast<std::int16_t>(t.DatiDisegno2D.Tavola);
                // Run 4 from node 2 to node 3 reads "Tronco 4:  2-3", after the plant prefix if
                // there is one. Seventeen characters are the ten of the prefix plus the seven of
                // "Tronco ".
                Aggiungi(std::move(e), Taglia(prefisso + "Tronco ", 17) +
                                           std::to_string(t.NumeroTronco) + ":  " +
                                           std::to_string(nodo->Numero) + "-" +
                                           std::to_string(r.Figlio ? r.Figlio->Numero : 0));
            }
        }
    }
    // The first entry becomes current by index only. The working records still hold what the walk
    // read last, so SelezionaElemento(0) is needed before they are used for it.
    ElementoCorrente = Didascalie.empty() ? -1 : 0;
}

// Takes the 0-based index and throws outside the list, also for the -1 that stands for no current
// element. The accessors built on it share that behaviour.
const RecElementoSchema& TC_SCHEMA_SUP::Voce(std::int32_t n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= Elementi.size())
        throw std::out_of_range("TC_SCHEMA_SUP: entry " + std::to_string(n) + " not in the list");
    return Elementi[static_cast<std::size_t>(n)];
}

// The index is checked first, so a bad one throws before the current element or a working record
// changes. The plant is then loaded for every kind, because the legends of manifolds and runs need
// its data too.
std::uint8_t TC_SCHEMA_SUP::SelezionaElemento(std::int32_t n) {
    const RecElementoSchema& e = Voce(n);
    const SelezioneCorrenteSalvata globali;
    ElementoCorrente = n;
    std::int32_t record = -1;
    CaricaImpianto(e.Impianto, record);
    if (e.Tipo == RecElementoSchema::Collettore)
        CollettoreLavoro.Leggi(e.NumeroRecord);
    else if (e.Tipo == RecElementoSchema::Tronco)
        TroncoLavoro.LeggiTronco(e.NumeroRecord);
    return e.Tipo;
}

std::uint8_t TC_SCHEMA_SUP::TipoElemento(std::int32_t n) const {
    // Answers 3, which is none of the three kinds, instead of throwing as Voce does; callers can
    // ask about an index that may not exist.
    if (n < 0 || static_cast<std::size_t>(n) >= Elementi.size()) return 3;
    return Elementi[static_cast<std::size_t>(n)].Tipo;
}

// Returns a copy, so changing it does not change the list; AggiornaPosizioneElemento does that.
DatiPosizione TC_SCHEMA_SUP::DatiElementoCorrente() const {
    return Voce(ElementoCorrente).Posizione2D;
}

// Changes the list entry only. The element's record takes the placement through RegistraElemento.
void TC_SCHEMA_SUP::AggiornaPosizioneElemento(std::int32_t n, const DatiPosizione& livello) {
    // Called for its range check alone: the indexing below has none.
    Voce(n);
    RecElementoSchema& e = Elementi[static_cast<std::size_t>(n)];
    if (e.Tipo == RecElementoSchema::Collettore) {
        e.Posizione2D = livello;
        return;
    }
    // A generator and a pipe run keep only the placement word and the offsets.
    e.Posizione2D.ValoreMemorizzato = livello.ValoreMemorizzato;
    e.Posizione2D.ScostamentoPernoX = livello.ScostamentoPernoX;
    e.Posizione2D.ScostamentoPernoY = livello.ScostamentoPernoY;
}

// Reads the element's record again, replaces placement and chain in it and hands the result to
// cambio with the old and the new chain. The other fields go out as they were read. The list entry
// keeps its old chain until RileggiDisegni runs.
void TC_SCHEMA_SUP::RegistraElemento(std::int32_t n, const DatiPosizione& livello, CatenaRDF nuova,
                                     CambioDisegni& cambio) {
    const RecElementoSchema& e = Voce(n);
    const SelezioneCorrenteSalvata globali;
    // A generator's or pipe run's block takes the placement and the chain; the one it named.
    const auto disegno = [&](DatiDisegno2D& d) {
        // Taken before the assignments below overwrite it; cambio needs both chains.
        const CatenaRDF vecchia{d.PrimoBlocco, d.UltimoBlocco};
        PosizioneIn(d, livello);
        d.PrimoBlocco = nuova.Primo;
        d.UltimoBlocco = nuova.Ultimo;
        return vecchia;
    };
    switch (e.Tipo) {
    case RecElementoSchema::Collettore: {
        CollettoreLavoro.Leggi(e.NumeroRecord);
        DatiCollettore& c = CollettoreLavoro.DatiCollettore;
        // The manifold keeps its chain in its own record and not in a DatiDisegno2D block, so the
        // lambda above cannot serve it.
        const CatenaRDF vecchia{c.PrimoBlocco, c.UltimoBlocco};
        for (int k = 1; k <= 14; ++k) {
            const auto i = static_cast<std::size_t>(2 * (k - 1));
            c.CollegamentiCircuiti[i] = livello.Coppie[k].NumeroTubo;
            c.CollegamentiCircuiti[i + 1] = livello.Coppie[k].Circuito;
        }
        c.ValoreMemorizzato = livello.ValoreMemorizzato;
        c.ScostamentoPernoX = livello.ScostamentoPernoX;
        c.ScostamentoPernoY = livello.ScostamentoPernoY;
        c.PrimoBlocco = nuova.Primo;
        c.UltimoBlocco = nuova.Ultimo;
        cambio.Registra(CollettoreLavoro.Famiglia(), e.NumeroRecord,
                        CollettoreLavoro.ComponiRecord(), vecchia, nuova);
        break;
    }
    case RecElementoSchema::Tronco: {
        TroncoLavoro.LeggiTronco(e.NumeroRecord);
        const CatenaRDF vecchia = disegno(TroncoLavoro.RecTronco.DatiDisegno2D);
        cambio.Registra(TroncoLavoro.Famiglia(), e.NumeroRecord, TroncoLavoro.RecTronco.ToBytes(),
                        vecchia, nuova);
        break;
    }
    default: {
        // Reads by record number, which is what the list holds for a generator, whereas
        // CaricaImpianto starts from the plant's number.
        ImpiantoLavoro.LeggiRecord(e.NumeroRecord);
        const CatenaRDF vecchia = disegno(ImpiantoLavoro.DatiImpianto.DatiDisegno2D);
        cambio.Registra(ImpiantoLavoro.Famiglia(), e.NumeroRecord,
                        ImpiantoLavoro.DatiImpianto.ToBytes(), vecchia, nuova);
        break;
    }
    }
}

// Refreshes chain and placement of each entry in place; order, captions, sheet and branch count
// stay as CreaElenco left them. The working records end on the last entries read, so the current
// element has to be selected again before its legend is compiled.
void TC_SCHEMA_SUP::RileggiDisegni() {
    const SelezioneCorrenteSalvata globali;
    for (RecElementoSchema& e : Elementi) {
        const auto disegno = [&e](const DatiDisegno2D& d) {
            e.PrimoBlocco = d.PrimoBlocco;
            e.UltimoBlocco = d.UltimoBlocco;
            PosizioneDa(e.Posizione2D, d);
        };
        switch (e.Tipo) {
        case RecElementoSchema::Collettore: {
            CollettoreLavoro.Leggi(e.NumeroRecord);
            const DatiCollettore& c = CollettoreLavoro.DatiCollettore;
            e.PrimoBlocco = c.PrimoBlocco;
            e.UltimoBlocco = c.UltimoBlocco;
            e.Posizione2D = PosizioneCollettore(c);
            break;
        }
        case RecElementoSchema::Tronco:
            TroncoLavoro.LeggiTronco(e.NumeroRecord);
            disegno(TroncoLavoro.RecTronco.DatiDisegno2D);
            break;
        default:
            ImpiantoLavoro.LeggiRecord(e.NumeroRecord);
            disegno(ImpiantoLavoro.DatiImpianto.DatiDisegno2D);
            break;
        }
    }
}

std::int16_t TC_SCHEMA_SUP::NumeroDerivazioniElemento(std::int32_t n) const {
    return Voce(n).NumeroDerivazioni;
}
std::int32_t TC_SCHEMA_SUP::OrdineNodo(std::int32_t n) const {
    return Voce(n).OrdineNodo;
}
std::int32_t TC_SCHEMA_SUP::AlimentazioneElemento(std::int32_t n) const {
    return Voce(n).Alimentazione;
}
std::int32_t TC_SCHEMA_SUP::AttributiElemento(std::int32_t n) const {
    return Voce(n).Attributi;
}
std::int32_t TC_SCHEMA_SUP::NodoElemento(std::int32_t n) const {
    return Voce(n).Nodo;
}
std::int16_t TC_SCHEMA_SUP::ImpiantoElemento(std::int32_t n) const {
    return Voce(n).Impianto;
}

// Record and kind must both match, since a record number means something only within its kind. The
// position is 1-based and 0 when nothing matches, unlike the 0-based index of the other methods.
const RecElementoSchema* TC_SCHEMA_SUP::CercaElemento(std::int32_t record, std::uint8_t tipo,
                                                      std::int32_t& posizione) const {
    const RecElementoSchema* trovato = nullptr;
    posizione = 0;
    for (std::size_t i = 0; i < Elementi.size(); ++i)
        if (Elementi[i].NumeroRecord == record && Elementi[i].Tipo == tipo) {
            // The search goes on after a match, so the last one wins: with matches at indexes 2
            // and 5, posizione becomes 6.
            trovato = &Elementi[i];
            posizione = static_cast<std::int32_t>(i + 1);
        }
    return trovato;
}

// Searches the schematic loaded last, so the run's plant must be the one in SchemaLavoro. When no
// branch has this record both outputs keep their values, and the caller has to set them
// beforehand.
void TC_SCHEMA_SUP::CollegamentoTronco(std::int32_t record, std::int32_t& nodo,
                                       std::int32_t& indice) const {
    for (const auto& n : SchemaLavoro.Nodi)
        for (const auto& r : n->Rami)
            if (r->RecordTronco == record) {
                nodo = n->Numero;
                indice = r->Figlio ? r->Figlio->IndiceIngresso : 0;
                return;
            }
}

void TC_SCHEMA_SUP::CollegamentoTroncoCorrente(std::int32_t& nodo, std::int32_t& indice) const {
    if (ElementoCorrente < 0) return;
    CollegamentoTronco(Voce(ElementoCorrente).NumeroRecord, nodo, indice);
}

// Reads the number that follows the first character, which is skipped unseen. Spaces before the
// first digit are passed over and the first other character ends it: "X 012A" gives 12. Without
// digits the result is 0.
std::int32_t TC_SCHEMA_SUP::NumeroDaCodice(const std::string& codice) {
    std::int32_t v = 0;
    bool cifre = false;
    for (std::size_t i = 1; i < codice.size(); ++i) {
        const auto c = static_cast<unsigned char>(codice[i]);
        if (c == ' ' && !cifre) continue;
        if (!std::isdigit(c)) break;
        cifre = true;
        v = v * 10 + (c - '0');
        // Stops once the value exceeds eight digits. The largest value that can go on is 99999999,
        // and one more digit makes at most 999999999, which still fits 32 bits.
        if (v > 99999999) break;
    }
    return v;
}

// --- Legend data ---

void TC_SCHEMA_SUP::DatiSimboloGeneratore(TC_VETTORIALE& modello, const DatiImpianto& impianto) {
    DatiLegendaGeneratore dati;
    dati.Descrizione = impianto.CodiceGeneratore;
    dati.Portata = impianto.PortataComplessiva;
    dati.Prevalenza = impianto.PrevalenzaElettropompa;
    dati.DiametroTubo = impianto.DIPrincipale;
    dati.SistemaUnita = Edificio->DatiEdificio.SistemaUnita;
    // Totals of a network that a manifold or a run stopped are those of an earlier one.
    if (RisultatiReteSuperati(impianto)) {
        dati.Errore = SiglaErroreImpianto(impianto);
        dati.DiametroCalcolato = false;
    }
    modello.ImpostaLegendaGeneratore(dati);
}

void TC_SCHEMA_SUP::DatiSimboloTronco(TC_VETTORIALE& modello, const RecTronco& tronco,
                                      const DatiImpianto& impianto, std::int32_t nodo,
                                      std::int32_t nodoFinale) {
    DatiLegendaTronco dati;
    // The two node numbers make the description: a run from node 12 to node 15 is shown as
    // "12:15".
    dati.Descrizione = std::to_string(nodo) + ":" + std::to_string(nodoFinale);
    dati.Portata = tronco.PortataTronco;
    dati.Perdita = tronco.DpTronco;
    dati.DiametroTubo = tronco.DITronco;
    dati.SistemaUnita = Edificio->DatiEdificio.SistemaUnita;
    // The plant's state is tested before the run's own code: if the plant never reached its runs,
    // a code in the run's record says nothing about this calculation.
    if (RisultatiTronchiSuperati(impianto)) {
        // A manifold stopped the plant before any run was calculated.
        dati.Errore = SiglaErroreImpianto(impianto);
        dati.DiametroCalcolato = false;
    } else if (tronco.CodiceErroreTronco != 0) {
        // A run in error keeps the drop of other data; its size stays while it is its flow's.
        dati.Errore = SiglaErroreCalcolo(tronco.CodiceErroreTronco);
        dati.DiametroCalcolato = DiametroTroncoCorrente(tronco.CodiceErroreTronco);
    }
    modello.ImpostaLegendaTronco(dati);
}

// Leaves the legend as built unless the code means that the calculation stopped before its
// results. Then the error label is set and the results are blanked, while names and codes of rooms
// and the connection code stay.
void TC_SCHEMA_SUP::SenzaRisultatiFermati(DatiLegendaCollettore& dati, std::int16_t codice) {
    if (!CalcoloFermatoPrimaDeiRisultati(codice)) return;
    dati.Errore = SiglaErroreCalcolo(codice);
    // The Dpi is the manifold's data and stays; flow and node pipe are results.
    dati.Portata = 0;
    dati.TestoBreve.clear();
    for (CircuitoLegendaCollettore& c : dati.Circuiti) {
        // A sectional radiator's name begins with its element count, a result.
        if (TipoCorpoDaCodice(c.CodiceCorpo) == 0) c.NomeCorpo.clear();
        // The power is marked with -1 and not with 0 like the flow and the size below.
        c.Potenza = -1.0;
        c.Portata = 0;
        c.Dimensione = 0;
        c.Regolazione.clear();
        c.DiametroTubo.clear();
    }
}

void TC_SCHEMA_SUP::DatiSimboloCollettore(TC_VETTORIALE& modello,
                                          const TC_CollettoreBase& collettore,
                                          const DatiImpianto& impianto) {
    const DatiCollettore& c = collettore.DatiCollettore;
    const int sistema = Edificio->DatiEdificio.SistemaUnita;
    DatiLegendaCollettore d;
    d.NumeroCollettore = c.NumeroCollettore;
    d.Portata = c.Portata;
    // The factor is 0 until a job sets it; the value is then shown as held.
    d.Pressione = FattorePressione != 0.0 ? c.Dpi / FattorePressione : c.Dpi;
    // The number mask and the pressure unit travel as one text, separated by a space and cut to
    // what the drawing can hold.
    d.Maschera = Corto(MascheraNumero(sistema) + " " + UnitaPressione(sistema),
                       DatiLegendaCollettore::CapacitaMaschera);
    d.TestoBreve =
        Corto(FormattaNumero("###", c.DiametroNodo), DatiLegendaCollettore::CapacitaTestoBreve);
    d.NumeroNodo = c.NumeroNodo;
    // An archive of our own: reading an emitter replaces the global archive's current record.
    TC_CORPO_CS archivio;
    // Exactly 35.0 counts as heating, 34.9 as cooling. Only fan coils use the distinction.
    const bool caldo = impianto.TMandata >= 35.0;
    for (const DerivazioneCollettore& der : collettore.Derivazioni) {
        using Circuito = CircuitoLegendaCollettore;
        Circuito r;
        r.CodiceCorpo = Corto(der.CodiceCorpo, Circuito::CapacitaCodiceCorpo);
        const int tipo = TipoCorpoDaCodice(der.CodiceCorpo);
        // A code of no known emitter type gives a negative number; the archive is then not asked
        // and the name stays empty.
        std::string sigla = tipo >= 0 ? archivio.Sigla(der.CodiceCorpo) : std::string();
        // A sectional radiator shows its element count, then its designation from the third
        // character without the last two.
        if (tipo == 0) {
            std::string resto = StrDaPosizione(sigla, 3);
            // The test keeps the unsigned subtraction from wrapping: a rest of two characters or
            // fewer becomes empty. A designation "AB12345" leaves "123", and 10 elements make it
            // "10123".
            resto.resize(resto.size() > 2 ? resto.size() - 2 : 0);
            sigla = FormattaNumero("##", der.Elementi) + resto;
        }
        r.NomeCorpo = Corto(sigla, Circuito::CapacitaNomeCorpo);
        r.Portata = der.Portata;
        if (tipo == 2) {
            // A fan coil shows its heating output from the archive, or its cooling capacity
            // when the plant's water is colder than 35 °C.
            r.Potenza = caldo ? archivio.Qn(der.CodiceCorpo)
                              : archivio.PotenzaFrigorifera(NumeroDaCodice(der.CodiceCorpo));
            r.Dimensione = 0;
        } else {
            r.Potenza = der.PotenzaNominale;
            r.Dimensione = static_cast<std::int16_t>(der.LunghezzaCorpo);
        }
        r.Regolazione = Corto(der.Taratura, Circuito::CapacitaRegolazione);
        // The pipe's name depends on the material of the plant's branches and comes from the
        // calculation object. Without that object the field keeps its initial value; a diameter of
        // 0 needs no lookup.
        if (der.Diametro == 0)
            r.DiametroTubo = "0";
        else if (Calcolo2)
            r.DiametroTubo = Corto(CollettoreTubiCalcolo(*Calcolo2).NomeTubo(
                                       impianto.MaterialeDerivazioni, der.Diametro),
                                   Circuito::CapacitaDiametroTubo);
        r.NomeLocale = Corto(der.Descrizione, Circuito::CapacitaNomeLocale);
        r.CodiceLocale = Corto(der.Etichetta, Circuito::CapacitaCodiceLocale);
        r.CodiceAttacco = der.Valvola;
        d.Circuiti.push_back(std::move(r));
    }
    // Has to follow the loop, which fills the circuits it blanks, and precede the hand-over, or
    // the model would show results of an earlier calculation.
    SenzaRisultatiFermati(d, c.CodiceErrore);
    modello.ImpostaLegendaCollettore(d);
    // Written straight into the model's legend after the call above, so that the call cannot
    // overwrite it.
    modello.DatiLegenda.Descrizione =
        Corto(DescrizioneCollettore(static_cast<unsigned char>(c.TipoCollettore)), 20);
}

// Uses the working records as they stand and reads nothing itself, so SelezionaElemento must have
// loaded this element last. With no current element Voce throws.
void TC_SCHEMA_SUP::CompilaDatiSimbolo(TC_VETTORIALE& modello) const {
    const RecElementoSchema& e = Voce(ElementoCorrente);
    switch (e.Tipo) {
    case RecElementoSchema::Collettore:
        DatiSimboloCollettore(modello, CollettoreLavoro, ImpiantoLavoro.DatiImpianto);
        break;
    case RecElementoSchema::Tronco:
        // For a pipe run Nodo is the node it leaves and Attributi the one it leads to, -1 if there
        // is none.
        DatiSimboloTronco(modello, TroncoLavoro.RecTronco, ImpiantoLavoro.DatiImpianto, e.Nodo,
                          e.Attributi);
        break;
    default:
        DatiSimboloGeneratore(modello, ImpiantoLavoro.DatiImpianto);
        break;
    }
}
