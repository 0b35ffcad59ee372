/*
 * Holds the hydraulic steps shared by the sizing of circuits, all working on one
 * CircuitoDerivazione that carries flow, pipe, valve position and drops from step to step.
 * ScegliTuboCircuito picks the pipe by flow, ValutaCircuito computes the drops, CresciTubo
 * enlarges the pipe while they exceed DPI, ScegliTaratura closes the valve while they fall short,
 * and RibilanciaPortata finally shifts the flow to meet DPI. CresciTubo, ScegliTaratura and
 * RibilanciaPortata start from the drops already stored, so an evaluation must come first. Valve
 * and series drops come through the ValvoleCircuito interface, and the names in NomiCircuito
 * affect only the log. DimensionaElementi stands apart and turns a nominal power into radiator
 * sections.
 */
#include "calc/DimensionaDerivazioneCircuito.h"

#include "calc/Calcolo2.h"
#include "calc/CalcoloCollettore.h"
#include "calc/Parziali.h"
#include "model/Vocabolario.h"
#include "platform/Numbers.h"

#include <cmath>

namespace {

// Used both to compute the pipe drop and, inverted, to recover the pipe's coefficient in
// RibilanciaPortata; the two uses must share the same exponent.
constexpr double kEsponenteTubo = 1.79;
constexpr double kEsponenteDiametro = 4.83;
// Together with the 0.95 below, this sets the accepted band: with DPI 1000 the pipe grows above
// 1030 and the valve closes below 950, and between the two nothing is changed.
constexpr double kMargineCrescita = 1.03;
constexpr double kMargineTaratura = 0.95;
// Metres of pipe a circuit adds for the manifold and the valves.
constexpr double kLunghezzaAggiunta = 3;

// Indexed by the material number of TC_CALCOLO2, so the order must follow that numbering.
constexpr std::string_view kNomiMateriali[TC_CALCOLO2::NumeroMateriali] = {
    "RAME", "ACCIAIO", "POLIETILENE", "MULTISTRATO"};

std::string N(double x) {
    return LogReale(x, 0, 2);
}

double Quadrato(double x) {
    return x * x;
}

// Diameters of the pipe tables count in whole millimetres.
double MillimetriInteri(double DI) {
    return static_cast<double>(platform::Trunc(DI));
}

} // namespace

// A shifted valve keeps the first label, then takes that of the following position: position 3
// shows the label of position 4. The last position has no following entry, so it gets the literal
// 0.5 instead of a read past the table.
std::string EtichettaTaratura(int posizione, bool spostata) {
    if (posizione < 1 || posizione > PosizioniTaratura) return {};
    if (!spostata || posizione == 1) return std::string(EtichetteTaratura[posizione - 1]);
    if (posizione == PosizioniTaratura) return "0.5";
    return std::string(EtichetteTaratura[posizione]);
}

// Resistances in series add as 1/Kv², so the result is below either value: 2 and 2 give
// √(1/(0.25+0.25)) = 1.414. Without KV2 the valve is KV1 alone; without KV1 the result is 0, which
// callers must not divide by.
double KvEquivalente(double KV1, double KV2) {
    if (!(KV1 > 0)) return 0.0;
    if (!(KV2 > 0)) return KV1;
    return std::sqrt(1 / (1 / Quadrato(KV1) + 1 / Quadrato(KV2)));
}

void ScriviVincolo(std::string_view regola) {
    if (!ParzialiAttivi()) return;
    ScriviParziale("****************** VINCOLO INSODDISFATTO");
    ScriviParziale(regola);
}

// Writes the formula only; the flow is computed by the caller and passed in, so a change to the
// formula has to be made in both places.
void ScriviPortataProgetto(double potenza, double DT, double portata, const NomiCircuito& nomi) {
    if (!ParzialiAttivi()) return;
    ScriviParziale("");
    ScriviParziale(" " + std::string(nomi.Portata) + " = 3.6*" + std::string(nomi.Potenza) +
                   "/(DT*CALORE_SPECIFICO*DENSITA) =");
    ScriviParziale("            = 3.6*" + N(potenza) + "/(" + LogEsponente(DT) + "*" +
                   LogReale(CaloreSpecifico, 0, 4) + "*" + LogIntero(1, 4) + ") =");
    ScriviParziale("            = " + N(portata) + " l/h");
}

// Gathers all that does not depend on flow or diameter, so it is computed once per circuit and
// survives pipe growth and presetting. The name decides whether connessione counts, in the sum as
// well as in the log. LEQ 10, connection 2 and MM 1.5 give (10+3+2)×1.5 = 22.5.
double CoefficienteAA(double LEQ, double connessione, double MM, std::string_view nomeConnessione) {
    const bool conConnessione = !nomeConnessione.empty();
    const double AA = (LEQ + kLunghezzaAggiunta + (conConnessione ? connessione : 0.0)) * MM;
    if (ParzialiAttivi()) {
        if (conConnessione) {
            ScriviParziale(" AA = (LEQ+3+" + std::string(nomeConnessione) +
                           ")*MM = variabile di comodo");
            ScriviParziale("    = (" + LogReale(LEQ, 0, 1) + "+3+" + LogReale(connessione, 0, 1) +
                           ")*" + N(MM) + " =");
        } else {
            ScriviParziale(" AA = (LEQ+3)*MM = variabile di comodo");
            ScriviParziale("    = (" + LogReale(LEQ, 0, 1) + "+3)*" + N(MM) + " =");
        }
        ScriviParziale("    = " + LogReale(AA, 0, 3));
    }
    return AA;
}

void ScriviValvolaPreregolata(double KV1, double KV2, bool kv1Prima, double portata, double KOR,
                              double dp) {
    if (!ParzialiAttivi()) return;
    const double kv = KvEquivalente(KV1, KV2);
    ScriviParziale("");
    if (KV2 > 0) {
        // The order of the two terms changes only how the log reads; their sum, and so the Kv, is
        // the same either way.
        const double primo = kv1Prima ? KV1 : KV2;
        const double secondo = kv1Prima ? KV2 : KV1;
        const double a = 1 / Quadrato(primo);
        const double b = 1 / Quadrato(secondo);
        ScriviParziale(" KV = sqrt(1/(1/sqr(KV1)+1/sqr(KV2))) = ");
        ScriviParziale("    = sqrt(1/(1/sqr(" + N(primo) + ")+1/sqr(" + N(secondo) + "))) = ");
        ScriviParziale("    = sqrt(1/(" + N(a) + "+" + N(b) + ")) = ");
        ScriviParziale("    = sqrt(1/" + N(a + b) + ") = ");
        ScriviParziale("    = sqrt(" + N(1 / (a + b)) + ") = ");
        ScriviParziale("    = " + LogReale(kv, 0, 3));
    } else {
        ScriviParziale(" KV = " + LogReale(kv, 0, 3));
    }
    ScriviParziale("");
    ScriviParziale(" DPVALV = sqr(PORTATA_DE/10/KV)*KOR =");
    ScriviParziale("        = sqr(" + N(portata) + "/10/" + N(kv) + ")*" + N(KOR) + " =");
    ScriviParziale("        = sqr(" + N(portata / 10 / kv) + ")*" + N(KOR) + " =");
    ScriviParziale("        = " + N(dp) + " mm c.a.");
}

// The total passed in must not yet include dp, since the last line writes their sum.
void ScriviPerditaSerie(std::string_view formula, double totale, double portata, double kv,
                        double dp) {
    if (!ParzialiAttivi()) return;
    ScriviParziale("");
    ScriviParziale(formula);
    ScriviParziale("       = " + N(totale) + "+sqr(" + N(portata) + "/10/" + N(kv) + ") =");
    ScriviParziale("       = " + N(totale) + "+" + N(dp) + " =");
    ScriviParziale("       = " + N(totale + dp) + " mm c.a.");
}

void ScriviTubiDerivazioni(const TC_CALCOLO2& calcolo2, std::span<const VoceTuboDerivazione> tubi) {
    if (!ParzialiAttivi()) return;
    const std::uint8_t m = calcolo2.MaterialeCorrente();
    // A material number outside the table leaves the name blank in the heading.
    const std::string_view nome = m < TC_CALCOLO2::NumeroMateriali ? kNomiMateriali[m] : "";
    ScriviParziale("--- TABELLA TUBI " + std::string(nome) + " -----");
    ScriviParziale(" I_TAB_TUBI   DI_TUBO   QN0");
    for (std::size_t i = 0; i < tubi.size(); ++i)
        ScriviParziale("    " + LogIntero(static_cast<long long>(i + 1), 0) + "           " +
                       LogReale(tubi[i].DI, 2, 0) + "    " + LogReale(tubi[i].QN0, 5, 0));
}

// Returns 0 with DI and IndiceTubo both set, or an error code. The index counts from 1 and is what
// CresciTubo continues from, so it must match the diameter. An index below 1 or beyond the table
// skips the search and ends in the error for an insufficient pipe.
std::int16_t ScegliTuboCircuito(CircuitoDerivazione& c, std::span<const VoceTuboDerivazione> tubi,
                                int indiceIniziale, bool diametroFisso, double IT,
                                const TC_CALCOLO2& calcolo2, const NomiCircuito& nomi) {
    const bool log = ParzialiAttivi();
    if (diametroFisso) {
        // The pipe drop divides by a power of the diameter, so 0 is refused here.
        if (c.DI == 0) {
            if (log) ScriviParziale(" DI=0 ????????");
            return ErroreDiametroNullo;
        }
        // A fixed diameter is not checked against the flow; it only gets its index, for CresciTubo
        // to start from.
        c.IndiceTubo = calcolo2.IndiceTubo(c.DI);
        return 0;
    }

    const int ultimo = static_cast<int>(tubi.size());
    // IT lowers each size's permitted flow by a tenth per unit: with IT 1 a QN0 of 200 admits 180
    // l/h.
    const double fattore = 1 - 0.1 * IT;
    const std::string portata(nomi.Portata);
    int i = indiceIniziale;
    if (log) {
        ScriviParziale("");
        ScriviParziale(" I_TAB_TUBI = " + LogIntero(i, 0));
    }
    // A start beyond the material's sizes asks for a pipe larger than any branch pipe.
    while (i >= 1 && i <= ultimo) {
        const VoceTuboDerivazione& v = tubi[static_cast<std::size_t>(i - 1)];
        // The limit itself still fits: at a limit of 180, a flow of 180 stays on this size and 181
        // moves to the next.
        const bool entra = !(v.QN0 * fattore < c.Portata);
        if (log) {
            const std::string segno = entra ? " <= " : " >= ";
            ScriviParziale("");
            ScriviParziale(" " + portata + segno + "TAB_TUBI.QN0*(1-0.1*IT)");
            ScriviParziale(" " + N(c.Portata) + segno + N(v.QN0) + "*" + N(fattore));
            ScriviParziale(" " + N(c.Portata) + segno + N(v.QN0 * fattore));
        }
        if (entra) {
            c.DI = MillimetriInteri(v.DI);
            c.IndiceTubo = i;
            if (log) {
                ScriviParziale("");
                ScriviParziale(std::string(nomi.Diametro) +
                               LogIntero(static_cast<long long>(c.DI), 2));
            }
            return 0;
        }
        if (i == ultimo) break;
        ++i;
        if (log) {
            ScriviParziale("");
            ScriviParziale(" Incremento(I_TAB_TUBI) = " + LogIntero(i, 0));
        }
    }
    if (log) {
        ScriviParziale("");
        ScriviParziale(" I_TAB_TUBI = massimo ;  TUBO non SUFFICIENTE");
    }
    return ErroreTuboDerivazione;
}

// Pass tubo as false when only the valve position has changed: the stored pipe drop is then
// reused. After a change of diameter or flow it must be true, or the total mixes old and new
// values.
void ValutaCircuito(CircuitoDerivazione& c, bool tubo, const ValvoleCircuito& valvole,
                    const NomiCircuito& nomi) {
    const bool log = ParzialiAttivi();
    if (tubo) {
        const double q = Potenza(kEsponenteTubo, c.Portata);
        const double d = Potenza(kEsponenteDiametro, c.DI);
        // Diameter weighs far more than flow: with AA 10, 100 l/h and DI 10 the drop is
        // 10×3802/67608 = 0.56 mm, and going to DI 12 cuts it to about 41%.
        c.PerditaTubo = c.AA * q / d;
        if (log) {
            const std::string portata(nomi.Portata);
            ScriviParziale("");
            ScriviParziale(" DPTUBI = AA*(" + portata + "^1.79)/(DI^4.83) =");
            ScriviParziale("        = " + N(c.AA) + "*(" + N(c.Portata) + "^1.79)/(" +
                           LogIntero(static_cast<long long>(c.DI), 2) + "^4.83) =");
            ScriviParziale("        = " + N(c.AA) + "*" + N(q) + "/" + N(d) + " =");
            ScriviParziale("        = " + N(c.PerditaTubo) + " mm c.a.");
        }
    }
    c.PerditaValvola = valvole.PerditaValvola(c);
    // Set before the series drop is asked for, because PerditaSerie may read this partial total,
    // as the fan coil's log does. It also discards the series drop of the previous evaluation,
    // which would otherwise pile up.
    c.PerditaTotale = c.PerditaTubo + c.PerditaValvola;
    if (log) {
        ScriviParziale("");
        ScriviParziale(" DPTOT = DPTUBI+DPVALV =");
        ScriviParziale("       = " + N(c.PerditaTubo) + "+" + N(c.PerditaValvola) + " =");
        ScriviParziale("       = " + N(c.PerditaTotale) + " mm c.a.");
    }
    c.PerditaSerie = valvole.PerditaSerie(c);
    c.PerditaTotale += c.PerditaSerie;
}

// Each step takes the next table size and evaluates again, so the loop ends at the latest with the
// last size. On false the circuit keeps the largest pipe tried and its drops. A DPI of 1000
// accepts totals up to 1030, so a true result can still lie slightly above DPI.
bool CresciTubo(CircuitoDerivazione& c, std::span<const VoceTuboDerivazione> tubi, double DPI,
                const ValvoleCircuito& valvole, const NomiCircuito& nomi) {
    const bool log = ParzialiAttivi();
    const int ultimo = static_cast<int>(tubi.size());
    while (c.PerditaTotale > kMargineCrescita * DPI) {
        if (log) {
            ScriviParziale("");
            ScriviParziale(" DPTOT > (DPI*1.03)");
            ScriviParziale(" " + N(c.PerditaTotale) + " > " + N(DPI) + "*1.03");
            ScriviParziale(" " + N(c.PerditaTotale) + " > " + N(kMargineCrescita * DPI));
        }
        // Tested before the increment, so the read of the table below never passes the last size.
        if (c.IndiceTubo >= ultimo) {
            if (log) {
                ScriviParziale("");
                ScriviParziale(" I_TAB_TUBI = massimo ;  DP IMPOSTO INSUFFICIENTE");
            }
            return false;
        }
        // The index counts from 1, hence the minus one in the read that follows.
        ++c.IndiceTubo;
        c.DI = MillimetriInteri(tubi[static_cast<std::size_t>(c.IndiceTubo - 1)].DI);
        if (log) {
            ScriviParziale("");
            ScriviParziale(" Incremento(I_TAB_TUBI) = " + LogIntero(c.IndiceTubo, 0));
            ScriviParziale("         DI = " + LogIntero(static_cast<long long>(c.DI), 0));
        }
        ValutaCircuito(c, true, valvole, nomi);
    }
    return true;
}

// Closes the valve one position at a time until the total reaches 0.95 of DPI or the positions run
// out. With DPI 1000 and a total of 900, a next position giving 970 is kept and ends the search;
// one giving 1040 is undone and the valve returns to 900. A circuit already at 950 or more is left
// as it is.
void ScegliTaratura(CircuitoDerivazione& c, int posizioni, double DPI,
                    const ValvoleCircuito& valvole, const NomiCircuito& nomi) {
    const bool log = ParzialiAttivi();
    while (c.PerditaTotale < kMargineTaratura * DPI && c.Posizione < posizioni) {
        ++c.Posizione;
        if (log) {
            ScriviParziale("");
            ScriviParziale(" DPTOT < (DPI*0.95)");
            ScriviParziale(" " + N(c.PerditaTotale) + " < " + N(DPI) + "*0.95");
            ScriviParziale(" " + N(c.PerditaTotale) + " < " + N(kMargineTaratura * DPI));
            ScriviParziale("");
            ScriviParziale(" Incrementa(I_TAB_VALV) = " + LogIntero(c.Posizione, 2));
        }
        // The pipe and flow are unchanged, so only the valve side is computed again.
        ValutaCircuito(c, false, valvole, nomi);
        if (c.PerditaTotale > DPI) {
            --c.Posizione;
            if (log) {
                ScriviParziale("");
                ScriviParziale(" DPTOT > DPI");
                ScriviParziale(" " + N(c.PerditaTotale) + " > " + N(DPI));
                ScriviParziale("");
                ScriviParziale(" FINE DEL CICLO ; RICALCOLA con una posizione di taratura in meno");
                ScriviParziale(" Decrementa(I_TAB_VALV) = " + LogIntero(c.Posizione, 2));
            }
            // The drops still belong to the rejected position and must be brought back in line
            // with the one kept.
            ValutaCircuito(c, false, valvole, nomi);
            // Needed because the restored total is again below 0.95 of DPI: the loop would retry
            // the same position forever.
            break;
        }
    }
}

// Models the circuit as one power law through its present point and solves it for the flow at DPI.
// The pipe follows exponent 1.79 and the valves exponent 2, so the law is approximate: pipe 400
// and valves 600 mm give n = 1.928; with DPI 1100 the flow rises by 5.1% and the new total is
// about 1099.
CoefficientiCircuito RibilanciaPortata(CircuitoDerivazione& c, double DPI) {
    const double q = c.Portata / 10;
    const double valvole = c.PerditaValvola + c.PerditaSerie;
    // Each of these is a divisor or the argument of a root or logarithm. If one is not above 0,
    // the circuit keeps its flow and drops and default coefficients are returned; a valve without
    // data and no series drop ends here.
    if (!(q > 0) || !(c.PerditaTubo > 0) || !(valvole > 0) || !(c.PerditaTotale > 0)) return {};
    CoefficientiCircuito k;
    // Inverts the pipe law, so that (q/Kt)^1.79 gives back the present drop; Kt stays valid while
    // pipe and length do not change.
    k.Kt = q / Potenza(1 / kEsponenteTubo, c.PerditaTubo);
    // Covers valve and series drop together, while Kv0 covers the valve alone, so the two can be
    // separated again at the new flow.
    k.Kv = q / std::sqrt(valvole);
    k.Kv0 = c.PerditaValvola > 0 ? q / std::sqrt(c.PerditaValvola) : 0.0;
    // The drop at ten times the flow gives the exponent of the characteristic.
    const double X = Potenza(kEsponenteTubo, c.Portata / k.Kt) + Quadrato(c.Portata / k.Kv);
    // Ten times the flow makes the divisor log 10, so n is the slope between the two points and
    // lies between 1.79 and 2, nearer 2 the more the valves dominate.
    k.n = std::log(X / c.PerditaTotale) / std::log(10.0);

    c.Portata = c.Portata * Potenza(1 / k.n, DPI / c.PerditaTotale);
    const double q1 = c.Portata / 10;
    // The drops are recomputed from the coefficients rather than set to DPI, so the stored parts
    // and their total agree with each other at the new flow.
    c.PerditaTubo = Potenza(kEsponenteTubo, q1 / k.Kt);
    c.PerditaValvola = k.Kv0 > 0 ? Quadrato(q1 / k.Kv0) : 0.0;
    const double tutte = Quadrato(q1 / k.Kv);
    // Whatever the valve does not account for is the series drop; with Kv0 at 0 it is the whole
    // amount.
    c.PerditaSerie = tutte - c.PerditaValvola;
    c.PerditaTotale = tutte + c.PerditaTubo;
    return k;
}

// Fills NE and LCS on success. If QN is not above 0 both are left untouched; with too many
// elements NE becomes 0 and LCS keeps its earlier value, so read them only after a return of 0.
std::int16_t DimensionaElementi(double PN, double QN, std::uint16_t spessore, std::uint8_t& NE,
                                std::uint16_t& LCS) {
    const bool log = ParzialiAttivi();
    if (!(QN > 0)) {
        if (log) {
            ScriviParziale("****************** VINCOLO INSODDISFATTO");
            ScriviParziale("QN<=0");
        }
        return ErroreQnCorpo;
    }
    const double rapporto = PN / QN;
    // Adding 0.3 before rounding moves the step to the next element down to about 0.2: a ratio of
    // 7.1 gives 7 and 7.3 gives 8, so the body may fall short by a small fraction of one element.
    std::int64_t elementi = platform::Round(rapporto + 0.3);
    if (log) {
        ScriviParziale("");
        ScriviParziale(" NE = arrotonda((PN/QN)+0.3) =");
        ScriviParziale("    = arrotonda((" + N(PN) + "/" + N(QN) + ")+0.3) =");
        ScriviParziale("    = arrotonda(" + N(rapporto) + "+0.3) =");
        ScriviParziale("    = arrotonda(" + N(rapporto + 0.3) + ") =");
        ScriviParziale("    = " + LogIntero(elementi, 1) + " ; numero di elementi");
    }
    // A small load still gets two elements: a ratio of 1.1 rounds to 1 and is raised to 2.
    if (elementi < 2) {
        elementi = 2;
        if (log) {
            ScriviParziale("");
            ScriviParziale(" NE < 2  quindi  pongo NE = 2");
        }
    }
    if (elementi > MassimoElementi) {
        if (log) {
            ScriviParziale("");
            ScriviParziale(" NE > 40   quindi  SDOPPIARE RADIATORE");
        }
        NE = 0;
        return ErroreTroppiElementi;
    }
    // Narrowed only after the upper limit has been checked in the wider type; before that, a large
    // count would wrap into a plausible small one.
    NE = static_cast<std::uint8_t>(elementi);
    // Ten elements of 60 mm give 600 mm; a product too large for the field is held at its maximum
    // instead of wrapping.
    LCS = platform::ClampTo<std::uint16_t>(elementi * spessore);
    if (log) {
        ScriviParziale("");
        ScriviParziale(" LCS = NE*SPESSORE_MOZZO =");
        ScriviParziale("     = " + LogIntero(NE, 0) + "*" + LogIntero(spessore, 0) + " =");
        ScriviParziale("     = " + LogIntero(LCS, 0) + " mm  ; lunghezza corpo scaldante");
    }
    return 0;
}
