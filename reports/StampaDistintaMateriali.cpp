/*
 * Prints a bill of materials as a seven-column table inside a run of the print menu.
 * StampaIntestazione measures the columns and keeps their edges and widths in members, Colonne
 * turns these into tab stops, and Stampa wraps and prints the rows by the same figures, so a
 * header has to be printed before the first row. A page break inside the rows prints the header
 * again and measures anew. Column 2, counted from 0, is the description and takes the room left
 * over; a width of 0 marks a column that is off, and tabs and cells both skip it.
 */
#include "reports/StampaDistintaMateriali.h"

#include "materials/Distinta.h"
#include "materials/TestiStampaDistinta.h"
#include "model/ConfigurLpt.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "platform/Report.h"
#include "reports/BandeRighe.h"
#include "reports/DlgStampa.h"
#include "reports/ScrittoriStampa.h"
#include "reports/StampaListini.h"
#include "reports/StileTabella.h"

#include <algorithm>
#include <stdexcept>

namespace {

using platform::CellStyle;
using platform::Justify;

// The constructor goes through here, so a print started outside the menu fails before anything
// reaches the report.
TformDlgStampa& Contesto() {
    if (!DlgStampa) throw std::logic_error("Distinta: stampa fuori dal menù di stampa");
    return *DlgStampa;
}

// Narrow number columns keep only a hair of margin, so that their masks are never cut.
constexpr double kMargineColonna = 1;

// Alignment of the data cells by column index; the title row is centred instead.
constexpr Justify kGiustifica[7] = {Justify::Center, Justify::Left,  Justify::Left, Justify::Center,
                                    Justify::Center, Justify::Right, Justify::Right};

} // namespace

void StampaDistintaMateriali::Registra(ScrittoriStampa& scrittori) {
    scrittori.Distinta = [](platform::Report& r, T_DISTINTA& d, bool more) { Stampa(r, d, more); };
}

void StampaDistintaMateriali::Stampa(platform::Report& r, T_DISTINTA& distinta, bool more) {
    StampaDistintaMateriali(r, distinta).Stampa(more);
}

StampaDistintaMateriali::StampaDistintaMateriali(platform::Report& r, const T_DISTINTA& distinta)
    : r_(r), distinta_(distinta), dlg_(Contesto()) {}

// Tabs are set for visible columns only, so whoever prints a line must skip the same columns: with
// two columns off there are five tabs, and a line takes exactly five cells.
void StampaDistintaMateriali::Colonne(bool titolo) {
    const StileTabella stile(dlg_);
    r_.ClearTabs();
    for (int c = 0; c < 7; ++c) {
        if (larghezza_[c] <= 0) continue;
        const double margine = c == 2 ? margineTesto_ : kMargineColonna;
        r_.SetTab(sinistra_[c], titolo ? Justify::Center : kGiustifica[c], larghezza_[c], margine,
                  stile.box, 0);
    }
}

void StampaDistintaMateriali::StampaIntestazione() {
    const StileTabella stile(dlg_);
    const DatiFontLinee& f = dlg_.FontLinee;
    dlg_.ImpostaFont(r_, f.Font[DatiFontLinee::FontTitoli]);
    r_.SetLineHeightFromFont();
    StampaListini::InizioCorpo(r_, dlg_);
    const double sx = r_.SectionLeft() + DriveTvl->ofsMarg;
    const double dx = r_.SectionRight() - DriveTvl->ofsMarg;

    // The title in its shaded box, then an unshaded box to the right margin.
    const double titolo = r_.TextWidth(TitoloStampaDistinta) + DriveTvl->incTitolo;
    r_.ClearTabs();
    r_.SetTab(sx, Justify::Left, titolo, 5, stile.box, stile.retino);
    // The second box ends at the right margin; a title wider than the line leaves it a width of 0,
    // not a negative one.
    r_.SetTab(platform::kAfterPreviousTab, Justify::Left, std::max(0.0, dx - sx - titolo), 5,
              stile.box, 0);
    r_.PrintTab(TitoloStampaDistinta);
    r_.Tab();
    r_.NewLine();

    dlg_.ImpostaFont(r_, f.Font[DatiFontLinee::FontSottotitoli1]);
    r_.SetLineHeightFromFont();
    r_.ClearTabs();
    r_.SetTab(sx, Justify::Left, dx - sx, 5, platform::kBoxNone, 0);
    r_.PrintTab(SottotitoloStampaDistinta(distinta_.NumeroImpianto));
    r_.NewLine();

    // The columns that are on; the description takes the room the others leave.
    // A column that is on is never narrower than its title, which would be cut.
    DatiStampaGenerali& generali = ConfigurLpt->StampaGenerali;
    dlg_.ImpostaFont(r_, f.Font[DatiFontLinee::FontSottotitoli2]);
    // Tab margins are in hundredths of an inch, widths in report units. At 300 units per inch the
    // two margins of a cell take 2 * 1 * 300 / 100 = 6 units.
    const double margine = 2 * kMargineColonna * r_.UnitsPerInch() / 100.0;
    double altre = 0;
    for (int c = 0; c < 7; ++c) {
        if (c == 2) continue;
        const double w = T_DISTINTA::LarghezzaColonna(generali, c);
        // With a configured width of 40, a title of 50 and margins of 6, the column becomes 57
        // wide. A configured width of 0 stays 0, so the title cannot switch a column back on.
        larghezza_[c] =
            w > 0 ? std::max(w, r_.TextWidth(TitoliColonneDistinta[static_cast<std::size_t>(c)]) +
                                    margine + 1)
                  : 0.0;
        altre += larghezza_[c];
    }
    larghezza_[2] = std::max(0.0, dx - sx - altre);
    // The computed width goes into the configuration and into the dialog's copy, so that both hold
    // the same figure.
    generali.Image.SetF64(832, larghezza_[2]);
    dlg_.Generali.Image.SetF64(832, larghezza_[2]);
    double x = sx;
    for (int c = 0; c < 7; ++c) {
        sinistra_[c] = x;
        x += larghezza_[c];
    }
    // The reverse conversion of the one above: 15 report units at 300 per inch become a tab margin
    // of 5.
    margineTesto_ = DriveTvl->ofsMargTesto * 100.0 / r_.UnitsPerInch();

    dlg_.ImpostaFont(r_, f.Font[DatiFontLinee::FontSottotitoli2]);
    r_.SetLineHeightFromFont();
    Colonne(true);
    for (int c = 0; c < 7; ++c)
        if (larghezza_[c] > 0) r_.PrintTab(TitoliColonneDistinta[static_cast<std::size_t>(c)]);
    r_.NewLine();
    // The header ends with the content font, its line height and the data tabs in force; the rows
    // rely on this and set none of them.
    dlg_.ImpostaFont(r_, f.Font[DatiFontLinee::FontContenuto]);
    r_.SetLineHeightFromFont();
    Colonne(false);
}

void StampaDistintaMateriali::Stampa(bool more) {
    const bool celleVuote = DriveTvl->CelleCostoVuote;
    const BandeRighe bande(dlg_);
    const std::vector<TestiRigaDistinta> testi = TestiRigheDistinta(distinta_.Righe, celleVuote);
    StampaIntestazione();
    const double testo = DriveTvl->ofsMargTesto;

    for (std::size_t i = 0; i < testi.size(); ++i) {
        const TestiRigaDistinta& t = testi[i];
        // The text runs from one text margin inside the left edge to two inside the right one: a
        // column of 1000 with a margin of 15 wraps at 955. The font measured is the one the header
        // left.
        std::vector<std::string> righe = r_.WrapText(t.Descrizione, sinistra_[2] + testo,
                                                     sinistra_[2] + larghezza_[2] - 2 * testo);
        // A row without a description still needs one line for its other cells.
        if (righe.empty()) righe.emplace_back();
        const int n = static_cast<int>(righe.size());
        // A row is kept whole on one page. With menoLinee at 2, a row of three lines needs six
        // lines left: at five, 5 - 2 - 1 = 2 is less than 3 and the page breaks.
        if (r_.LinesLeft() - DriveTvl->menoLinee - 1 < n) {
            r_.NewPage();
            StampaIntestazione();
        }
        // The rows alternate in the banding, heading rows included.
        const int banda = static_cast<int>(i) + 1;
        // The band is filled for all n lines at once, before the cells are printed over it.
        bande.Riempi(r_, banda, sinistra_[0], sinistra_[6] + larghezza_[6], n);
        const std::string celle[7] = {t.Numero,   t.Codice,        "",      t.Unita,
                                      t.Quantita, t.CostoUnitario, t.Totale};
        int prima = -1, ultima = -1;
        for (int c = 0; c < 7; ++c)
            if (larghezza_[c] > 0) {
                if (prima < 0) prima = c;
                ultima = c;
            }
        for (int k = 0; k < n; ++k) {
            for (int c = 0; c < 7; ++c) {
                if (larghezza_[c] <= 0) continue;
                CellStyle s;
                // The lines of one row join into a single box: of three lines the first keeps its
                // top, the last its bottom, and the middle one has neither.
                if (k > 0) s.top = 0;
                if (k + 1 < n) s.bottom = 0;
                s.shade = bande.Retino(banda);
                // A heading row loses its inner vertical lines and keeps the outer ones, which
                // belong to the first and last visible columns, whichever these are.
                if (t.Titolo) {
                    if (c != prima) s.left = 0;
                    if (c != ultima) s.right = 0;
                }
                const std::string& cella = c == 2 ? righe[static_cast<std::size_t>(k)]
                                                  : (k == 0 ? celle[c] : std::string());
                r_.PrintTab(cella, s);
            }
            r_.NewLine();
        }
    }

    const std::optional<TestiTotaleDistinta> totale = TestiTotaleStampaDistinta(
        distinta_.Totale(), Edificio->DatiEdificio.CostoTotaleGenerale != 0, celleVuote);
    if (totale) {
        // The blank line is left out when it would take the last line of the page. The total then
        // follows the rows directly, and only with no line left does it go to a new page, without
        // the column header.
        if (r_.LinesLeft() > 1) r_.NewLine();
        if (r_.LinesLeft() < 1) {
            r_.NewPage();
            StampaListini::InizioCorpo(r_, dlg_);
        }
        const StileTabella stile(dlg_);
        // With the total column off its width is 0, so the boxes take a configured width instead.
        const double w =
            larghezza_[6] > 0 ? larghezza_[6] : ConfigurLpt->StampaGenerali.ColonneDistinta[5];
        const double dx = r_.SectionRight() - DriveTvl->ofsMarg;
        r_.ClearTabs();
        r_.SetTab(dx - 2 * w, Justify::Left, w, kMargineColonna + 2, stile.box, 0);
        r_.SetTab(dx - w, Justify::Right, w, kMargineColonna, stile.box, 0);
        r_.PrintTab(totale->Etichetta);
        r_.PrintTab(totale->Valore);
        r_.NewLine();
    }
    if (more) r_.NewPage();
}
