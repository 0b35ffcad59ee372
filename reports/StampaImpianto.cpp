// The plant summary page and the placing of the schematic and of the tables.
#include "reports/StampaImpianto.h"

#include "calc/CalcolaRete.h"
#include "model/AltroMat.h"
#include "model/ConfigurLpt.h"
#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Stringhe.h"
#include "model/Vocabolario.h"
#include "platform/Numbers.h"
#include "platform/Report.h"
#include "reports/DlgStampa.h"
#include "reports/SchemaPrint.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

using platform::CellStyle;
using platform::Justify;

// Width of the emphasis box of the key values: 0.02 inch in report dots.
constexpr int kSpessoreEvidenza = 6;

// Puts the print position of slot 1 back when the schematic and the work file are done, also
// by an error.
class PosizioneSalvata {
public:
    explicit PosizioneSalvata(platform::Report& r) : r_(r) { r_.SavePos(1); }
    ~PosizioneSalvata() { r_.RestorePos(1); }
    // A copy would put the position back a second time, at the end of its own life.
    PosizioneSalvata(const PosizioneSalvata&) = delete;
    PosizioneSalvata& operator=(const PosizioneSalvata&) = delete;

private:
    platform::Report& r_;
};

// Portrait again for the pages after a landscape schematic page, also when the drawing fails.
class VerticaleDopo {
public:
    explicit VerticaleDopo(platform::Report& r) : r_(r) {}
    // Portrait is set whatever was in force before, so the object has to be created ahead of the
    // change of orientation.
    ~VerticaleDopo() { r_.SetOrientation(platform::Orientation::Portrait); }
    VerticaleDopo(const VerticaleDopo&) = delete;
    VerticaleDopo& operator=(const VerticaleDopo&) = delete;

private:
    platform::Report& r_;
};

// The rows of the data table, cell by cell.
class Tabella {
public:
    // Keeps references only and sets no tabs: the caller lays out the columns, and each cell
    // printed takes the next one. Cells must therefore be called from left to right, and the
    // caller ends the line, except after Separatore.
    Tabella(platform::Report& r, const TformDlgStampa& dlg, bool righe)
        : r_(r), dlg_(dlg), righe_(righe) {}

    // Cell forms: framed, open below, open above.
    enum Forma { Chiusa, ApertaSotto, ApertaSopra };

    // The flag maiuscola picks the font of the main labels; the text itself is printed as given.
    void Etichetta(const std::string& testo, bool maiuscola, Forma forma) {
        Font(maiuscola ? DatiFontLinee::FontSottotitoli1 : DatiFontLinee::FontSottotitoli2);
        r_.PrintTab(testo, Stile(forma));
    }
    // Values lose the blanks of their masks, which would only push them out of their cells.
    void Valore(const std::string& testo, Forma forma) {
        Font(DatiFontLinee::FontContenuto);
        r_.PrintTab(StrPulisci(testo, kPulisciSpaziIniziali), Stile(forma));
    }
    void Testo(const std::string& testo, std::size_t slot, Forma forma) {
        Font(slot);
        r_.PrintTab(testo, Stile(forma));
    }
    // The key value in its black frame, left out with the box lines.
    void Evidenza(const std::string& valore) {
        Font(DatiFontLinee::FontContenuto);
        const std::string testo = StrPulisci(valore, kPulisciSpaziIniziali);
        if (!righe_) {
            r_.PrintTab(testo);
            return;
        }
        // The pen is changed for this one cell and put back at once, or the cells after it would
        // get the thick black lines too.
        const platform::Pen penna = r_.GetPen();
        dlg_.ImpostaPenna(r_, platform::clBlack, kSpessoreEvidenza);
        r_.PrintTab(testo,
                    {kSpessoreEvidenza, kSpessoreEvidenza, kSpessoreEvidenza, kSpessoreEvidenza});
        r_.SetPen(penna);
    }
    // Steps over the narrow unframed column between the required values and the archive ones.
    void Spaziatore() { r_.Tab(); }
    // Label, unit and value of one row.
    void Riga(const std::string& etichetta, bool maiuscola, const std::string& unita,
              const std::string& valore, Forma forma) {
        // Fills the first three columns and leaves the line open, so that cells to the right can
        // still follow.
        Etichetta(etichetta, maiuscola, forma);
        Valore(unita, forma);
        Valore(valore, forma);
    }
    // An empty row with only the first cell's left line.
    void Separatore() {
        // The left side is not named and keeps its default, so it alone is drawn. Without box
        // lines the row is just a blank line.
        if (righe_) r_.Tab({.right = 0, .top = 0, .bottom = 0});
        r_.NewLine();
    }

private:
    void Font(std::size_t slot) { dlg_.ImpostaFont(r_, dlg_.FontLinee.Font[slot]); }
    static CellStyle Stile(Forma forma) {
        // A 0 suppresses that side. Rows open below leave the dividing line to the top of the next
        // row.
        switch (forma) {
        case ApertaSotto:
            return {.bottom = 0};
        case ApertaSopra:
            return {.top = 0};
        default:
            return {};
        }
    }

    platform::Report& r_;
    const TformDlgStampa& dlg_;
    bool righe_;
};

} // namespace

StampaImpianto::StampaImpianto(TC_IMPIANTO& impianto) : impianto_(impianto) {}

// Prints the page in a fixed sequence: title and description, data table, required pump, then the
// schematic and the tables of nodes and pipes, and last the schematic on its own page if the
// configuration asks for it. Figures entered by the user go through n, results of the network
// calculation through ris, which blanks them when they are out of date; a new row has to choose
// between the two.
void StampaImpianto::Stampa(platform::Report& r, bool more) {
    TformDlgStampa& dlg = Contesto();
    const DatiFontLinee& font = dlg.FontLinee;
    const DatiOpzioniStampa& opzioni = dlg.Opzioni;
    const bool si = Edificio->DatiEdificio.SistemaUnita != 0;

    // Page frame.
    impianto_.Carica(ImpiantoCorrente);
    // A reference into the plant's own record: loading another plant into the same object before
    // the end would change the figures still to be printed.
    const DatiImpianto& d = impianto_.DatiImpianto;
    dlg.ImpostaFont(r, font.Font[DatiFontLinee::FontTitoli]);
    r.SetLineHeightFromFont();
    // Uses the height of the title font, which therefore has to be set before.
    const double y = static_cast<double>(platform::Round(r.FontHeight())) + r.SectionTop() +
                     dlg.AltezzaIntestazione + DriveTvl->inteV3;
    const double x = r.SectionLeft() + 10;
    dlg.XCorpo = x;
    dlg.YCorpo = y;
    const bool bozza = opzioni.Bozza != 0;
    const int retino = bozza ? 0 : static_cast<int>(opzioni.Retinatura & 0xFF);
    r.GotoXY(x, y + DriveTvl->incHLine);
    r.ClearTabs();
    dlg.ImpostaPenna(r, font.ColoreTabella, opzioni.SpessoreTabella);
    r.SetLineHeight(r.LineHeight() + DriveTvl->incHLine);
    const bool righe = !bozza && opzioni.SpessoreTabella != 0;
    const platform::BoxSides box = righe ? platform::kBoxAll : platform::kBoxNone;

    // Title and description.
    const double x0 = x + DriveTvl->ofsMarg;
    const std::string titolo = "IMPIANTO" + FormattaNumero(" @##", d.NumeroImpianto);
    // Measured while the title font is still in force. A title of 400 at 300 units per inch gets a
    // box of 400 + 60 + 1 = 461, the larger of the two limits, and the description starts 500
    // after the box's left edge, clear of it.
    const double largTitolo = r.TextWidth(titolo);
    // Wide enough for the title between its margins.
    r.SetTab(x0, Justify::Left,
             std::max(largTitolo + 50, largTitolo + 20 * r.UnitsPerInch() / 100 + 1), 10, box,
             retino);
    r.PrintTab(titolo);
    dlg.ImpostaFont(r, font.Font[DatiFontLinee::FontContenuto]);
    const double xd = x0 + largTitolo + 100;
    std::vector<std::string> descrizione =
        r.WrapText(d.DescrizioneImpianto, xd, r.SectionRight() - 30);
    // The title is printed without ending its line; the loop below does that, so it needs at least
    // one line, even an empty one.
    if (descrizione.empty()) descrizione.emplace_back();
    // A calculation stopped before the network leaves the results of an earlier one in the
    // record: they are not printed as the plant's, and the first error says why.
    const bool superati = RisultatiReteSuperati(d);
    if (superati)
        descrizione.push_back("E : " + std::string(1, d.TipoErrore) + d.NumeroErrore +
                              " - calcolo non completato: risultati non disponibili");
    for (const std::string& riga : descrizione) {
        r.PrintLeft(riga, xd);
        r.NewLine();
    }

    // The data table.
    r.ClearTabs();
    // Six columns: label, unit, required value, gap, archive value and archive name. Most rows
    // fill only the first three.
    r.SetTab(x0, Justify::Left, 985, 10, box, 0);
    r.SetTab(platform::kAfterPreviousTab, Justify::Center, 160, 0, box, 0);
    r.SetTab(platform::kAfterPreviousTab, Justify::Right, 250, 10, box, 0);
    r.SetTab(platform::kAfterPreviousTab, Justify::Left, 15, 0, platform::kBoxNone, 0);
    r.SetTab(platform::kAfterPreviousTab, Justify::Center, 250, 0, box, 0);
    // Left edge of the sixth column, 1660 after x0. It repeats the five widths above, so a change
    // to one of them has to be made here too, or the table no longer ends at the right margin.
    const double inizioUltima = x0 + 985 + 160 + 250 + 15 + 250;
    r.SetTab(platform::kAfterPreviousTab, Justify::Center,
             r.SectionRight() - DriveTvl->ofsMarg - inizioUltima, 0, box, 0);

    // Outside SI units, pressure losses are in millimetres of water and the pump head in metres.
    // They have separate factors but share the mask mp.
    const std::string potenza = si ? "W" : "kcal/h";
    const std::string pressione = si ? "kPa" : "mm c.a";
    const std::string prevalenza = si ? "kPa" : "m.c.a.";
    const std::string mp = si ? "####.##" : "#####.#";
    const auto n = [](std::string_view maschera, double v) { return FormattaNumero(maschera, v); };
    // A result: empty when it is not of the plant's data.
    const auto ris = [&n, superati](std::string_view maschera, double v) {
        return superati ? std::string() : n(maschera, v);
    };
    TC_ALTROMAT archivio;
    Tabella t(r, dlg, righe);
    using F = Tabella::Forma;

    t.Riga("temperatura di mandata", false, "°C", n("###", d.TMandata), F::Chiusa);
    r.NewLine();
    t.Riga("salto termico di progetto", false, "K", n("###", d.SaltoTermico), F::Chiusa);
    r.NewLine();
    r.NewLine();
    t.Riga("potenza complessiva collettori", false, potenza,
           ris("#######", d.PotCollettori * FattorePotenza), F::ApertaSotto);
    r.NewLine();
    t.Riga("ulteriori fabbisogni termici", false, potenza,
           n("#######", d.UltFabbisogni * FattorePotenza), F::ApertaSotto);
    r.NewLine();
    t.Riga("incremento per intermittenza", false, "%", n("#######", d.Aumento), F::ApertaSotto);
    r.NewLine();
    t.Etichetta("POTENZA NETTA NECESSARIA", true, F::Chiusa);
    t.Valore(potenza, F::Chiusa);
    t.Evidenza(ris("#######", d.PotNetta * FattorePotenza));
    t.Spaziatore();
    // Archive values only for a code the archive holds: no message in the middle of a run.
    t.Valore(archivio.Esiste(d.CodiceGeneratore)
                 ? n("#######", archivio.PotenzaNominale(d.CodiceGeneratore) * FattorePotenza)
                 : std::string(),
             F::Chiusa);
    // The word and its two blanks take 12 of the 17 characters, so at most the first five of the
    // code are printed, which keeps the text inside its narrow cell.
    t.Testo(StrSinistra("GENERATORE  " + d.CodiceGeneratore, 17), DatiFontLinee::FontSottotitoli1,
            F::Chiusa);
    r.NewLine();
    t.Separatore();
    t.Riga("lunghezza equivalente tubazione principale", false, "m", n("#####.#", d.LeqPrincipale),
           F::ApertaSotto);
    r.NewLine();
    t.Riga("tubazione principale in " +
               NomeMateriale(static_cast<unsigned char>(d.MaterialePrincipale)),
           false, "mm", ris("#####.#", d.DIPrincipale), F::Chiusa);
    r.NewLine();
    t.Separatore();
    // One figure for the three contents the label names; the further contents have their own row
    // below.
    t.Riga("contenuto d'acqua (caldaia+tubi+corpi scaldanti)", false, "l",
           ris("#######", d.AcquaCaldaia + d.AcquaTubi + d.AcquaCorpi), F::ApertaSotto);
    r.NewLine();
    t.Riga("ulteriori contenuti", false, "l", n("#######", d.AcquaUlteriore), F::ApertaSotto);
    r.NewLine();
    t.Etichetta("CONTENUTO D'ACQUA TOTALE", true, F::Chiusa);
    t.Valore("l", F::Chiusa);
    t.Evidenza(ris("#######", d.AcquaTotale));
    r.NewLine();
    t.Separatore();
    t.Riga("altezza idrostatica", false, "m", n("#######.#", d.AltezzaIdrostatica), F::ApertaSotto);
    r.NewLine();
    t.Riga("pressione taratura valvola sicurezza", false, "bar", n("#######.#", d.PressioneValvola),
           F::ApertaSotto);
    r.NewLine();
    t.Etichetta("VOLUME VASO CHIUSO", true, F::Chiusa);
    t.Valore("l/bar", F::Chiusa);
    // Volume and pressure share one cell. All blanks are removed, since the second mask would
    // leave some after the slash: a volume of 35 and a height of 12 m give "35.0/1.2", ten metres
    // of water counting as about one bar.
    t.Evidenza(superati ? std::string()
                        : StrPulisci(n("######.#", d.VolVaso) + "/" +
                                         n("######.#", d.AltezzaIdrostatica / 10),
                                     kPulisciTuttiSpazi));
    r.NewLine();
    t.Separatore();
    t.Riga("portata complessiva collettori", false, "l/h", ris("#######", d.PortataComplessiva),
           F::ApertaSotto);
    r.NewLine();
    t.Riga("ulteriori portate", false, "l/h", n("#######", d.UltPortata), F::ApertaSotto);
    r.NewLine();
    t.Riga("perdita carico generatore-tubazione principale", false, pressione,
           ris(mp, d.DpPrincipale / FattorePressione), F::Chiusa);
    r.NewLine();
    t.Riga("perdita di carico circuito sfavorito", false, pressione,
           ris(mp, d.DpColSfav / FattorePressione), F::Chiusa);
    r.NewLine();
    t.Riga("ulteriori perdite di carico", false, pressione, n(mp, d.UltPerdite / FattorePressione),
           F::Chiusa);
    r.NewLine();
    r.NewLine();

    // The required pump and, for a pump of the archive, the chosen one beside it.
    const bool pompa = !d.CodicePompa.empty() && d.CodicePompa.front() == 'P';
    // A code starting with P names a pump of the archive. If the archive does not hold it, the
    // code is still printed and the two values beside it stay empty.
    const bool pompaInArchivio = pompa && archivio.Esiste(d.CodicePompa);
    t.Etichetta("PORTATA", true, F::ApertaSotto);
    t.Valore("m³/h", F::ApertaSotto);
    // This flow is printed in m³/h without a factor, unlike the flows in l/h further up.
    t.Evidenza(ris("######.#", d.PortataElettropompa));
    // Without a chosen pump the cells on the right are not printed at all, so no empty frames
    // appear there.
    if (pompa) {
        t.Spaziatore();
        t.Valore(pompaInArchivio ? n("######.#", archivio.PortataPompa(d.CodicePompa))
                                 : std::string(),
                 F::ApertaSotto);
        t.Testo("ELETTROPOMPA", DatiFontLinee::FontSottotitoli1, F::ApertaSotto);
    }
    r.NewLine();
    t.Etichetta("PREVALENZA", true, F::Chiusa);
    t.Valore(prevalenza, F::Chiusa);
    t.Evidenza(ris(mp, d.PrevalenzaElettropompa / FattorePrevalenza));
    if (pompa) {
        t.Spaziatore();
        t.Valore(pompaInArchivio
                     ? n(mp, archivio.PrevalenzaPompa(d.CodicePompa) / FattorePrevalenza)
                     : std::string(),
                 F::Chiusa);
        // Open above, under a cell open below: the word ELETTROPOMPA and the code read as one box
        // of two lines.
        t.Testo(d.CodicePompa, DatiFontLinee::FontSottotitoli1, F::ApertaSopra);
    }
    r.NewLine();

    // Schematic on this page, work file and tables.
    const int dove = Configurazioni->Dati.DoveSchemaImpianto;
    // Filled by ScriviTabellaNodi and needed after the block, where they decide whether the tables
    // print.
    std::uint16_t righeNodi = 0;
    std::uint16_t righeTronchi = 0;
    {
        // The block ends before the tables are printed, so these go on from the position under the
        // data table and not from where the drawing stopped.
        PosizioneSalvata posizione(r);
        auto schema = std::make_unique<TC_SCHEMA_PRINT>();
        // Loaded even when nothing is drawn on this page, because the work file is written from
        // the same schematic.
        schema->Carica(2, 0, 0, "");
        // The left edge is 985 + 160 = 1145 from x0, under the value column, so the label and unit
        // columns stay free below. The drawing reaches down to the page foot.
        if (dove == 0 && !r.IsRtf())
            schema->Stampa(r, x0 + 1145, r.YPos(), r.SectionRight() - DriveTvl->incHLine,
                           r.SectionBottom() - TformDlgStampa::AltezzaPiedeFissa -
                               DriveTvl->incHLine);
        ScriviTabellaNodi(*schema, righeNodi, righeTronchi);
    }
    // The tables need more than one node row; with one or none they are left out.
    if (righeNodi > 1) StampaNodiTronchi(r, FileNodi(), righeTronchi, x0);

    // The schematic on a page of its own.
    if ((dove == 1 || dove == 2) && !r.IsRtf()) {
        // Created before the orientation changes, so that an error in the page break or the
        // drawing also ends in portrait.
        VerticaleDopo verticale(r);
        // The orientation is chosen before NewPage, so that the page opened next takes it.
        r.SetOrientation(dove == 2 ? platform::Orientation::Landscape
                                   : platform::Orientation::Portrait);
        r.NewPage();
        auto schema = std::make_unique<TC_SCHEMA_PRINT>();
        schema->Carica(2, 0, 0, "");
        schema->SenzaCornice = true;
        const double bordo = DriveTvl->incHLine;
        // Here the drawing has the whole page between head and foot, inside a border of incHLine,
        // and needs no frame of its own.
        schema->Stampa(r, r.SectionLeft() + bordo, r.SectionTop() + dlg.AltezzaIntestazione + bordo,
                       r.SectionRight() - bordo,
                       r.SectionBottom() - TformDlgStampa::AltezzaPiedeFissa - bordo);
    }

    // By now the guard has set portrait again, so the page opened here is upright even after a
    // landscape schematic.
    if (more) r.NewPage();
}

void StampaRiepilogoImpianto(platform::Report& r, bool more) {
    // Works on the global plant object, which must exist; Stampa loads the current plant into it.
    StampaImpianto(*Impianto).Stampa(r, more);
}
