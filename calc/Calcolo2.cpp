/*
 * Holds the tables of pipes, safety valves and expansion vessels and computes from them pipe
 * diameters, pressure drops of pipes and valves, and water contents. The constructor copies the
 * constant tables into the object. Sizing and pipe drop both take a material letter and leave the
 * material in the object, and the lookups by diameter then search that material's table, so their
 * answer depends on the last material set. The shorter overloads take the missing values from the
 * current plant, or neutral ones without a plant. Most steps can also write their working to the
 * partial-results log, which does not affect the results.
 */
#include "calc/Calcolo2.h"

#include "calc/Parziali.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Vocabolario.h"
#include "platform/Numbers.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

// One row of a pipe table. Within a table QN0 must rise from row to row, because sizing stops at
// the first row that carries the flow, and the diameters must stay distinct once rounded, because
// rows are found again by rounded diameter.
struct Misura {
    double DI;
    const char* Etichetta;
    double QN0;
};

constexpr Misura kRame[] = {{6, " 8/6", 55},     {8, "10/8", 115},    {10, "12/10", 208},
                            {12, "14/12", 330},  {14, "16/14", 470},  {16, "18/16", 550},
                            {19, "22/19", 1050}, {25, "28/25", 2000}, {33, "36/33", 3600},
                            {39, "42/39", 5000}, {51, "54/51", 9000}};

constexpr Misura kAcciaio[] = {
    {13, "3/8\"", 220},       {16, "1/2\"", 450},       {22, "3/4\"", 930},
    {28, "1\"", 1780},        {36, "1.1/4\"", 3300},    {43, "1.1/2\"", 5000},
    {51, "51/57", 7800},      {54, "54/60", 8900},      {64, "64/70", 13600},
    {70, "70/76", 16800},     {82, "82/89", 25200},     {95, "95/102", 35700},
    {100, "100/108", 41000},  {107, "107/114", 48300},  {125, "125/133", 70000},
    {132, "132/140", 80800},  {150, "150/159", 113000}, {159, "159/168", 132000},
    {183, "183/194", 180000}, {207, "207/219", 240000}};

// Rows 8, 9 and 11 keep inner diameters that differ from their labels; the DI column counts.
constexpr Misura kPolietilene[] = {
    {8, "12/8", 115},         {10, "15/10", 208},       {13, "18/13", 400},
    {16, "22/16", 650},       {20, "28/20", 1100},      {26, "32/26", 2050},
    {32.6, "40/32.6", 3600},  {41.8, "50/40.8", 5400},  {52.4, "63/51.4", 9500},
    {61.2, "75/61.2", 14000}, {83.6, "90/73.6", 21000}, {90, "110/90", 34000}};

constexpr Misura kMultistrato[] = {{10, "14x2", 208},   {12, "16x2", 330}, {14, "18x2", 470},
                                   {15, "20x2.5", 550}, {16, "20x2", 650}, {20, "26x3", 1100},
                                   {26, "32x3", 2050}};

// The columns of kPotenzeValvole follow this order, so both must be changed together.
constexpr double kPressioni[TC_CALCOLO2::NumeroPressioni] = {2.25, 2.5, 2.7, 3.0, 3.5,
                                                             4.0,  4.5, 5.0, 5.4, 6.0};

// One row per valve size, one column per set pressure: size 2 at the third pressure, 2.7, is
// 271.62.
constexpr double kPotenzeValvole[TC_CALCOLO2::MisureValvole][TC_CALCOLO2::NumeroPressioni] = {
    {119.29, 128.41, 135.59, 147.17, 164.76, 184.48, 199.97, 218.3, 231.24, 256.83},
    {238.96, 257.24, 271.62, 294.81, 330.04, 369.55, 400.58, 437.31, 466.5, 514.48},
    {331.37, 356.71, 376.65, 408.82, 457.67, 512.46, 555.49, 606.42, 649.79, 713.43}};

// Inner diameter DimensionaTubo starts from, by table index.
constexpr double kDiametroIniziale[TC_CALCOLO2::NumeroMateriali] = {12, 16, 16, 14};

// Indexed by material like kDiametroIniziale, so the order has to match the material constants.
constexpr const char* kTitoliTabella[TC_CALCOLO2::NumeroMateriali] = {
    " --- TABELLA TUBI RAME -----", " --- TABELLA TUBI FERRO -----",
    " --- TABELLA TUBI POLIETILENE -----", " --- TABELLA TUBI MULTISTRATO -----"};

// Upper volume (l) of each expansion-vessel class 1..13.
constexpr std::uint16_t kVolumiVaso[] = {4, 8, 12, 18, 24, 35, 50, 80, 105, 150, 200, 250, 300};

constexpr std::size_t kLunghezzaEtichetta = 9;

// Kv of the valves a manifold type puts on its node pipe.
struct ValvoleNodo {
    // KvValvoleNodo fills these fields by position, so their order is part of its tables. A Kv of
    // 0 means that the type has no such valve.
    double Farfalla = 0.0;
    double Regolazione = 0.0;
    double Bilanciamento = 0.0;
    double Zona = 0.0;
};

// Type G and unknown letters get all zeros, which KvSerie and PerditaValvole turn into a drop of 0
// rather than a division by zero.
ValvoleNodo KvValvoleNodo(char tipo) {
    switch (tipo) {
    case 'A':
    case 'C':
    case 'H':
        return {10, 3.5, 5.7, 5.5};
    case 'B':
    case 'D':
    case 'E':
    case 'I':
        return {22, 6.4, 8.7, 6.8};
    case 'F':
        return {34, 11.6, 14.2, 7.8};
    default:
        return {};
    }
}

// The codes with a zone valve; each is the base code (60, 70, 80, 90) plus 1.
bool CodiceZona(std::uint8_t codice) {
    return codice == 61 || codice == 71 || codice == 81 || codice == 91;
}

// Kv of na valves of Kv a in series with nb valves of Kv b; 0 when a needed valve has Kv 0.
double KvSerie(double a, int na, double b = 0.0, int nb = 0) {
    if (!(a > 0) || (nb > 0 && !(b > 0))) return 0.0;
    // Drops in series add up and each goes with 1/Kv², so the inverse squares are summed. Two
    // valves of Kv 10 give 2/100 = 0.02 and a Kv of 7.07; one more of Kv 5.5 brings the sum to
    // 0.0531 and the Kv to 4.34.
    double s = na / (a * a);
    if (nb > 0) s += nb / (b * b);
    return std::sqrt(1.0 / s);
}

double Quadrato(double x) {
    return x * x;
}

// Log uses the global logger without testing it, so each call to Log has to stand behind this
// check.
bool LogAttivo() {
    return LogParziali && LogParziali->Attivo();
}
void Log(std::string_view riga) {
    LogParziali->Scrivi(riga);
}
std::string N(double x) {
    return LogReale(x, 0, 2);
}

// Null while no plant exists; the overloads that read the plant then use 0 or false instead.
const DatiImpianto* PiantaCorrente() {
    return Impianto ? &Impianto->DatiImpianto : nullptr;
}

} // namespace

// The water cools on its way when the supply is at 20 or above and warms below that, so half the
// difference is taken off or added: 70 with 10 gives 65, 7 with 5 gives 9.5.
double TemperaturaMedia(double TMandata, double SaltoTermico) {
    return TMandata >= 20 ? TMandata - SaltoTermico / 2 : TMandata + SaltoTermico / 2;
}

// At 70 the radicand is 1 - 4900/280000 = 0.9825 and the result 0.991. Above about 529 the
// radicand would be negative, and the result is held at 0 instead of NaN.
double CorrezioneDensita(double TMedia) {
    const double r = 1 - TMedia * TMedia / 280000;
    return r > 0 ? std::sqrt(r) : 0.0;
}

TC_CALCOLO2::TC_CALCOLO2() {
    auto riempi = [this](std::uint8_t m, const auto& misure) {
        int r = 0;
        for (const Misura& s : misure) {
            VoceTabellaTubi& v = TabellaTubi[m][r++];
            v.DI = s.DI;
            v.Etichetta = s.Etichetta;
            // Shorter labels are padded with blanks to a fixed width, so a name read from the
            // table carries trailing blanks.
            v.Etichetta.resize(kLunghezzaEtichetta, ' ');
            v.QN0 = s.QN0;
        }
        // The tables differ in length; this count is what bounds the sizing, the search and the
        // reset to the filled rows.
        NumeroMisure[m] = static_cast<std::uint8_t>(r);
    };
    riempi(Rame, kRame);
    riempi(Acciaio, kAcciaio);
    riempi(Polietilene, kPolietilene);
    riempi(Multistrato, kMultistrato);
    for (int p = 0; p < NumeroPressioni; ++p) PressioniTaratura[p] = kPressioni[p];
    for (int c = 0; c < MisureValvole; ++c)
        for (int p = 0; p < NumeroPressioni; ++p) {
            VoceValvolaSicurezza& v = ValvoleSicurezza[c][p];
            v.PotenzaMassima = kPotenzeValvole[c][p];
            // c and p count from 0 here but from 1 in ValvolaSicurezza: size 2 at pressure 3 has
            // article 4100 + 10 + 2 = 4112.
            v.Articolo = static_cast<std::uint16_t>(4100 + 10 * c + p);
        }
}

// The material counts from 0 and the row from 1. The row is checked against the table's capacity;
// how many rows a material really fills is in NumeroMisure.
VoceTabellaTubi& TC_CALCOLO2::Tubo(int m, int r) {
    if (m < 0 || m >= NumeroMateriali || r < 1 || r > MassimoMisure)
        throw std::out_of_range("TC_CALCOLO2::Tubo");
    return TabellaTubi[m][r - 1];
}

const VoceTabellaTubi& TC_CALCOLO2::Tubo(int m, int r) const {
    // Casting const away is harmless because the other overload only checks the indices and
    // returns a reference, which becomes const again here.
    return const_cast<TC_CALCOLO2*>(this)->Tubo(m, r);
}

VoceValvolaSicurezza& TC_CALCOLO2::ValvolaSicurezza(int c, int p) {
    if (c < 1 || c > MisureValvole || p < 1 || p > NumeroPressioni)
        throw std::out_of_range("TC_CALCOLO2::ValvolaSicurezza");
    return ValvoleSicurezza[c - 1][p - 1];
}

double TC_CALCOLO2::PressioneTaratura(int p) const {
    if (p < 1 || p > NumeroPressioni) throw std::out_of_range("TC_CALCOLO2::PressioneTaratura");
    return PressioniTaratura[p - 1];
}

int TC_CALCOLO2::IndiceMaterialeTubo(char lettera) {
    switch (lettera) {
    case 'R':
        return Rame;
    case 'A':
        return Acciaio;
    case 'P':
        return Polietilene;
    case 'M':
        return Multistrato;
    default:
        return -1;
    }
}

// An unknown letter leaves the current material as it was and returns false.
bool TC_CALCOLO2::ImpostaMateriale(char lettera) {
    const int m = IndiceMaterialeTubo(lettera);
    if (m < 0) return false;
    Materiale = static_cast<std::uint8_t>(m);
    return true;
}

// Writes through Log, so it may be called only while the log is active.
void TC_CALCOLO2::ScriviTabella(std::uint8_t m) const {
    Log(kTitoliTabella[m]);
    Log(" I_TAB_TUBI   DI_TUBO   QN0");
    for (int r = 1; r <= NumeroMisure[m]; ++r) {
        const VoceTabellaTubi& v = TabellaTubi[m][r - 1];
        Log("    " + LogIntero(r, 2) + "         " + LogReale(v.DI, 5, 1) + "    " +
            LogReale(v.QN0, 6, 0));
    }
}

// Walks up the material's table from its starting size to the first row whose QN0, reduced by 10 %
// for each unit of IT, carries the flow. Smaller sizes than the starting one are never chosen,
// however low the flow. An unknown letter takes the material given by MaterialeValido.
double TC_CALCOLO2::DimensionaTubo(char materiale, std::int16_t& Errore, double Portata,
                                   double IT) {
    Errore = 0;
    const int indice = IndiceMaterialeTubo(materiale);
    const std::uint8_t m = indice >= 0 ? static_cast<std::uint8_t>(indice) : MaterialeValido();
    const bool log = LogAttivo();
    if (log) {
        Log("");
        ScriviTabella(m);
    }
    // Must come before IndiceTubo, which searches the table of the material set in the object. It
    // stays set afterwards, also when sizing fails, so that NomeTubo names the pipe from the same
    // table.
    Materiale = m;
    const double inizio = kDiametroIniziale[m];
    int i = IndiceTubo(inizio);
    if (log) {
        Log("");
        Log(" Valore iniziale DI=" + N(inizio));
        Log(" I_TAB_TUBI = " + LogIntero(i, 0));
    }
    const double fattore = 1 - 0.1 * IT;
    const auto& righe = TabellaTubi[m];
    // A flow equal to the reduced capacity still fits. Copper with a flow of 1000 starts at DI 12
    // and stops at 19 with IT 0 (1050), but goes on to 25 with IT 1, as 1050 × 0.9 = 945 is too
    // little. From IT 10 on the factor is 0 or less and every positive flow ends in the error.
    while (righe[i - 1].QN0 * fattore < Portata) {
        if (log) {
            Log("");
            Log(" PORTATA >= TAB_TUBI.QN0*(1-0.1*IT)");
            Log(" " + N(Portata) + " >= " + N(righe[i - 1].QN0) + "*" + N(fattore));
            Log(" " + N(Portata) + " >= " + N(righe[i - 1].QN0 * fattore));
        }
        // Tested before the increment, so the index never leaves the filled rows. The caller has
        // to look at Errore: the 0 returned is no diameter, and PerditaTubo would turn it into a
        // drop of 0.
        if (i >= NumeroMisure[m]) {
            if (log) {
                Log("");
                Log(" I_TAB_TUBI = massimo ;  TUBO non SUFFICIENTE");
            }
            Errore = ErroreTuboInsufficiente;
            return 0.0;
        }
        ++i;
        if (log) {
            Log("");
            Log(" Incremento(I_TAB_TUBI) = " + LogIntero(i, 0));
        }
    }
    // Callers get whole millimetres: the polyethylene row of 32.6 is returned as 33.
    // IndiceInMateriale rounds both sides and so still finds that row.
    const double DI = static_cast<double>(platform::Round(righe[i - 1].DI));
    if (log) {
        Log("");
        Log(" PORTATA <= TAB_TUBI.QN0*(1-0.1*IT)");
        Log(" " + N(Portata) + " <= " + N(righe[i - 1].QN0) + "*" + N(fattore));
        Log(" " + N(Portata) + " <= " + N(righe[i - 1].QN0 * fattore));
        Log("");
        Log(" di nodo-->collettore  DI = " + N(DI));
    }
    return DI;
}

double TC_CALCOLO2::DimensionaTubo(char materiale, std::int16_t& Errore, double Portata) {
    const DatiImpianto* d = PiantaCorrente();
    return DimensionaTubo(materiale, Errore, Portata, d ? d->IndiceTubi : 0.0);
}

// Returns a 1-based row. A diameter that matches no row gives row 1, not an error, so the result
// is always usable as an index but does not prove that the size exists.
std::uint8_t TC_CALCOLO2::IndiceInMateriale(const std::array<VoceTabellaTubi, MassimoMisure>& righe,
                                            std::uint8_t misure, double DI) {
    const std::int64_t d = platform::Round(DI);
    for (std::uint8_t r = 1; r <= misure; ++r)
        if (platform::Round(righe[r - 1].DI) == d) return r;
    return 1;
}

std::uint8_t TC_CALCOLO2::IndiceTubo(double DI) const {
    const std::uint8_t m = MaterialeValido();
    return IndiceInMateriale(TabellaTubi[m], NumeroMisure[m], DI);
}

// The name depends on the current material as well as on the diameter, so the material of the pipe
// must be set first. A diameter missing from the table yields the name of the first size.
std::string TC_CALCOLO2::NomeTubo(std::uint16_t DI) const {
    return TabellaTubi[MaterialeValido()][IndiceTubo(DI) - 1].Etichetta;
}

// Two straight lines that meet at 50, where both give 384.4, so the drop does not jump there. The
// coefficient falls as the water gets warmer: 499.21 at 7, 357.8 at 70.
double TC_CALCOLO2::CoefficienteTubo(double TMedia) {
    return TMedia > 50 ? (160 - TMedia) * 1.33 + 238.1 : 499.21 - (TMedia - 7) * 2.67;
}

double TC_CALCOLO2::PerditaTubo(char materiale, double Portata, double Leq, double DI,
                                double TMedia) {
    // A diameter of 0 has no drop to give; callers size the pipe first and never pass it.
    if (!(Portata > 0) || !(Leq > 0) || !(DI > 0)) return 0.0;
    // The result is not checked: with an unknown letter the drop is calculated for the material
    // already set. The early return above leaves both the material and MM untouched.
    ImpostaMateriale(materiale);
    // KTubo has its own material order, hence MaterialeTabella and not the index of the pipe
    // tables.
    MM = KTubo[MaterialeTabella()] * CoefficienteTubo(TMedia);
    const double q = Potenza(1.79, Portata);
    const double d = Potenza(4.83, DI);
    // Linear in the length, but doubling the flow multiplies the drop by 2^1.79, about 3.5.
    const double dp = Leq * MM * q / d;
    if (LogAttivo()) {
        Log("");
        Log(" DPTUBO = LEQ*MM*(PORTATA^1.79)/(DI^4.83) =");
        Log("        = " + N(Leq) + "*" + N(MM) + "*(" + N(Portata) + "^1.79)/(" + N(DI) +
            "^4.83) =");
        Log("        = " + N(Leq) + "*" + N(MM) + "*" + N(q) + "/" + N(d) + " =");
        Log("        = " + N(dp) + " mm c.a.");
    }
    return dp;
}

double TC_CALCOLO2::PerditaTubo(char materiale, double Portata, double Leq, double DI) {
    const DatiImpianto* d = PiantaCorrente();
    return PerditaTubo(materiale, Portata, Leq, DI, d ? d->TMedia : 0.0);
}

// Combines the valves named by the code into one Kv, turns it into a drop at the given flow and,
// for codes with a zone valve, also picks its setting label. EtichettaZona is written only in that
// last case and otherwise keeps the caller's text, also when DPI is not positive and the method
// returns at once.
double TC_CALCOLO2::PerditaValvole(char TipoCollettore, std::uint8_t CodiceValvola, double Portata,
                                   double DPI, std::string& EtichettaZona, bool Bilanciamento) {
    if (!(DPI > 0)) return 0.0;
    const ValvoleNodo v = KvValvoleNodo(TipoCollettore);
    const bool zona = CodiceZona(CodiceValvola);
    const bool log = LogAttivo();
    double kv = 0.0;
    // With network balancing only the zone valve counts. For type C, code 61 and a flow of 550 the
    // drop is (55/5.5)² = 100; without balancing the two butterfly valves add 2 × (55/10)² = 60.5,
    // which makes 160.5.
    if (Bilanciamento) {
        // The balancing valve itself is set by the network balancing.
        if (zona) {
            kv = v.Zona;
            if (log) Log(" Valvola di Zona:  Kv= " + N(kv));
        }
    } else {
        if (log) Log(" Tipo di valvola = " + LogIntero(CodiceValvola, 0));
        // Butterfly and regulating valves sit on supply and return; the others once.
        switch (CodiceValvola) {
        case 60:
            kv = KvSerie(v.Farfalla, 2);
            if (log) {
                Log(" KVFARFALLA = " + N(v.Farfalla));
                Log(" KV = sqrt(1/(2/sqr(KVFAR))) = " + N(kv));
            }
            break;
        case 61:
            kv = KvSerie(v.Farfalla, 2, v.Zona, 1);
            if (log) {
                Log(" KVFARFALLA = " + N(v.Farfalla));
                Log(" KVZONA = " + N(v.Zona));
                Log(" KV = sqrt(1/(2/sqr(KVFAR)+1/sqr(KVZONA))) = " + N(kv));
            }
            break;
        case 71:
            kv = v.Zona;
            if (log) Log(" KV = KVZONA = " + N(kv));
            break;
        case 80:
            kv = KvSerie(v.Regolazione, 2);
            if (log) {
                Log(" KVREGOLAZIONE = " + N(v.Regolazione));
                Log(" KV = sqrt(1/(2/sqr(KVREG))) = " + N(kv));
            }
            break;
        case 81:
            kv = KvSerie(v.Regolazione, 2, v.Zona, 1);
            if (log) {
                Log(" KVREGOLAZIONE = " + N(v.Regolazione));
                Log(" KVZONA = " + N(v.Zona));
                Log(" KV = sqrt(1/(2/sqr(KVREG)+1/sqr(KVZONA))) = " + N(kv));
            }
            break;
        case 90:
            kv = v.Bilanciamento;
            if (log) Log(" KV = KVBILANCIAMENTO =" + N(kv));
            break;
        case 91:
            kv = KvSerie(v.Bilanciamento, 1, v.Zona, 1);
            if (log) {
                Log(" KVBILANCIAMENTO = " + N(v.Bilanciamento));
                Log(" KVZONA = " + N(v.Zona));
                Log(" KV = sqrt(1/(1/sqr(KVBIL)+1/sqr(KVZONA))) = " + N(kv));
            }
            break;
        default: // 0 none, 70 shut-off valves, unknown codes
            break;
        }
    }
    double dp = 0.0;
    if (kv > 0) {
        // Kv is the flow in m³/h at a drop of 1 bar, about 10000 mm of water; with the flow in l/h
        // the factors reduce to the division by 10.
        dp = Quadrato(Portata / 10 / kv);
        if (log) {
            Log(" DpValvNodo = sqr(PORTATA/10/KV) =");
            Log("            = " + N(dp) + " mm c.a.");
        }
    }
    // Runs in both balancing modes and does not depend on the drop found above. Types F and G get
    // no label.
    if (zona && TipoCollettore != 'F' && TipoCollettore != 'G') {
        // The drop formula solved for Kv, with DPI as the drop to be taken up. A flow of 800 at
        // DPI 1600 gives 800/(10 × 40) = 2.0, so u is 200 and the label "3.5". Comparing rounded
        // hundredths keeps the limits exact.
        const double kvTaratura = Portata / (10 * std::sqrt(DPI));
        const std::int64_t u = platform::Round(kvTaratura * 100);
        const char* etichetta = u <= 65    ? "1.0"
                                : u <= 85  ? "1.5"
                                : u <= 95  ? "2.0"
                                : u <= 125 ? "2.5"
                                : u <= 155 ? "3.0"
                                : u <= 205 ? "3.5"
                                : u <= 255 ? "4.0"
                                : u <= 305 ? "4.5"
                                           : " A ";
        EtichettaZona = etichetta;
        if (log) {
            Log("");
            Log(" CALCOLO REGOLAZIONE della valvola di zona");
            Log(" kv dispositivo taratura = PORTATA/(sqrt(1000)*sqrt(DPI)) =");
            Log("                         = " + N(kvTaratura));
            Log(" posizione di taratura = " + EtichettaZona);
            Log("");
        }
    }
    return dp;
}

// Without a current plant balancing counts as off, and the full set of valves is used.
double TC_CALCOLO2::PerditaValvole(char TipoCollettore, std::uint8_t CodiceValvola, double Portata,
                                   double DPI, std::string& EtichettaZona) {
    const DatiImpianto* d = PiantaCorrente();
    return PerditaValvole(TipoCollettore, CodiceValvola, Portata, DPI, EtichettaZona,
                          d && d->Bilanciamento != 0);
}

double TC_CALCOLO2::KvBilanciamentoAperta(std::uint8_t Tipo) {
    switch (Tipo) {
    case 3:
        return 5.7;
    case 4:
        return 8.7;
    case 5:
        return 13.9;
    default:
        return 0.0;
    }
}

// The network calculation adds this to the total of the most disadvantaged circuit. A valve type
// without a Kv gives 0 and leaves that total as it is. Type 4 at a flow of 870 gives (87/8.7)² =
// 100.
double TC_CALCOLO2::DpValvolaBilAperta(std::uint8_t Tipo, double Portata) const {
    const double kv = KvBilanciamentoAperta(Tipo);
    if (!(kv > 0)) return 0.0;
    const double dp = Quadrato(Portata / 10 / kv);
    if (LogAttivo()) {
        Log(" DpValvBilAperta = sqr(PORTATA/10/KV) =");
        Log("              KV = " + N(kv));
        Log("         PORTATA = " + N(Portata));
        Log("                 = " + N(dp) + " mm c.a.");
    }
    return dp;
}

double TC_CALCOLO2::ContenutoAcquaTubo(double Leq, double DI) const {
    // DI is in millimetres and Leq in metres; the factor 1000 turns cubic metres into litres. Ten
    // metres of DI 20 hold 0.01² × 10000 × π = 3.14 l.
    const double litri = Quadrato(DI * 0.001 / 2) * (1000 * Leq) * std::numbers::pi;
    if (LogAttivo()) {
        Log("");
        Log(" Contenuto acqua tubo = 1000*LEQ*PI*sqr((DI*1e-3)/2) =");
        Log("                      = 1000*" + N(Leq) + "*PI*sqr((" + N(DI) + "*1e-3)/2)");
        Log("                      = " + N(litri) + " l");
        Log("");
    }
    return litri;
}

// The first class whose upper volume is not exceeded: 24 is still class 5, 25 is class 6. Volume 0
// falls into class 1, and 0 is returned above 300 l, where no class fits.
std::uint8_t TC_CALCOLO2::ClasseVaso(std::uint16_t Volume) {
    for (std::uint8_t c = 0; c < std::size(kVolumiVaso); ++c)
        if (Volume <= kVolumiVaso[c]) return static_cast<std::uint8_t>(c + 1);
    return 0;
}

// Clears only what is accumulated per size; diameters, labels and capacities stay, so the tables
// need not be filled again.
void TC_CALCOLO2::AzzeraTotali() {
    for (int m = 0; m < NumeroMateriali; ++m)
        for (int r = 0; r < NumeroMisure[m]; ++r) {
            TabellaTubi[m][r].Contatori.fill(0);
            TabellaTubi[m][r].Lunghezza = 0.0;
        }
}

// Translates the material into the order of KTubo: copper 0, polyethylene 1, multilayer 2, steel
// 3. A value outside the known materials counts as copper.
std::uint8_t TC_CALCOLO2::MaterialeTabella() const {
    switch (Materiale) {
    case Acciaio:
        return 3;
    case Polietilene:
        return 1;
    case Multistrato:
        return 2;
    default:
        return 0;
    }
}
