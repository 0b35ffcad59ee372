/*
 * Composes a fixed sample report on the Report it is given: a heading with wrapped notes, a table
 * that can run over several pages, an arc with a turned label, and a landscape page with a small
 * summary table. The steps share that object's current font, pen, line height and tabs, so their
 * order matters. The footer callback is set before Start, and Finish follows the last row.
 */
#include "SampleReport.h"

#include "platform/Report.h"

#include <cstdio>
#include <string>

using namespace platform;

namespace {

constexpr const char* kNote =
    "Il presente documento riporta il dimensionamento dei circuiti di distribuzione "
    "dell'impianto di riscaldamento a radiatori. Le portate sono calcolate con un salto "
    "termico di 10 °C; le perdite di carico comprendono le perdite localizzate delle "
    "valvole di regolazione.\r\n"
    "\r\n"
    "Nota: i valori di potenza si riferiscono alle condizioni di progetto (temperatura "
    "esterna -5 °C, temperatura ambiente 20 °C).";

Font Arial(double size, bool bold = false) {
    Font f;
    f.name = "Arial";
    f.size = size;
    f.bold = bold;
    return f;
}

// Runs as the onPageEnd callback, so it sets its own font, line height and pen rather than relying
// on what the page body left. The total page count is not yet known while pages are composed, so a
// macro holds its place.
void Furniture(Report& r) {
    r.SetFont(Arial(9));
    r.SetLineHeightFromFont();
    r.GotoLastLine();
    r.Print("Impianto di prova - Via Roma 1, Bergamo");
    r.PrintRight("pag. " + std::to_string(r.PageNumber()) + " / " +
                     std::string(Report::TotalPagesMacro()),
                 r.SectionRight());
    r.SetPen({clBlack, 2, PenStyle::Solid, PenMode::Copy});
    r.MoveTo(r.SectionLeft(), r.LineTop());
    r.LineTo(r.SectionRight(), r.LineTop());
}

void TableTabs(Report& r, bool titles) {
    const double left = r.SectionLeft();
    const double width = r.SectionRight() - left;
    const int shade = titles ? 20 : 0;
    r.ClearTabs();
    r.SetTab(left, Justify::Center, 160, 0, kBoxAll, shade);
    // This column takes what the other four leave: 160 + (width - 1060) + 3 * 300 = width, so the
    // boxes end at the right margin. A width of 2000 gives it 940; the width must exceed 1060.
    r.SetTab(kAfterPreviousTab, titles ? Justify::Center : Justify::Left, width - 160 - 3 * 300, 5,
             kBoxAll, shade);
    r.SetTab(kAfterPreviousTab, titles ? Justify::Center : Justify::Right, 300, 5, kBoxAll, shade);
    r.SetTab(kAfterPreviousTab, titles ? Justify::Center : Justify::Right, 300, 5, kBoxAll, shade);
    r.SetTab(kAfterPreviousTab, titles ? Justify::Center : Justify::Right, 300, 5, kBoxAll, shade);
}

void TableTitles(Report& r) {
    r.SetFont(Arial(9, true));
    TableTabs(r, true);
    // Two printed lines form one title row: a zero bottom here and a zero top below leave out the
    // border between them. The empty texts still use up their tabs, so the units land under the
    // third to fifth titles.
    r.PrintTab("Nr", {.bottom = 0});
    r.PrintTab("Descrizione", {.bottom = 0});
    r.PrintTab("Potenza", {.bottom = 0});
    r.PrintTab("Portata", {.bottom = 0});
    r.PrintTab("Perdita", {.bottom = 0});
    r.NewLine();
    r.PrintTab("", {.top = 0});
    r.PrintTab("", {.top = 0});
    r.PrintTab("(W)", {.top = 0});
    r.PrintTab("(l/h)", {.top = 0});
    r.PrintTab("(kPa)", {.top = 0});
    r.NewLine();
    r.SetFont(Arial(9));
    TableTabs(r, false);
}

// snprintf cuts the text at 31 characters. Exact halves follow the library's rounding: with ties
// to even, 837.5 at 0 decimals gives 838 and 912.5 gives 912.
std::string Fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

} // namespace

void ComposeSampleReport(Report& r) {
    r.SetUnitsPerInch(300);
    r.SetPaper(kPaperA4);
    r.SetMargins({150, 150, 150, 150});
    r.onPageEnd = Furniture;
    r.Start();
    r.SetPen({clBlack, 1, PenStyle::Solid, PenMode::Copy});

    // Title and notes.
    r.SetFont(Arial(16, true));
    r.SetLineHeightFromFont();
    r.Home();
    r.PrintLn("Relazione di calcolo");
    r.SetFont(Arial(10));
    const double memoLeft = r.SectionLeft() + 60;
    for (const std::string& line : r.WrapText(kNote, memoLeft, r.SectionRight() - 60)) {
        r.PrintLeft(line, memoLeft);
        r.NewLine();
    }
    r.NewLine();

    // The table: a fixed line height, a new page with the titles again when two lines are left.
    r.SetLineHeight(55);
    TableTitles(r);
    for (int i = 1; i <= kSampleRows; ++i) {
        // Checked before the row is printed: with exactly 2 lines left the row still goes on this
        // page, with 1 it opens the next one under fresh titles.
        if (r.LinesLeft() < 2) {
            r.NewPage();
            TableTitles(r);
        }
        char nr[8];
        std::snprintf(nr, sizeof nr, "%02d", i);
        r.PrintTab(nr);
        r.PrintTab(std::string("Circuito ") + nr +
                   (i == 7 ? " - bagno al piano primo con "
                             "scaldasalviette elettrico e "
                             "termostato di zona"
                           : " - radiatore"));
        r.PrintTab(Fixed(800 + 37.5 * i, 0));
        r.PrintTab(Fixed(68.8 + 3.2 * i, 1));
        r.PrintTab(Fixed(1.5 + 0.25 * i, 2));
        r.NewLine();
    }
    r.ClearTabs();

    // A rotated label and an arc below the table.
    r.NewLine();
    const double top = r.LineTop();
    r.SetPen({clRed, 3, PenStyle::Solid, PenMode::Copy});
    // The first two points span a 400 by 400 square; the last two are the middles of its right and
    // left sides, so the arc is half a circle.
    r.Arc(r.SectionLeft() + 400, top, r.SectionLeft() + 800, top + 400, r.SectionLeft() + 800,
          top + 200, r.SectionLeft() + 400, top + 200);
    r.SetFont(Arial(12));
    r.SetFontRotation(90);
    // Text turned by 90 degrees runs upwards, so it starts level with the bottom of the arc's
    // square.
    r.PrintXY(r.SectionLeft() + 200, top + 400, "Schema");
    r.SetFontRotation(0);

    // A landscape page.
    r.SetOrientation(Orientation::Landscape);
    r.NewPage();
    r.SetFont(Arial(16, true));
    r.SetLineHeightFromFont();
    r.Home();
    r.PrintLn("Riepilogo in pianta");
    r.SetFont(Arial(10));
    r.SetLineHeight(60);
    r.SetPen({clBlack, 1, PenStyle::Solid, PenMode::Copy});
    r.ClearTabs();
    r.SetTab(r.SectionLeft(), Justify::Left, 1200, 10, kBoxAll, 10);
    r.SetTab(kAfterPreviousTab, Justify::Right, 600, 10, kBoxAll, 0);
    r.PrintTab("Potenza totale");
    r.PrintTab("55725 W");
    r.NewLine();
    r.PrintTab("Portata totale");
    r.PrintTab("4904 l/h");
    r.NewLine();
    r.Finish();
}
