/*
 * Prints the manifold report in two stages. Stampa first calculates the chosen manifolds and saves
 * them to a file, then reads that file back block by block and lays the blocks out as a header
 * frame, a branch table, a drawing and, on request, a materials list. InizioPagine must run first,
 * since it sets the margins, box style and drawing object that the page methods share. Position
 * slot 1 links the table to the materials list: StampaCollettore saves it and
 * StampaElencoMateriali returns to it.
 */
#include "reports/StampaCollettori.h"

#include "calc/CollettoreTubiCalcolo.h"
#include "materials/CreaDistinta.h"
#include "model/Collettore.h"
#include "model/ConfigurLpt.h"
#include "model/DriveTvl.h"
#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Impianto.h"
#include "model/NodoSchema.h"
#include "model/Schema.h"
#include "model/SchemaBase.h"
#include "model/Stringhe.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Report.h"
#include "reports/DlgStampa.h"
#include "reports/FileCollettori.h"
#include "reports/ScrittoriStampa.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

using platform::CellStyle;
using platform::Justify;

// Pads on the left to at least w characters: a one-digit text with w = 3 gets two spaces in front.
// A longer text is kept whole, so a large value can exceed w.
std::string StampaCollettori::Campo(double x, int w, int d) {
    std::string s = FileCollettori::Reale(x, d);
    if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
    return s;
}

namespace {

int Tw(const platform::Report& r, std::string_view testo) {
    return static_cast<int>(platform::Round(r.TextWidth(testo)));
}

// The head's cells keep their widths where their texts fit. A cell whose text (with the
// first cell's margin on both sides) is wider grows, and the room comes from the cells after
// it that have more than their own text needs, so no label or value is cut and the row keeps
// its width wherever the row has room.
void AllargaCelle(const platform::Report& r, std::vector<std::pair<double, std::string>>& celle,
                  double margine) {
    // Cell margins are hundredths of an inch.
    const double bordo = margine * r.UnitsPerInch() / 100;
    // The width each cell's text needs. An empty cell needs 0 and can give away its whole width.
    // The first cell counts its margin twice, for left and right.
    std::vector<double> serve(celle.size());
    for (std::size_t i = 0; i < celle.size(); ++i)
        serve[i] = celle[i].second.empty()
                       ? 0
                       : std::ceil(r.TextWidth(celle[i].second)) + 1 + (i == 0 ? 2 * bordo : 0);
    // Widths 100, 200, 50 with needs 130, 150, 40 become 130, 170, 50: the first cell takes its
    // missing 30 from the second, and the sum stays 350. A donor never drops below its own need.
    // Where the later cells have too little to spare, the row becomes wider.
    for (std::size_t i = 0; i < celle.size(); ++i) {
        double manca = serve[i] - celle[i].first;
        if (manca <= 0) continue;
        celle[i].first = serve[i];
        for (std::size_t j = i + 1; j < celle.size() && manca > 0; ++j) {
            const double avanzo = celle[j].first - serve[j];
            if (avanzo <= 0) continue;
            const double preso = std::min(avanzo, manca);
            celle[j].first -= preso;
            manca -= preso;
        }
    }
}

} // namespace

void StampaCollettori::Registra(ScrittoriStampa& scrittori) {
    scrittori.Collettori = &StampaCollettori::Stampa;
}

// Throws when no job is open. The inner block writes the file and ends before the printing starts,
// so the objects made for the calculation are gone by the time the file is read back.
void StampaCollettori::Stampa(platform::Report& r, bool more, bool soloCorrente, bool materiali) {
    if (!Collettore || !Impianto || !Edificio || !DriveTvl)
        throw std::logic_error("StampaCollettori: nessun lavoro aperto");
    int count = 0;
    {
        // Built before the loop below, which loads one record after another into the global
        // Collettore.
        CollettoreFinestraSalvato<TC_Collettore> salvato(*Collettore);
        std::optional<Generatore> generatore;
        // Nothing below names this object; it exists for a run with materials and lives until the
        // block ends.
        if (materiali) generatore.emplace();
        const CollettoreTubiCalcolo tubi(*Calcolo2);
        FileCollettori file(tubi, materiali);

        // Null when all manifolds are wanted, but also when no schematic is open or nothing is
        // selected in it; the whole plant is then printed.
        const ComponenteSchema* selezionato =
            soloCorrente && Schema ? Schema->ComponenteSelezionato() : nullptr;

        if (selezionato) {
            // The current manifold is written as it stands in memory, without reading its record
            // again.
            file.ScriviCollettore(Collettore->DatiCollettore.NumeroCollettore,
                                  selezionato->TipoValvola, selezionato->PortataPreregolazione);
            count = 1;
        } else {
            TC_SCHEMA_BASE schema;
            const std::int32_t posizione = Impianto->DatiImpianto.PosizioneSCI;
            // A negative position skips the load; otherwise a failed load stops the print with an
            // error that names the file.
            if (posizione >= 0) {
                if (schema.Carica(3, 0, posizione, Impianto->FileSCI()) != 0)
                    throw platform::IoError(Impianto->FileSCI(), "lettura",
                                            "il file degli schemi non esiste");
            }
            for (const auto& nodo : schema.Nodi)
                for (const auto& c : nodo->Componenti) {
                    // A negative record number means the component has no manifold to read. It is
                    // not counted either, because count must equal the number of blocks written:
                    // StampaPagine reads exactly that many.
                    if (c->RecordCollettore < 0) continue;
                    Collettore->Leggi(c->RecordCollettore);
                    file.ScriviCollettore(static_cast<std::uint16_t>(c->Numero), c->TipoValvola,
                                          c->PortataPreregolazione);
                    ++count;
                }
        }
        // Must come before the reader below, which opens the same path.
        file.Salva(FileCollettori::Percorso());
    }

    LettoreCollettori lettore(FileCollettori::Percorso());
    StampaCollettori pagine(r, materiali);
    pagine.StampaPagine(lettore, count);

    const ScrittoriStampa& s = Scrittori();
    // The plan drawings follow the report when the configuration asks for them and a body for them
    // is registered.
    if (ConfigurLpt && ConfigurLpt->StampaGenerali.Schema2DPerCollettore && s.DisegniCollettori)
        s.DisegniCollettori(r, soloCorrente);
    // Comes after the drawings, so that the next section starts on a new page whichever of the two
    // printed last.
    if (more) r.NewPage();
}

StampaCollettori::StampaCollettori(platform::Report& r, bool materiali)
    : r_(r), materiali_(materiali) {}

// Sets the font of a slot. Within a print run the dialog's copy of the fonts is used and the
// dialog applies it; without one the stored configuration is applied here.
void StampaCollettori::Font(int slot) {
    const FontStampa& f = DlgStampa ? DlgStampa->FontLinee.Font[static_cast<std::size_t>(slot)]
                                    : ConfigurLpt->FontLinee.Font[static_cast<std::size_t>(slot)];
    if (DlgStampa) {
        DlgStampa->ImpostaFont(r_, f);
        return;
    }
    platform::Font p = r_.GetFont();
    // A size of 0 keeps the report's present typeface and size; bold and italic are still taken
    // from the slot.
    if (f.Dimensione > 0) {
        p.name = f.Nome;
        p.size = f.Dimensione;
    }
    p.bold = f.Grassetto != 0;
    p.italic = f.Corsivo != 0;
    r_.SetFont(p);
}

// Moves down by printing n lines of one space; RTF pages are spaced this way instead of by
// coordinates.
void StampaCollettori::Righe(int n) {
    for (int i = 0; i < n; ++i) r_.PrintLn(" ");
}

void StampaCollettori::InizioCorpoPagina() {
    r_.ClearTabs();
    if (r_.IsRtf())
        Righe(5);
    else
        r_.GotoXY(L, Y0);
}

// Works out the layout values once per report. The order matters: the font comes first because Y0
// includes its text height, and the drawing object comes after Y0, which it receives as its upper
// limit.
void StampaCollettori::InizioPagine() {
    Font(0);
    L = r_.SectionLeft() + 10;
    R = r_.SectionRight() - 15;
    // Truncated to whole units; the tables take their total width from W.
    W = static_cast<double>(platform::Trunc(R - L));
    Y0 = r_.SectionTop() + (DlgStampa ? DlgStampa->AltezzaIntestazione : 0) +
         static_cast<double>(platform::Round(r_.TextHeight())) + DriveTvl->inteV3;
    disegno_ = std::make_unique<TC_DISEGNO_CT>(
        r_, 0, static_cast<int>(platform::Trunc(r_.SectionLeft())),
        static_cast<int>(platform::Trunc(r_.SectionRight())), static_cast<int>(platform::Trunc(Y0)),
        static_cast<int>(platform::Trunc(r_.SectionBottom())));
    r_.SetLineHeight(DriveTvl->lptAltezzaLineaCT);
    r_.Home();
    // The box style as the print configuration stores it: the draft that RTF output forces on
    // the print menu's working copy leaves these tables as they are.
    bozza_ = ConfigurLpt->OpzioniStampa.Bozza != 0;
    // A draft has no shading, just as the methods below give it no boxes.
    retino_ = bozza_ ? 0 : ConfigurLpt->OpzioniStampa.Retinatura;
    dec_ = DriveTvl->lptCTDecPerRetino;
}

// Without materials two manifolds share a page: with count 3, the first two print on page one and
// the third at the top of page two. With materials each manifold starts a page of its own, since
// its list can be of any length.
void StampaCollettori::StampaPagine(LettoreCollettori& file, int count) {
    InizioPagine();
    if (!materiali_) {
        InizioCorpoPagina();
        for (int i = 1; i <= count; ++i) {
            const int meta = (i - 1) % 2;
            StampaCollettore(file.Leggi(false), meta);
            if (meta == 1) {
                // No page break after the last manifold, or an even count would end with a blank
                // page.
                if (i < count) {
                    r_.NewPage();
                    InizioCorpoPagina();
                }
            } else if (r_.IsRtf()) {
                Righe(15);
            } else {
                r_.GotoXY(L, Y0 + (r_.SectionBottom() - Y0) / 2);
            }
        }
    } else {
        for (int i = 1; i <= count; ++i) {
            InizioCorpoPagina();
            const BloccoCollettore b = file.Leggi(true);
            StampaCollettore(b, 0);
            StampaElencoMateriali(b);
            if (i < count) r_.NewPage();
        }
    }
    disegno_.reset();
}

void StampaCollettori::StampaTestata(const BloccoCollettore& b, bool unito) {
    const double margine = bozza_ ? 0 : 15;
    const auto& u = b.Unita;
    // A frame of rows: the top line on the first row, the bottom line on the last, the sides
    // at the first and last cells only.
    const auto riga = [&](std::vector<std::pair<double, std::string>> celle, double x, bool prima,
                          bool ultima, int retino) {
        // The cells are passed by value, so widening them here leaves the caller's list alone.
        AllargaCelle(r_, celle, margine);
        r_.ClearTabs();
        for (std::size_t i = 0; i < celle.size(); ++i) {
            platform::BoxSides box = platform::kBoxNone;
            if (!bozza_) {
                if (prima) box |= platform::kBoxTop;
                if (ultima) box |= platform::kBoxBottom;
                if (i == 0) box |= platform::kBoxLeft;
                if (i + 1 == celle.size()) box |= platform::kBoxRight;
            }
            r_.SetTab(i == 0 ? x : platform::kAfterPreviousTab, Justify::Left, celle[i].first,
                      i == 0 ? margine : 0, box, retino);
        }
        // The texts are printed after all the tabs are set, one per tab in the same order.
        for (const auto& c : celle) r_.PrintTab(c.second);
        r_.NewLine();
    };

    r_.ClearTabs();
    // The drawing is made later, in StampaCollettore; its type and supply direction are handed
    // over here with the header data.
    disegno_->TipoCollettore = b.Tipo;
    disegno_->VersoAlimentazione = b.Verso;

    // Rows 1 and 2: one shaded frame.
    Font(2);
    {
        // These widths are the label measured in the current font plus fixed room for the value,
        // so the font must be set before them. The third cell takes what is left of W.
        const double w1 = Tw(r_, "IMPIANTO: ") + 236;
        const double w2 = Tw(r_, "Nodo: ") + 236;
        riga({{w1, "IMPIANTO: " + b.Impianto},
              {w2, "NODO: " + b.Nodo},
              {W - w1 - w2, "Val: " + b.Valvola}},
             L, true, false, retino_);
    }
    // Moves the second row up by dec_ so that the shading of the two rows joins.
    if (unito) r_.SetYPos(r_.YPos() - dec_);
    {
        // Without an equivalent length the pipe texts are left empty, but their cells stay in the
        // row, so the pressure loss remains the fifth cell.
        const bool tubo = !b.Leq.empty();
        const double w1 = Tw(r_, "Leq= ") + 118;
        const double w3 = Tw(r_, "Tubo di: ") + Tw(r_, "POLIETILENE ") + 118;
        const double w5 = Tw(r_, "Dpt ") + 170;
        // The diameter cell takes the remainder, which makes the six widths add up to W.
        const double w4 = W - w1 - 236 - w3 - w5 - 170;
        riga({{w1, tubo ? "Leq= " + b.Leq + " " + u[2] : ""},
              {236, ""},
              {w3, tubo ? "Tubo di " + b.Materiale : ""},
              {w4, tubo ? "di= " + b.Diametro : ""},
              {w5, "Dpt= " + b.Perdita + " " + u[7]},
              {170, ""}},
             L, false, true, retino_);
    }
    // Rows 3 to 5: one frame without shading.
    Font(3);
    riga({{355, "COLLETTORE: "}, {120, b.Numero}, {W - 475, b.CodiceDescrizione}}, L, true, false,
         0);
    {
        // This row sets its own tabs because it has a gap: the first cell ends at L + 1052 and the
        // next starts at L + 1450, while the row helper places cells without gaps. It has side
        // borders alone, as the middle row of the frame.
        r_.ClearTabs();
        const platform::BoxSides su = bozza_ ? platform::kBoxNone : platform::kBoxLeft;
        r_.SetTab(L, Justify::Left, 1052, margine, su, 0);
        r_.SetTab(L + 1450, Justify::Left, 250, 0, platform::kBoxNone, 0);
        r_.SetTab(platform::kAfterPreviousTab, Justify::Left, R - (L + 1450 + 250), 0,
                  bozza_ ? platform::kBoxNone : platform::kBoxRight, 0);
        r_.PrintTab(b.DescrizioneTipo);
        // Type G has no manifold, so no supply direction: the page shows neither.
        r_.PrintTab(b.Tipo == 'G' ? "" : "Verso alim:");
        r_.PrintTab(b.DescrizioneVerso);
        r_.NewLine();
    }
    // The second cell carries the calculation's error text and is blank when there is none. The
    // first six widths total 1838, and the last cell takes the rest of W.
    riga({{640, "Diff. pressione imposta= " + b.Dpi + " " + u[7]},
          {250, b.Errore},
          {308, "Portata = " + b.Portata},
          {250, u[3]},
          {255, "Potenza = "},
          {135, b.Potenza},
          {W - 640 - 250 - 308 - 250 - 255 - 135, u[1]}},
         L, false, true, 0);
}

void StampaCollettori::StampaCollettore(const BloccoCollettore& b, int meta) {
    const platform::BoxSides tutto = bozza_ ? platform::kBoxNone : platform::kBoxAll;
    const auto& u = b.Unita;
    StampaTestata(b, true);

    Righe(9);

    // The branch table: titles and units, shaded.
    struct Colonna {
        const char* titolo;
        std::string unita;
        double larghezza;
        Justify dati;
    };
    // The description column takes the free width: the other twelve columns add up to 1654, so a
    // change to one of them must change that number too.
    const std::vector<Colonna> colonne = {
        {"Nr", "", 160, Justify::Center},
        {"Descrizione", "", W - 1654, Justify::Left},
        {"ta", "(" + u[0] + ")", 118, Justify::Right},
        {"potenza", "(" + u[1] + ")", 170, Justify::Right},
        {"leq", "(" + u[2] + ")", 118, Justify::Right},
        {"Cs", " ", 170, Justify::Center},
        {"Val", " ", 90, Justify::Right},
        {"portata", "(" + u[3] + ")", 170, Justify::Right},
        {"di", "(" + u[4] + ")", 110, Justify::Right},
        {"PN", "(" + u[5] + ")", 170, Justify::Right},
        {"Ne", " ", 90, Justify::Right},
        {"lcs", "(" + u[6] + ")", 170, Justify::Right},
        {"reg", " ", 118, Justify::Center},
    };
    // Titles and units take the whole cell, and "di" is wider than the values need: with the
    // margins "potenza" and "(mm)" would not fit in their columns.
    const auto tabs = [&](bool titoli, int retino) {
        r_.ClearTabs();
        for (std::size_t i = 0; i < colonne.size(); ++i) {
            const Justify j = titoli ? (i == 1 ? Justify::Left : Justify::Center) : colonne[i].dati;
            r_.SetTab(i == 0 ? L : platform::kAfterPreviousTab, j, colonne[i].larghezza,
                      titoli || i == 0 ? 0 : 5, tutto, retino);
        }
    };
    Font(2);
    tabs(true, retino_);
    // Titles print without a bottom edge and units without a top edge, so the two rows read as one
    // heading box.
    for (const Colonna& c : colonne) r_.PrintTab(c.titolo, CellStyle{.bottom = 0});
    r_.NewLine();
    r_.SetYPos(r_.YPos() - dec_);
    // The first two columns have no unit but still print an empty text, which keeps the later
    // units under their own titles.
    for (std::size_t i = 0; i < colonne.size(); ++i)
        r_.PrintTab(i < 2 ? std::string() : colonne[i].unita, CellStyle{.top = 0});
    r_.NewLine();

    const std::size_t n = b.Derivazioni.size();
    // Limited to 255 because the drawing keeps the count in eight bits; the table below still
    // prints all branches.
    disegno_->NumeroUscite = static_cast<std::uint8_t>(std::min<std::size_t>(n, 255));
    Font(3);
    tabs(false, 0);
    for (std::size_t j = 0; j < n; ++j) {
        const DerivazioneStampa& d = b.Derivazioni[j];
        std::string numero = FormattaNumero("@#", static_cast<double>(j + 1));
        std::string nr = numero;
        // The branch's code follows its number only when it differs, so a branch whose code is
        // just its number does not show it twice.
        if (!d.Codice.empty() && d.Codice != numero) nr += "-" + d.Codice;
        r_.PrintTab(nr);
        r_.PrintTab(d.Descrizione);
        r_.PrintTab(Campo(d.Temperatura, 2, 1));
        r_.PrintTab(Campo(d.Potenza, 4, 0));
        r_.PrintTab(Campo(d.Lunghezza, 2, 1));
        r_.PrintTab(d.CodiceCorpo);
        r_.PrintTab(Campo(d.Valvola, 2, 0));
        // A stopped calculation's results are not printed beside the data.
        const auto ris = [&b](std::string s) { return b.Errore.empty() ? s : std::string(); };
        r_.PrintTab(ris(Campo(d.Portata, 3, 0)));
        r_.PrintTab(ris(Campo(d.Diametro, 2, 0)));
        const char tipo = d.TipoCorpo();
        // The next three cells depend on the body type. E fills all three, P leaves the middle one
        // blank, and other types use them for the label "dte=", its value and a blank. Every path
        // prints three cells, or the setting after them would land in the wrong column.
        if (tipo == 'E' || tipo == 'P') {
            r_.PrintTab(ris(Campo(d.PotenzaNominale, 4, 0)));
            r_.PrintTab(tipo == 'E' ? ris(Campo(d.Terzo, 2, 0)) : std::string());
            r_.PrintTab(ris(Campo(d.LunghezzaCorpo, 4, 0)));
        } else {
            r_.PrintTab("dte=");
            r_.PrintTab(ris(Campo(d.Terzo, 1, 1)));
            r_.PrintTab("");
        }
        r_.PrintTab(d.Taratura);
        r_.NewLine();
        // The drawing has a fixed number of outlets. Branches beyond it appear in the table but
        // are not passed on.
        if (j < disegno_->Uscite.size()) {
            TC_DISEGNO_CT::Uscita& s = disegno_->Uscite[j];
            s.Numero = numero;
            s.Misura = d.Misura;
            s.Sigla = d.Sigla;
            s.Valvola = static_cast<std::uint8_t>(d.Valvola);
            s.Corpo = tipo;
        }
    }

    // Marks the end of the table for the materials list, before the drawing can move the print
    // position.
    r_.SavePos(1);
    // RTF output gets no drawing. With materials the manifold has the page to itself, so the upper
    // half is used.
    if (!r_.IsRtf()) disegno_->DisegnaCollettoreDerivazioni(materiali_ ? 0 : meta);
}

// Prints the shaded title row, then leaves the text font and unshaded tabs of the same widths in
// force: the caller prints its rows straight after. The widths 236, 300, W - 772 and 236 add up to
// W.
void StampaCollettori::TitoliElenco() {
    const platform::BoxSides tutto = bozza_ ? platform::kBoxNone : platform::kBoxAll;
    Font(2);
    r_.ClearTabs();
    r_.SetTab(L, Justify::Left, 236, 5, tutto, retino_);
    r_.SetTab(platform::kAfterPreviousTab, Justify::Left, 300, 5, tutto, retino_);
    r_.SetTab(platform::kAfterPreviousTab, Justify::Left, W - 772, 5, tutto, retino_);
    r_.SetTab(platform::kAfterPreviousTab, Justify::Center, 236, 5, tutto, retino_);
    for (const char* t : {"Val", "Codice", "Descrizione", "Q"}) r_.PrintTab(t);
    r_.NewLine();
    Font(3);
    r_.ClearTabs();
    r_.SetTab(L, Justify::Left, 236, 5, tutto, 0);
    r_.SetTab(platform::kAfterPreviousTab, Justify::Left, 300, 5, tutto, 0);
    r_.SetTab(platform::kAfterPreviousTab, Justify::Left, W - 772, 5, tutto, 0);
    r_.SetTab(platform::kAfterPreviousTab, Justify::Center, 236, 5, tutto, 0);
}

void StampaCollettori::StampaElencoMateriali(const BloccoCollettore& b) {
    r_.ClearTabs();
    // Returns to the position saved under the branch table, wherever the drawing left off.
    r_.RestorePos(1);
    Righe(2);
    ElencoMateriali(b);
}

void StampaCollettori::ElencoMateriali(const BloccoCollettore& b) {
    // Starts the list on a new page when too few lines are left, so that the heading is not
    // stranded at the foot of the page.
    if (r_.LinesLeft() < DriveTvl->lptAneNewPageElenco) {
        r_.NewPage();
        InizioCorpoPagina();
    }
    Font(0);
    r_.ClearTabs();
    r_.SetTab(L, Justify::Left, W, 0, platform::kBoxNone, 0);
    r_.PrintTab("ELENCO MATERIALI");
    r_.NewLine();
    TitoliElenco();

    // The descriptions wrap within their cell's margins (5 hundredths of an inch), so that no
    // line is cut: "80 mm" never prints as "80 m".
    const double margine = 5 * r_.UnitsPerInch() / 100;
    for (const MaterialeStampa& m : b.Materiali) {
        // The limits are those of the description column: it starts after the 236 and 300 wide
        // cells, at L + 536, and ends 236 before the right edge.
        std::vector<std::string> righe =
            r_.WrapText(m.Descrizione, L + 536 + margine, L + W - 236 - margine);
        // An empty description still needs one line, or the item's code and quantity would not
        // print.
        if (righe.empty()) righe.emplace_back();
        const int n = static_cast<int>(righe.size());
        // The whole item is checked at once, so its lines stay together on the new page, where the
        // titles are repeated.
        if (r_.LinesLeft() < n) {
            r_.NewPage();
            InizioCorpoPagina();
            TitoliElenco();
        }
        if (n == 1) {
            r_.PrintTab(m.Etichetta);
            r_.PrintTab(m.Codice);
            r_.PrintTab(righe[0]);
            r_.PrintTab(m.Quantita);
            r_.NewLine();
            continue;
        }
        // An item of several lines prints as one tall box: its first line has no edges above or
        // below, the upper border being the bottom edge of the row before.
        const CellStyle aperta{.top = 0, .bottom = 0};
        r_.PrintTab(m.Etichetta, aperta);
        r_.PrintTab(m.Codice, aperta);
        r_.PrintTab(righe[0], aperta);
        r_.PrintTab(m.Quantita, aperta);
        r_.NewLine();
        for (int i = 1; i < n; ++i) {
            // The last line keeps its bottom edge and closes the box; those in between stay open.
            // With three lines, the third alone draws it.
            const CellStyle stile = i + 1 == n ? CellStyle{.top = 0} : aperta;
            r_.PrintTab("", stile);
            r_.PrintTab("", stile);
            r_.PrintTab(righe[static_cast<std::size_t>(i)], stile);
            r_.PrintTab(" ", stile);
            r_.NewLine();
        }
    }
}
