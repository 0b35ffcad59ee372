/*
 * Derives the plant-wide water and pipe factors of a manifold calculation, checks the manifold's
 * flow against its type and sizes the pipe that feeds it. The plant values come first: the flow
 * check takes its pipe choice index from them, and the node pipe also needs their mean temperature
 * and valve correction. Both steps work on the same header record, and the check may change the
 * type or zero the flow that the node pipe reads, so it belongs before the sizing. The pipe tables
 * object carries a current material between calls, and the plant values and the node pipe each set
 * it. Emitter loading is independent of this chain, and log output only mirrors the numbers.
 */
#include "calc/CalcoloCollettore.h"

#include "calc/Calcola1.h"
#include "calc/CalcolaAnello.h"
#include "calc/Calcolo2.h"
#include "calc/Parziali.h"
#include "model/ColAnelloRecord.h"
#include "model/CollettoreRecord.h"
#include "model/CorpoCS.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Stringhe.h"
#include "model/Vocabolario.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string N(double x) {
    return LogReale(x, 0, 2);
}

double Quadrato(double x) {
    return x * x;
}

// A letter of a record for the log; nothing for a letter never set.
std::string Lettera(char c) {
    // A zero letter must not become a one-character string, which would put a NUL into the log
    // line.
    return c ? std::string(1, c) : std::string();
}

// The size a manifold type moves to when its flow is above its limit; 0 for none.
char TipoSuccessivo(char tipo) {
    // The letters are no plain sequence: B does not lead to C, since A-B, C-D, E-F and H-I are
    // separate pairs. The limit rises from 930 to 1780 within a pair, or from 1780 to 3300 for E
    // to F.
    switch (tipo) {
    case 'A':
        return 'B';
    case 'C':
        return 'D';
    case 'E':
        return 'F';
    case 'H':
        return 'I';
    default:
        return 0;
    }
}

// The archive data into a branch of either manifold kind; both records name the fields alike.
template <typename Derivazione> bool CaricaCorpo(TC_CORPO_CS& archivio, Derivazione& d) {
    // Has to run before the kind letter and number are read, because it upper-cases the code in
    // the record. On failure the record keeps its earlier emitter data.
    if (!archivio.Esiste(d.CodiceCorpo)) return false;
    d.QnCorpo = archivio.Qn(d.CodiceCorpo);
    const int numero = static_cast<int>(TC_CORPO_CS::AnalizzaCodice(d.CodiceCorpo).Numero);
    // Only the fields of the matching kind are written. Those of the other kinds keep what an
    // earlier emitter left there, so readers must go by TipoCorpo. For a letter other than these
    // three only Qn is loaded and the result is still true.
    switch (LetteraCorpo(d.CodiceCorpo)) {
    case 'E':
        d.TipoCorpo = 0;
        d.SpessoreElemento = archivio.SpessoreElemento(numero);
        d.EsponenteCorpo = archivio.EsponenteElemento(numero);
        d.LeqCorpo = archivio.LeqElemento(numero);
        break;
    case 'P':
        d.TipoCorpo = 1;
        d.LunghezzaCorpo = archivio.LunghezzaPiastra(numero);
        d.EsponenteCorpo = archivio.EsponentePiastra(numero);
        d.LeqCorpo = archivio.LeqPiastra(numero);
        break;
    case 'V':
        d.TipoCorpo = 2;
        d.KvCorpo = archivio.KvVentilconvettore(numero);
        d.PotenzaFrigorifera = archivio.PotenzaFrigorifera(numero);
        break;
    default:
        break;
    }
    return true;
}

constexpr std::string_view kSdoppiare = " ; diametro coll. insufficiente; sdoppiare";

// Runs before the derived values exist, so it may use only TM, DT and Materiale. It writes without
// testing the log, so the caller has to.
void ScriviFluido(const ValoriCalcolo& v) {
    ScriviParziale(" VISCOSITA' = " + LogIntero(1, 3));
    ScriviParziale(" DENSITA' = " + LogIntero(1, 3));
    ScriviParziale(" CALORE_SPECIFICO = " + LogReale(CaloreSpecifico, 0, 6));
    ScriviParziale(" Temp. mandata TM = " + LogEsponente(v.TM) + " °C");
    ScriviParziale(" Salto termico DT = " + LogEsponente(v.DT) + " K");
    switch (v.Materiale) {
    case 'R':
        ScriviParziale(" I_CALC2.TIPO_TUBO = Rame");
        ScriviParziale(" KTUBO = 1");
        ScriviParziale("");
        break;
    case 'P':
        ScriviParziale(" I_CALC2.TIPO_TUBO = Polietilene");
        ScriviParziale(" KTUBO = 0.965");
        break;
    case 'M':
        ScriviParziale(" I_CALC2.TIPO_TUBO = Multistrato");
        ScriviParziale(" KTUBO = 0.965");
        break;
    default:
        break;
    }
}

// Needs v completely filled. The intermediate terms are worked out again here for display, so the
// formulas must be kept in step with the calculation. The log test is left to the caller.
void ScriviFattori(const ValoriCalcolo& v, double esponente) {
    if (v.TM >= 20) {
        ScriviParziale(" Temp. mandata > 20");
        ScriviParziale(" Temp. media TMEDIA = TM-DT/2 = " + LogEsponente(v.TM) + " -" +
                       LogEsponente(v.DT) + "/ 2 = " + N(v.TMEDIA));
    } else {
        ScriviParziale(" Temp. mandata < 20");
        ScriviParziale(" Temp. media TMEDIA = TM+DT/2 = " + LogEsponente(v.TM) + "+" +
                       LogEsponente(v.DT) + "/ 2 = " + N(v.TMEDIA));
    }

    ScriviParziale("");
    ScriviParziale(" COR = DENSITA*VISCOSITA^(0.13-(TMEDIA-20)/2500)) =");
    ScriviParziale("     = 1*1^(0.13-(" + N(v.TMEDIA) + "-20)/2500)) =");
    ScriviParziale("     = 1*1^" + N(esponente) + " =");
    ScriviParziale("     = " + LogReale(v.COR, 0, 3));

    // Starts with the bracket that closes the temperature part, so the substituted line and the
    // reduced line can share this ending.
    const std::string fattori = ")*" + LogReale(v.KTUBO, 0, 3) + "*" + LogReale(v.COR, 0, 3);
    ScriviParziale("");
    // Same split and constants as CoefficienteTubo; if one changes alone, the log explains a
    // different formula from the one behind MM. At a mean of 65 °C it shows 238.1 + 1.33 × 95 =
    // 364.45.
    if (v.TMEDIA > 50) {
        ScriviParziale(" Temp. media > 50");
        ScriviParziale(" MM = (238.1+1.33*(160-TMEDIA))*KTUBO*COR =");
        ScriviParziale("    = (238.1+1.33*(160-" + N(v.TMEDIA) + ")" + fattori + " =");
        ScriviParziale("    = (238.1+1.33*" + N(160 - v.TMEDIA) + fattori + " =");
        ScriviParziale("    = " + LogReale(238.1 + 1.33 * (160 - v.TMEDIA), 0, 3) + "*" +
                       LogReale(v.KTUBO, 0, 3) + "*" + LogReale(v.COR, 0, 3) + " =");
    } else {
        ScriviParziale(" Temp. media < 50");
        ScriviParziale(" MM = (499.21-2.67*(TMEDIA-7))*KTUBO*COR =");
        ScriviParziale("    = (499.21-2.67*(" + N(v.TMEDIA) + "-7)" + fattori + " =");
        ScriviParziale("    = (499.21-2.67*" + N(v.TMEDIA - 7) + fattori + " =");
        ScriviParziale("    = " + LogReale(499.21 - 2.67 * (v.TMEDIA - 7), 0, 3) + "*" +
                       LogReale(v.KTUBO, 0, 3) + "*" + LogReale(v.COR, 0, 3) + " =");
    }
    ScriviParziale("    = " + LogReale(v.MM, 0, 3));

    ScriviParziale("");
    // Spells out CorrezioneDensita with both water factors at 1. At 65 °C: 65² = 4225, 4225/280000
    // = 0.015, and the root of 0.985 is 0.992.
    ScriviParziale(" KOR = sqrt(DENSITA-(sqr(TMEDIA)/(280000*sqrt(VISCOSITA)))) =");
    ScriviParziale("     = sqrt(1-(sqr(" + N(v.TMEDIA) + ")/(280000*sqrt(1)))) =");
    ScriviParziale("     = sqrt(1-(" + N(Quadrato(v.TMEDIA)) + "/280000)) =");
    ScriviParziale("     = sqrt(" + LogReale(1 - Quadrato(v.TMEDIA) / 280000, 0, 3) + ") =");
    ScriviParziale("     = " + LogReale(v.KOR, 0, 3));
}

} // namespace

char LetteraCorpo(std::string_view codice) {
    if (codice.empty()) return '\0';
    const char c = codice.front();
    // Only ASCII letters are converted, independent of the locale; a digit or any other character
    // comes back as it is.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool CaricaCorpoScaldante(TC_CORPO_CS& archivio, DerivazioneCollettore& d) {
    return CaricaCorpo(archivio, d);
}

bool CaricaCorpoScaldante(TC_CORPO_CS& archivio, DerivazioneAnello& d) {
    return CaricaCorpo(archivio, d);
}

bool ParzialiAttivi() {
    // The pointer is tested first, so a program without a log object counts as having the log off.
    return LogParziali && LogParziali->Attivo();
}

void ScriviParziale(std::string_view riga) {
    // Uses the log object without testing it, so call this only after ParzialiAttivi has given
    // true.
    LogParziali->Scrivi(riga);
}

std::string LogEsponente(double x) {
    char mantissa[64];
    // The magnitude is formatted without its sign, which is added later as a fixed first column.
    // The library's exponent has a varying number of digits, so it is parsed and rewritten with
    // four: -0.05 becomes "5.0E-02" and then "-5.0E-0002".
    std::snprintf(mantissa, sizeof mantissa, "%.1E", std::fabs(x));
    const std::string m(mantissa);
    const std::size_t e = m.find('E');
    if (e == std::string::npos) return m; // inf or nan: no value a calculation logs
    const int esponente = std::atoi(m.c_str() + e + 1);
    char testo[64];
    std::snprintf(testo, sizeof testo, "%c%sE%c%04d", x < 0 ? '-' : ' ', m.substr(0, e).c_str(),
                  esponente < 0 ? '-' : '+', std::abs(esponente));
    return testo;
}

ValoriCalcolo CalcolaValoriCalcolo(DatiImpianto& impianto, TC_CALCOLO2& calcolo2) {
    ValoriCalcolo v;
    v.TM = impianto.TMandata;
    v.DT = impianto.SaltoTermico;
    v.IT = impianto.IndiceTubi;
    v.DI_CT = impianto.DiametroMinimo;
    v.Materiale = impianto.MaterialeDerivazioni;
    const bool log = ParzialiAttivi();
    // Logged before anything is derived, so the input block comes ahead of the factor block.
    if (log) ScriviFluido(v);

    // Branches are copper, polyethylene or multilayer; steel is no branch material.
    if (v.Materiale == 'R' || v.Materiale == 'P' || v.Materiale == 'M')
        calcolo2.ImpostaMateriale(v.Materiale);

    // With a flow of 70 °C and a drop of 10 K the mean is 65 °C; with 7 °C and 5 K the plant cools
    // and the mean is 9.5 °C.
    v.TMEDIA = TemperaturaMedia(v.TM, v.DT);
    // The short forms of the pressure-drop operations read the mean temperature from the current
    // plant, so it has to be stored before they are used.
    impianto.TMedia = v.TMEDIA;
    const double esponente = 0.13 - (v.TMEDIA - 20) / 2500;
    // With a viscosity factor of 1 the power is 1 for any exponent, so COR changes only if the
    // water constants do.
    v.COR = Densita * Potenza(esponente, Viscosita);
    // KTubo is ordered by factor index, not by table index. Indexing with Materiale would give
    // multilayer (table index 3) the steel factor 1.3 instead of 0.965. The branch material must
    // already be current here.
    v.KTUBO = TC_CALCOLO2::KTubo[calcolo2.MaterialeTabella()];
    v.MM = v.KTUBO * TC_CALCOLO2::CoefficienteTubo(v.TMEDIA) * v.COR;
    v.KOR = CorrezioneDensita(v.TMEDIA);
    if (log) ScriviFattori(v, esponente);
    return v;
}

// Judges by the code alone and tries the codes of both manifold kinds, so the caller need not say
// which kind it has.
bool CalcoloFermatoPrimaDeiRisultati(std::int16_t codice) {
    using S = TC_CALCOLA1;
    using A = TC_CALCOLA_ANE;
    // An emitter missing: 10000 + branch, or 10000 + 100 x ring + branch.
    if (codice > S::CorpoMancante && codice < S::ErroreDerivazioni) return true;
    // The configuration checks of both kinds, before any branch or ring.
    if (codice >= S::ErroreValvoleEF && codice <= S::ErroreValvolaNodoG) return true;
    if (codice >= A::ErroreTipo && codice <= A::ErroreAnelliG) return true;
    return codice == S::ErroreDpi || codice == A::ErroreDpi || codice == ErroreSaltoTermico;
}

double PortataMaxCollettore(char tipo, double IT) {
    double limite = 0.0;
    switch (tipo) {
    case 'A':
    case 'C':
    case 'H':
        limite = 930;
        break;
    case 'B':
    case 'D':
    case 'E':
    case 'I':
        limite = 1780;
        break;
    case 'F':
        limite = 3300;
        break;
    default:
        break;
    }
    // Each unit of IT takes a tenth off: at IT 1 the limit of 930 becomes 837. From IT 10 on the
    // limit is zero or below, and any positive flow exceeds it.
    return limite * (1 - 0.1 * IT);
}

void VerificaPortataCollettore(TestataCollettore& testata, double IT, std::int16_t& code) {
    const char tipo = testata.TipoCollettore;
    // These letters must leave here, because PortataMaxCollettore gives 0 for them and any
    // positive flow would then fail.
    if (tipo < 'A' || tipo > 'I' || tipo == 'G') return; // no limit applies
    const double portata = testata.Portata;
    const double limite = PortataMaxCollettore(tipo, IT);
    if (!(portata > limite)) return;

    const char successivo = TipoSuccessivo(tipo);
    const bool log = ParzialiAttivi();
    if (log) {
        ScriviParziale("");
        ScriviParziale(" PORTATA_CT > MAX_PORTATA(TC,IT) ");
        ScriviParziale(" " + N(portata) + " > MAX_PORTATA(" + Lettera(tipo) + "," +
                       LogEsponente(IT) + ")");
        ScriviParziale(" " + N(portata) + " > " + N(limite) +
                       (successivo ? std::string() : std::string(kSdoppiare)));
    }
    // Only one step up is tried. At IT 0 a type A with 1000 l/h exceeds 930 and becomes B, whose
    // limit is 1780; with 2000 l/h it fails, although F would carry that flow.
    if (successivo) {
        const double limiteSuccessivo = PortataMaxCollettore(successivo, IT);
        const std::string lettera = Lettera(successivo);
        const bool basta = !(portata > limiteSuccessivo);
        if (log) {
            ScriviParziale("");
            ScriviParziale(" Provo con il successivo collettore " + lettera);
            const std::string segno = basta ? " < " : " > ";
            ScriviParziale(basta ? " PORTATA_CT < MAX_PORTATA(succ(TC),IT) "
                                 : " PORTATA_CT > MAX_PORTATA(succ(TC),IT)");
            ScriviParziale(" " + N(portata) + segno + "MAX_PORTATA(" + lettera + "," +
                           LogEsponente(IT) + ")");
            ScriviParziale(" " + N(portata) + segno + N(limiteSuccessivo) +
                           (basta ? " Quindi  TC = " + lettera : std::string(kSdoppiare)));
        }
        if (basta) {
            testata.TipoCollettore = successivo;
            return;
        }
    }
    // On failure the type stays the original one. The caller must stop here: CalcolaTuboNodo needs
    // a flow above 0 and would overwrite this code.
    testata.Portata = 0.0;
    code = ErrorePortataCollettore;
}

bool CalcolaTuboNodo(TestataCollettore& testata, const ValoriCalcolo& valori, bool bilanciamento,
                     TC_CALCOLO2& calcolo2, std::int16_t& code) {
    const bool log = ParzialiAttivi();
    if (log) {
        ScriviParziale("");
        ScriviParziale(" CALCOLO \"DI\" TUBO NODO---->COLLETTORE");
        ScriviParziale(" Materiale tubo : " + Lettera(testata.MaterialeNodo));
    }
    // Replaces code even on success, with 0, so an earlier error has to be handled before this
    // call. It also makes the node's material current in calcolo2; the branch factors in valori
    // are copies and stay valid, but later work on branch pipes must select its material again.
    const double DI =
        calcolo2.DimensionaTubo(testata.MaterialeNodo, code, testata.Portata, valori.IT);
    testata.CodiceErrore = code;
    // A fixed diameter of 20 stays when the sizing gives 16 and becomes 26 when it gives 26. If no
    // size fits, DI is 0: a fixed diameter above 0 survives, while a free one is set to 0.
    if (!(testata.FlagNodo & TestataCollettore::FlagDiametroForzato) || DI > testata.DiametroNodo)
        testata.DiametroNodo = DI;
    if (code == TC_CALCOLO2::ErroreTuboInsufficiente) return false;

    // The added 4 m also keep the length above 0 when none is stored; PerditaTubo would otherwise
    // return no drop at all.
    const double leq = testata.LeqNodo + 4;
    if (log) {
        ScriviParziale("");
        ScriviParziale(" Leq nodo--->collettore = LEQ = " + N(testata.LeqNodo));
        if (testata.ValvolaNodo == 70 || testata.ValvolaNodo == 71) {
            ScriviParziale(" ValNODO = " + LogIntero(testata.ValvolaNodo, 0) + "  =====> ");
            ScriviParziale(" LEQ = LEQ + 4 = " + N(leq));
        }
        ScriviParziale("");
        ScriviParziale(" CALCOLO DP TUBO NODO----->COLLETTORE");
    }
    // Uses the diameter kept in the header, which may be the larger fixed one, and the pipe factor
    // of the node's own material, not valori.MM.
    const double dpTubo = calcolo2.PerditaTubo(testata.MaterialeNodo, testata.Portata, leq,
                                               testata.DiametroNodo, valori.TMEDIA);
    double dpValvola = 0.0;
    if (testata.ValvolaNodo != 0 && testata.ValvolaNodo != 70) {
        if (log) {
            ScriviParziale("");
            ScriviParziale(" CALCOLO DP VALVOLA NODO----->COLLETTORE");
        }
        // The call can also write the zone valve's presetting label into the header. It gives 0
        // when Dpi is not above 0, so the valve then adds nothing to the total.
        dpValvola =
            calcolo2.PerditaValvole(testata.TipoCollettore, testata.ValvolaNodo, testata.Portata,
                                    testata.Dpi, testata.TaraturaZona, bilanciamento) *
            valori.KOR;
    }
    if (testata.KvAggiuntivo > 0) {
        // Flow in l/h divided by 10 and by the Kv, squared, gives mm of water: 1000 l/h through a
        // Kv of 5 costs 20² = 400 mm. KOR is not applied to this part.
        const double dpKv = Quadrato(testata.Portata / 10 / testata.KvAggiuntivo);
        dpValvola += dpKv;
        if (log) {
            ScriviParziale("");
            ScriviParziale(" somma dp del kvnodo");
            ScriviParziale("  " + N(dpKv));
        }
    }
    testata.PerditaNodo = dpTubo + dpValvola + testata.Dpi;
    if (log) {
        ScriviParziale("");
        ScriviParziale(" CALCOLO DP TOTALE NODO----->COLLETTORE");
        ScriviParziale(" DPTO_NODO = DPTUBO + DPVALV + DPI");
        ScriviParziale("           = " + N(dpTubo) + " + " + N(dpValvola) + " + " + N(testata.Dpi));
        ScriviParziale("           = " + N(testata.PerditaNodo) + " mm.c.a.");
    }
    return true;
}

void ScriviTestataCollettore(const TestataCollettore& testata, const ValoriCalcolo& valori,
                             std::uint16_t numero) {
    // The log test is made here, so callers can call this unconditionally.
    if (!ParzialiAttivi()) return;
    ScriviParziale("");
    ScriviParziale(std::string(32, '+'));
    ScriviParziale(" " + FormattaNumero("@##", numero) + "  " + testata.Codice + "  " +
                   testata.Descrizione);
    ScriviParziale(" Indice scelta Tubo             IT = " + LogEsponente(valori.IT));
    ScriviParziale(" Diametro min. interno tubo  DI_CT = " + LogIntero(valori.DI_CT, 3) + " mm");
    ScriviParziale(" Tipo collettore                TC = " + Lettera(testata.TipoCollettore));
    ScriviParziale(" Verso alimentazione            VA = " + Lettera(testata.VersoAlimentazione));
    ScriviParziale(" Dpi a monte collettore        DPI = " + N(testata.Dpi) + " mm c.a.");
}

// Shows the header as it stands at the call: after a failed flow check the flow printed is 0.
void ScriviTotaliCollettore(const TestataCollettore& testata) {
    if (!ParzialiAttivi()) return;
    ScriviParziale("");
    ScriviParziale(" POTENZA_CT = " + N(testata.Potenza) + " W       ; potenza collettore");
    ScriviParziale(" PORTATA_CT = " + N(testata.Portata) + " l/h" + " ; portata collettore");
}
