/*
 * Adds up power, flow and water over the manifolds of the schematic, then derives the main pipe,
 * the vessel, the valve check and the pump from those sums. CalcolaCentrale runs the steps and
 * keeps the results in the plant record. Later steps read back what earlier ones stored, so the
 * order matters: the vessel needs AcquaTotale, the valve check needs VolVaso and the pump head
 * needs DpPrincipale. Errors travel in CodiceErrore, where a later step may replace an earlier
 * code. While LogParziali is active, the steps also write their working to it.
 */
#include "calc/CentraleTermica.h"

#include "calc/Calcolo2.h"
#include "calc/CalcoloTronco.h"
#include "calc/Parziali.h"
#include "model/AltroMat.h"
#include "model/ColAnello.h"
#include "model/CollettoreBase.h"
#include "model/CorpoCS.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Schema.h"
#include "model/Stringhe.h"
#include "model/Tronchi.h"
#include "model/Vocabolario.h"
#include "platform/Messaggi.h"
#include "platform/Numbers.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace {

bool LogAttivo() {
    return LogParziali && LogParziali->Attivo();
}
// Drops the line when the log is off. Callers that test LogAttivo themselves do so to spare the
// building of the strings, not because this call needs it.
void Log(std::string_view riga) {
    if (LogAttivo()) LogParziali->Scrivi(riga);
}
std::string N(double x, int d = 2) {
    return LogReale(x, 0, d);
}

char Maiuscola(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The water of each emitter code, read from the archive once per calculation: the archive
// opens its file at every access, and a plant repeats the same few codes many times.
class AcquaArchivio {
public:
    double operator()(const std::string& codice) {
        // try_emplace leaves an existing entry alone and reports whether the code was new, so a
        // code whose water is 0 is also looked up just once.
        const auto [it, nuovo] = acqua_.try_emplace(codice, 0.0);
        if (nuovo) it->second = CorpoCS->GetAcqua(codice);
        return it->second;
    }

private:
    std::map<std::string, double, std::less<>> acqua_;
};

// Water of one emitter: sectional radiators by their element count, panels and fan coils
// one each, other kinds none.
void AcquaCorpo(AcquaArchivio& archivio, const std::string& codice, std::uint8_t elementi,
                double& AcquaTubi, double& AcquaCorpi) {
    if (codice.empty()) return;
    const char tipo = Maiuscola(codice[0]);
    // The first letter alone decides the kind, in either case. Other kinds leave here, before the
    // archive is asked.
    if (tipo != 'E' && tipo != 'P' && tipo != 'V') return;
    const double prima = AcquaCorpi;
    const double acqua = archivio(codice);
    const bool log = LogAttivo();
    if (log) {
        // AcquaTubi is only printed by this function; the sum that changes is AcquaCorpi.
        Log(" ACQUATUBI = " + N(AcquaTubi));
        Log("");
        Log(" Sommo contenuto acqua Corpo Scaldante " + codice);
    }
    if (tipo == 'E') {
        // The archive value counts per element here: 10 elements of 0.5 l add 5 l.
        AcquaCorpi += acqua * elementi;
        if (log) {
            Log(" ACQUACS:= ACQUACS+NE*GetAcqua(CS)");
            Log("         = " + N(prima, 1) + "+" + LogIntero(elementi, 0) + "*" + N(acqua, 1));
        }
    } else {
        AcquaCorpi += acqua;
        if (log) {
            Log(" ACQUACS:= ACQUACS+GetAcqua(CS)");
            Log("         = " + N(prima, 1) + "+" + N(acqua, 1));
        }
    }
    if (log) {
        Log("         = " + N(AcquaCorpi, 1));
        Log("");
    }
}

// The log lines of a manifold's power, flow and node pipe, before and after its node pipe.
void LogTotaliCollettore(std::int32_t record, double potenzaPrima, double potenza, double Potenza,
                         double portataPrima, double portata, double Portata, double AcquaTubi) {
    if (!LogAttivo()) return;
    Log("");
    Log(std::string(55, '+'));
    Log(" Codice collettore = " + LogIntero(record, 4));
    Log(" potenza totale = potenza totale + potenza collettore =");
    Log("                = " + N(potenzaPrima) + " + " + N(potenza) + " =");
    Log("                = " + N(Potenza) + " W");
    Log("");
    Log(" portata totale = portata totale + portata collettore =");
    Log("                = " + N(portataPrima) + " + " + N(portata) + " =");
    Log("                = " + N(Portata) + " l/h");
    Log("");
    Log(" ACQUATUBI = " + N(AcquaTubi));
    Log("");
    Log(" Somma del contenuto acqua del tubo nodo---->collett.");
    Log(" ACQUATUBI:=ACQUATUBI+CalcAcqua(LEQTO_NODO,DI_NODO)");
}

// Prints the result of the addition whose formula LogTotaliCollettore announced, so the node pipe
// has to be added between the two calls.
void LogFineNodo(double AcquaTubi) {
    if (!LogAttivo()) return;
    Log(" ACQUATUBI = " + N(AcquaTubi));
    Log("");
}

// The water of the runs that leave a node.
void AcquaRamiNodo(TC_IMPIANTO& impianto, const NodoSchema& nodo) {
    for (const auto& r : nodo.Rami) {
        // Reading a run makes it the current record of Tronchi, so after the totals the record
        // that was current before must not be relied on.
        impianto.AcquaTronchi += ContenutoAcquaTronco(*Tronchi, r->RecordTronco);
        if (LogAttivo()) {
            Log(" Acqua tronco " + LogIntero(r->Numero, 3));
            Log("");
        }
    }
}

} // namespace

void SommaCollettori(TC_IMPIANTO& impianto, const TC_SCHEMA_BASE& schema, double& Potenza,
                     double& Portata, double& AcquaCorpi, double& AcquaTubi) {
    // CalcolaCentrale passes fields of the plant record itself, which still hold the sums of the
    // previous calculation; without this reset they would grow at every run.
    Potenza = Portata = AcquaCorpi = AcquaTubi = 0;
    impianto.AcquaTronchi = 0;
    // A manifold of our own, so that the one the working window shows is not replaced.
    TC_CollettoreBase c;
    c.AssegnaFile();
    AcquaArchivio archivio;
    for (const auto& nodo : schema.Nodi) {
        for (const auto& comp : nodo->Componenti) {
            c.Leggi(comp->RecordCollettore);
            // t refers to the data inside c, which the next Leggi refills, so nothing taken
            // through it may be kept beyond this pass.
            const ::DatiCollettore& t = c.DatiCollettore;
            // The sums before this manifold are kept for the log line alone.
            const double potenzaPrima = Potenza, portataPrima = Portata;
            Potenza += t.Potenza;
            Portata += t.Portata;
            LogTotaliCollettore(comp->RecordCollettore, potenzaPrima, t.Potenza, Potenza,
                                portataPrima, t.Portata, Portata, AcquaTubi);
            AcquaTubi += Calcolo2->ContenutoAcquaTubo(t.LeqNodo, t.DiametroNodo);
            LogFineNodo(AcquaTubi);
            for (std::size_t i = 0; i < c.Derivazioni.size(); ++i) {
                const DerivazioneCollettore& d = c.Derivazioni[i];
                if (LogAttivo()) {
                    Log("");
                    Log(" Sommo contenuto acqua tubo derivazione " +
                        LogIntero(static_cast<long long>(i + 1), 2));
                    Log(" ACQUATUBI:=ACQUATUBI+CalcAcqua(LEQ,DI)");
                }
                AcquaTubi += Calcolo2->ContenutoAcquaTubo(d.Lunghezza, d.Diametro);
                AcquaCorpo(archivio, d.CodiceCorpo, d.Elementi, AcquaTubi, AcquaCorpi);
            }
        }
        // The water of the runs goes to AcquaTronchi and not to AcquaTubi; ContenutoAcqua adds the
        // two separately, so moving it would count it twice.
        AcquaRamiNodo(impianto, *nodo);
    }
}

// Same course as SommaCollettori, one level deeper: the pipe water is added once per ring, and the
// emitters are then taken from the list in Derivazioni that has the same index as the ring. A
// change to the node pipe, the log or the runs belongs in both functions.
void SommaAnelli(TC_IMPIANTO& impianto, const TC_SCHEMA_BASE& schema, double& Potenza,
                 double& Portata, double& AcquaCorpi, double& AcquaTubi) {
    Potenza = Portata = AcquaCorpi = AcquaTubi = 0;
    impianto.AcquaTronchi = 0;
    TC_ColAnello c;
    c.AssegnaFile();
    AcquaArchivio archivio;
    for (const auto& nodo : schema.Nodi) {
        for (const auto& comp : nodo->Componenti) {
            c.CaricaCollettore(comp->RecordCollettore);
            const ::DatiColAnello& t = c.DatiColAnello;
            const double potenzaPrima = Potenza, portataPrima = Portata;
            Potenza += t.Potenza;
            Portata += t.Portata;
            LogTotaliCollettore(comp->RecordCollettore, potenzaPrima, t.Potenza, Potenza,
                                portataPrima, t.Portata, Portata, AcquaTubi);
            AcquaTubi += Calcolo2->ContenutoAcquaTubo(t.LeqNodo, t.DiametroNodo);
            LogFineNodo(AcquaTubi);
            for (std::size_t a = 0; a < c.Anelli.size(); ++a) {
                const RecAnello& anello = c.Anelli[a];
                if (LogAttivo()) {
                    Log("");
                    Log(" Sommo contenuto acqua tubo anello " +
                        LogIntero(static_cast<long long>(a + 1), 2));
                    Log(" ACQUATUBI:=ACQUATUBI+CalcAcqua(LEQ,DI)");
                }
                AcquaTubi += Calcolo2->ContenutoAcquaTubo(anello.Lunghezza, anello.Diametro);
                for (const DerivazioneAnello& d : c.Derivazioni[a])
                    AcquaCorpo(archivio, d.CodiceCorpo, d.Elementi, AcquaTubi, AcquaCorpi);
            }
        }
        AcquaRamiNodo(impianto, *nodo);
    }
}

// The percentage also raises the further demand: 20000 W of manifolds plus 1000 W, with an Aumento
// of 10, give 21000 + 2100 = 23100 W.
double PotenzaNetta(const DatiImpianto& d) {
    const double p = d.PotCollettori + d.UltFabbisogni;
    const double r = p + p * d.Aumento / 100;
    if (LogAttivo()) {
        Log(" CALCOLO POTENZA NETTA ");
        Log(" POT_COLLETTORI = " + N(d.PotCollettori));
        Log(" ULTERIORI FAB.  = " + N(d.UltFabbisogni));
        Log(" AUMENTO%        = " + LogIntero(d.Aumento, 0));
        Log(" PotNetta = PotCollett+UltFabbisogni +au% = " + N(r) + " W");
        Log("");
    }
    return r;
}

double VariazioneVolume(double T) {
    double r = 0;
    // Above 45 °C a fixed 3.5 % is used, and up to and including 4 °C the increase is 0. Only the
    // range between, with 45 itself, goes through the polynomial.
    if (T > 45) {
        r = 0.035;
    } else if (T > 4) {
        static constexpr double c[] = {0.99983781099,     9.4894751575e-5,  -6.6844065582e-6,
                                       -7.8368201134e-6,  2.6423188906e-6,  -3.8604080425e-7,
                                       3.3237049206e-8,   -1.8419872328e-9, 6.7651189704e-11,
                                       -1.6395753676e-12, 2.5226024696e-14, -2.2332104347e-16,
                                       8.6632471054e-19};
        double v = c[0];
        // Potenza takes the exponent first, so this is T to the power n, for the twelve terms
        // after the constant one.
        for (int n = 1; n < 13; ++n) v += c[n] * Potenza(n, T);
        // The polynomial gives a volume relative to 1; what is left above 1 is the increase.
        r = v - 1;
    }
    // Completes the line VolumeVaso began.
    if (LogAttivo()) Log(N(r, 9) + " l");
    return r;
}

double VolumeVaso(DatiImpianto& d) {
    const double A = d.AcquaTotale, P = d.PressioneValvola, H = d.AltezzaIdrostatica;
    // Mean water temperature: a supply of 80 °C with a difference of 10 gives 75 °C.
    const double TM = d.TMandata - d.SaltoTermico / 2;
    const bool log = LogAttivo();
    // Each way out prints this heading: the two error exits leave it without a value, and the
    // normal one lets VariazioneVolume write the number below it.
    std::string inizio = " Variazione volume specifico  V = ";
    if (log) {
        Log("");
        Log(" Temp. media                = " + N(TM) + " °C");
        Log(" Contenuto acqua totale   A = " + N(A) + " l");
        Log(" Pressione taratura vsic. P = " + N(P) + " bar");
        Log(" Altezza idrostatica      H = " + N(H) + " m");
    }
    if (P <= 0) {
        d.CodiceErrore = ErroreCentralePressione;
        if (log) Log(inizio);
        return 0;
    }
    // H / 10 turns metres of water into bar, so 15 m count as 1.5 bar. The result is the divisor
    // of the volume formula and has to be above 0.
    if (P - H / 10 <= 0) {
        d.CodiceErrore = ErroreCentraleAltezza;
        if (log) Log(inizio);
        return 0;
    }
    // The log has no way to leave a line open: the volume change is written on its own line
    // after the heading.
    if (log) Log(inizio);
    const double V = VariazioneVolume(TM);
    // The water is taken with 5 % more. With V = 0.035, A = 200 l, P = 3 bar and H = 10 m this is
    // 0.035 * 210 * 4 / (3 - 1) = 14.7 l.
    const double r = V * (A + 5 * A / 100) * (P + 1) / (P - H / 10);
    if (log) {
        Log(" Volume Vaso = (A+5*A/100)*V*(P+1)/(P-(H/10))");
        // The figure after the slash is the precharge in bar, H / 10, not a divisor.
        Log("             = " + N(r) + "/" + N(H / 10, 1) + " litri/precarica");
        Log("");
    }
    return r;
}

std::uint8_t ClasseVasoVerifica(double VolVaso) {
    const std::int64_t n = platform::Round(VolVaso);
    // A negative volume becomes 0 before the conversion to an unsigned type, which would otherwise
    // turn it into a large number. Exactly 300 l is still a single vessel.
    if (n <= 300) return TC_CALCOLO2::ClasseVaso(static_cast<std::uint16_t>(n < 0 ? 0 : n));
    // For 750 l two vessels of 300 are taken off and the class is that of the remaining 150 l; for
    // 600 l nothing remains and the class is 13.
    const std::int64_t resto = n - 300 * (n / 300);
    return resto > 0 ? TC_CALCOLO2::ClasseVaso(static_cast<std::uint16_t>(resto)) : 13;
}

std::string MessaggioTaraturaValvola(double pressione) {
    return "Impostare la Pressione di taratura della valvola di sicurezza\ral valore di " +
           FormattaNumero("##.##", pressione) +
           " bar\rper compatibilità con il bollo del vaso standard scelto.";
}

// The list of models is fixed text and does not come from PressioneTaratura, so a change to the
// models on offer has to be made in both places. The \r characters break the lines of the box.
std::string MessaggioValvolaNonDisponibile() {
    return "Una valvola di sicurezza con la pressione di taratura\rrichiesta non è "
           "disponibile.\r\rTARATURA (bar) DEI MODELLI "
           "DISPONIBILI\r2.25\r2.50\r2.70\r3.00\r3.50\r4.00\r4.50\r5.00\r5.40";
}

void VerificaValvolaSicurezza(DatiImpianto& d) {
    const std::uint8_t classe = ClasseVasoVerifica(d.VolVaso);
    const double limite = (classe == 6 || classe == 7) ? BolloVasoPiccolo : BolloVaso;
    const double P = d.PressioneValvola;
    const TC_CALCOLO2& c2 = *Calcolo2;
    // The last entry is taken as the highest; a set pressure above it goes straight to the box for
    // an unavailable valve.
    if (c2.PressioneTaratura(TC_CALCOLO2::NumeroPressioni) >= P) {
        // The search runs from the last entry down, so the first hit is the highest one only as
        // long as the table is kept in ascending order.
        for (int p = TC_CALCOLO2::NumeroPressioni; p >= 1; --p) {
            const double t = c2.PressioneTaratura(p);
            if (t <= P && t <= limite) {
                if (t != P) {
                    platform::Messaggi(MessaggioTaraturaValvola(t));
                    d.CodiceErrore = ErroreValvolaSicurezzaTaratura;
                }
                // On an exact match CodiceErrore is not touched, so a code left by the vessel
                // calculation remains.
                return;
            }
        }
    }
    platform::Messaggi(MessaggioValvolaNonDisponibile());
    d.CodiceErrore = ErroreValvolaSicurezzaModello;
}

double PortataPompa(const DatiImpianto& d) {
    const double r = d.PortataComplessiva + d.UltPortata;
    if (LogAttivo()) {
        Log("");
        Log(" Portata elettropompa = PORTATA_COMPLESSIVA+ULTPORTATA");
        Log("                      = " + N(d.PortataComplessiva) + " + " + N(d.UltPortata));
        Log("                      = " + N(r) + " l/h");
        Log("");
    }
    return r;
}

double PrevalenzaPompa(const DatiImpianto& d) {
    // DpColSfav has to be in the plant record before CalcolaCentrale starts, since no step here
    // sets it; DpPrincipale is written just before this call.
    const double r = d.DpColSfav + d.DpPrincipale + d.UltPerdite;
    if (LogAttivo()) {
        Log(" Prevalenza elettropompa = DPCOLSFAV+DPPRINCIPALE+ULTPERDITE");
        Log("                         = " + N(d.DpColSfav) + " + " + N(d.DpPrincipale) + " + " +
            N(d.UltPerdite));
        Log("                         = " + N(r) + " mm c.a.");
        Log("");
    }
    return r;
}

double ContenutoAcqua(TC_IMPIANTO& impianto) {
    DatiImpianto& d = impianto.DatiImpianto;
    // Refreshed from the generator code at each calculation, so a change of generator reaches the
    // total. AcquaTubi must already include the main pipe at this point.
    d.AcquaCaldaia = AltroMat->AcquaCaldaia(d.CodiceGeneratore);
    const double r =
        d.AcquaCaldaia + d.AcquaTubi + d.AcquaCorpi + d.AcquaUlteriore + impianto.AcquaTronchi;
    if (LogAttivo()) {
        Log("");
        Log(" Contenuto acqua totale = caldaia+tubi+corpisca+ulteriori+tronchi");
        Log("                        = " + N(d.AcquaCaldaia) + "+" + N(d.AcquaTubi) + "+" +
            N(d.AcquaCorpi) + "+" + N(d.AcquaUlteriore) + "+" + N(impianto.AcquaTronchi));
    }
    return r;
}

std::int16_t CalcolaCentrale(bool& Totali) {
    TC_IMPIANTO& impianto = *Impianto;
    DatiImpianto& d = impianto.DatiImpianto;
    // 1. Totals.
    if (Edificio->DatiEdificio.TipoImpianto == 1)
        SommaAnelli(impianto, *Schema, d.PotCollettori, d.PortataComplessiva, d.AcquaCorpi,
                    d.AcquaTubi);
    else
        SommaCollettori(impianto, *Schema, d.PotCollettori, d.PortataComplessiva, d.AcquaCorpi,
                        d.AcquaTubi);
    // Pipe water of the manifolds alone. The main pipe is added to it further down, and because
    // the totals start again from 0 it is not added twice on a repeated calculation.
    const double W1 = d.AcquaTubi;
    // 2. Net power.
    d.PotNetta = PotenzaNetta(d);
    Log(" Calcolo \"DI\" tubo principale ");
    // 3. Flows.
    if (d.PortataComplessiva < 0) {
        d.CodiceErrore = ErroreCentralePortata;
        return 0;
    }
    if (d.UltPortata < 0) {
        d.CodiceErrore = ErroreCentraleUltPortata;
        return 0;
    }
    // 4. Main pipe size.
    std::int16_t codiceTubo = 0;
    const double Q = d.PortataComplessiva + d.UltPortata;
    const double DI = Calcolo2->DimensionaTubo(d.MaterialePrincipale, codiceTubo, Q);
    // A successful sizing stores 0 here, which also clears the code of an earlier calculation.
    d.CodiceErrore = static_cast<std::uint16_t>(codiceTubo);
    // With bit 2 set the stored diameter is only ever raised: 28 stays when the flow asks for 22
    // and becomes 36 when it asks for 36.
    if (!(d.FlagImpianto & 2) || DI > d.DIPrincipale) d.DIPrincipale = DI;
    // A negative length is refused before it turns into a negative water content.
    if (d.LeqPrincipale < 0) {
        d.CodiceErrore = ErroreCentraleLeq;
        return 0;
    }
    // 5..8. Water, vessel, safety valve.
    d.AcquaTubi = Calcolo2->ContenutoAcquaTubo(d.LeqPrincipale, d.DIPrincipale) + W1;
    d.AcquaTotale = ContenutoAcqua(impianto);
    // Closes the sum whose lines ContenutoAcqua wrote.
    if (LogAttivo()) Log("                        = " + N(d.AcquaTotale) + " l");
    // On an error this stores 0, and the valve check then works with the class of an empty vessel.
    d.VolVaso = VolumeVaso(d);
    VerificaValvolaSicurezza(d);
    // 9. Without a main pipe there is no drop to compute; its error is the one that counts,
    // not an advisory on the vessel or the valve that came after it.
    if (codiceTubo != 0) {
        d.CodiceErrore = static_cast<std::uint16_t>(codiceTubo);
        return 0;
    }
    // 10..13. The vessel and valve codes stay, but the main pipe and the pump are still
    // calculated, so that they never keep the values of an earlier calculation.
    const double leqGeneratore = AltroMat->LeqGeneratore(d.CodiceGeneratore);
    if (LogAttivo()) {
        Log(" LEQ = LEQ + LeqGeneratore = " + N(d.LeqPrincipale) + " + " + N(leqGeneratore));
        Log(" Calcolo \"DP\" tubo principale ");
    }
    // The generator's equivalent length counts for the drop only; its water is already in
    // AcquaCaldaia.
    d.DpPrincipale = Calcolo2->PerditaTubo(d.MaterialePrincipale, Q,
                                           d.LeqPrincipale + leqGeneratore, d.DIPrincipale);
    // From l/h to m³/h, and below from mm to m of water column: 1500 l/h is stored as 1.5.
    d.PortataElettropompa = PortataPompa(d) / 1000;
    d.PrevalenzaElettropompa = PrevalenzaPompa(d) / 1000;
    Totali = false;
    return 0;
}
