/*
 * Turns calculation records into the text of table cells, one function per table with the column
 * number as selector, plus a matching test for red text. The functions keep no state: a cell
 * depends only on its arguments and on the global display factors. In the branch and ring tables
 * an error code replaces the calculated columns with the code or dots, while the input columns
 * stay readable. The colour tests repeat those column ranges, so moving a column means changing
 * both functions of the pair. An unknown column gives an empty string.
 */
#include "ui/CellePagine.h"

#include "calc/CalcoloCollettore.h"
#include "calc/ErroriCalcolo.h"
#include "model/ColAnelloRecord.h"
#include "model/CollettoreRecord.h"
#include "model/Globali.h"
#include "model/Stringhe.h"
#include "model/Tronchi.h"
#include "platform/Numbers.h"

#include <algorithm>

namespace {

const char* const kPuntini = "....";

// The suffix marks a forced value: 16 gives "16", or "16i" when forced.
std::string Diametro(std::uint16_t di, bool forzato) {
    return std::to_string(di) + (forzato ? "i" : "");
}

} // namespace

std::string CellePagine::Scarto(double richiesta, double resa) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values,
    // before the division.
    if (!(richiesta > 0.0)) return {};
    // Needed 1000 and output 1100 give 10; output 3000 would give 200 and is held at 99, so that
    // two digits are enough.
    const double p = std::clamp((resa - richiesta) / richiesta * 100.0, -99.0, 99.0);
    return FormattaNumero("+##", p) + "%";
}

std::string CellePagine::Derivazione(const DerivazioneCollettore& d, int n, int colonna) {
    const bool errore = d.CodiceErrore != 0;
    // The body type, derived from its code, decides what columns 10 to 12 mean; types other than
    // 0, 1 and 2 leave them empty.
    const int tipo = TipoCorpoDaCodice(d.CodiceCorpo);
    switch (colonna) {
    case 0:
        return FormattaNumero("@#", n);
    case 1:
        return d.Etichetta;
    case 2:
        return d.Descrizione;
    case 3:
        return FormattaNumero("###.#", d.TemperaturaAmbiente);
    case 4:
        return FormattaNumero("######", d.Potenza * FattorePotenza);
    case 5:
        return FormattaNumero("###.#", d.Lunghezza);
    case 6:
        return d.CodiceCorpo;
    case 7:
        return std::to_string(d.Valvola);
    case 8:
        // With an error, this column and the next read together as "Err" and the code, and the
        // remaining calculated columns show dots.
        if (errore) return "Err";
        return FormattaNumero("####", d.Portata) +
               (d.Flag & DerivazioneCollettore::FlagPortataForzata ? "i" : "");
    case 9:
        if (errore) return std::to_string(d.CodiceErrore);
        return Diametro(d.Diametro, d.Flag & DerivazioneCollettore::FlagDiametroForzato);
    case 10:
        if (errore) return kPuntini;
        if (tipo == 0 || tipo == 1)
            return FormattaNumero("######", d.PotenzaNominale * FattorePotenza);
        // For type 2 this cell is only a label; its value, the effective temperature difference,
        // stands in the next column.
        if (tipo == 2) return "dte(K) =";
        return {};
    case 11:
        if (errore) return kPuntini;
        if (tipo == 0) return std::to_string(d.Elementi);
        if (tipo == 1) return Scarto(d.PotenzaNominale, d.QnCorpo);
        if (tipo == 2) return FormattaNumero("###.#", d.SaltoTermicoEffettivo);
        return {};
    case 12:
        if (errore) return kPuntini;
        // The stored length is divided by 1000 for display: 1250 is shown as 1.25.
        if (tipo == 0 || tipo == 1) return FormattaNumero("###.##", d.LunghezzaCorpo / 1000.0);
        return {};
    case 13:
        if (errore) return kPuntini;
        return d.Taratura;
    default:
        return {};
    }
}

bool CellePagine::DerivazioneRossa(const DerivazioneCollettore& d, int colonna) {
    return d.CodiceErrore != 0 && colonna >= 8 && colonna <= 13;
}

std::string CellePagine::Anello(const RecAnello& a, int n, int colonna) {
    const bool errore = a.CodiceErrore != 0;
    switch (colonna) {
    case 0:
        return FormattaNumero("@#", n);
    case 1:
        return a.TestoAnello;
    case 2:
        return FormattaNumero("##.#", a.Lunghezza);
    case 3:
        if (errore) return kPuntini;
        return Diametro(a.Diametro, a.Flag & RecAnello::FlagDiametroForzato);
    case 4:
        if (errore) return kPuntini;
        return a.Taratura;
    case 5:
        // Only codes 103 and 255 are spelled out, as "E103" or "E255"; other errors show dots
        // here, so their number does not appear in the table.
        if (a.CodiceErrore == 103 || a.CodiceErrore == 255)
            return "E" + std::to_string(a.CodiceErrore);
        if (errore) return "...";
        return FormattaNumero("####", a.Portata);
    case 6:
        if (errore) return kPuntini;
        return FormattaNumero("#####", a.Potenza * FattorePotenza);
    default:
        return {};
    }
}

bool CellePagine::AnelloRosso(const RecAnello& a, int colonna) {
    return a.CodiceErrore != 0 && colonna >= 3 && colonna <= 6;
}

// The leading :: is required: inside the class the plain name means this function and hides the
// record type.
std::string CellePagine::DerivazioneAnello(const ::DerivazioneAnello& d, int n, int colonna) {
    const bool errore = d.CodiceErrore != 0;
    const int tipo = TipoCorpoDaCodice(d.CodiceCorpo);
    switch (colonna) {
    case 0:
        return FormattaNumero("@#", n);
    case 1:
        return d.Etichetta;
    case 2:
        return d.Descrizione;
    case 3:
        return FormattaNumero("##.#", d.TemperaturaAmbiente);
    case 4:
        return FormattaNumero("#####", d.Potenza * FattorePotenza);
    case 5:
        return d.CodiceCorpo;
    case 6:
        return std::to_string(d.Valvola);
    case 7:
        if (errore) return "Err";
        return FormattaNumero("######", d.PotenzaNominale * FattorePotenza);
    case 8:
        // The error takes precedence over the body type, so the code appears even where a type
        // other than 0 or 1 would leave the cell empty.
        if (errore) return std::to_string(d.CodiceErrore);
        if (tipo == 0) return std::to_string(d.Elementi);
        if (tipo == 1) return Scarto(d.PotenzaNominale, d.QnCorpo);
        return {};
    case 9:
        if (errore) return kPuntini;
        return FormattaNumero("###.##", d.LunghezzaCorpo / 1000.0);
    case 10:
        if (errore) return kPuntini;
        return FormattaNumero("###.##", d.TemperaturaIngresso);
    default:
        return {};
    }
}

bool CellePagine::DerivazioneAnelloRossa(const ::DerivazioneAnello& d, int colonna) {
    return d.CodiceErrore != 0 && colonna >= 7 && colonna <= 10;
}

std::string CellePagine::Uscita(const UscitaNodo& u, int colonna, const std::string& mascheraDp,
                                bool reteSuperata) {
    // The flow and drops of a stopped calculation are not those of the manifold's data.
    if (colonna >= 1 && CalcoloFermatoPrimaDeiRisultati(u.CodiceErroreCollettore))
        return colonna == 1 ? SiglaErroreCalcolo(u.CodiceErroreCollettore) : std::string();
    // Column 1 still shows the flow when the network is out of date, because it belongs to the
    // manifold's own calculation. The stopped-calculation test comes first, so an error label is
    // shown in either case.
    if (colonna >= 2 && reteSuperata) return {};
    switch (colonna) {
    case 0:
        return FormattaNumero("@##", u.Numero);
    case 1:
        return FormattaNumero("#####", u.PortataCollettore);
    case 2:
        return FormattaNumero(mascheraDp, u.PerditaTotale / FattorePressione);
    case 3:
        // A drop of zero or less leaves the cell empty instead of printing a zero.
        return u.PerditaCircuito > 0.0
                   ? FormattaNumero(mascheraDp, u.PerditaCircuito / FattorePressione)
                   : std::string();
    case 4:
        return u.KvRichiesto > 0.001 ? FormattaNumero("##.##", u.KvRichiesto) : std::string();
    case 5:
        // The value 4.0 is a marker shown as "A" and is tested before the Kv, so it appears even
        // when the required Kv is too small to be shown. The comparison is exact: 3.99 is
        // formatted as a number.
        if (u.PortataPreregolazione == 4.0) return "A";
        if (u.KvRichiesto <= 0.001) return {};
        return FormattaNumero("##.##", u.PortataPreregolazione);
    case 6:
        return u.DimensioneValvola != 0 ? FormattaNumero("##", u.DimensioneValvola) : std::string();
    default:
        return {};
    }
}

bool CellePagine::UscitaRossa(const UscitaNodo& u, int colonna) {
    // Uses the same test as Uscita, so red text and error label appear together.
    return colonna == 1 && CalcoloFermatoPrimaDeiRisultati(u.CodiceErroreCollettore);
}

std::string CellePagine::NumeroNodo(int numero) {
    // The mask is chosen for each number separately, so in a caption run 105 takes the three-place
    // mask while node 12 keeps the two-place one.
    return FormattaNumero(numero < 100 ? "@#" : "@##", numero);
}

std::string CellePagine::DidascaliaTronco(int tronco, int nodoIniziale, int nodoFinale) {
    return NumeroNodo(tronco) + ":" + NumeroNodo(nodoIniziale) + "-" + NumeroNodo(nodoFinale);
}

std::string CellePagine::ImmagineEquipaggio(char tipo, char verso, std::uint8_t valvolaNodo,
                                            bool anelli) {
    // The plant kind only selects this fallback picture, used for type G and for valve codes or
    // types without a picture of their own.
    const std::string predefinito = anelli ? "min_2rad_anello" : "min_2rad_talvo";
    if (tipo == 'G') return predefinito;
    // The valve code becomes a row from 0 to 3, which indexes the digit tables below; both need an
    // entry for each row.
    int riga;
    switch (valvolaNodo) {
    case 70:
        riga = 0;
        break;
    case 71:
        riga = 1;
        break;
    case 90:
        riga = 2;
        break;
    case 91:
        riga = 3;
        break;
    default:
        return predefinito;
    }
    char lettera;
    int cifra;
    // The digits do not follow the row order. Type C with valve 71 is row 1, digit 3, giving
    // "min_equip_c3"; type A with direction A and valve 70 is row 0, digit 4, giving
    // "min_equip_a4".
    static const int kCDEF[] = {1, 3, 2, 4};
    static const int kABHI[] = {4, 3, 2, 1};
    switch (tipo) {
    case 'C':
    case 'D':
        lettera = 'c';
        cifra = kCDEF[riga];
        break;
    case 'E':
        lettera = 'e';
        cifra = kCDEF[riga];
        break;
    case 'F':
        lettera = 'f';
        cifra = kCDEF[riga];
        break;
    case 'A':
    case 'B':
    case 'H':
    case 'I':
        // Only these four types depend on the supply direction; any value other than 'A' selects
        // the b pictures.
        lettera = verso == 'A' ? 'a' : 'b';
        cifra = kABHI[riga];
        break;
    default:
        return predefinito;
    }
    return std::string("min_equip_") + lettera + static_cast<char>('0' + cifra);
}
