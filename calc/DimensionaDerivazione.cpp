/*
 * Sizes one two-pipe branch in a single pass from input rules to emitter. Dimensiona copies flow
 * and diameter into a CircuitoDerivazione, which the shared circuit functions then change step by
 * step, and ScriviRisultati copies it back into the branch after each stage, so a failing branch
 * keeps the figures reached so far. The order matters: the pipe is chosen and grown with the valve
 * at position 1, then the valve is preset, then the flow is rebalanced, and only that final flow
 * gives the temperature drop and the emitter's nominal power. ValvoleDerivazione is the link
 * through which the circuit functions ask for valve and coil drops without knowing the branch.
 */
#include "calc/DimensionaDerivazione.h"

#include "calc/Calcolo2.h"
#include "calc/DimensionaDerivazioneCircuito.h"
#include "calc/Parziali.h"
#include "model/CollettoreRecord.h"
#include "model/Vocabolario.h"
#include "platform/Numbers.h"

#include <cmath>

namespace {

constexpr double kLunghezzaMinima = 1.5;
constexpr double kTemperaturaAmbienteMinima = 10;
constexpr double kTemperaturaAmbienteMassima = 26;
// Floor for the temperature drop used in the nominal power, applied after the mean temperature
// rule has been tested with the computed drop.
constexpr double kSaltoEffettivoMinimo = 4;
constexpr double kDifferenzaMinima = 10;
// Temperature difference of the emitters' rated output.
constexpr double kDifferenzaNominale = 50;

std::string N(double x) {
    return LogReale(x, 0, 2);
}

double Quadrato(double x) {
    return x * x;
}

// Types E and F mount valve codes 1 and 2 with curve B and their own KV2, and their labels are
// shifted; the curve and the label shift both ask this function, so they stay in step.
bool TipoEF(char tipo) {
    return tipo == 'E' || tipo == 'F';
}

bool ValvolaIn(std::uint8_t valvola, std::initializer_list<std::uint8_t> codici) {
    for (std::uint8_t c : codici)
        if (c == valvola) return true;
    return false;
}

// The branch's valve and, for a fan coil, its coil.
class ValvoleDerivazione final : public ValvoleCircuito {
public:
    ValvoleDerivazione(char tipo, std::uint8_t valvola, double KOR, bool fanCoil, double kvFanCoil)
        : tipo_(tipo), valvola_(valvola), kor_(KOR), fanCoil_(fanCoil), kvFanCoil_(kvFanCoil) {}

    // The drop itself comes from PerditaValvolaDerivazione; KV1 and KV2 are fetched here just to
    // write the calculation to the log, which is skipped for a valve without data.
    double PerditaValvola(const CircuitoDerivazione& c) const override {
        double KV1 = 0.0;
        double KV2 = 0.0;
        DimensionaDerivazione::KvValvolaDerivazione(tipo_, valvola_, c.Posizione, KV1, KV2);
        const double dp = DimensionaDerivazione::PerditaValvolaDerivazione(
            tipo_, valvola_, c.Portata, c.Posizione, kor_);
        if (KV1 > 0 && KV2 > 0) ScriviValvolaPreregolata(KV1, KV2, false, c.Portata, kor_, dp);
        return dp;
    }

    // A coil of Kv 0 is taken as having no drop, as a valve of Kv 0 is everywhere else.
    double PerditaSerie(const CircuitoDerivazione& c) const override {
        if (!fanCoil_ || !(kvFanCoil_ > 0)) return 0.0;
        // The coil's drop takes no KOR factor, unlike the valve's: 200 l/h through a Kv of 2 give
        // (200/10/2)² = 100 mm.
        const double dp = Quadrato(c.Portata / 10 / kvFanCoil_);
        // PerditaTotale still holds pipe plus valve here, because ValutaCircuito adds the series
        // drop after this call returns; the logged sum depends on that order.
        ScriviPerditaSerie(" DPTOT = DPTOT+sqr(PORTATA_DE/10/Kfancoil) =", c.PerditaTotale,
                           c.Portata, kvFanCoil_, dp);
        return dp;
    }

private:
    char tipo_;
    std::uint8_t valvola_;
    double kor_;
    bool fanCoil_;
    double kvFanCoil_;
};

void ScriviDerivazione(const DerivazioneCollettore& d, int posizione) {
    if (!ParzialiAttivi()) return;
    ScriviParziale(std::string(33, '-'));
    ScriviParziale(" " + LogIntero(posizione, 2) + "  " + d.Etichetta + "  " + d.Descrizione);
    ScriviParziale(" Potenza derivazione   POTENZA_DE = " + N(d.Potenza) + "  W");
    ScriviParziale(" Temp. ambiente                TA = " + LogReale(d.TemperaturaAmbiente, 0, 1) +
                   " °C");
    ScriviParziale(" leq (andata+ritorno)         LEQ = " + LogReale(d.Lunghezza, 0, 1) + " m");
    ScriviParziale(" Codice corpo scaldante        CS = " + d.CodiceCorpo);
    ScriviParziale(" Tipo di valvola             Valv = " + LogIntero(d.Valvola, 1));
}

// The circuit's results into the branch.
void ScriviRisultati(const CircuitoDerivazione& c, DerivazioneCollettore& d) {
    d.Portata = c.Portata;
    d.Diametro = platform::TruncTo<std::uint16_t>(c.DI);
    d.PerditaTubo = c.PerditaTubo;
    d.PerditaValvola = c.PerditaValvola;
    // The coil's drop has no field of its own in this copy: it is contained in the total, so for a
    // fan coil the total exceeds pipe plus valve.
    d.PerditaTotale = c.PerditaTotale;
}

} // namespace

// The plant values and Calcolo2 are kept by reference and the pipe sizes as a span, so all three
// must outlive this object.
DimensionaDerivazione::DimensionaDerivazione(const ValoriCalcolo& valori,
                                             std::span<const VoceTuboDerivazione> tubi,
                                             const TC_CALCOLO2& calcolo2, char tipoCollettore,
                                             double DPI, bool bilanciamento)
    : valori_(valori), tubi_(tubi), calcolo2_(calcolo2), tipo_(tipoCollettore), dpi_(DPI),
      bilanciamento_(bilanciamento) {}

// Both outputs are zeroed first, so an unlisted code or a position outside the table leaves 0 and
// 0, which PerditaValvolaDerivazione turns into no drop. KV1 changes with the position, KV2 is
// fixed by valve code and, for codes 1 and 2, by manifold type.
void DimensionaDerivazione::KvValvolaDerivazione(char tipo, std::uint8_t valvola, int posizione,
                                                 double& KV1, double& KV2) {
    KV1 = 0.0;
    KV2 = 0.0;
    if (posizione < 1 || posizione > PosizioniTaratura) return;
    // Positions count from 1 and the tables from 0; the range check above must stay ahead of these
    // two reads.
    const double a = KvTaraturaA[static_cast<std::size_t>(posizione - 1)];
    const double b = KvTaraturaB[static_cast<std::size_t>(posizione - 1)];
    switch (valvola) {
    case 1:
        KV1 = TipoEF(tipo) ? b : a;
        KV2 = TipoEF(tipo) ? 1.4636 : 2.5;
        break;
    case 2:
        KV1 = TipoEF(tipo) ? b : a;
        KV2 = TipoEF(tipo) ? 0.6116 : 0.65;
        break;
    case 3:
        KV1 = a;
        KV2 = 2.5;
        break;
    case 4:
        KV1 = a;
        KV2 = 1.40578;
        break;
    case 5:
        KV1 = b;
        KV2 = 1.42448;
        break;
    case 6:
        KV1 = b;
        KV2 = 2.3;
        break;
    case 40:
        KV1 = a;
        KV2 = 1.86484;
        break;
    case 50:
        KV1 = b;
        KV2 = 1.90919;
        break;
    default:
        break;
    }
}

// With KV1 and KV2 both 2 the series Kv is 1.414, so 100 l/h drop (100/10/1.414)² = 50 mm, times
// KOR.
double DimensionaDerivazione::PerditaValvolaDerivazione(char tipo, std::uint8_t valvola,
                                                        double portata, int posizione, double KOR) {
    double KV1 = 0.0;
    double KV2 = 0.0;
    KvValvolaDerivazione(tipo, valvola, posizione, KV1, KV2);
    // KvEquivalente would accept a KV2 of 0 and use KV1 alone; a branch valve needs both, and this
    // test also avoids dividing by a Kv of 0.
    if (!(KV1 > 0) || !(KV2 > 0)) return 0.0;
    return Quadrato(portata / 10 / KvEquivalente(KV1, KV2)) * KOR;
}

bool DimensionaDerivazione::TaraturaSpostata(char tipo, std::uint8_t valvola) {
    return valvola == 5 || valvola == 6 || (TipoEF(tipo) && (valvola == 1 || valvola == 2));
}

// The input rules run in a fixed order and the first one broken decides the code, so a branch with
// several wrong inputs reports one at a time. CodiceErrore is cleared only at the very end, after
// every step has succeeded.
std::int16_t DimensionaDerivazione::Dimensiona(DerivazioneCollettore& d, int posizione) const {
    const bool log = ParzialiAttivi();
    ScriviDerivazione(d, posizione);
    // Stores the code in the branch and hands it back, so the record and the return value agree on
    // each failing path.
    auto fallisce = [&d](std::int16_t codice) {
        d.CodiceErrore = codice;
        return codice;
    };

    const char corpo = LetteraCorpo(d.CodiceCorpo);
    const bool fanCoil = corpo == 'V';
    // Letters E and P share the radiator rules and the nominal power; a letter other than V, E or
    // P has no valve rule here and skips the emitter step.
    const bool radiatore = corpo == 'E' || corpo == 'P';
    if (fanCoil && !ValvolaIn(d.Valvola, {1, 4, 5, 6})) {
        ScriviVincolo("(FanCoil) and (not (Valv in [1,4,5,6]))");
        return fallisce(ErroreValvolaFanCoil);
    }
    if (radiatore && !ValvolaIn(d.Valvola, {1, 2, 3, 6})) {
        ScriviVincolo("(Piastre o Elementi) and (not (Valv in [1,2,3,6]))");
        return fallisce(ErroreValvolaRadiatore);
    }
    if (d.Lunghezza < kLunghezzaMinima) {
        ScriviVincolo("LEQ < 1.5");
        return fallisce(ErroreLunghezza);
    }
    if (d.TemperaturaAmbiente < kTemperaturaAmbienteMinima ||
        d.TemperaturaAmbiente > kTemperaturaAmbienteMassima) {
        ScriviVincolo("TA not in(10..26)");
        return fallisce(ErroreTemperaturaAmbiente);
    }
    if (!(d.Potenza > 0)) {
        ScriviVincolo("POTENZA_DE<=0");
        return fallisce(ErrorePotenza);
    }

    // Only fan coils can have a given flow.
    if (!fanCoil) d.Flag &= DerivazioneCollettore::FlagDiametroForzato | 1;
    // Read after the flags have been masked, so a flow flag left on an emitter that is not a fan
    // coil has no effect and its flow is calculated.
    const bool portataData = (d.Flag & DerivazioneCollettore::FlagPortataForzata) != 0;
    if (portataData) {
        if (log) {
            ScriviParziale("");
            ScriviParziale("Portata Input= " + N(d.Portata) + " l/h");
        }
        // A given flow of 0 would later be the divisor of the temperature drop.
        if (!(d.Portata > 0)) {
            ScriviVincolo("PORTATA_DE<=0");
            return fallisce(ErrorePortataData);
        }
    } else {
        d.Portata = 3.6 * d.Potenza / (valori_.DT * CaloreSpecifico * Densita);
        ScriviPortataProgetto(d.Potenza, valori_.DT, d.Portata, NomiDerivazione);
    }

    CircuitoDerivazione c;
    c.Portata = d.Portata;
    const bool diametroFisso = (d.Flag & DerivazioneCollettore::FlagDiametroForzato) != 0;
    if (diametroFisso) c.DI = d.Diametro;
    // The search starts at the size matching the plant's DI_CT and moves only upward, so a
    // calculated branch pipe comes no earlier in the table than that one.
    const int inizio = calcolo2_.IndiceTubo(valori_.DI_CT);
    if (const std::int16_t codice = ScegliTuboCircuito(c, tubi_, inizio, diametroFisso, valori_.IT,
                                                       calcolo2_, NomiDerivazione))
        return fallisce(codice);
    d.Diametro = platform::TruncTo<std::uint16_t>(c.DI);

    // ScegliTaratura only counts upward, so the pipe has to be judged at the first position,
    // before presetting adds resistance.
    c.Posizione = 1;
    if (log) {
        ScriviParziale("");
        ScriviParziale(" I_TAB_VALV = " + LogIntero(c.Posizione, 0));
    }
    // Fan coils have no connection length.
    c.AA = CoefficienteAA(d.Lunghezza, d.LeqCorpo, valori_.MM, fanCoil ? "" : "LEQRAD");

    const ValvoleDerivazione valvole(tipo_, d.Valvola, valori_.KOR, fanCoil, d.KvCorpo);
    // CresciTubo tests the total drop before evaluating anything itself, so the circuit needs this
    // first evaluation. A forced diameter is also just a starting point there: it grows if the
    // drop is too high.
    ValutaCircuito(c, true, valvole, NomiDerivazione);
    const bool cresciuto = CresciTubo(c, tubi_, dpi_, valvole, NomiDerivazione);
    // Copied before the result is tested, so a branch that fails for lack of DPI still shows the
    // drops of its last pipe.
    ScriviRisultati(c, d);
    if (!cresciuto) return fallisce(ErroreDpInsufficiente);

    // A manifold that balances by flow leaves the valve at position 1, and the label below is then
    // that of position 1.
    if (!bilanciamento_) {
        ScegliTaratura(c, PosizioniTaratura, dpi_, valvole, NomiDerivazione);
        ScriviRisultati(c, d);
    }
    d.Taratura = EtichettaTaratura(c.Posizione, TaraturaSpostata(tipo_, d.Valvola));
    if (log) {
        ScriviParziale("");
        ScriviParziale(" Regolazione valvola = " + d.Taratura);
    }

    // Tested after growth, because a branch that started at 16 may have moved to a larger pipe by
    // now. On failure the flow is still the one from before rebalancing.
    if (d.Diametro == 16 && (tipo_ == 'A' || tipo_ == 'H')) {
        ScriviVincolo(" (DI=16) and (TC in [\"A\",\"H\"]");
        return fallisce(ErroreTuboDerivazione);
    }

    // A given flow is binding and keeps its value; a calculated one moves to what the circuit
    // carries at DPI.
    if (!portataData) {
        RibilanciaPortata(c, dpi_);
        ScriviRisultati(c, d);
    }
    // The design drop DT no longer holds once the flow has moved: with DT 10 and 5% more flow, DTE
    // is 10/1.05 = 9.52.
    double DTE = 3.6 * d.Potenza / (CaloreSpecifico * d.Portata * Densita);
    d.SaltoTermicoEffettivo = DTE;
    if (log) {
        ScriviParziale("");
        ScriviParziale(" Ricalcolo        PORTATA_DE = " + N(d.Portata));
        ScriviParziale(" Ricalcolo dt effettivo  DTE = " + N(DTE));
        ScriviParziale(" DpTot  = " + N(d.PerditaTotale));
        ScriviParziale(" DpValv = " + N(d.PerditaValvola));
        ScriviParziale(" DpTubi = " + N(d.PerditaTubo));
    }

    if (radiatore) {
        const double TM = valori_.TM;
        const double TA = d.TemperaturaAmbiente;
        // TM less half the drop is the emitter's mean water temperature: TM 70, DTE 10 and TA 20
        // leave 45 K over the room.
        const double differenza = TM - DTE / 2 - TA;
        if (differenza < kDifferenzaMinima) {
            if (log) {
                ScriviParziale("");
                ScriviParziale(" (TM-(dte/2)-TA) < 10");
                ScriviParziale(" (" + LogEsponente(TM) + "-(" + N(DTE) + "/2)-" + N(TA) + ") < 10");
                ScriviParziale(" (" + LogEsponente(TM) + "-" + N(DTE / 2) + "-" + N(TA) + ") < 10");
                ScriviParziale(N(differenza) + " < 10  ; Temp. media INSUFFICIENTE");
            }
            return fallisce(ErroreTemperaturaMedia);
        }
        // Raising DTE lowers the mean by less than 2 K, and the rule above guaranteed at least 10
        // K, so the base of the power below stays positive.
        if (DTE < kSaltoEffettivoMinimo) {
            DTE = kSaltoEffettivoMinimo;
            d.SaltoTermicoEffettivo = DTE;
        }
        const double base = (TM - DTE / 2 - TA) / kDifferenzaNominale;
        // Converts the load to the rated difference of 50 K: 45 K gives a base of 0.9, with
        // exponent 1.3 a factor of 0.872, so a load of 1000 W needs about 1147 W nominal.
        const double fattore = Potenza(d.EsponenteCorpo, base);
        d.PotenzaNominale = d.Potenza / fattore;
        if (log) {
            ScriviParziale("");
            ScriviParziale(" PN = POTENZA_DE/(((TM-(dte/2)-TA)/50)^ESPONENTE_N) =");
            ScriviParziale("    = " + N(d.Potenza) + "/(((" + LogEsponente(TM) + "-(" + N(DTE) +
                           "/2)-" + N(TA) + ")/50)^" + N(d.EsponenteCorpo) + ") =");
            ScriviParziale("    = " + N(d.Potenza) + "/((" + N(TM - DTE / 2 - TA) + "/50)^" +
                           N(d.EsponenteCorpo) + ") =");
            ScriviParziale("    = " + N(d.Potenza) + "/" + LogReale(fattore, 0, 4) + " =");
            ScriviParziale("    = " + N(d.PotenzaNominale) + " W  ; potenza nominale");
        }
        // Only sectional bodies get a number of elements and a length from here; letter P stops at
        // the nominal power.
        if (corpo == 'E') {
            if (const std::int16_t codice = DimensionaElementi(
                    d.PotenzaNominale, d.QnCorpo, d.SpessoreElemento, d.Elementi, d.LunghezzaCorpo))
                return fallisce(codice);
        }
    }
    d.CodiceErrore = 0;
    return 0;
}
