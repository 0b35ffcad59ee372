// The interactive schematic: the plant's records built from the schematic, with the rooms
// that the construction editor's outlines hang on its manifolds.

#include "model/Schema.h"

#include "model/Avvisi.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/DistinteImpianti.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/LeggiCardo.h"
#include "model/OutlineCollettori.h"
#include "model/Stringhe.h"
#include "model/Tronchi.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/Numbers.h"

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using platform::IoError;

namespace {

// The label of one half of a split room: the branch number and the letter, in the label's
// two characters. A two-digit number keeps its last digit, so that the halves stay apart.
std::string EtichettaSdoppia(std::size_t numero, char lettera) {
    return {std::to_string(numero).back(), lettera};
}

// A line's link into the rooms outline: none, a room (or zone) line, or a line that is no
// longer there.
struct Collegamento {
    bool Collegato = false;
    const NodoAmbiente* Ambiente = nullptr;
    std::int32_t Riga = -1;
    bool Scaduto() const { return Collegato && !Ambiente; }
};

// The walk of the manifold outline for the manifolds being built, and what it could not place.
class Costruzione {
public:
    Costruzione(const OutlineCollettori* ct, const OutlineAmbienti* stm) : ct_(ct), stm_(stm) {}

    // The position of the component's manifold line, when the component is linked to one of
    // the outline's manifold lines and that line was made for it.
    std::optional<std::size_t> LineaComponente(const ComponenteSchema& c, const NodoSchema& nodo,
                                               std::size_t indice) const {
        if (!ct_ || !c.LinkOutline) return std::nullopt;
        const std::optional<std::size_t> p = ct_->Posizione(c.LinkOutline);
        if (!p) return std::nullopt;
        const DatoOutlineCT* d = (*ct_)[*p].Dati.get();
        if (!d || d->Tipo != DatoOutlineCT::LineaCollettore || d->Nodo != &nodo ||
            d->IndiceComponente != indice)
            return std::nullopt;
        return p;
    }

    // The lines of a component's group: its manifold line, then the following lines that
    // carry the same component number, up to the next manifold line. Empty when the group
    // carries another number than the component's: then its rooms are reported, unused.
    std::vector<std::size_t> Gruppo(std::size_t inizio, std::int32_t numero) {
        const std::int16_t suo = (*ct_)[inizio].Dati->NumeroCollettore;
        std::vector<std::size_t> g{inizio};
        for (std::size_t k = inizio + 1; k < ct_->NumeroLinee(); ++k) {
            const DatoOutlineCT* d = (*ct_)[k].Dati.get();
            if (!d || d->NumeroCollettore != suo || d->Tipo == DatoOutlineCT::LineaCollettore)
                break;
            g.push_back(k);
        }
        if (suo == numero) return g;
        for (const std::size_t k : g)
            if (Dato(k).Tipo == DatoOutlineCT::LineaDerivazione)
                NonCollocato(numero, Collegato(k),
                             "l'elenco dei collettori non è aggiornato (righe di C" +
                                 std::to_string(suo) + ")");
        return {};
    }

    const DatoOutlineCT& Dato(std::size_t k) const { return *(*ct_)[k].Dati; }

    Collegamento Collegato(std::size_t k) const {
        const DatoOutlineCT& d = Dato(k);
        Collegamento c;
        if (d.Link < 0) return c;
        c.Collegato = true;
        c.Riga = d.Link;
        if (stm_ && static_cast<std::uint64_t>(d.Link) < stm_->NumeroLinee())
            c.Ambiente = (*stm_)[static_cast<std::size_t>(d.Link)].Dati.get();
        return c;
    }

    // A linked line whose room (or zone) is not placed, with the reason; a link to a line
    // that is no longer there is told as such.
    void NonCollocato(std::int32_t collettore, const Collegamento& c, const std::string& motivo) {
        if (c.Scaduto())
            Scaduto(collettore, c);
        else if (c.Ambiente)
            Nota(collettore, "ambiente " + Nome(*c.Ambiente) + " non collocato: " + motivo);
    }
    void NonSdoppiato(std::int32_t collettore, const NodoAmbiente& a, const std::string& motivo) {
        Nota(collettore, "ambiente " + Nome(a) + " non sdoppiato: " + motivo);
    }
    void Scaduto(std::int32_t collettore, const Collegamento& c) {
        Nota(collettore, "una riga è collegata alla riga " + std::to_string(c.Riga + 1) +
                             " dell'elenco degli ambienti, che non c'è più");
    }

    // Everything noted, in one message.
    void Avvisa() const {
        if (note_.empty()) return;
        std::string testo = "Alcuni ambienti non hanno trovato posto nell'impianto:";
        for (const std::string& n : note_) testo += "\r" + n;
        ::Avvisa(testo);
    }

private:
    static std::string Nome(const NodoAmbiente& a) {
        return TrimSpazi(a.CodiceBreve + " " + a.Nome);
    }
    void Nota(std::int32_t collettore, const std::string& testo) {
        note_.push_back("C" + std::to_string(collettore) + ": " + testo);
    }

    const OutlineCollettori* ct_;
    const OutlineAmbienti* stm_;
    std::vector<std::string> note_;
};

// The zone linked to a manifold line gives the manifold its code, description and power.
template <typename Testata> void Zona(Testata& t, const NodoAmbiente& zona) {
    t.Codice = StrSinistra(zona.CodiceBreve, 4);
    t.Descrizione = zona.Nome;
    t.Potenza = zona.Potenza;
}

// The emitter rule of the job on a branch of a two-pipe manifold.
void Assegna(const TC_Collettore& col, DerivazioneCollettore& d, const std::string& ambiente) {
    std::string corpo;
    std::uint8_t valore = 0;
    if (Edificio->CercaAssegnamento(col.DatiCollettore.Codice, col.DatiCollettore.Descrizione,
                                    ambiente, d.Potenza, corpo, valore)) {
        d.CodiceCorpo = corpo;
        d.Valvola = valore;
    }
}

// A room on the last branch of a two-pipe manifold, with the emitter and split rules.
void Ambiente(TC_Collettore& col, const NodoAmbiente& a, std::int32_t numero, Costruzione& k) {
    {
        DerivazioneCollettore& d = col.Derivazioni.back();
        d.Etichetta = StrSinistra(a.CodiceBreve, 2);
        d.Descrizione = a.Nome;
        d.TemperaturaAmbiente = a.Temperatura;
        d.Potenza = a.Potenza;
        Assegna(col, d, a.Nome);
    }
    double p = 0.0;
    if (!Edificio->CercaSdoppia(col.DatiCollettore.Codice, col.DatiCollettore.Descrizione, a.Nome,
                                a.Potenza, p))
        return;
    // A split that cannot get its second branch would lose part of the room: the room
    // stays whole on its branch.
    if (col.Derivazioni.size() >= TC_CollettoreBase::MassimoDerivazioni) {
        k.NonSdoppiato(numero, a,
                       "il collettore ha già " +
                           std::to_string(TC_CollettoreBase::MassimoDerivazioni) + " derivazioni");
        return;
    }
    const std::size_t n = col.Derivazioni.size();
    col.Derivazioni.back().Etichetta = EtichettaSdoppia(n, 'a');
    col.Derivazioni.back().Potenza = a.Potenza * p / 100.0;
    col.AggiungiDerivazione();
    DerivazioneCollettore& b = col.Derivazioni.back();
    b.Etichetta = EtichettaSdoppia(n, 'b');
    b.Descrizione = a.Nome;
    b.TemperaturaAmbiente = a.Temperatura;
    b.Potenza = (100.0 - p) * a.Potenza / 100.0;
    Assegna(col, b, a.Nome);
}

// A new two-pipe manifold: one branch per branch line of its group, the rooms on them.
void Standard(TC_Collettore& col, std::int32_t numero, const std::vector<std::size_t>& gruppo,
              Costruzione& k) {
    std::string fine; // why the walk ended early
    for (std::size_t j = 0; j < gruppo.size(); ++j) {
        const DatoOutlineCT& d = k.Dato(gruppo[j]);
        const Collegamento c = k.Collegato(gruppo[j]);
        if (!fine.empty()) {
            if (d.Tipo == DatoOutlineCT::LineaDerivazione) k.NonCollocato(numero, c, fine);
            continue;
        }
        if (d.Tipo == DatoOutlineCT::LineaCollettore) {
            if (c.Ambiente) Zona(col.DatiCollettore, *c.Ambiente);
            if (c.Scaduto()) k.Scaduto(numero, c);
        } else if (d.Tipo == DatoOutlineCT::LineaDerivazione) {
            // The first line after the manifold line takes the manifold's first branch.
            if (j != 1 && col.AggiungiDerivazione() != 0) {
                fine = "il collettore ha già " +
                       std::to_string(TC_CollettoreBase::MassimoDerivazioni) + " derivazioni";
                k.NonCollocato(numero, c, fine);
                continue;
            }
            if (c.Ambiente) Ambiente(col, *c.Ambiente, numero, k);
            if (c.Scaduto()) k.Scaduto(numero, c);
        }
    }
}

// A new ring manifold: one ring per ring line, one branch per branch line, the rooms on them.
void Anelli(TC_ColAnello& col, std::int32_t numero, const std::vector<std::size_t>& gruppo,
            Costruzione& k) {
    std::size_t anello = 1;
    bool primoAnello = true;
    bool primaLibera = true; // the current ring's first branch has no line yet
    std::string fine;
    for (std::size_t j = 0; j < gruppo.size(); ++j) {
        const DatoOutlineCT& d = k.Dato(gruppo[j]);
        const Collegamento c = k.Collegato(gruppo[j]);
        if (!fine.empty()) {
            if (d.Tipo == DatoOutlineCT::LineaDerivazione) k.NonCollocato(numero, c, fine);
            continue;
        }
        if (d.Tipo == DatoOutlineCT::LineaCollettore) {
            if (c.Ambiente) Zona(col.DatiColAnello, *c.Ambiente);
            if (c.Scaduto()) k.Scaduto(numero, c);
        } else if (d.Tipo == DatoOutlineCT::LineaAnello) {
            if (primoAnello) {
                primoAnello = false;
                continue;
            }
            if (col.AggiungiAnello() != 0) {
                fine = "il collettore ha già " + std::to_string(TC_ColAnello::MassimoAnelli) +
                       " anelli";
                continue;
            }
            anello = col.Anelli.size();
            primaLibera = true;
        } else if (d.Tipo == DatoOutlineCT::LineaDerivazione) {
            if (!primaLibera) {
                AnelloCorrente = static_cast<std::uint8_t>(anello);
                if (col.AggiungiDerivazione() != 0) {
                    fine = "l'anello " + std::to_string(anello) + " ha già " +
                           std::to_string(TC_ColAnello::MassimoDerivazioni) + " derivazioni";
                    k.NonCollocato(numero, c, fine);
                    continue;
                }
            }
            primaLibera = false;
            if (c.Ambiente) {
                const NodoAmbiente& a = *c.Ambiente;
                DerivazioneAnello& b = col.Derivazioni[anello - 1].back();
                b.Etichetta = StrSinistra(a.CodiceBreve, 2);
                b.Descrizione = a.Nome;
                b.TemperaturaAmbiente = a.Temperatura;
                b.Potenza = a.Potenza;
            }
            if (c.Scaduto()) k.Scaduto(numero, c);
        }
    }
}

} // namespace

void TC_SCHEMA::RiempiOutlineCT(OutlineCollettori* outlineCT,
                                const Outline<NodoAmbiente>* outlineSTM) {
    OutlineCT = outlineCT;
    OutlineSTM = outlineSTM;
    for (auto& n : Nodi)
        for (std::size_t i = 0; i < n->Componenti.size(); ++i)
            AggiungiComponenteOutline(static_cast<std::uint8_t>(i + 1), *n->Componenti[i], *n);
}

int TC_SCHEMA::CostruisciImpianto(const OutlineCollettori* outlineCT,
                                  const Outline<NodoAmbiente>* outlineSTM, bool mostraMessaggio) {
    if (!Edificio || !Impianto)
        throw std::logic_error("TC_SCHEMA::CostruisciImpianto senza lavoro");
    if (Nodi.empty()) throw std::logic_error("TC_SCHEMA::CostruisciImpianto: schema senza nodi");
    // New records and a new schematic go where the files end: with a data, index or schematic
    // file missing or cut short, that is where stored plants already point.
    if (!Edificio->BaseLavoro().empty()) {
        // A deletion or copy still to be finished decides its ending on the plant files.
        FinisciCambioDistinte(Edificio->BaseLavoro());
        const std::vector<std::string> difetti = Edificio->DifettiPerCostruire();
        if (!difetti.empty()) {
            std::string testo = "L'impianto non può essere costruito, perché alcuni file del "
                                "lavoro mancano o sono danneggiati:";
            for (const std::string& d : difetti) testo += "\r- " + d;
            ::Avvisa(testo);
            return 1;
        }
    }
    ::DatiEdificio& lavoro = Edificio->DatiEdificio;
    const bool anelli = lavoro.TipoImpianto != 0;
    const SelezioneCollettoriSalvata selezione;
    Rinumera();

    TC_Collettore collettore;
    TC_ColAnello colAnello;
    TC_TRONCHI tronchi;
    if (anelli)
        colAnello.AssegnaFile();
    else
        collettore.AssegnaFile();
    tronchi.AssegnaFile();

    // The manifolds of a new plant belong to the plant about to be made.
    const bool nuovoImpianto = Intestazione.RecordImpianto < 0;
    // A new plant's number is its place in the index, which a build that failed half-way
    // (raising the job's counter in memory) has not changed.
    const auto numeroNuovo = static_cast<std::uint16_t>(Impianto->NumeroImpianti() + 1u);
    const auto numeroImpianto =
        static_cast<std::int16_t>(nuovoImpianto ? numeroNuovo : static_cast<int>(ImpiantoCorrente));
    Costruzione k(outlineCT, outlineSTM);

    std::size_t componenti = 0;
    for (auto& nodo : Nodi) {
        const auto n = platform::ClampTo<std::int16_t>(nodo->Numero);
        for (std::size_t i = 0; i < nodo->Componenti.size(); ++i) {
            ComponenteSchema& comp = *nodo->Componenti[i];
            ++componenti;
            const auto c = platform::ClampTo<std::uint16_t>(comp.Numero);
            if (comp.RecordCollettore >= 0) {
                if (anelli) {
                    colAnello.CaricaCollettore(comp.RecordCollettore);
                    colAnello.DatiColAnello.NumeroCollettore = c;
                    colAnello.DatiColAnello.NumeroNodo = n;
                    colAnello.SalvaCollettore(comp.RecordCollettore);
                } else {
                    collettore.Leggi(comp.RecordCollettore);
                    collettore.DatiCollettore.NumeroCollettore = c;
                    collettore.DatiCollettore.NumeroNodo = n;
                    collettore.Scrivi(comp.RecordCollettore);
                }
                continue;
            }
            ++lavoro.ContaCollettori;
            const std::optional<std::size_t> linea = k.LineaComponente(comp, *nodo, i + 1);
            const std::vector<std::size_t> gruppo =
                linea ? k.Gruppo(*linea, comp.Numero) : std::vector<std::size_t>{};
            if (anelli) {
                colAnello.NuovoCollettore(c, n, numeroImpianto);
                Anelli(colAnello, comp.Numero, gruppo, k);
                comp.RecordCollettore = colAnello.NuovoRecord();
            } else {
                collettore.NuovoCollettore(c, n, numeroImpianto);
                Standard(collettore, comp.Numero, gruppo, k);
                comp.RecordCollettore = collettore.NuovoRecord();
                comp.Tavola = collettore.DatiCollettore.Tavola;
            }
        }
        for (auto& ramo : nodo->Rami) {
            const auto numero = static_cast<std::uint8_t>(ramo->Numero & 0xFF);
            if (ramo->RecordTronco >= 0) {
                tronchi.LeggiTronco(ramo->RecordTronco);
                tronchi.RecTronco.NumeroTronco = numero;
                tronchi.ScriviTronco(ramo->RecordTronco);
                continue;
            }
            ++lavoro.ContaTronchi;
            tronchi.TroncoPredefinito(tronchi.RecTronco);
            if (TroncoSpeciale(ramo->Codice)) {
                tronchi.RecTronco.Leq = 0.0;
                tronchi.RecTronco.AltreLeq = 0.0;
                tronchi.RecTronco.Kv = 0.0;
            }
            tronchi.RecTronco.NumeroTronco = numero;
            ramo->RecordTronco = tronchi.NuovoRecord();
            ramo->Tavola = tronchi.RecTronco.DatiDisegno2D.Tavola;
        }
    }

    const auto accoda = [&](std::int32_t record) {
        ScriviInCodaSCI();
        Impianto->ScriviRecord(record);
        FlagModificato = false;
        MemorizzaContatori();
    };

    if (nuovoImpianto) {
        const std::uint16_t n = numeroNuovo;
        // The new plant is listed only once its schematic and record are written: until then
        // a failure leaves the plant shown before current and no trace of the new one but
        // records nothing lists. Once listed it stays current, so what a later failure
        // leaves is what the user sees.
        const std::uint16_t contaPrima = lavoro.ContaImpianti;
        const std::uint16_t correntePrima = ImpiantoCorrente;
        const ::DatiImpianto datiPrima = Impianto->DatiImpianto;
        const std::int32_t tavolaPrima = Intestazione.Tavola;
        Impianto->DatiDefault(n, Impianto->DatiImpianto);
        if (componenti < 2) Impianto->DatiImpianto.Bilanciamento = 0;
        try {
            Intestazione.RecordImpianto = Impianto->NuovoRecord([&](std::int32_t r) {
                Intestazione.RecordImpianto = r;
                Intestazione.Tavola = Impianto->DatiImpianto.DatiDisegno2D.Tavola;
                ScriviInCodaSCI();
            });
        } catch (...) {
            lavoro.ContaImpianti = contaPrima;
            ImpiantoCorrente = correntePrima;
            Impianto->DatiImpianto = datiPrima;
            Intestazione.RecordImpianto = -1;
            Intestazione.Tavola = tavolaPrima;
            throw;
        }
        lavoro.ContaImpianti = n;
        ImpiantoCorrente = n;
        FlagModificato = false;
        MemorizzaContatori();
    } else if ((FlagModificato && Modificato()) || !EntraNelPostoSCI()) {
        // A schematic that grew, or that would run past its old place, goes to the end.
        accoda(Intestazione.RecordImpianto);
    } else {
        try {
            ApriFileSCI(Impianto->DatiImpianto.PosizioneSCI);
            Salva();
            ChiudiFileSchema();
        } catch (...) {
            ChiudiFileSchema();
            throw;
        }
        MemorizzaContatori();
    }
    Edificio->Salva();

    k.Avvisa();
    if (mostraMessaggio)
        platform::Messaggi(MessaggioCostruito, platform::MessageKind::Information,
                           platform::MessageButtons::Ok);
    return 0;
}
