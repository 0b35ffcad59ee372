#pragma once
// What the bill print says: the page header, the texts of every row's cells and the total
// line. The page layout (fonts, columns, boxes, shading, page breaks) is the report's.

#include "materials/RigaDistinta.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* TitoloStampaDistinta = "DISTINTA DEI MATERIALI E DELLE OPERE";

// The titles of the seven print columns (see T_DISTINTA::LarghezzaColonna).
inline constexpr std::array<const char*, 7> TitoliColonneDistinta{
    "n.", "Co", "Descrizione", "U.M.", "Q", "Costo unitario", "Totale"};

// "Impianto n. 012", or "Globale" for plant 0.
std::string SottotitoloStampaDistinta(std::uint16_t impianto);

// An amount as currency with two decimals: "€ 1.234,56", "-€ 3,00".
std::string TestoValuta(double importo);

// The cells of one row. A heading row has no number, quantity or costs; the costs are empty
// as well when the setting CelleCostoVuote is on.
struct TestiRigaDistinta {
    bool Titolo = false;
    std::string Numero; // mask "###"
    std::string Codice;
    std::string Descrizione;
    std::string Unita;
    std::string Quantita;      // mask "#####"
    std::string CostoUnitario; // currency
    std::string Totale;        // quantity x unit price, without the percentage
};

// The cells of every row in list order; the row numbers count from 1 and skip heading rows.
std::vector<TestiRigaDistinta> TestiRigheDistinta(const std::vector<RecRigaDistinta>& righe,
                                                  bool celleCostoVuote);

// The total line: the label "Totale =" and the value, printed only when the job's
// CostoTotaleGenerale is set and CelleCostoVuote is off; otherwise there is no total line.
struct TestiTotaleDistinta {
    std::string Etichetta = "Totale =";
    std::string Valore;
};
std::optional<TestiTotaleDistinta>
TestiTotaleStampaDistinta(double totale, bool costoTotaleGenerale, bool celleCostoVuote);
