/*
 * Sizes one ring whose emitters are fed one after the other by the same flow. Dimensiona checks
 * the emitters and sums their load, then settles flow, tube and valve position, and last of all
 * DimensionaCorpi follows the water from emitter to emitter to find the rated output each one
 * needs. A CircuitoDerivazione carries the working values through the shared circuit steps, which
 * ask ValvoleAnello for the valve drops, and ScriviRisultati copies it back into the ring. The
 * emitters come last because their temperatures depend on the final, rebalanced flow. The first
 * failure ends the work with false.
 */
#include "calc/DimensionaAnello.h"

#include "calc/Calcolo2.h"
#include "calc/DimensionaDerivazioneCircuito.h"
#include "calc/Parziali.h"
#include "model/ColAnelloRecord.h"
#include "model/Vocabolario.h"
#include "platform/Numbers.h"

#include <array>
#include <string_view>

namespace {

constexpr double kLunghezzaMinima = 1.5;
// Both bounds are themselves accepted: 10 and 26 pass.
constexpr double kTemperaturaAmbienteMinima = 10;
constexpr double kTemperaturaAmbienteMassima = 26;
// Temperature difference of the emitters' rated output along a ring.
constexpr double kDifferenzaNominale = 60;
// The specific heat the temperatures along the ring are taken with.
constexpr double kCaloreAnello = 4.187;
// The smallest drop from an emitter's inlet to its mean temperature.
constexpr double kSaltoMinimoCorpo = 2;

// The 7-position ring valve of types C and D: KV by position and its labels.
constexpr int kPosizioniCD = 7;
// Index 0 is position 1, and this table and the labels below must stay in step: position 2 has KV
// 1.83 and label 6, position 4 has KV 1.18 and label 4. The KV falls as the position rises.
constexpr std::array<double, kPosizioniCD> kKvAnelloCD{2.21, 1.83, 1.48, 1.18, 0.77, 0.37, 0.14};
constexpr std::array<std::string_view, kPosizioniCD> kEtichetteCD{" A ", " 6 ", " 5 ", " 4 ",
                                                                  " 3 ", " 2 ", " 1 "};
// KV2 of the 9-position ring valve of the other types.
constexpr double kKv2Anello = 2.61;

std::string N(double x) {
    return LogReale(x, 0, 2);
}

double Quadrato(double x) {
    return x * x;
}

bool TipoCD(char tipo) {
    return tipo == 'C' || tipo == 'D';
}

// The ring valve, preset; and each emitter's single-pipe valve, which carries the whole ring
// flow.
class ValvoleAnello final : public ValvoleCircuito {
public:
    // The emitters are held by reference, so the vector has to outlive this object.
    ValvoleAnello(char tipo, double KOR, const std::vector<DerivazioneAnello>& corpi)
        : tipo_(tipo), kor_(KOR), corpi_(corpi) {}

    double PerditaValvola(const CircuitoDerivazione& c) const override {
        double KV1 = 0.0;
        double KV2 = 0.0;
        DimensionaAnello::KvValvolaAnello(tipo_, c.Posizione, KV1, KV2);
        const double dp =
            DimensionaAnello::PerditaValvolaAnello(tipo_, c.Portata, c.Posizione, kor_);
        // A KV1 of 0 marks a position outside the table; the drop is then 0 and there is no valve
        // to log.
        if (KV1 > 0) ScriviValvolaPreregolata(KV1, KV2, true, c.Portata, kor_, dp);
        return dp;
    }

    // The emitter valves are in series, so their drops add up: at a flow of 200, a valve with KV 2
    // takes (200 / 10 / 2)² = 100, and three of them 300.
    double PerditaSerie(const CircuitoDerivazione& c) const override {
        double somma = 0.0;
        for (const DerivazioneAnello& d : corpi_) {
            const double kv = DimensionaAnello::KvMonotubo(d.Valvola);
            const double dp = Quadrato(c.Portata / 10 / kv);
            // The log gets the total as it stood before this valve, hence the sum is raised only
            // afterwards.
            ScriviPerditaSerie(" DPTOT = DPTOT+sqr(PORTATA_AN/10/KvMonotubo) =",
                               c.PerditaTotale + somma, c.Portata, kv, dp);
            somma += dp;
        }
        return somma;
    }

private:
    char tipo_;
    double kor_;
    const std::vector<DerivazioneAnello>& corpi_;
};

void ScriviAnello(const RecAnello& a) {
    if (!ParzialiAttivi()) return;
    ScriviParziale(std::string(39, '*'));
    ScriviParziale(" " + LogIntero(a.NumeroAnello, 2) + "  " + a.TestoAnello);
    ScriviParziale(" leq anello (andata+ritorno)  LEQ = " + LogReale(a.Lunghezza, 0, 1) + " m");
}

// The circuit's results into the ring; the valve field holds the ring valve and the emitter
// valves together.
void ScriviRisultati(const CircuitoDerivazione& c, RecAnello& a) {
    a.Portata = c.Portata;
    // The ring record holds a whole number, so the decimals of the inner diameter are cut off, not
    // rounded.
    a.Diametro = platform::TruncTo<std::uint16_t>(c.DI);
    a.PerditaTubo = c.PerditaTubo;
    a.PerditaValvole = c.PerditaValvola + c.PerditaSerie;
    a.PerditaTotale = c.PerditaTotale;
}

} // namespace

// DPI is the pressure drop that the growth of the tube, the choice of the valve position and the
// rebalanced flow are all worked out against. With bilanciamento set, the ring valve stays at
// position 1.
DimensionaAnello::DimensionaAnello(const ValoriCalcolo& valori,
                                   std::span<const VoceTuboDerivazione> tubi,
                                   const TC_CALCOLO2& calcolo2, char tipoCollettore, double DPI,
                                   bool bilanciamento)
    : valori_(valori), tubi_(tubi), calcolo2_(calcolo2), tipo_(tipoCollettore), dpi_(DPI),
      bilanciamento_(bilanciamento) {}

int DimensionaAnello::NumeroPosizioniTaratura(char tipo) {
    return TipoCD(tipo) ? kPosizioniCD : PosizioniTaratura;
}

void DimensionaAnello::KvValvolaAnello(char tipo, int posizione, double& KV1, double& KV2) {
    KV1 = 0.0;
    KV2 = 0.0;
    // Outside the table both values stay 0, which the callers read as no valve. For types C and D
    // KV2 stays 0 as well, since their valve has a single KV per position.
    if (posizione < 1 || posizione > NumeroPosizioniTaratura(tipo)) return;
    const auto i = static_cast<std::size_t>(posizione - 1);
    if (TipoCD(tipo)) {
        KV1 = kKvAnelloCD[i];
    } else {
        KV1 = KvTaraturaB[i];
        KV2 = kKv2Anello;
    }
}

std::string DimensionaAnello::EtichettaAnello(char tipo, int posizione) {
    if (!TipoCD(tipo)) return EtichettaTaratura(posizione, false);
    if (posizione < 1 || posizione > kPosizioniCD) return {};
    return std::string(kEtichetteCD[static_cast<std::size_t>(posizione - 1)]);
}

double DimensionaAnello::PerditaValvolaAnello(char tipo, double portata, int posizione,
                                              double KOR) {
    double KV1 = 0.0;
    double KV2 = 0.0;
    KvValvolaAnello(tipo, posizione, KV1, KV2);
    if (!(KV1 > 0)) return 0.0;
    // KOR corrects the ring valve only; the emitter valves in PerditaSerie are taken without it.
    return Quadrato(portata / 10 / KvEquivalente(KV1, KV2)) * KOR;
}

// Dimensiona lets through codes 7, 8 and 9 only, so during a calculation the default stands for 9.
double DimensionaAnello::KvMonotubo(std::uint8_t valvola) {
    switch (valvola) {
    case 7:
        return 2.0;
    case 8:
        return 2.15;
    default:
        return 1.84;
    }
}

// Share of the ring flow that passes through the emitter. DimensionaCorpi divides by it, so the 0
// of other codes must not get there; the valve check in the first pass of Dimensiona sees to that.
double DimensionaAnello::RapportoAlimentazione(std::uint8_t valvola) {
    switch (valvola) {
    case 7:
        return 1.0;
    case 8:
        return 0.5;
    case 9:
        return 0.35;
    default:
        return 0.0;
    }
}

bool DimensionaAnello::Dimensiona(RecAnello& anello, std::vector<DerivazioneAnello>& corpi) const {
    const bool log = ParzialiAttivi();
    ScriviAnello(anello);
    // A given flow is input and has to survive the reset below; a calculated one is cleared, so
    // that a ring refused early does not show the flow of a previous calculation.
    const bool portataData = (anello.Flag & RecAnello::FlagPortataForzata) != 0;
    anello.Potenza = 0.0;
    if (!portataData) anello.Portata = 0.0;
    double leqRadAne = 0.0;

    // First pass: the input rules of every emitter and the ring's load.
    int posizione = 0;
    for (DerivazioneAnello& d : corpi) {
        if (log)
            ScriviParziale(" " + LogIntero(++posizione, 2) + " POTENZA_DE = " + N(d.Potenza) +
                           "  W");
        auto fallisce = [&d](std::int16_t codice, std::string_view regola) {
            ScriviVincolo(regola);
            d.CodiceErrore = codice;
            return false;
        };
        if (d.TemperaturaAmbiente < kTemperaturaAmbienteMinima ||
            d.TemperaturaAmbiente > kTemperaturaAmbienteMassima)
            return fallisce(ErroreTemperaturaAmbiente, "TA not in(10..26)");
        // Written as a negation so that a value that is not a number is refused too.
        if (!(d.Potenza > 0)) return fallisce(ErrorePotenza, "POTENZA_DE<=0");
        if (LetteraCorpo(d.CodiceCorpo) == 'V')
            return fallisce(ErroreFanCoil, "solo piastre ed elementi");
        if (d.Valvola != 7 && d.Valvola != 8 && d.Valvola != 9)
            return fallisce(ErroreValvola, "codice valvola not in [7,8,9]");
        anello.Potenza += d.Potenza;
        leqRadAne += d.LeqCorpo;
    }
    if (log) {
        ScriviParziale(std::string(10, '-'));
        ScriviParziale(" POTENZA_AN = " + LogReale(anello.Potenza, 0, 1) + " W");
        ScriviParziale(" LEQRAD_ANE = " + N(leqRadAne) + " m");
    }
    // Stands until the very end: when DimensionaCorpi fails, the ring keeps this code while the
    // emitter at fault holds the actual cause.
    anello.CodiceErrore = ErroreAnelloIncompleto;
    auto fallisce = [&anello](std::uint8_t codice) {
        anello.CodiceErrore = codice;
        return false;
    };

    if (anello.Lunghezza < kLunghezzaMinima) {
        ScriviVincolo("LEQ < 1.5");
        return fallisce(ErroreLunghezza);
    }
    // The factor 3.6 turns W into kJ/h, and DT is the design temperature difference of the ring.
    if (!portataData)
        anello.Portata = 3.6 * anello.Potenza / (valori_.DT * CaloreSpecifico * Densita);
    ScriviPortataProgetto(anello.Potenza, valori_.DT, anello.Portata, NomiAnello);
    // Every later step divides by the ring flow: a given flow of 0, or a ring without load.
    if (!(anello.Portata > 0)) {
        ScriviVincolo("PORTATA_AN<=0");
        return fallisce(ErrorePortataAnello);
    }

    CircuitoDerivazione c;
    c.Portata = anello.Portata;
    const bool diametroFisso = (anello.Flag & RecAnello::FlagDiametroForzato) != 0;
    // A forced diameter enters the circuit as its starting value; otherwise the tube choice below
    // fills it in.
    if (diametroFisso) c.DI = anello.Diametro;
    const int inizio = calcolo2_.IndiceTubo(valori_.DI_CT);
    // A code other than 0 means that no tube could be chosen, and it becomes the code of the ring.
    if (const std::int16_t codice =
            ScegliTuboCircuito(c, tubi_, inizio, diametroFisso, valori_.IT, calcolo2_, NomiAnello))
        return fallisce(static_cast<std::uint8_t>(codice));
    anello.Diametro = platform::TruncTo<std::uint16_t>(c.DI);

    // The tube is settled with the ring valve at position 1, for types C and D the one with the
    // largest KV; another position is looked for only once the tube is fixed.
    c.Posizione = 1;
    if (log) {
        ScriviParziale("");
        ScriviParziale(" I_TAB_VALV = " + LogIntero(c.Posizione, 0));
    }
    c.AA = CoefficienteAA(anello.Lunghezza, leqRadAne, valori_.MM, "LeqRadAne");

    const ValvoleAnello valvole(tipo_, valori_.KOR, corpi);
    ValutaCircuito(c, true, valvole, NomiAnello);
    const bool cresciuto = CresciTubo(c, tubi_, dpi_, valvole, NomiAnello);
    // Written before the outcome is tested, so that a ring whose drop cannot be met still shows
    // the values it reached.
    ScriviRisultati(c, anello);
    if (!cresciuto) return fallisce(static_cast<std::uint8_t>(ErroreDpInsufficiente));

    if (!bilanciamento_) {
        ScegliTaratura(c, NumeroPosizioniTaratura(tipo_), dpi_, valvole, NomiAnello);
        ScriviRisultati(c, anello);
    }
    anello.Taratura = EtichettaAnello(tipo_, c.Posizione);
    if (log) {
        ScriviParziale("");
        ScriviParziale(" Regolazione valvola = " + anello.Taratura);
    }

    // A given ring flow is rebalanced too.
    RibilanciaPortata(c, dpi_);
    // The flow has just changed, and the temperature difference below and DimensionaCorpi both
    // read it from the ring.
    ScriviRisultati(c, anello);
    // The flow formula solved for the difference, now with the rebalanced flow: a design
    // difference of 10 at a flow of 500 becomes 12.5 when the flow drops to 400.
    anello.SaltoTermicoEffettivo =
        3.6 * anello.Potenza / (CaloreSpecifico * anello.Portata * Densita);
    if (log) {
        ScriviParziale("");
        ScriviParziale(" Ricalcolo        PORTATA_AN = " + N(anello.Portata));
        ScriviParziale(" Ricalcolo dt effettivo  DTE = " + N(anello.SaltoTermicoEffettivo));
        ScriviParziale(" DpTot  = " + N(anello.PerditaTotale));
        ScriviParziale(" Dpkv   = " + N(anello.PerditaValvole));
        ScriviParziale(" DpTubi = " + N(anello.PerditaTubo));
    }

    if (!DimensionaCorpi(anello, corpi)) return false;
    anello.CodiceErrore = 0;
    return true;
}

// Takes the emitters in the order of the vector, which has to be their order along the ring, since
// each inlet temperature follows from the emitter before. The first one that fails ends the walk,
// and those after it keep their earlier values.
bool DimensionaAnello::DimensionaCorpi(const RecAnello& anello,
                                       std::vector<DerivazioneAnello>& corpi) const {
    const bool log = ParzialiAttivi();
    const double Q = anello.Portata;
    // The ring flow as heat per kelvin, in W/K.
    const double capacita = Q * kCaloreAnello / 3.6;
    const DerivazioneAnello* precedente = nullptr;
    for (DerivazioneAnello& d : corpi) {
        if (!precedente) {
            d.TemperaturaIngresso = valori_.TM;
            if (log) ScriviParziale(" Ting=TM= " + N(d.TemperaturaIngresso));
        } else {
            // The whole ring flow cools by the heat the previous emitter gave off: 1000 W at 418.7
            // W/K lower an inlet of 75 °C to about 72.6 °C.
            d.TemperaturaIngresso =
                precedente->TemperaturaIngresso - precedente->Potenza / capacita;
            if (log) {
                ScriviParziale(" Ting=Ting - (PotPrecCS/(PORTATA_AN*4.187/3.6))= ");
                ScriviParziale("     =" + N(precedente->TemperaturaIngresso) + " - (" +
                               N(precedente->Potenza) + "/(" + N(Q) + "*4.187/3.6))=");
                ScriviParziale("     =" + N(d.TemperaturaIngresso));
            }
        }
        precedente = &d;

        const double Ting = d.TemperaturaIngresso;
        const double rapporto = RapportoAlimentazione(d.Valvola);
        // Only the emitter's share of the flow cools in it, and half of that drop gives the mean
        // temperature. For 1000 W at 418.7 W/K and an inlet of 75 °C, valve 9 with its 0.35 gives
        // a drop of about 3.4 and a mean of 71.6 °C.
        double Tmed = Ting - d.Potenza / (2 * rapporto * capacita);
        if (log) {
            ScriviParziale(" rapporto alimentazione=" + N(rapporto));
            ScriviParziale(
                " Tmed=Ting - (POTENZA_DE/(2*rapporto_alimentazione*PORTATA_AN*4.187/3.6))= ");
            ScriviParziale("     =" + N(Tmed));
        }
        // Valve 7 in the same case would drop by only 1.2, so the mean is set to 73 °C.
        if (Ting - Tmed < kSaltoMinimoCorpo) {
            Tmed = Ting - kSaltoMinimoCorpo;
            if (log) {
                ScriviParziale(" (Ting-Tmed)<2");
                ScriviParziale("     =" + N(Tmed));
            }
        }

        const double TA = d.TemperaturaAmbiente;
        // Needed before the power below: with a mean temperature not above the room's, the base
        // would be 0 or negative and the rated output meaningless.
        if (!(Tmed > TA)) {
            ScriviVincolo("Tmed<=TA");
            d.CodiceErrore = ErroreTemperaturaCorpo;
            return false;
        }
        // The exponent is the first argument. With a mean of 70 °C, a room at 20 °C and an
        // exponent of 1.3, the factor is (50 / 60)^1.3, about 0.789, so 1000 W call for a rated
        // output of about 1267 W.
        const double fattore = Potenza(d.EsponenteCorpo, (Tmed - TA) / kDifferenzaNominale);
        d.PotenzaNominale = d.Potenza / fattore;
        if (log) {
            ScriviParziale(" PN = POTENZA_DE/(((Tmed-TA)/60)^ESPONENTE_N) =");
            ScriviParziale("    = " + N(d.Potenza) + "/(((" + N(Tmed) + "-" + N(TA) + ")/60)^" +
                           N(d.EsponenteCorpo) + ") =");
            ScriviParziale("    = " + N(d.Potenza) + "/((" + N(Tmed - TA) + "/60)^" +
                           N(d.EsponenteCorpo) + ") =");
            ScriviParziale("    = " + N(d.Potenza) + "/" + LogReale(fattore, 0, 4) + " =");
            ScriviParziale("    = " + N(d.PotenzaNominale) + " W  ; potenza nominale");
        }
        // Sectional radiators alone get an element count, worked out from the rated output just
        // found; for other kinds that output is the result.
        if (LetteraCorpo(d.CodiceCorpo) == 'E') {
            if (const std::int16_t codice =
                    DimensionaElementi(d.PotenzaNominale, d.QnCorpo, d.SpessoreElemento, d.Elementi,
                                       d.LunghezzaCorpo)) {
                d.CodiceErrore = codice;
                return false;
            }
        }
        d.CodiceErrore = 0;
    }
    return true;
}
