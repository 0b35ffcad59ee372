/*
 * Prints the building report from top to bottom: title box, identification table, notes and, with
 * more than one plant, the summary of the plants. Esegui first works out the edges, the box and
 * shade style and the top of continuation pages, which the sections share as members. The sections
 * must run in this order, since each goes on from the cursor, and partly from the font, that the
 * one before left. The summary loads the plants one after the other into the global Impianto, and
 * a guard brings the user's plant back at the end.
 */
#include "reports/StampaEdificio.h"

#include "model/ConfigurLpt.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/Stringhe.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Report.h"
#include "reports/DlgStampa.h"
#include "reports/SchemaPrint.h"
#include "reports/ScrittoriStampa.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

namespace {

using platform::CellStyle;
using platform::Justify;

// Makes the user's plant current again when the summary ends, also by an error.
class ImpiantoRipristinato {
public:
    // Only the number is kept; the plant's data comes back by loading it again.
    ImpiantoRipristinato() : numero_(ImpiantoCorrente) {}
    ~ImpiantoRipristinato() {
        // The number is put back outside the try, so it is right even if the load fails. An
        // exception leaving a destructor while another error unwinds would end the program, hence
        // the catch. With number 0 nothing is loaded.
        ImpiantoCorrente = numero_;
        try {
            if (Impianto && numero_ > 0) Impianto->Carica(numero_);
        } catch (...) {
            // The error that ended the report is the one the user sees.
        }
    }
    ImpiantoRipristinato(const ImpiantoRipristinato&) = delete;
    ImpiantoRipristinato& operator=(const ImpiantoRipristinato&) = delete;

private:
    std::uint16_t numero_;
};

// Widths of the summary's columns; the description takes the rest of the table.
constexpr double kColonneRiepilogo[6] = {118, 0, 189, 210, 189, 626};
// Same index as the widths above: a column added or moved has to change in both, and in the lists
// of units.
constexpr const char* kTitoliRiepilogo[6] = {"Co",         "Descrizione", "potenza",
                                             "prevalenza", "portata",     "schema"};

std::string SenzaBlanchi(const std::string& s) {
    return StrPulisci(s, kPulisciSpaziIniziali);
}

// The texts of a plant's potenza, prevalenza and portata cells.
std::array<std::string, 3> ValoriRiepilogo(const DatiImpianto& d, const char* mascheraPrevalenza) {
    // Power is multiplied by its factor, head is divided by its own. Riepilogo uses this function
    // both to measure and to print, so the widths fit the texts that really appear.
    return {SenzaBlanchi(FormattaNumero("#########", d.PotNetta * FattorePotenza)),
            SenzaBlanchi(
                FormattaNumero(mascheraPrevalenza, d.PrevalenzaElettropompa / FattorePrevalenza)),
            SenzaBlanchi(FormattaNumero("#########", d.PortataComplessiva))};
}

} // namespace

void StampaEdificio::Registra(ScrittoriStampa& scrittori) {
    scrittori.Edificio = &StampaEdificio::Stampa;
}

void StampaEdificio::Stampa(platform::Report& r, bool more) {
    if (!DlgStampa) throw std::logic_error("StampaEdificio: stampa fuori dal menù di stampa");
    StampaEdificio(r, *DlgStampa).Esegui(more);
}

StampaEdificio::StampaEdificio(platform::Report& r, TformDlgStampa& dlg) : r_(r), dlg_(dlg) {}

std::string StampaEdificio::TestoNote() {
    std::string testo;
    for (const std::string& riga : Edificio->DatiEdificio.Note) testo += riga + "\r\n";
    const std::vector<std::uint8_t> file =
        platform::ReadWholeFile(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto + ".NOT");
    // The file's bytes are cut into lines while still in code page 1252, where a character is one
    // byte. The cut at 255 therefore cannot split a character, which it could after the conversion
    // to UTF-8.
    const std::string byte(file.begin(), file.end());
    std::size_t inizio = 0;
    while (inizio < byte.size()) {
        std::size_t fine = byte.find_first_of("\r\n", inizio);
        if (fine == std::string::npos) fine = byte.size();
        testo +=
            platform::Utf8From1252(byte.substr(inizio, std::min<std::size_t>(fine - inizio, 255)));
        testo += "\r\n";
        // CR LF, a lone CR or a lone LF ends a line.
        if (fine < byte.size() && byte[fine] == '\r' && fine + 1 < byte.size() &&
            byte[fine + 1] == '\n')
            ++fine;
        // For "A", CR, LF, "B" the line ends at 1, the LF moves the end to 2 and the next line
        // starts at 3. Two line ends in a row give an empty line, while one at the end of the file
        // adds nothing.
        inizio = fine + 1;
    }
    return testo;
}

void StampaEdificio::Esegui(bool more) {
    const DatiOpzioniStampa& o = dlg_.Opzioni;
    // A draft drops both lines and shade; a table thickness of 0 drops the lines alone.
    box_ = !o.Bozza && o.SpessoreTabella != 0 ? platform::kBoxAll : platform::kBoxNone;
    retino_ = o.Bozza ? 0 : std::clamp(o.Retinatura, 0, 100);
    sx_ = r_.SectionLeft();
    dx_ = r_.SectionRight();
    larghezza_ = dx_ - sx_;
    const double testa = r_.SectionTop() + dlg_.AltezzaIntestazione;
    // Top of the pages that the notes and the summary open themselves.
    yNote_ = testa + 70;

    dlg_.YCorpo = testa + DriveTvl->lptInizioPRE;
    dlg_.FontTitolo(r_);
    r_.SetLineHeightFromFont();
    r_.GotoXY(sx_, dlg_.YCorpo);
    r_.ClearTabs();
    dlg_.ImpostaPenna(r_, dlg_.FontLinee.ColoreTabella, o.SpessoreTabella);

    Titolo();
    Identificazione();
    Note();
    if (Edificio->DatiEdificio.ContaImpianti > 1) Riepilogo();
    if (more) r_.NewPage();
}

void StampaEdificio::Titolo() {
    r_.ClearTabs();
    r_.SetTab(sx_ + 100, Justify::Center, larghezza_ - 200, 10,
              static_cast<platform::BoxSides>(box_), retino_);
    // The box is built from rows: this one has no bottom line, the presentation lines have neither
    // top nor bottom, and the last has no top, so together they read as one frame.
    r_.PrintTab("", {.bottom = 0});
    r_.NewLine();
    // Up a little, so that the shaded rows join.
    r_.GotoXY(sx_ + 100, r_.YPos() - DriveTvl->lptPREDecPerRetino);
    for (const std::string& riga : Edificio->DatiEdificio.Presentazione) {
        r_.PrintTab(riga, {.top = 0, .bottom = 0});
        r_.NewLine();
    }
    r_.PrintTab("", {.top = 0});
    r_.NewLine();
}

// Relies on the two tabs set by Identificazione. The flags say whether the row closes the table
// above or below.
void StampaEdificio::RigaVuota(bool sopra, bool sotto) {
    CellStyle s;
    if (!sopra) s.top = 0;
    if (!sotto) s.bottom = 0;
    r_.Tab(s);
    r_.Tab(s);
    r_.NewLine();
}

void StampaEdificio::Identificazione() {
    const DatiEdificio& e = Edificio->DatiEdificio;
    const auto box = static_cast<platform::BoxSides>(box_);
    r_.ClearTabs();
    r_.SetTab(sx_ + 100, Justify::Left, 470, 10, box, retino_);
    // The 670 is the indent of 100 on both sides plus the 470 of the labels, so the right edge
    // meets that of the title box: with a width of 2000 both end at 1900.
    r_.SetTab(platform::kAfterPreviousTab, Justify::Left, larghezza_ - 670, 10, box, retino_);
    const std::pair<const char*, const std::string*> voci[] = {
        {"Committente", &e.Committente},
        {"Località", &e.Localita},
        {"Via", &e.Via},
        {"Comune", &e.Comune},
        {"Provincia", &e.Provincia},
        {"Progettista", &e.Progettista},
        {"Tipo di edificio", &e.TipoEdificio},
        {"Categoria", &e.Categoria},
        {"Lavori di", &e.LavoriDi}};
    const FontStampa& etichette = dlg_.FontLinee.Font[DatiFontLinee::FontSottotitoli1];
    const FontStampa& valori = dlg_.FontLinee.Font[DatiFontLinee::FontContenuto];
    dlg_.ImpostaFont(r_, etichette);
    // The line height comes from the label font and holds for the whole table, though the font
    // changes from cell to cell.
    r_.SetLineHeightFromFont();
    RigaVuota(true, false);
    for (std::size_t i = 0; i < std::size(voci); ++i) {
        dlg_.ImpostaFont(r_, etichette);
        r_.PrintTab(voci[i].first, {.top = 0, .bottom = 0});
        dlg_.ImpostaFont(r_, valori);
        r_.PrintTab(*voci[i].second, {.top = 0, .bottom = 0});
        r_.NewLine();
        // A blank row follows each entry, and only the one after the last entry draws the bottom
        // line.
        RigaVuota(false, i + 1 == std::size(voci));
    }
}

void StampaEdificio::FontNote() {
    // Without a notes font name (no settings file) the font stays as the identification
    // table left it: the notes print in "Contenuto".
    if (DriveTvl->FontNoteName.empty() || DriveTvl->FontNoteSize == 0) return;
    // Starting from the current font keeps its other attributes; just name and size change.
    platform::Font f = r_.GetFont();
    f.name = DriveTvl->FontNoteName;
    f.size = DriveTvl->DimensioneFontNote();
    r_.SetFont(f);
    r_.SetLineHeightFromFont();
}

void StampaEdificio::NuovaPaginaNote() {
    r_.NewPage();
    r_.ClearTabs();
    FontNote();
    r_.SetTab(sx_ + 120, Justify::Left, larghezza_ - 240, 0, platform::kBoxNone, 0);
    r_.GotoXY(sx_ + 120, yNote_);
}

void StampaEdificio::Note() {
    r_.ClearTabs();
    // The text is read before any page is opened for it, so a notes file that cannot be read stops
    // the report here.
    const std::string testo = TestoNote();
    if (DriveTvl->InitNote2Pag) {
        NuovaPaginaNote();
    } else {
        r_.GotoXY(sx_ + 120, r_.YPos() + 100);
        FontNote();
        r_.SetTab(sx_ + 120, Justify::Left, larghezza_ - 240, 0, platform::kBoxNone, 0);
    }
    // Wrapping has to follow FontNote, because it measures with the font in force. The bounds
    // match the tab, which is 240 narrower than the section.
    const std::vector<std::string> righe = r_.WrapText(testo, sx_ + 120, dx_ - 120);
    const int meno = DriveTvl->menoLinee;
    // Right after a page break a line always prints, so that a page too short for the
    // reserve cannot break for ever.
    bool appenaSaltato = DriveTvl->InitNote2Pag;
    for (const std::string& riga : righe) {
        // With a reserve of 3, a line still prints with four lines left and moves to a new page
        // with three.
        if (!appenaSaltato && r_.LinesLeft() <= meno) {
            NuovaPaginaNote();
            appenaSaltato = true;
        }
        r_.PrintTab(riga);
        r_.NewLine();
        appenaSaltato = false;
    }
    r_.NewLine();
    r_.NewLine();
}

// Needs colonne_ already filled by Riepilogo. With dati the three value columns align right; in
// the title rows they are centred.
void StampaEdificio::ColonneRiepilogo(bool dati, int retino) {
    const auto box = static_cast<platform::BoxSides>(box_);
    r_.ClearTabs();
    double x = sx_ + 10;
    for (int c = 0; c < 6; ++c) {
        const double larga = colonne_[c];
        Justify j = c == 1 ? Justify::Left : Justify::Center;
        if (dati && c >= 2 && c <= 4) j = Justify::Right;
        // The margin of 5 is also counted in Riepilogo's margini; changed in one place only, the
        // widest values would no longer fit.
        r_.SetTab(x, j, larga, c == 0 ? 0 : 5, box, retino);
        x += larga;
    }
}

void StampaEdificio::StampaTitoliRiepilogo() {
    r_.SetLineHeight(DriveTvl->lptAltezzaLineaCT);
    ColonneRiepilogo(false, retino_);
    // No lines and no shade. The empty first cell puts the heading over the description column.
    const CellStyle nessuna{0, 0, 0, 0, 0};
    r_.Tab(nessuna);
    dlg_.ImpostaFont(r_, dlg_.FontLinee.Font[DatiFontLinee::FontTitoli]);
    r_.PrintTab("RIEPILOGO IMPIANTI", nessuna);
    r_.NewLine();
    dlg_.ImpostaFont(r_, dlg_.FontLinee.Font[DatiFontLinee::FontSottotitoli1]);
    // Titles and units are two rows that look like one: the first has no bottom line, the second
    // no top.
    for (const char* t : kTitoliRiepilogo) r_.PrintTab(t, {.bottom = 0});
    r_.NewLine();
    const std::string unita[6] = {"", "", unitaPotenza_, unitaPrevalenza_, "l/h", ""};
    for (const std::string& u : unita) r_.PrintTab(u, {.top = 0});
    r_.NewLine();
    dlg_.ImpostaFont(r_, dlg_.FontLinee.Font[DatiFontLinee::FontContenuto]);
    const double prima = r_.LineHeight();
    r_.SetLineHeight(DriveTvl->lptAltezzaLineaRiepIMP);
    // The plant rows are taller than the title rows, and the position moves down by the
    // difference: from a line height of 50 to one of 180 it moves by 130.
    r_.SetYPos(r_.YPos() + DriveTvl->lptAltezzaLineaRiepIMP - prima);
    ColonneRiepilogo(true, retino_);
}

void StampaEdificio::NuovaPaginaRiepilogo() {
    r_.NewPage();
    r_.GotoXY(sx_ + 10, yNote_);
    StampaTitoliRiepilogo();
}

void StampaEdificio::Riepilogo() {
    const bool si = Edificio->DatiEdificio.SistemaUnita == 1;
    unitaPotenza_ = si ? "W" : "kcal/h";
    unitaPrevalenza_ = si ? "kPa" : "m.c.a.";
    const char* mascheraPrevalenza = si ? "####.##" : "#####.#";
    auto schema = std::make_unique<TC_SCHEMA_PRINT>();
    schema->SenzaTesti = true;
    // Has to exist before the first Carica below, which already replaces the user's plant.
    ImpiantoRipristinato ripristino;

    // The value columns are never narrower than their titles, nor than the widest value a
    // plant prints there, which would be cut (a plant of 1234567 W would show 123456); the
    // description gives them the room.
    const double w = larghezza_ - 20;
    // Two margins of 5 hundredths of an inch plus one unit to spare: 31 units at 300 per inch.
    const double margini = 2 * 5 * r_.UnitsPerInch() / 100.0 + 1;
    const std::uint16_t n = Edificio->DatiEdificio.ContaImpianti;
    double valori[3] = {0, 0, 0};
    // First pass over the plants, for measuring only, in the font their values print in. The
    // titles are measured afterwards in their own font.
    dlg_.ImpostaFont(r_, dlg_.FontLinee.Font[DatiFontLinee::FontContenuto]);
    for (std::uint16_t i = 1; i <= n; ++i) {
        Impianto->Carica(i);
        const std::array<std::string, 3> t =
            ValoriRiepilogo(Impianto->DatiImpianto, mascheraPrevalenza);
        for (std::size_t c = 0; c < 3; ++c)
            valori[c] = std::max(valori[c], r_.TextWidth(t[c]) + margini);
    }
    dlg_.ImpostaFont(r_, dlg_.FontLinee.Font[DatiFontLinee::FontSottotitoli1]);
    const std::string unita[6] = {"", "", unitaPotenza_, unitaPrevalenza_, "l/h", ""};
    double altre = 0;
    for (int c = 0; c < 6; ++c) {
        colonne_[c] = kColonneRiepilogo[c];
        // A column of 189 whose widest value takes 170 plus 31 of margins grows to 201.
        if (c >= 2 && c <= 4)
            colonne_[c] = std::max({colonne_[c], r_.TextWidth(kTitoliRiepilogo[c]) + margini,
                                    r_.TextWidth(unita[c]) + margini, valori[c - 2]});
        if (c != 1) altre += colonne_[c];
    }
    // With no column widened the others take 118 + 189 + 210 + 189 + 626 = 1332, so a section of
    // 2000, less 20, leaves the description 648.
    colonne_[1] = std::max(0.0, w - altre);

    if (r_.LinesLeft() < DriveTvl->lptLineePerSaltoInizialeRiepIMP)
        NuovaPaginaRiepilogo();
    else
        StampaTitoliRiepilogo();

    const double xSchema = sx_ + 10 + w - colonne_[5];
    // The description wraps within fixed bounds; value columns widened for their titles
    // narrow its cell, and the first line never runs past it.
    const double fineDescrizione = sx_ + 10 + colonne_[0] + colonne_[1];
    const double lh = DriveTvl->lptAltezzaLineaRiepIMP;
    for (std::uint16_t i = 1; i <= n; ++i) {
        // The check comes before the row, so that the row and the schematic drawn in it stay on
        // the same page.
        if (r_.LinesLeft() < DriveTvl->lptMenoLineeRiepIMP) NuovaPaginaRiepilogo();
        Impianto->Carica(i);
        // The schematic below is loaded without a plant number, so the current number is set along
        // with the loaded data.
        ImpiantoCorrente = i;
        const DatiImpianto& d = Impianto->DatiImpianto;
        dlg_.ImpostaFont(r_, dlg_.FontLinee.Font[DatiFontLinee::FontContenuto]);
        // The 128 is the table's indent of 10 plus the 118 of the first column. Only the first
        // wrapped line is printed, since a row has a single line.
        const std::vector<std::string> descr =
            r_.WrapText(d.DescrizioneImpianto, sx_ + 128, std::min(dx_ - 1423, fineDescrizione));
        // The line above a row is the bottom line of the row before or of the titles.
        const CellStyle s{.top = 0, .shade = 0};
        r_.PrintTab(FormattaNumero("@##", i), s);
        r_.PrintTab(descr.empty() ? std::string() : descr.front(), s);
        for (const std::string& valore : ValoriRiepilogo(d, mascheraPrevalenza))
            r_.PrintTab(valore, s);
        r_.PrintTab("", s);
        r_.NewLine();
        // In RTF the schema cell stays empty.
        if (r_.IsRtf()) continue;
        // The plant's own schematic in the row just printed.
        r_.SavePos(1);
        schema->Svuota();
        schema->Carica(2, 0, 0, "");
        // After NewLine the line top is the bottom of the row just printed. With a row height of
        // 180 and a line top of 1000, the row starts at 820 and the drawing runs from 840 to 980,
        // 20 units inside the cell.
        const double sopra = r_.LineTop() - lh;
        schema->Stampa(r_, xSchema + 20, sopra + 20, dx_ - 20, r_.LineTop() - 20);
        // The next row goes on from where the text stood, wherever the drawing left the position.
        r_.RestorePos(1);
    }
}
