/*
 * Draws a plant schematic on a report page in two passes: first the symbols with their labels,
 * then the node dots with their numbers on top. Stampa stores the report and the rectangle, has
 * the base class work out the scale, and calls Disegna, which moves the offsets to the page
 * position before it draws and ends with DisegnaNodi. Pens, brushes and fonts come from the
 * running print dialog, so both passes need one.
 */
#include "reports/SchemaPrint.h"

#include "model/ConfigurLpt.h"
#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "model/Stringhe.h"
#include "platform/Numbers.h"
#include "platform/Report.h"
#include "reports/DlgStampa.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Throws instead of returning null, so the callers can use the reference without a check of their
// own.
TformDlgStampa& Contesto() {
    if (!DlgStampa) throw std::logic_error("TC_SCHEMA_PRINT: nessuna stampa in corso");
    return *DlgStampa;
}

} // namespace

TC_SCHEMA_PRINT::TC_SCHEMA_PRINT() = default;

void TC_SCHEMA_PRINT::Stampa(platform::Report& report, double x1, double y1, double x2, double y2) {
    report_ = &report;
    X1 = x1;
    Y1 = y1;
    X2 = x2;
    Y2 = y2;
    LarghezzaBox = platform::RoundTo<int>(x2 - x1);
    AltezzaBox = platform::RoundTo<int>(y2 - y1);
    // An empty rectangle would give a scale of 0, or a negative one that mirrors the drawing
    // outside its box: nothing to draw.
    if (LarghezzaBox <= 0 || AltezzaBox <= 0) return;
    // The scale must be known before Disegna, which adds the rectangle's corner to the offsets and
    // then converts points with them.
    CalcolaScala(1, 1.0);
    Disegna();
}

void TC_SCHEMA_PRINT::StampaEtichetta(const std::string& testo, platform::Point a,
                                      platform::Point b) {
    if (SenzaTesti || !report_) return;
    platform::Report& r = *report_;
    const double mx = (static_cast<double>(a.x) + b.x) / 2;
    const double my = (static_cast<double>(a.y) + b.y) / 2;
    r.PrintXY(mx - r.TextWidth(testo) / 2, my + r.FontHeight() / 5, testo);
}

void TC_SCHEMA_PRINT::StampaSimbolo(const SimboloLibreria& simbolo, const std::string& etichetta) {
    platform::Report& r = *report_;
    // The stored element count is capped at the array's size, so a larger count cannot read past
    // its end.
    const std::size_t n =
        std::min<std::size_t>(simbolo.NumeroElementi, SimboloLibreria::MaxElementi);
    for (std::size_t i = 0; i < n; ++i) {
        const ElementoSimbolo& e = simbolo.Elementi[i];
        // Point numbers start at 1. An element with an end outside 1..MaxPunti is skipped and the
        // rest of the symbol still prints.
        if (e.Primo < 1 || e.Primo > SimboloLibreria::MaxPunti || e.Secondo < 1 ||
            e.Secondo > SimboloLibreria::MaxPunti)
            continue;
        const platform::Point a = PuntoSchermo(simbolo, e.Primo);
        const platform::Point b = PuntoSchermo(simbolo, e.Secondo);
        if (e.Tipo == SimboloLibreria::Linea || e.Tipo == SimboloLibreria::LineaLibera) {
            r.MoveTo(a.x, a.y);
            r.LineTo(b.x, b.y);
        } else if (e.Tipo == SimboloLibreria::Rettangolo) {
            r.Rectangle(a.x, a.y, b.x, b.y);
            // The label goes with the rectangles: a symbol made of lines alone shows none, and one
            // with two rectangles shows it twice.
            if (!etichetta.empty()) StampaEtichetta(etichetta, a, b);
        }
    }
}

void TC_SCHEMA_PRINT::Disegna() {
    if (!report_) return;
    platform::Report& r = *report_;
    const TformDlgStampa& dlg = Contesto();
    dlg.ImpostaPennello(r, platform::clWhite, 1);
    dlg.ImpostaPenna(r, platform::clBlack, 1);
    if (!SenzaTesti && !SenzaCornice) r.Rectangle(X1, Y1, X1 + LarghezzaBox, Y1 + AltezzaBox);
    // From here every point is a page position.
    OffsetX += platform::RoundTo<int>(X1);
    OffsetY += platform::RoundTo<int>(Y1);

    StampaSimbolo(Intestazione.Simbolo, "G");
    for (const auto& n : Nodi) {
        for (const auto& c : n->Componenti)
            StampaSimbolo(c->Simbolo,
                          StrPulisci(FormattaNumero("###", c->Numero), kPulisciTuttiSpazi));
        for (const auto& ramo : n->Rami) StampaSimbolo(ramo->Simbolo, {});
    }
    // The nodes come last because they change the brush and the font, and so that their dots lie
    // over the line ends.
    DisegnaNodi();
}

void TC_SCHEMA_PRINT::DisegnaNodi() {
    if (!report_) return;
    platform::Report& r = *report_;
    const TformDlgStampa& dlg = Contesto();
    dlg.ImpostaPennello(r, platform::clBlack, 0);
    dlg.ImpostaPenna(r, platform::clBlack, 1);
    // The node numbers take the font of the print configuration itself.
    if (!SenzaTesti) dlg.ImpostaFont(r, ConfigurLpt->FontLinee.Font[DatiFontLinee::FontNodiSchema]);
    const double raggio = DriveTvl->lptSizeNodoSchema;
    for (const auto& n : Nodi) {
        // The scaled position is truncated before the offset is added: 10.7 with an offset of 100
        // gives 110.
        const double cx = static_cast<double>(platform::Trunc(n->X * ScalaX) + OffsetX);
        const double cy = static_cast<double>(platform::Trunc(n->Y * ScalaY) + OffsetY);
        r.Ellipse(cx - raggio, cy - raggio, cx + raggio, cy + raggio);
        if (SenzaTesti) continue;
        const std::string s = FormattaNumero(n->Numero < 100 ? "@#" : "###", n->Numero);
        r.PrintXY(cx + r.TextWidth(s) / 2, cy - r.FontHeight() / 2, s);
    }
}
