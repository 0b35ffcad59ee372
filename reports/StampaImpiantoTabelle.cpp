// The plant report's work file and the manifold and pipe-run tables printed from it.
#include "reports/StampaImpianto.h"

#include "calc/CalcolaRete.h"
#include "calc/CalcoloCollettore.h"
#include "calc/CalcoloTronco.h"
#include "calc/ErroriCalcolo.h"
#include "model/ColAnello.h"
#include "model/Collettore.h"
#include "model/ConfigurLpt.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/SchemaBase.h"
#include "model/Stringhe.h"
#include "model/Tronchi.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Report.h"
#include "reports/DlgStampa.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

// This mark alone on a line ends each of the two sections of the work file. The printing loops
// compare a whole line with it, so it must differ from the blank line before a manifold and from
// the node pair of a pipe run.
constexpr const char* kFineSezione = "$";

// A SistemaUnita other than 0 selects W and kPa with two decimals; 0 selects kcal/h and whole mm
// c.a. Writing and printing both ask here, so the masks and the unit lines agree.
bool Internazionale() {
    return Edificio->DatiEdificio.SistemaUnita != 0;
}

// The pressure mask of the tables.
std::string MascheraPressione() {
    // The writer and the tables use the same mask, so decimals dropped on writing are not there to
    // print.
    return Internazionale() ? "####.##" : "######";
}

// The shortest decimal text of x with the given decimals, no leading blanks.
std::string Reale(double x, int decimali) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimali, x);
    std::string s = buf;
    // Rounding a small negative value leaves a sign on zero: -0.3 with no decimals gives "-0",
    // which has nothing but '-', '0' and '.', so the sign is removed and "0" returned. "-0.25"
    // keeps its sign because of the 2 and 5.
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    return s;
}

// x right-aligned in width places with the given decimals.
std::string RealeLargo(double x, int larghezza, int decimali) {
    std::string s = Reale(x, decimali);
    // The width is a minimum: a longer text is returned whole, so 12.35 in 2 places stays "12.35".
    if (s.size() < static_cast<std::size_t>(larghezza))
        s.insert(0, static_cast<std::size_t>(larghezza) - s.size(), ' ');
    return s;
}

std::string NumeroNodo(double n) {
    // Numbers above 99 need the mask with one more place: node 7 takes "@#", node 120 takes "@##".
    return FormattaNumero(n <= 99 ? "@#" : "@##", n);
}

// A value read back from the work file: NaN when the writer's mask could not hold it.
std::string Formatta(std::string_view maschera, double x) {
    // The asterisks match the mask in length, seven for "####.##", and FormattaNumero is not
    // called with NaN.
    if (std::isnan(x)) return std::string(maschera.size(), '*');
    return FormattaNumero(maschera, x);
}

// The numbers of a line separated by blanks; a field that is no number gives NaN.
std::vector<double> Numeri(std::string_view riga) {
    // The position of a value is its meaning, so an unreadable field still takes its place: "3 450
    // *** 1.20" gives 3, 450, NaN, 1.20 and the last value keeps index 3.
    std::vector<double> out;
    std::size_t i = 0;
    while (i < riga.size()) {
        while (i < riga.size() && (riga[i] == ' ' || riga[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < riga.size() && riga[j] != ' ' && riga[j] != '\t') ++j;
        // Blanks at the end of the line leave j equal to i, and no field is added for them.
        if (j > i) {
            const auto v = platform::ParseReal(riga.substr(i, j - i));
            out.push_back(v ? *v : std::numeric_limits<double>::quiet_NaN());
        }
        i = j;
    }
    return out;
}

// The error code a work-file line carries in place of results ("E" and digits), or empty.
std::string CodiceErroreRiga(std::string_view riga) {
    // Returns the first field made of 'E' and at least one digit, wherever it stands: "3 E12"
    // gives "E12", while "1E5" or a lone "E" is passed over.
    std::size_t i = 0;
    while (i < riga.size()) {
        while (i < riga.size() && riga[i] == ' ') ++i;
        std::size_t j = i;
        while (j < riga.size() && riga[j] != ' ') ++j;
        const std::string_view voce = riga.substr(i, j - i);
        if (voce.size() > 1 && voce[0] == 'E' &&
            voce.find_first_not_of("0123456789", 1) == std::string_view::npos)
            return std::string(voce);
        i = j;
    }
    return {};
}

// A line with fewer fields than expected gives NaN for the rest, as on a manifold line that holds
// only its number and an error code.
double Campo(const std::vector<double>& v, std::size_t i) {
    return i < v.size() ? v[i] : std::numeric_limits<double>::quiet_NaN();
}

// The work file read back as whole lines.
class FileRighe {
public:
    // The whole file is read, converted from code page 1252 to UTF-8 and split here; the later
    // reads work on the lines in memory.
    explicit FileRighe(const std::string& file) : file_(file) {
        const std::vector<std::uint8_t> b = platform::ReadWholeFile(file);
        const std::string testo = platform::Utf8From1252(std::string(b.begin(), b.end()));
        std::size_t i = 0;
        // Empty lines are kept, because a blank line stands before each manifold. CR LF, a lone CR
        // and a lone LF each end one line, and a line end at the very end of the text adds no
        // further line.
        while (i < testo.size()) {
            std::size_t fine = testo.find_first_of("\r\n", i);
            if (fine == std::string::npos) fine = testo.size();
            righe_.push_back(testo.substr(i, fine - i));
            if (fine < testo.size() && testo[fine] == '\r' && fine + 1 < testo.size() &&
                testo[fine + 1] == '\n')
                ++fine;
            i = fine + 1;
        }
    }
    // Hands out the lines in file order, one per call. Reading past the last line throws, so a
    // loop waiting for the end mark stops on a file that was cut short. The reference stays good
    // as long as this object lives.
    const std::string& Leggi() {
        if (prossima_ >= righe_.size())
            throw platform::IoError(file_, "lettura",
                                    "il file di lavoro finisce prima del previsto");
        return righe_[prossima_++];
    }

private:
    std::string file_;
    std::vector<std::string> righe_;
    std::size_t prossima_ = 0;
};

std::string Taglia(const std::string& s, std::size_t n) {
    return StrSinistra(s, static_cast<int>(n));
}

} // namespace

TformDlgStampa& StampaImpianto::Contesto() {
    if (!DlgStampa) throw std::logic_error("StampaImpianto: nessuna stampa in corso");
    return *DlgStampa;
}

// ----- Work file -----

std::string StampaImpianto::FileNodi() {
    return DriveTvl->DIR_UTIL + NomeFileNodi;
}

// The order of lines is the contract with StampaNodiTronchi: three unit lines, then for each
// manifold a blank line, its node and its data, then "$"; four unit lines, then for each pipe run
// its end nodes, length and data, then "$". The unit lines and marks are written even when a
// section has no rows. Changing a line here means changing the matching read there.
std::string StampaImpianto::TestoTabellaNodi(const TC_SCHEMA_BASE& schema, std::uint16_t& righeNodi,
                                             std::uint16_t& righeTronchi) const {
    const bool si = Internazionale();
    const std::string maschera = MascheraPressione();
    std::string out;
    const auto riga = [&out](const std::string& s) { out += s + "\r\n"; };
    righeNodi = 0;
    righeTronchi = 0;

    riga("l/h");
    riga(si ? "W" : "kcal/h");
    riga(si ? "kPa" : "mm c.a.");

    // Work objects of our own: the working window's current manifold and branch stay.
    SelezioneCollettoriSalvata selezione;
    // The plant type decides which record class reads the manifolds: other than 0 uses the ring
    // manifolds, 0 the plain ones. Just the object that is used gets its file assigned.
    const bool anelli = Edificio->DatiEdificio.TipoImpianto != 0;
    TC_Collettore collettore;
    TC_ColAnello colAnello;
    if (anelli)
        colAnello.AssegnaFile();
    else
        collettore.AssegnaFile();
    for (const auto& n : schema.Nodi) {
        for (const auto& c : n->Componenti) {
            // Counted before its record is read, so a manifold that shows an error code counts as
            // a row too.
            ++righeNodi;
            riga("");
            riga(NumeroNodo(n->Numero));
            // Points into the work object that reads the record, so it is set anew for each
            // manifold and must not be kept beyond this pass.
            const TestataCollettore* t = nullptr;
            if (anelli) {
                colAnello.CaricaCollettore(c->RecordCollettore);
                t = &colAnello.DatiColAnello;
            } else {
                collettore.Leggi(c->RecordCollettore);
                t = &collettore.DatiCollettore;
            }
            // A manifold whose calculation stopped has its code in place of results.
            if (CalcoloFermatoPrimaDeiRisultati(t->CodiceErrore)) {
                // The manifold number stays the first field and the code follows it, so the reader
                // still finds the number at index 0 and recognises the code by its 'E'.
                riga(FormattaNumero("### ", c->Numero) + SiglaErroreCalcolo(t->CodiceErrore));
                continue;
            }
            // Seven fields separated by blanks, read back by index: number, flow, power, total
            // loss, circuit loss, kv, presetting. Extra blanks from the masks do no harm, since
            // the reader splits on runs of blanks. Power and losses are converted here to the
            // units named in the first lines.
            riga(FormattaNumero("### ", c->Numero) + Reale(t->Portata, 0) + " " +
                 Reale(t->Potenza * FattorePotenza, 0) + " " +
                 FormattaNumero(maschera, c->PerditaTotale / FattorePressione) + " " +
                 FormattaNumero(maschera, c->PerditaCircuito / FattorePressione) + " " +
                 FormattaNumero("###.##", c->KvRichiesto) + " " +
                 Reale(c->PortataPreregolazione, 2));
        }
    }
    riga(kFineSezione);

    // Units of length, diameter, flow and drop, in the order in which the titles take them from
    // unitaTronchi_.
    riga("m");
    riga("mm");
    riga("l/h");
    riga(si ? "kPa" : "mm.c.a.");
    TC_TRONCHI tronco;
    tronco.AssegnaFile();
    for (const auto& n : schema.Nodi) {
        for (const auto& ramo : n->Rami) {
            // One object reads the runs in turn, so the reference to its record below is valid for
            // this branch only.
            tronco.LeggiTronco(ramo->RecordTronco);
            const RecTronco& t = tronco.RecTronco;
            ++righeTronchi;
            // The linked child node gives its own number; without a link the number stored in the
            // branch is used.
            const double lontano = ramo->Figlio ? ramo->Figlio->Numero : ramo->NodoFiglio;
            riga(NumeroNodo(n->Numero) + "-" + NumeroNodo(lontano));
            std::string lunghezza = FormattaNumero("####.#", t.Leq);
            // The further equivalent length is shown as a second term only when it is above 0.
            // This line is printed as text and never split into numbers, so the plus sign is
            // harmless.
            if (t.AltreLeq > 0) lunghezza += " + " + FormattaNumero("####.#", t.AltreLeq);
            riga(StrPulisci(StrSinistra(lunghezza, 20), kPulisciSpaziMultipli));
            // A letter that is not one keeps the line's fields in place.
            const char lettera = t.MaterialeTronco > ' ' ? t.MaterialeTronco : ' ';
            // A run in error has its code in place of the drop it kept, and no diameter when
            // its flow gave none.
            const std::int16_t codice = t.CodiceErroreTronco;
            // The letter takes exactly the first character, and Kv, diameter, flow and drop
            // follow. The "-" for a missing diameter keeps the flow at its index, and an error
            // code stands last, where the drop would be.
            riga(std::string(1, lettera) + " " + Reale(t.Kv, 2) + " " +
                 (DiametroTroncoCorrente(codice) ? Reale(t.DITronco, 0) : std::string("-")) + " " +
                 Reale(t.PortataTronco, 0) + " " +
                 (PerditaTroncoCorrente(codice) ? Reale(t.DpTronco / FattorePressione, 2)
                                                : SiglaErroreCalcolo(codice)));
        }
    }
    riga(kFineSezione);
    return out;
}

void StampaImpianto::ScriviTabellaNodi(const TC_SCHEMA_BASE& schema, std::uint16_t& righeNodi,
                                       std::uint16_t& righeTronchi) const {
    // The text is complete before the file is touched, so an error while reading a record leaves
    // the previous work file as it was. The conversion to code page 1252 is undone by FileRighe.
    const std::string testo = TestoTabellaNodi(schema, righeNodi, righeTronchi);
    platform::WriteFileAtomic(FileNodi(), platform::Utf8To1252(testo));
}

// ----- Tables -----

double StampaImpianto::OrigineColonna() const {
    // Column -1 has the same left edge as column 0; column 1 lies one step further right. With x_
    // 100 and passo_ 560 the edges are 100, 100 and 660.
    return colonna_ < 0 ? x_ : x_ + colonna_ * passo_;
}

// Prints the title row and the unit row of either table. The widths, units and column position
// must already have been set by StampaNodiTronchi. It replaces the tabs and leaves Font[9] active,
// which the rows that follow rely on.
void StampaImpianto::Titoli(platform::Report& r, bool nodi) {
    TformDlgStampa& dlg = Contesto();
    const DatiFontLinee& font = ConfigurLpt->FontLinee;
    r.SetLineHeight(DriveTvl->lptHLineaTabNodi);
    const double origine = OrigineColonna();
    r.ClearTabs();
    const platform::BoxSides box = righeBox_ ? platform::kBoxAll : platform::kBoxNone;
    const double* larghezze = nodi ? largNodi_ : largTronchi_;
    const std::size_t colonne = nodi ? 8 : 7;
    // The first tab is placed at the edge of the column and the others follow one another, so
    // moving the column moves the whole table.
    for (std::size_t i = 0; i < colonne; ++i)
        r.SetTab(i == 0 ? origine : platform::kAfterPreviousTab, platform::Justify::Center,
                 larghezze[i], nodi ? 0 : 5, box, retinoTitoli_);
    dlg.ImpostaFont(r, font.Font[8]);
    static const char* const titoliNodi[] = {"Nodo", "nrCT", "Portata", "Potenza",
                                             "DpCT", "DpV",  "kv",      "reg"};
    static const char* const titoliTronchi[] = {"Nodi", "Leq", "Kv", "M", "Di", "Portata", "Dp"};
    for (std::size_t i = 0; i < colonne; ++i)
        r.PrintTab(nodi ? titoliNodi[i] : titoliTronchi[i], {.bottom = 0});
    r.NewLine();
    const auto tra = [](const std::string& u) { return "(" + u + ")"; };
    std::vector<std::string> unita;
    // One entry for each tab, blank where a column has no unit; fewer or more would shift the
    // units against the titles. DpCT and DpV share the pressure unit.
    if (nodi)
        unita = {" ",
                 " ",
                 tra(unitaNodi_[0]),
                 tra(unitaNodi_[1]),
                 tra(unitaNodi_[2]),
                 tra(unitaNodi_[2]),
                 "bil",
                 "bil"};
    else
        unita = {" ",
                 tra(unitaTronchi_[0]),
                 " ",
                 " ",
                 tra(unitaTronchi_[1]),
                 tra(unitaTronchi_[2]),
                 tra(unitaTronchi_[3])};
    for (const std::string& u : unita) r.PrintTab(u, {.top = 0});
    r.NewLine();
    dlg.ImpostaFont(r, font.Font[9]);
}

void StampaImpianto::StampaTitoliNodi(platform::Report& r) {
    Titoli(r, true);
}

void StampaImpianto::StampaTitoliTronchi(platform::Report& r) {
    Titoli(r, false);
}

// Called only when another row is sure to follow. The column under the summary and the right half
// are both followed by the left half of a new page, the left half by the right one: -1, 0, 1, 0,
// 1. RTF output has no columns here, so nothing is done for it.
void StampaImpianto::SaltoColonna(platform::Report& r, bool nodi) {
    if (r.IsRtf() || r.LinesLeft() >= 2) return;
    if (colonna_ == 0) {
        colonna_ = 1;
    } else {
        colonna_ = 0;
        r.NewPage();
    }
    // Both halves start at the same height y0_, and the titles are repeated above the rows that
    // continue there.
    r.Home();
    r.GotoXY(x_, y0_);
    Titoli(r, nodi);
}

// Reads the work file strictly in the order TestoTabellaNodi writes it. The manifold section must
// hold at least one manifold, because a row is read before the end mark is looked for; the same
// holds for the pipe runs, where righeTronchi 0 returns before they are reached.
void StampaImpianto::StampaNodiTronchi(platform::Report& r, const std::string& file,
                                       std::uint16_t righeTronchi, double x) {
    TformDlgStampa& dlg = Contesto();
    const DatiFontLinee& font = ConfigurLpt->FontLinee;
    const DatiOpzioniStampa& opzioni = ConfigurLpt->OpzioniStampa;
    const bool bilanciamento = impianto_.DatiImpianto.Bilanciamento != 0;
    const std::string maschera = MascheraPressione();
    // Results of an earlier calculation are not printed as the plant's.
    const bool reteSuperata = RisultatiReteSuperati(impianto_.DatiImpianto);
    const bool tronchiSuperati = RisultatiTronchiSuperati(impianto_.DatiImpianto);
    // Loaded before anything is printed, so a file that cannot be read stops the table before its
    // first line.
    FileRighe f(file);

    // 1. Working values.
    x_ = x;
    // The height below the page heading at which a table restarts after a column break or on a new
    // page; the first table starts at the current position instead.
    y0_ = r.SectionTop() + dlg.AltezzaIntestazione +
          static_cast<double>(platform::Round(r.FontHeight())) + DriveTvl->inteV3;
    // Splits the usable width into two columns 20 units apart. With the section's right edge at
    // 1215 and x 100, h is 550, the width 540 and the step 560: the left column covers 100 to 640
    // and the right one 660 to 1200.
    const std::int64_t h = platform::Trunc(r.SectionRight() - 15 - x) / 2;
    larghezzaColonna_ = static_cast<double>(h - 10);
    passo_ = static_cast<double>(h + 10);
    righeBox_ = opzioni.Bozza == 0;
    // Draft printing has neither boxes nor shading; otherwise only the low byte of the option is
    // used.
    retinoTitoli_ = righeBox_ ? static_cast<int>(opzioni.Retinatura & 0xFF) : 0;
    const platform::BoxSides box = righeBox_ ? platform::kBoxAll : platform::kBoxNone;
    r.SetLineHeight(DriveTvl->lptHLineaTabNodi);
    r.ClearTabs();
    colonna_ = -1;
    // Measures in the font active at the moment of the call, so each group of widths below depends
    // on the ImpostaFont before it.
    const auto larghezza = [&r](const char* campione) {
        return static_cast<double>(platform::Round(r.TextWidth(campione)));
    };
    // Five hundredths of an inch in report units: 72 at 1440 units per inch.
    const double margine = 5.0 * r.UnitsPerInch() / 100;

    // 2. Manifold columns and units. kv and reg hold any "##.##" value of the rows' font
    // between the margins: a Kv of 12.35 is never cut to 12.3.
    dlg.ImpostaFont(r, font.Font[9]);
    const double decimali = larghezza("99.99") + 2 * margine + 1;
    dlg.ImpostaFont(r, font.Font[8]);
    largNodi_[0] = larghezza("Nodo   ");
    largNodi_[2] = larghezza("Portata   ");
    largNodi_[3] = larghezza("Potenza   ");
    largNodi_[4] = largNodi_[5] = larghezza("  (mm c.a.)  ");
    largNodi_[6] = largNodi_[7] = std::max(larghezza("999.99"), decimali);
    // The nrCT column takes what the other seven leave, so the eight together are exactly one
    // column wide.
    largNodi_[1] = larghezzaColonna_;
    for (int i : {0, 2, 3, 4, 5, 6, 7}) largNodi_[1] -= largNodi_[i];
    // These are the first three lines of the file and must be read before any row. Seven
    // characters are enough for the longest unit, "mm c.a.".
    for (std::string& u : unitaNodi_) u = Taglia(f.Leggi(), 7);

    // 3. The table's title, never cut by its cell.
    dlg.ImpostaFont(r, font.Font[7]);
    // The caller sets the font first, since both texts are measured in it. The title starts at the
    // edge of the current column.
    const auto titolo = [&](const char* campione, const char* testo) {
        r.ClearTabs();
        r.SetTab(OrigineColonna(), platform::Justify::Left,
                 std::max(larghezza(campione), larghezza(testo)) + 2 * margine + 1, 5,
                 platform::kBoxNone, 0);
        r.NewLine();
        r.PrintTab(testo);
        r.NewLine();
    };
    titolo("NODI COLLETTORI    ", "NODI  -  COLLETTORI");

    // 4. Legend: the key in a cell as wide as the Nodo column, its meaning in the rest.
    dlg.ImpostaFont(r, font.Font[9]);
    r.ClearTabs();
    // The keys never cut: their cell is as wide as the Nodo column, or as the widest key.
    const double largChiave = std::max(largNodi_[0], larghezza("DpCT:") + 2 * margine + 1);
    r.SetTab(OrigineColonna(), platform::Justify::Left, largChiave, 5, platform::kBoxNone, 0);
    // The meaning gets the rest of the column, but never less than the width of the key.
    r.SetTab(platform::kAfterPreviousTab, platform::Justify::Left,
             std::max(largChiave, larghezzaColonna_ - largChiave), 5, platform::kBoxNone, 0);
    // The legend follows the plant's balancing setting, as the cells below do: DpV has a different
    // meaning without balancing, and the "*" and reg entries appear only with it.
    std::vector<std::pair<const char*, const char*>> legenda{{"nrCT:", "codice collettore"}};
    if (bilanciamento) {
        legenda.insert(legenda.end(),
                       {{"DpCT:", "Dp al collettore (senza valvola di bilanciamento)"},
                        {"*", "Dp al collettore (con valvola di bilanciamento tutta aperta)"},
                        {"DpV:", "Dp valvola di bilanciamento"},
                        {"reg:", "posizione taratura valvola bilanciamento"}});
    } else {
        legenda.insert(legenda.end(),
                       {{"DpCT:", "Dp al collettore"}, {"DpV:", "squilibrio = (DpNodo-DpCT)"}});
    }
    for (const auto& [chiave, testo] : legenda) {
        r.PrintTab(chiave);
        r.PrintTab(testo);
        r.NewLine();
    }
    r.NewLine();

    // 5. and 6. The manifold rows.
    StampaTitoliNodi(r);
    // Takes the blank line before the first manifold; the blank lines of the later ones are taken
    // by the test at the end of the loop.
    f.Leggi();
    static const platform::Justify giustNodi[] = {
        platform::Justify::Center, platform::Justify::Center, platform::Justify::Right,
        platform::Justify::Right,  platform::Justify::Center, platform::Justify::Center,
        platform::Justify::Center, platform::Justify::Center};
    for (;;) {
        // The tabs are set again for each row, because a column break moves the left edge and
        // prints titles with tabs of their own.
        r.ClearTabs();
        for (std::size_t i = 0; i < 8; ++i)
            r.SetTab(i == 0 ? OrigineColonna() : platform::kAfterPreviousTab, giustNodi[i],
                     largNodi_[i], 5, box, 0);
        const std::string nodo = f.Leggi();
        const std::string datiNodo = f.Leggi();
        const std::string errore = CodiceErroreRiga(datiNodo);
        const std::vector<double> v = Numeri(datiNodo);
        const double numero = Campo(v, 0), portata = Campo(v, 1), potenza = Campo(v, 2),
                     dpCT = Campo(v, 3), dpV = Campo(v, 4), kv = Campo(v, 5),
                     taratura = Campo(v, 6);
        // The exact comparison works because the file holds two decimals: 3.998 was written as
        // "4.00" and reads back as 4.
        const bool aperta = taratura == 4.0;
        // The cells are centred or right-justified: the blanks of the masks would only push
        // the digits out of cells as narrow as their sample texts.
        const auto cella = [&r](const std::string& testo) {
            r.PrintTab(StrPulisci(testo, kPulisciSpaziIniziali));
        };
        cella(nodo);
        cella(Formatta("@##", numero));
        if (!errore.empty()) {
            // A manifold whose calculation stopped: its code, no results.
            cella(errore);
            // Five empty cells after node, number and code complete the eight of the row.
            for (int i = 0; i < 5; ++i) cella("");
        } else {
            cella(std::isnan(portata) ? "****" : RealeLargo(portata, 4, 0));
            cella(std::isnan(potenza) ? "*****" : RealeLargo(potenza, 5, 0));
            // Flow and power stay printed when the network results are outdated; only the two
            // drops, kv and reg are left empty.
            if (reteSuperata) {
                for (int i = 0; i < 4; ++i) cella("");
            } else {
                cella(Formatta(maschera, dpCT) + (bilanciamento && aperta ? "*" : ""));
                // A drop that the mask reduced to zero, such as 0.003 kPa, prints as "---". NaN
                // fails this comparison and so shows asterisks.
                cella(dpV <= 0.0001 ? "---" : Formatta(maschera, dpV));
                // Here NaN fails the test for a positive value, so an unreadable kv prints as
                // "---" and not as asterisks.
                cella(kv > 0 && bilanciamento ? Formatta("##.##", kv) : "---");
                if (bilanciamento)
                    cella(aperta ? "A" : Formatta("##.##", taratura));
                else
                    cella("---");
            }
        }
        r.NewLine();
        // This line is blank when another manifold follows and "$" after the last. Testing it
        // before the column break avoids titles with no rows under them.
        if (f.Leggi() == kFineSezione) break;
        // 7. Column break.
        SaltoColonna(r, true);
    }

    // 8. No pipe runs.
    if (righeTronchi == 0) return;

    // 9. A table that would start with fewer than 7 lines starts a new page.
    if (r.LinesLeft() < 7) {
        // The table goes to the left half of the new page, whichever column the manifolds ended
        // in; with 7 lines or more left it goes on in the current column.
        colonna_ = 0;
        r.NewPage();
        r.Home();
        if (!r.IsRtf()) {
            r.GotoXY(x_, y0_);
        } else {
            // RTF output is not positioned with GotoXY here; five blank lines move the table down
            // instead.
            for (int i = 0; i < 5; ++i) r.PrintLn(" ");
        }
    }

    // 10. Units and columns of the pipe runs, in the font then active.
    for (std::string& u : unitaTronchi_) u = Taglia(f.Leggi(), 7);
    largTronchi_[0] = larghezza("AAAAAAA   ");
    // Kv holds any two-digit value between the margins: 12.35 is never cut to 12.3.
    largTronchi_[2] = std::max(larghezza("99.99   "), larghezza("99.99") + 2 * margine + 1);
    largTronchi_[3] = larghezza("A   ");
    largTronchi_[4] = larghezza("999        ");
    largTronchi_[5] = larghezza("Portata   ");
    largTronchi_[6] = larghezza("999999.99   ");
    // A column keeps room for its title between the cell margins, in the titles' font.
    {
        static const char* const titoli[] = {"Nodi", "Leq", "Kv", "M", "Di", "Portata", "Dp"};
        dlg.ImpostaFont(r, font.Font[8]);
        for (int i : {0, 2, 3, 4, 5, 6})
            largTronchi_[i] = std::max(largTronchi_[i], larghezza(titoli[i]) + 2 * margine + 1);
        dlg.ImpostaFont(r, font.Font[9]);
    }
    // Leq takes the remaining width and must be worked out last, after the other columns have been
    // widened for their titles.
    largTronchi_[1] = larghezzaColonna_;
    for (int i : {0, 2, 3, 4, 5, 6}) largTronchi_[1] -= largTronchi_[i];

    // 11. Title.
    dlg.ImpostaFont(r, font.Font[7]);
    titolo("TRONCHI     (M:  A=ACCIAIO  R=RAME)", "TRONCHI    (M:  A=ACCIAIO  R=RAME)");
    StampaTitoliTronchi(r);

    // 12. The pipe-run rows: whole lines are read, whatever their length.
    std::string estremi = f.Leggi();
    // The end nodes are read one run ahead, once before the loop and then at its end, where the
    // same line may turn out to be the end mark.
    for (;;) {
        r.ClearTabs();
        for (std::size_t i = 0; i < 7; ++i)
            r.SetTab(i == 0 ? OrigineColonna() : platform::kAfterPreviousTab,
                     platform::Justify::Left, largTronchi_[i], 5, box, 0);
        r.PrintTab(estremi);
        const std::string lunghezza = f.Leggi();
        const std::string dati = f.Leggi();
        const std::string lettera = dati.empty() ? std::string() : dati.substr(0, 1);
        // The numbers begin after the letter: "A 12.35 22 450 1.20" gives Kv 12.35, diameter 22,
        // flow 450 and drop 1.20. A "-" for the diameter becomes NaN at index 1.
        const std::vector<double> v =
            Numeri(dati.size() > 1 ? std::string_view(dati).substr(1) : std::string_view());
        const double kv = Campo(v, 0), di = Campo(v, 1), portata = Campo(v, 2), dp = Campo(v, 3);
        const std::string errore = CodiceErroreRiga(dati.size() > 1 ? dati.substr(1) : "");
        r.PrintTab(lunghezza);
        r.PrintTab(std::isnan(kv) ? "**" : RealeLargo(kv, 2, 2));
        r.PrintTab(lettera);
        // Length, Kv and letter are still printed when the runs are outdated; only the three
        // results are left empty.
        if (tronchiSuperati) {
            // No run was calculated after the plant's data last changed.
            for (int i = 0; i < 3; ++i) r.PrintTab("");
        } else {
            // A diameter missing because of an error leaves its cell empty, while one that cannot
            // be read on a line without a code shows "***".
            const bool senzaDiametro = !errore.empty() && std::isnan(di);
            r.PrintTab(senzaDiametro ? "" : std::isnan(di) ? "***" : RealeLargo(di, 3, 0));
            r.PrintTab(std::isnan(portata) ? "****" : RealeLargo(portata, 4, 0));
            // The error code takes the cell of the drop; the flow beside it is still printed.
            r.PrintTab(errore.empty() ? Formatta(maschera, dp) : errore);
        }
        r.NewLine();
        estremi = f.Leggi();
        // As with the manifolds, the end is tested before the break, so a new column is opened
        // only for a run that exists.
        if (estremi == kFineSezione) break;
        SaltoColonna(r, false);
    }
}
