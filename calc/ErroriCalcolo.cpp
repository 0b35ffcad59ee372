/*
 * Turns the codes that calculations leave behind into the message and number a user sees, and
 * composes the emitter texts of a branch. One constant table serves the code lookups: a linear
 * search finds the row, and the message, the short label, the error panel and the status-bar check
 * build on it. Signed codes are reinterpreted as unsigned 16-bit for the search, so a negative one
 * finds no row and is shown as it came. The emitter texts do not use the table; they come from the
 * archive passed in and from the valve code.
 */
#include "calc/ErroriCalcolo.h"

#include "calc/Calcola1.h"
#include "calc/CalcolaAnello.h"
#include "model/CorpoCS.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Stringhe.h"
#include "model/Vocabolario.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::string_view kCorpoMancante = "il corpo scaldante CS non esiste in archivio";

// Builds a row for a single code: Da and A are equal, so the range test matches that value alone.
constexpr VoceErroreCalcolo V(std::uint16_t codice, std::uint16_t mostrato,
                              std::string_view messaggio) {
    return {codice, codice, mostrato, messaggio};
}

// The number shown often differs from the code and cannot be searched back: 1106 appears as 300,
// and both ranges of missing emitters appear as 310.
constexpr std::array kErrori{
    V(103, 103, "leq deve essere > 1.5 m"),
    V(104, 104, "TA deve essere compresa in (10..26)°C"),
    V(105, 105, "Potenza derivazione <=0"),
    // A fan coil's given flow, and the output per section of a sectional radiator.
    V(108, 108, "Portata derivazione <=0"),
    V(109, 109, "Qn corpo scaldante <=0"),
    // A ring's flow, and an emitter of a ring whose mean water temperature is not above the
    // room's.
    V(110, 110, "Portata anello <=0"),
    V(122, 122, "Temp. media corpo scaldante <= TA"),
    V(150, 150, "portata tronco<=0"),
    V(151, 151, "AltreLeq < 0"),
    V(152, 152, "kv < 0"),
    V(160, 160, "leq principale<0"),
    V(161, 161, "Pressione-h/10<=0"),
    V(162, 162, "Pressione<=0"),
    V(163, 163, "Portata complessiva<0"),
    V(164, 164, "Ulteriori portate<0"),
    V(255, 255, "Dp imposto insufficiente"),
    V(1101, 303, " Se Tc=\"E\" o \"F\" ===> Valv= 1 o 2 o 5 o 6"),
    V(1102, 304, " Se Tc=\"A\",\"B\",\"C\",\"D\",\"G\",\"H\",\"I\" ===> Valv= 1 .. 4 "),
    V(1103, 305, " Quando Tc=G (Nessun collettore) al max. 2 derivazioni"),
    V(1104, 306, " Se Temp. mandata < 35 °C ===> tutti i corpi scaldanti = FanCoil"),
    V(1105, 301,
      " Per il collettore complanare [Tc=\"A\",\"H\",\"B\",\"I\"] non vale [VA=O orizzontale]"),
    V(1106, 300, " Nel caso di una sola derivazione impostare Tc=G"),
    V(1107, 307, " Nel caso di nessun collettore ValNodo=0"),
    V(1108, 308, " Usare collettore da 1\" tipo B o I per derivazioni DI>=16"),
    V(1109, 309, " Usare collettore tipo E o F per derivazioni DI>=16"),
    V(1110, 311, " Se Tc=(\"A\",\"H\",\"B\",\"I\") e VA=\"B\" =====> max. 10 derivazioni"),
    V(1200, 312, " Collettore insufficiente; portata>limite : sdoppiare o Dec(IT)"),
    V(1400, 314, " TC not in [C..G]"),
    V(1401, 302, " TC in [E,F] e VA<>O"),
    V(1402, 315, " TC in [C..F] e TotAnelli=1; usare TC=G"),
    V(1403, 316, " TC=G e TotAnelli>1; usare TC=[C..F]"),
    V(1450, 106, " Dpi deve essere compreso in (300..7000) mm c.a."),
    V(1451, 107, " Dpi deve essere compreso in (300..15000) mm c.a."),
    V(1460, 317, " Salto termico DT deve essere > 0"),
    // Emitter missing from the archive: 10000 + branch of a standard manifold, or
    // 10000 + 100 × ring + emitter of a ring manifold.
    VoceErroreCalcolo{10001, 10011, 310, kCorpoMancante},
    VoceErroreCalcolo{10101, 10907, 310, kCorpoMancante},
    V(20000, 213, " Errore nelle derivazioni"),
};

// The build stops if a row ends before the preceding row begins, so a new code belongs at its
// numeric place.
static_assert(std::is_sorted(kErrori.begin(), kErrori.end(),
                             [](const auto& a, const auto& b) { return a.A < b.Da; }));

constexpr std::size_t kMassimoPrefisso = 15;
constexpr int kMassimoCodice = 4;
constexpr int kMassimoValvola = 2;

// Valve text of a branch's valve code, by manifold kind; 0 when the code has none.
std::int32_t TestoValvola(std::uint8_t valvola, bool anelli, char tipo) {
    // On a ring manifold tipo is ignored. On the others the same valve code can have a text for
    // one group of types alone: 5 gives 1204 on E and F but 0 elsewhere, while 3 gives 1202
    // elsewhere but 0 on E and F.
    if (anelli) {
        switch (valvola) {
        case 7:
            return 1206;
        case 8:
            return 1207;
        case 9:
            return 1208;
        }
        return 0;
    }
    if (tipo == 'E' || tipo == 'F') {
        switch (valvola) {
        case 1:
            return 1200;
        case 2:
            return 1201;
        case 5:
            return 1204;
        case 50:
            return 1214;
        case 6:
            return 1205;
        }
        return 0;
    }
    switch (valvola) {
    case 1:
        return 1200;
    case 2:
        return 1201;
    case 3:
        return 1202;
    case 4:
        return 1203;
    case 40:
        return 1213;
    }
    return 0;
}

} // namespace

std::span<const VoceErroreCalcolo> TabellaErroriCalcolo() {
    return kErrori;
}

const VoceErroreCalcolo* CercaErroreCalcolo(std::uint16_t Codice) {
    // Both ends of a range belong to it: 10005 falls in 10001..10011, while 10050 lies between two
    // ranges and yields null.
    for (const VoceErroreCalcolo& v : kErrori)
        if (Codice >= v.Da && Codice <= v.A) return &v;
    return nullptr;
}

std::string SiglaErroreCalcolo(std::int16_t Codice) {
    // Code 1450 gives "E106", its shown number; -1 becomes 65535 for the search, finds no row and
    // gives "E-1".
    const VoceErroreCalcolo* v = CercaErroreCalcolo(static_cast<std::uint16_t>(Codice));
    return "E" + std::to_string(v ? static_cast<int>(v->Mostrato) : static_cast<int>(Codice));
}

std::string TestoErroreCalcolo(std::uint16_t& Codice) {
    const VoceErroreCalcolo* v = CercaErroreCalcolo(Codice);
    if (!v) return {};
    // Overwrites the caller's code, so the same variable must not be looked up twice: 1450 becomes
    // 106, which has no row, and a second call would return an empty text.
    Codice = v->Mostrato;
    return std::string(v->Messaggio);
}

std::string TestoErroreCalcolo(std::uint16_t& Codice, std::uint8_t sistemaUnita) {
    // Kept because the next call replaces Codice with the shown number, while the Dpi comparisons
    // below need the calculation's own code.
    const std::uint16_t codice = Codice;
    std::string testo = TestoErroreCalcolo(Codice);
    if (sistemaUnita != 1) return testo;
    // The Dpi field shows kPa in SI units: its range too.
    double minimo = 0;
    double massimo = 0;
    if (codice == static_cast<std::uint16_t>(TC_CALCOLA1::ErroreDpi)) {
        minimo = TC_CALCOLA1::DpiMinimo;
        massimo = TC_CALCOLA1::DpiMassimo;
    } else if (codice == static_cast<std::uint16_t>(TC_CALCOLA_ANE::ErroreDpi)) {
        minimo = TC_CALCOLA_ANE::DpiMinimo;
        massimo = TC_CALCOLA_ANE::DpiMassimo;
    } else {
        return testo;
    }
    // Replaces only the text; Codice already holds the shown number from the table, which is the
    // same in both unit systems.
    return " Dpi deve essere compreso in (" + IntervalloPressione(minimo, massimo, 1) + ") " +
           UnitaPressione(1);
}

bool MessaggioErroreCalcolo(std::string_view testo) {
    // Blanks are stripped before and after the bar because many messages start with a space, so a
    // panel hint reads "| Dpi deve...". Both sides of each comparison go through this, and a
    // single bar is removed.
    const auto pulito = [](std::string_view t) {
        const auto blank = [](char c) { return c == ' ' || c == '\t'; };
        while (!t.empty() && blank(t.front())) t.remove_prefix(1);
        if (!t.empty() && t.front() == '|') t.remove_prefix(1);
        while (!t.empty() && blank(t.front())) t.remove_prefix(1);
        while (!t.empty() && blank(t.back())) t.remove_suffix(1);
        return t;
    };
    const std::string_view t = pulito(testo);
    // Also covers the bare "|" that the panel produces for a code without a message.
    if (t.empty()) return false;
    for (const VoceErroreCalcolo& v : kErrori) {
        if (pulito(v.Messaggio) == t) return true;
        // A fresh copy for each row, since the call below overwrites it. The first code stands for
        // the whole range, which shares one message.
        std::uint16_t codice = v.Da;
        if (pulito(TestoErroreCalcolo(codice, 1)) == t) return true;
    }
    return false;
}

PannelloErrore PannelloErroreCalcolo(std::int16_t Codice, std::int16_t Modo,
                                     const DatiImpianto& impianto, std::uint8_t sistemaUnita) {
    std::string prefisso;
    // A new record holds 0 where a blank means "no error": neither records one.
    const char tipo = impianto.TipoErrore;
    // Prepared whatever the page, but it becomes the caption only when Modo is 3.
    if (impianto.SegnalaErrori != 0 && tipo != ' ' && tipo != '\0')
        prefisso =
            StrSinistra(" E : " + std::string(1, tipo) + impianto.NumeroErrore, kMassimoPrefisso);

    std::uint16_t codice = static_cast<std::uint16_t>(Codice);
    PannelloErrore p;
    // Has to run before mostrato is computed, because it turns codice into the shown number.
    // Codice itself stays intact for the row test that follows.
    p.Suggerimento = "|" + TestoErroreCalcolo(codice, sistemaUnita);
    // A code without a row is shown as it is, sign included.
    const double mostrato = CercaErroreCalcolo(static_cast<std::uint16_t>(Codice))
                                ? static_cast<double>(codice)
                                : static_cast<double>(Codice);
    // Nothing to report: the panel stays hidden with an empty caption, though the hint still holds
    // "|".
    if (mostrato == 0 && prefisso.empty()) return p;
    // The plant's recorded error wins over the element's code in the caption only; the hint keeps
    // the message of Codice. On the other pages a zero code leaves the panel hidden even when the
    // plant has a recorded error.
    if (!prefisso.empty() && Modo == 3) {
        p.Visibile = true;
        p.Didascalia = prefisso;
    } else if (mostrato != 0) {
        p.Visibile = true;
        // The number is formatted in a fixed-width field, so its padding is removed: 1450 is
        // captioned " E : 106".
        p.Didascalia = " E : " + StrPulisci(FormattaNumero("######", mostrato), kPulisciTuttiSpazi);
    }
    return p;
}

TestiCorpoScaldante DescriviCorpoScaldante(TC_CORPO_CS& archivio, std::string_view CodiceCS,
                                           std::uint8_t Valvola, bool Anelli, char TipoCollettore) {
    TestiCorpoScaldante t;
    std::string codice = StrSinistra(CodiceCS, kMassimoCodice);
    if (archivio.Esiste(codice)) {
        t.Testo = archivio.Descrizione(codice) + "\r" +
                  FormattaNumero("Qn (W) = ########.#", archivio.Qn(codice));
        const int numero = static_cast<int>(TC_CORPO_CS::AnalizzaCodice(codice).Numero);
        // Kinds other than E, P and V show just the description and Qn. The number parsed from the
        // code selects the archive entry for the extra value.
        switch (codice.front()) {
        case 'E':
            t.Testo += FormattaNumero(" ; n = ##.##", archivio.EsponenteElemento(numero));
            break;
        case 'P':
            t.Testo += FormattaNumero(" ; n = ##.##", archivio.EsponentePiastra(numero));
            break;
        case 'V':
            t.Testo += FormattaNumero(" ; Pot. frigor. (W) = #########",
                                      archivio.PotenzaFrigorifera(numero));
            break;
        }
    } else {
        t.Testo = "Nuovo da costruire";
    }
    t.Codice = codice;
    // Closes up the runs of spaces that the fixed-width number formats leave in the text.
    t.Testo = StrPulisci(t.Testo, kPulisciSpaziMultipli);
    t.CodiceValvola = StrSinistra(std::to_string(Valvola), kMassimoValvola);
    // A result of 0 means the valve code has no text on this manifold, and the description stays
    // empty.
    if (const std::int32_t testo = TestoValvola(Valvola, Anelli, TipoCollettore))
        t.DescrizioneValvola = DescrizioneCodice(testo);
    return t;
}
