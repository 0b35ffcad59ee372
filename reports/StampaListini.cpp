/*
 * Lays out the catalogue and the archives as boxed tables on a report. Registra hands the listing
 * functions to the print menu, and their fonts, page-head height and table options come from the
 * live DlgStampa. The catalogue is printed entry by entry, while both archive listings go through
 * Archivi, which measures its columns before it prints a row. The report itself carries the state
 * between steps: the current font, the tab stops and the cursor. So a font is set before text is
 * measured or a page body is begun, and tab stops before the cells that use them.
 */
#include "reports/StampaListini.h"

#include "materials/MatTorb.h"
#include "model/AltroMat.h"
#include "model/CorpoCS.h"
#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "platform/Numbers.h"
#include "platform/Report.h"
#include "reports/BandeRighe.h"
#include "reports/DlgStampa.h"
#include "reports/ScrittoriStampa.h"
#include "reports/StileTabella.h"

#include <algorithm>
#include <stdexcept>

namespace {

using platform::CellStyle;
using platform::Justify;

// Throws when no print menu exists. The listings call it before they draw, so a run started
// elsewhere stops without output.
TformDlgStampa& Contesto() {
    if (!DlgStampa) throw std::logic_error("Listini: stampa fuori dal menù di stampa");
    return *DlgStampa;
}

// A cell margin of the given report units, in hundredths of an inch.
double Margine(const platform::Report& r, double unita) {
    // With 300 units per inch, 15 units give 15 * 100 / 300 = 5.
    return unita * 100.0 / r.UnitsPerInch();
}

void Font(platform::Report& r, const TformDlgStampa& dlg, std::size_t slot) {
    dlg.ImpostaFont(r, dlg.FontLinee.Font[slot]);
    r.SetLineHeightFromFont();
}

// The cell style of line i of n of a framed block: the top line only above the first line,
// the bottom line only below the last.
CellStyle Riga(std::size_t i, std::size_t n, int retino = platform::kTabDefault) {
    CellStyle s;
    // For n = 3 the first line keeps its top, the middle one has neither edge and the last keeps
    // its bottom. With n = 1 nothing is cleared and the cell is a closed box.
    if (i > 0) s.top = 0;
    if (i + 1 < n) s.bottom = 0;
    s.shade = retino;
    return s;
}

// A value without the leading blanks of its mask, which would only push it out of its cell.
std::string Pulito(const std::string& valore) {
    // A value of blanks alone becomes empty; trailing blanks stay.
    const std::size_t i = valore.find_first_not_of(' ');
    return i == std::string::npos ? std::string() : valore.substr(i);
}

} // namespace

void StampaListini::Registra(ScrittoriStampa& scrittori) {
    scrittori.Catalogo = &StampaListini::Catalogo;
    scrittori.ArchivioCorpi = &StampaListini::ArchivioCorpi;
    scrittori.ArchivioAltriMateriali = &StampaListini::ArchivioAltriMateriali;
}

void StampaListini::InizioCorpo(platform::Report& r, const TformDlgStampa& dlg) {
    r.Home();
    // RTF output stays at the home position, without room for the page-head band.
    if (!r.IsRtf()) r.SetYPos(r.YPos() + dlg.AltezzaIntestazione);
}

void StampaListini::IntestazioneCatalogo(platform::Report& r) {
    const TformDlgStampa& dlg = Contesto();
    const StileTabella stile(dlg);
    // The title font must be current before InizioCorpo, which places the first line for it.
    Font(r, dlg, DatiFontLinee::FontTitoli);
    InizioCorpo(r, dlg);
    const double x0 = r.SectionLeft() + DriveTvl->ofsMarg;
    const double x1 = r.SectionRight() - DriveTvl->ofsMarg;
    r.ClearTabs();
    r.SetTab(x0, Justify::Left, x1 - x0, 5, stile.box, stile.retino);
    r.PrintTab(TC_MATTORB::TitoloStampaArchivio());
    r.NewLine();
    // The first line feed ends the title, this one leaves a blank line below it.
    r.NewLine();
}

void StampaListini::Catalogo(platform::Report& r) {
    const TformDlgStampa& dlg = Contesto();
    const StileTabella stile(dlg);
    const BandeRighe bande(dlg);
    // Read first: a damaged catalogue ends the run before any page is drawn.
    const std::vector<VoceStampaCatalogo> voci = MatTorb->VociStampaArchivio();

    const double x0 = r.SectionLeft() + DriveTvl->ofsMarg + 10;
    const double x1 = std::min(r.PageWidth() - 100, r.SectionRight());
    const double mTesto = 15; // report units kept clear inside the description box
    double larghezzaTabella = 0;
    // 100 + 400 + 400 + 300 + 300 + 300 = 1800 units. The row bands end there, whatever the width
    // of the description box.
    for (double w : ColonneCatalogo) larghezzaTabella += w;
    const double mTabella = 3;

    IntestazioneCatalogo(r);
    bool inizioPagina = true;
    for (const VoceStampaCatalogo& v : voci) {
        // Set anew for each entry, before wrapping, because IntestazioneCatalogo leaves the title
        // font current.
        Font(r, dlg, DatiFontLinee::FontContenuto);
        std::vector<std::string> righe = r.WrapText(v.Descrizione, x0 + mTesto, x1 - mTesto);
        // When wrapping yields no line, one empty line still gets the box drawn.
        if (righe.empty()) righe.emplace_back();
        // An entry is kept together with its table: 4 sizes under a 2-line description ask for 4 +
        // 2 + 3 = 9 lines.
        const auto servono = static_cast<int>(v.NumeroTaglie + righe.size() + 3);
        // The first entry follows the page title just printed, so it never breaks the page,
        // however long it is.
        if (!inizioPagina && r.LinesLeft() < servono) {
            r.NewPage();
            IntestazioneCatalogo(r);
            Font(r, dlg, DatiFontLinee::FontContenuto);
        }
        inizioPagina = false;

        r.ClearTabs();
        // The cell margin equals the inset used for wrapping, converted to hundredths of an inch,
        // so the wrapped lines fit the box.
        r.SetTab(x0, Justify::Left, x1 - x0, Margine(r, mTesto), stile.box, 0);
        for (std::size_t i = 0; i < righe.size(); ++i) {
            r.PrintTab(righe[i], Riga(i, righe.size()));
            r.NewLine();
        }

        for (std::size_t j = 0; j < v.Righe.size(); ++j) {
            // Row 0 holds the column titles, centred and shaded. The tab stops are rebuilt for
            // each row because data rows are set differently.
            const bool titoli = j == 0;
            r.ClearTabs();
            double x = x0;
            for (double w : ColonneCatalogo) {
                r.SetTab(x, titoli ? Justify::Center : Justify::Left, w, mTabella, stile.box,
                         titoli ? stile.retino : 0);
                x += w;
            }
            const int n = static_cast<int>(j);
            // Data rows count from 1 for the banding. The band is filled before the cells are
            // printed, so the text comes on top.
            if (!titoli) bande.Riempi(r, n, x0, x0 + larghezzaTabella, 1);
            for (const std::string& cella : v.Righe[j])
                r.PrintTab(cella, titoli ? CellStyle{} : CellStyle{.shade = bande.Retino(n)});
            r.NewLine();
        }
        r.NewLine();
    }
}

void StampaListini::ArchivioCorpi(platform::Report& r) {
    Archivi(r, CorpoCS->ElencoArchivi());
}

void StampaListini::ArchivioAltriMateriali(platform::Report& r) {
    Archivi(r, AltroMat->ElencoArchivi());
}

void StampaListini::Archivi(platform::Report& r, const std::vector<ElencoArchivio>& archivi) {
    const TformDlgStampa& dlg = Contesto();
    const StileTabella stile(dlg);
    const BandeRighe bande(dlg);
    const double x0 = r.SectionLeft();
    const double larghezza = r.SectionRight() - r.SectionLeft();
    const double margine = 3;
    // The reverse of Margine: at 300 units per inch, 3 hundredths are 9 units.
    const double mUnita = margine * r.UnitsPerInch() / 100.0;
    // The header row is shaded with 15 unless the options turn shading off.
    const int retinoTitoli = stile.retino > 0 ? 15 : 0;

    bool primo = true;
    for (const ElencoArchivio& a : archivi) {
        // A value column is as wide as its widest value, at most LarghezzaValore, and never
        // narrower than its title: nothing is cut and the descriptions keep the rest.
        std::vector<double> larghezze(a.TitoliColonne.size(), 0.0);
        Font(r, dlg, DatiFontLinee::FontContenuto);
        for (const RigaElencoArchivio& riga : a.Righe)
            for (std::size_t c = 0; c < riga.Valori.size() && c < larghezze.size(); ++c)
                larghezze[c] = std::max(larghezze[c], r.TextWidth(Pulito(riga.Valori[c])));
        Font(r, dlg, DatiFontLinee::FontTitoli);
        double valori = 0;
        for (std::size_t c = 0; c < larghezze.size(); ++c) {
            // With a margin of 9 units, a widest value of 200 gives 200 + 18 + 1 = 219 and one of
            // 350 is held at 300. A title 310 wide still gets 329, because the title's minimum is
            // applied after the cap.
            larghezze[c] = std::max(std::min(LarghezzaValore, larghezze[c] + 2 * mUnita + 1),
                                    r.TextWidth(a.TitoliColonne[c]) + 2 * mUnita + 1);
            valori += larghezze[c];
        }
        // The description column keeps at least 300 units, even when the value columns leave less.
        const double primaColonna = std::max(larghezza - valori, 300.0);
        const auto Colonne = [&](bool titoli, int retino) {
            r.ClearTabs();
            r.SetTab(x0, Justify::Left, primaColonna, margine, stile.box, retino);
            for (double w : larghezze)
                r.SetTab(platform::kAfterPreviousTab, titoli ? Justify::Center : Justify::Right, w,
                         margine, stile.box, retino);
        };
        const auto Intestazione = [&] {
            Font(r, dlg, DatiFontLinee::FontTitoli);
            r.ClearTabs();
            r.SetTab(x0, Justify::Left, larghezza, margine, platform::kBoxNone, 0);
            r.PrintTab(a.Titolo);
            r.NewLine();
            Colonne(true, retinoTitoli);
            // Steps over the first column, which has no title of its own.
            r.Tab();
            for (const std::string& t : a.TitoliColonne) r.PrintTab(t);
            r.NewLine();
            // Leaves the content font and the data columns set, so rows can be printed straight
            // after the header.
            Font(r, dlg, DatiFontLinee::FontContenuto);
            Colonne(false, 0);
        };
        // Every archive starts a page; the very first one starts where the cursor is.
        Font(r, dlg, DatiFontLinee::FontTitoli);
        if (!primo) {
            r.NewPage();
            InizioCorpo(r, dlg);
        } else if (r.YPos() < r.SectionTop() + dlg.AltezzaIntestazione) {
            InizioCorpo(r, dlg);
        }
        primo = false;
        Intestazione();

        // The row count restarts with each archive but runs on across its pages, so the banding
        // does not start over at a page break.
        int n = 0;
        for (const RigaElencoArchivio& riga : a.Righe) {
            ++n;
            // A code that ends in a blank brings its own separator: "A1 " and "Tubo" give "A1
            // Tubo", while "A1" gets two blanks.
            const std::string testo = !riga.Codice.empty() && riga.Codice.back() == ' '
                                          ? riga.Codice + riga.Descrizione
                                          : riga.Codice + "  " + riga.Descrizione;
            std::vector<std::string> righe =
                r.WrapText(testo, x0 + mUnita, x0 + primaColonna - mUnita);
            if (righe.empty()) righe.emplace_back();
            // A line stays free above the footer.
            if (r.LinesLeft() < std::max<int>(3, static_cast<int>(righe.size()) + 1)) {
                r.NewPage();
                Font(r, dlg, DatiFontLinee::FontTitoli);
                InizioCorpo(r, dlg);
                Intestazione();
            }
            bande.Riempi(r, n, x0, x0 + primaColonna + valori, static_cast<int>(righe.size()));
            const int retino = bande.Retino(n);
            for (std::size_t i = 0; i < righe.size(); ++i) {
                const CellStyle s = Riga(i, righe.size(), retino);
                r.PrintTab(righe[i], s);
                // Values stand on the row's first line. Continuation lines and missing values
                // print empty cells, so the side lines and the shade run through all columns.
                for (std::size_t c = 0; c < a.TitoliColonne.size(); ++c)
                    r.PrintTab(i == 0 && c < riga.Valori.size() ? Pulito(riga.Valori[c]) : "", s);
                r.NewLine();
            }
        }
    }
}
