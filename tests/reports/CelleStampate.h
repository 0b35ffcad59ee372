#pragma once
// The printed cells of a report's table checked column by column against one hand-worked row:
// every cell's text, its units, the mask it was printed by and the column it stands in, in
// both unit systems.
//
// A test that looks for a few texts of a page lets a wrong mask, a wrong conversion factor, a
// unit label or two values swapped between columns through in every cell it does not name.
// Here a table lists every column of the report's table (title, units in each system, mask,
// the hand-worked text); the page's row must hold exactly those texts in that order, and each
// value and unit must stand in the cell of its title: the same left and right edges, read from
// the cell's box lines or shade in the recording (the tables are printed with their lines on).

#include "platform/Cp1252.h"
#include "platform/ReportDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// The two unit systems, as the job's SistemaUnita holds them; tables list TECNICO first.
inline constexpr std::uint8_t kTecnico = 0;
inline constexpr std::uint8_t kInternazionale = 1;

// One printed cell: its text and, when its box lines or shade show them, its left and right
// edges (device dots in a recording, twips in an RTF file).
struct CellaStampata {
    std::string testo;
    std::optional<std::pair<int, int>> bordi;
};
using RigaStampata = std::vector<CellaStampata>;

struct ColonnaStampata {
    // The title cell's text; nullopt for a title cell entered without a text.
    std::optional<std::string> titolo;
    // The units row, TECNICO then INTERNAZIONALE.
    std::array<std::string, 2> unita;
    // The picture the value is printed by ('#' or '@' a digit place, '.' the decimal point),
    // "TECNICO|INTERNAZIONALE" where the systems differ; empty for a text.
    std::string maschera;
    // The hand-worked cell, TECNICO then INTERNAZIONALE.
    std::array<std::string, 2> atteso;
};

// The rows of recorded pages: texts printed one after the other on one baseline, with the
// edges of the cell each was printed in (the last shade or horizontal box line drawn since the
// previous text).
inline std::vector<RigaStampata> RigheStampate(const platform::ReportDocument& d) {
    std::vector<RigaStampata> righe;
    for (const platform::ReportPage& p : d.pages) {
        std::optional<std::pair<int, int>> bordi;
        std::optional<int> y;
        for (const platform::ReportItem& item : p.items) {
            if (const auto* o = std::get_if<platform::Operation>(&item)) {
                if (o->kind == platform::OperationKind::FillRect)
                    bordi = std::pair{o->rect.left, o->rect.right};
                if (o->kind == platform::OperationKind::Line && o->points.size() == 2 &&
                    o->points[0].y == o->points[1].y) {
                    // Lines run one dot past their end.
                    const auto [a, b] = std::minmax(o->points[0].x, o->points[1].x);
                    bordi = std::pair{a, b - 1};
                }
            } else if (const auto* t = std::get_if<platform::TextItem>(&item)) {
                if (!y || *y != t->origin.y) righe.emplace_back();
                y = t->origin.y;
                righe.back().push_back({t->text, bordi});
                bordi.reset();
            }
        }
    }
    return righe;
}

namespace celle_stampate {

// The text of the runs of an RTF cell, escapes decoded.
inline std::string TestoRtf(const std::string& s) {
    std::string out1252;
    bool testo = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '{') {
            // A run: control words up to the blank that ends them, then its text.
            const std::size_t blank = s.find(' ', i);
            if (blank == std::string::npos) break;
            i = blank;
            testo = true;
        } else if (c == '}') {
            testo = false;
        } else if (testo && c == '\\' && i + 1 < s.size()) {
            const char n = s[i + 1];
            if (n == '\'' && i + 3 < s.size()) {
                out1252 += static_cast<char>(std::strtol(s.substr(i + 2, 2).c_str(), nullptr, 16));
                i += 3;
            } else if (n == '\\' || n == '{' || n == '}') {
                out1252 += n;
                ++i;
            } else if (s.compare(i, 5, "\\tab ") == 0) {
                out1252 += '\t';
                i += 4;
            } else {
                const std::size_t fine = s.find('?', i);
                if (fine == std::string::npos) break;
                i = fine; // a \u escape stands for a character 1252 lacks
                out1252 += '?';
            }
        } else if (testo) {
            out1252 += c;
        }
    }
    return platform::Utf8From1252(out1252);
}

} // namespace celle_stampate

// The rows of the tables of an RTF file: one row a table row, one cell a cell holding runs,
// with its edges in twips (the filler cells over the gaps between tab stops left out).
inline std::vector<RigaStampata> RigheRtf(const std::string& rtf) {
    std::vector<RigaStampata> righe;
    for (std::size_t at = rtf.find("\\trowd"); at != std::string::npos;
         at = rtf.find("\\trowd", at + 1)) {
        const std::size_t fine = rtf.find("\\row\n", at);
        if (fine == std::string::npos) break;
        std::istringstream linee(rtf.substr(at, fine - at));
        std::vector<int> bordi;
        const std::size_t sinistra = rtf.find("\\trleft", at);
        int x = std::atoi(rtf.c_str() + sinistra + 7);
        RigaStampata riga;
        std::size_t cella = 0;
        for (std::string l; std::getline(linee, l);) {
            const std::size_t cx = l.rfind("\\cellx");
            if (cx != std::string::npos && l.rfind("\\pard", 0) != 0) {
                bordi.push_back(std::atoi(l.c_str() + cx + 6));
                continue;
            }
            if (l.rfind("\\pard\\plain\\intbl", 0) != 0) continue;
            const int destra = cella < bordi.size() ? bordi[cella] : x;
            const int da = x;
            x = destra;
            ++cella;
            const std::size_t runs = l.find('{');
            if (runs == std::string::npos) continue; // a filler, or a cell entered without text
            riga.push_back({celle_stampate::TestoRtf(l.substr(runs)), std::pair{da, destra}});
        }
        righe.push_back(std::move(riga));
    }
    return righe;
}

namespace celle_stampate {

inline std::vector<std::string> Testi(const RigaStampata& r) {
    std::vector<std::string> t;
    for (const CellaStampata& c : r) t.push_back(c.testo);
    return t;
}

inline std::string Elenco(const std::vector<RigaStampata>& righe) {
    std::string s;
    for (const RigaStampata& r : righe) {
        for (const CellaStampata& c : r) s += "[" + c.testo + "]";
        s += "\n";
    }
    return s;
}

// The hand-worked text agrees with its picture: as many decimals, no more integer digits than
// the picture has places. Texts that are no number ("---", "A", labels) are not measured.
inline void ControllaMaschera(std::string maschera, const std::string& testo,
                              std::uint8_t sistema) {
    if (const std::size_t barra = maschera.find('|'); barra != std::string::npos)
        maschera = sistema == kTecnico ? maschera.substr(0, barra) : maschera.substr(barra + 1);
    if (maschera.empty()) return;
    const std::size_t inizio = testo.find_first_not_of(' ');
    if (inizio == std::string::npos) return;
    std::size_t fine = inizio;
    if (testo[fine] == '-') ++fine;
    while (fine < testo.size() &&
           (std::isdigit(static_cast<unsigned char>(testo[fine])) || testo[fine] == '.'))
        ++fine;
    const std::string numero = testo.substr(inizio, fine - inizio);
    if (numero.find_first_of("0123456789") == std::string::npos) return;
    const auto parti = [](const std::string& s, char cifra) {
        const std::size_t punto = s.find('.');
        const auto conta = [&](std::size_t da, std::size_t a) {
            return std::count_if(s.begin() + static_cast<std::ptrdiff_t>(da),
                                 s.begin() + static_cast<std::ptrdiff_t>(a),
                                 [&](char c) { return c == cifra || (cifra == '#' && c == '@'); });
        };
        return punto == std::string::npos ? std::pair{conta(0, s.size()), std::ptrdiff_t{0}}
                                          : std::pair{conta(0, punto), conta(punto + 1, s.size())};
    };
    const auto [interiM, decimaliM] = parti(maschera, '#');
    std::string cifre = numero;
    std::replace_if(
        cifre.begin(), cifre.end(),
        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }, '#');
    const auto [interiT, decimaliT] = parti(cifre, '#');
    EXPECT_EQ(decimaliT, decimaliM) << "\"" << testo << "\" has not the decimals of " << maschera;
    EXPECT_LE(interiT, interiM) << "\"" << testo << "\" does not fit " << maschera;
}

inline void ControllaBordi(const CellaStampata& cella, const CellaStampata& titolo,
                           const char* riga) {
    ASSERT_TRUE(titolo.bordi) << "title \"" << titolo.testo << "\" without box lines";
    ASSERT_TRUE(cella.bordi) << riga << " cell \"" << cella.testo << "\" without box lines";
    EXPECT_NEAR(cella.bordi->first, titolo.bordi->first, 1)
        << riga << " cell \"" << cella.testo << "\" is not under its title's left edge";
    EXPECT_NEAR(cella.bordi->second, titolo.bordi->second, 1)
        << riga << " cell \"" << cella.testo << "\" is not under its title's right edge";
}

} // namespace celle_stampate

// A table with a titles row, then (with rigaUnita) a units row, then rows of values: the
// hand-worked row is the first row whose cell in column chiave holds that column's text below a
// titles row, and its header is the titles row nearest above it (a table repeated, or another
// table with the same titles, has its own). Each of its cells and each unit stands in its
// title's column.
inline void ControllaColonne(const std::vector<RigaStampata>& righe,
                             const std::vector<ColonnaStampata>& colonne, std::uint8_t sistema,
                             bool rigaUnita = true, std::size_t chiave = 0) {
    using namespace celle_stampate;
    SCOPED_TRACE(sistema == kTecnico ? "TECNICO" : "INTERNAZIONALE");
    ASSERT_LT(chiave, colonne.size());
    std::vector<std::string> titoli;
    for (const ColonnaStampata& c : colonne)
        if (c.titolo) titoli.push_back(*c.titolo);
    const std::string& cercato = colonne[chiave].atteso[sistema];
    std::optional<std::size_t> testa;
    std::optional<std::size_t> trovata;
    for (std::size_t i = 0; i < righe.size() && !trovata; ++i) {
        if (Testi(righe[i]) == titoli)
            testa = i;
        else if (testa && i > *testa + (rigaUnita ? 1 : 0) && chiave < righe[i].size() &&
                 righe[i][chiave].testo == cercato)
            trovata = i;
    }
    ASSERT_TRUE(testa) << "no titles row; the rows printed:\n" << Elenco(righe);
    ASSERT_TRUE(trovata) << "no row with \"" << cercato << "\" in column " << chiave + 1
                         << " below the titles; the rows printed:\n"
                         << Elenco(righe);
    const RigaStampata& riga_titoli = righe[*testa];
    const RigaStampata* riga_unita = nullptr;
    if (rigaUnita) {
        riga_unita = &righe[*testa + 1];
        std::vector<std::string> unita;
        for (const ColonnaStampata& c : colonne) unita.push_back(c.unita[sistema]);
        EXPECT_EQ(Testi(*riga_unita), unita) << "units row";
    }
    const RigaStampata& riga = righe[*trovata];
    std::vector<std::string> attesi;
    for (const ColonnaStampata& c : colonne) attesi.push_back(c.atteso[sistema]);
    EXPECT_EQ(Testi(riga), attesi) << "hand-worked row";

    std::size_t t = 0;
    for (std::size_t i = 0; i < colonne.size(); ++i) {
        const ColonnaStampata& c = colonne[i];
        SCOPED_TRACE("column " + std::to_string(i + 1) + " " + c.titolo.value_or("(untitled)"));
        ControllaMaschera(c.maschera, c.atteso[sistema], sistema);
        const CellaStampata* titolo = c.titolo ? &riga_titoli[t++] : nullptr;
        if (!titolo) continue;
        if (i < riga.size()) ControllaBordi(riga[i], *titolo, "value");
        if (riga_unita && i < riga_unita->size()) ControllaBordi((*riga_unita)[i], *titolo, "unit");
    }
}

// A table of rows, each a label, its unit and its value: every entry with a title is the row
// that starts with that label; an entry without a title adds one more cell to the row above.
// The n-th cells of all rows stand in one column.
inline void ControllaRighe(const std::vector<RigaStampata>& righe,
                           const std::vector<ColonnaStampata>& voci, std::uint8_t sistema) {
    using namespace celle_stampate;
    SCOPED_TRACE(sistema == kTecnico ? "TECNICO" : "INTERNAZIONALE");
    std::vector<std::vector<std::optional<std::pair<int, int>>>> colonne;
    for (std::size_t i = 0; i < voci.size(); ++i) {
        const ColonnaStampata& v = voci[i];
        if (!v.titolo || v.titolo->empty()) continue;
        SCOPED_TRACE(*v.titolo);
        std::vector<std::string> attesi{*v.titolo, v.unita[sistema], v.atteso[sistema]};
        ControllaMaschera(v.maschera, v.atteso[sistema], sistema);
        for (std::size_t j = i + 1; j < voci.size() && voci[j].titolo && voci[j].titolo->empty();
             ++j) {
            attesi.push_back(voci[j].atteso[sistema]);
            ControllaMaschera(voci[j].maschera, voci[j].atteso[sistema], sistema);
        }
        const auto r = std::find_if(righe.begin(), righe.end(), [&](const RigaStampata& r) {
            return !r.empty() && r.front().testo == *v.titolo;
        });
        if (r == righe.end()) {
            ADD_FAILURE() << "no row; the rows printed:\n" << Elenco(righe);
            continue;
        }
        EXPECT_EQ(Testi(*r), attesi);
        for (std::size_t k = 0; k < r->size(); ++k) {
            if (colonne.size() <= k) colonne.emplace_back();
            colonne[k].push_back((*r)[k].bordi);
        }
    }
    for (std::size_t k = 0; k < colonne.size(); ++k) {
        std::optional<std::pair<int, int>> primo;
        for (const auto& b : colonne[k]) {
            if (!b) {
                ADD_FAILURE() << "cell " << k + 1 << " without box lines";
                continue;
            }
            if (!primo) primo = b;
            EXPECT_NEAR(b->first, primo->first, 1) << "cell " << k + 1 << " out of its column";
            EXPECT_NEAR(b->second, primo->second, 1) << "cell " << k + 1 << " out of its column";
        }
    }
}

// The same columns with the texts of another hand-worked row, TECNICO then INTERNAZIONALE.
inline std::vector<ColonnaStampata> ConRiga(std::vector<ColonnaStampata> colonne,
                                            const std::vector<std::string>& tecnico,
                                            const std::vector<std::string>& internazionale) {
    EXPECT_EQ(tecnico.size(), colonne.size());
    EXPECT_EQ(internazionale.size(), colonne.size());
    for (std::size_t i = 0; i < colonne.size() && i < tecnico.size() && i < internazionale.size();
         ++i)
        colonne[i].atteso = {tecnico[i], internazionale[i]};
    return colonne;
}

// Rows printed one under the other, each cell by cell, from the row whose first cell is the
// block's first text.
inline void ControllaBlocco(const std::vector<RigaStampata>& righe,
                            const std::vector<std::vector<std::string>>& blocco) {
    using namespace celle_stampate;
    ASSERT_FALSE(blocco.empty());
    const auto primo = std::find_if(righe.begin(), righe.end(), [&](const RigaStampata& r) {
        return !r.empty() && r.front().testo == blocco.front().front();
    });
    ASSERT_NE(primo, righe.end()) << "no row; the rows printed:\n" << Elenco(righe);
    for (std::size_t i = 0; i < blocco.size(); ++i) {
        ASSERT_LT(static_cast<std::size_t>(primo - righe.begin()) + i, righe.size());
        EXPECT_EQ(Testi(*(primo + static_cast<std::ptrdiff_t>(i))), blocco[i]) << "row " << i + 1;
    }
}
