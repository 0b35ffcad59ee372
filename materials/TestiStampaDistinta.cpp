/*
 * Turns bill rows and amounts into the finished strings the print shows, without touching layout.
 * Row cells and the total line both take their currency text from TestoValuta, so rounding and
 * separators agree across the bill. The functions keep no state between calls, so they can run in
 * any order.
 */
#include "materials/TestiStampaDistinta.h"

#include "model/Stringhe.h"

#include <cmath>
#include <cstdio>

std::string SottotitoloStampaDistinta(std::uint16_t impianto) {
    if (impianto == 0) return "Globale";
    return "Impianto n. " + FormattaNumero("@##", impianto);
}

std::string TestoValuta(double importo) {
    // An infinite or NaN amount prints as "€ 0,00"; the digit splitting below needs a plain
    // number.
    if (!std::isfinite(importo)) importo = 0.0;
    const double valore = std::fabs(importo);
    // The first call only measures, because a large double can need hundreds of digits.
    std::string cifre(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.2f", valore)), '\0');
    std::snprintf(cifre.data(), cifre.size() + 1, "%.2f", valore);
    const std::size_t punto = cifre.find('.');
    const std::string intero = cifre.substr(0, punto);
    std::string gruppi;
    for (std::size_t i = 0; i < intero.size(); ++i) {
        // A separator goes in when the digits left are a multiple of three: "1234" gets it at i =
        // 1, giving "1.234".
        if (i > 0 && (intero.size() - i) % 3 == 0) gruppi += '.';
        gruppi += intero[i];
    }
    // The sign follows the rounded text, so -0.004 prints "€ 0,00" without a minus.
    const bool negativo = importo < 0.0 && cifre != "0.00";
    return std::string(negativo ? "-" : "") + "€ " + gruppi + "," + cifre.substr(punto + 1);
}

std::vector<TestiRigaDistinta> TestiRigheDistinta(const std::vector<RecRigaDistinta>& righe,
                                                  bool celleCostoVuote) {
    std::vector<TestiRigaDistinta> testi;
    testi.reserve(righe.size());
    int numero = 1;
    for (const RecRigaDistinta& riga : righe) {
        TestiRigaDistinta t;
        t.Titolo = riga.Tipo == TipoRigaDistinta::Titolo;
        t.Codice = riga.Codice;
        t.Descrizione = riga.Descrizione;
        t.Unita = riga.Unita;
        if (!t.Titolo) {
            t.Numero = FormattaNumero("###", numero++);
            t.Quantita = FormattaNumero("#####", riga.Quantita);
            if (!celleCostoVuote) {
                t.CostoUnitario = TestoValuta(riga.PrezzoUnitario);
                t.Totale = TestoValuta(riga.Importo());
            }
        }
        testi.push_back(std::move(t));
    }
    return testi;
}

std::optional<TestiTotaleDistinta>
TestiTotaleStampaDistinta(double totale, bool costoTotaleGenerale, bool celleCostoVuote) {
    // A total line without its value would only end the bill with an empty cell.
    if (!costoTotaleGenerale || celleCostoVuote) return std::nullopt;
    TestiTotaleDistinta t;
    t.Valore = TestoValuta(totale);
    return t;
}
