/*
 * Prints ring manifolds in two passes. The static entry point first loads them one after another
 * into the global ring manifold and writes a block for each to the work file, then the page code
 * reads the blocks back in the same order. Only that order and the count tie the two passes
 * together. On the pages, one drawing object is shared by the diagram and the ring details: each
 * ring's table fills the outlets that its detail drawing then uses, so table and detail must go
 * ring by ring.
 */
#include "reports/StampaCollettoriAnelli.h"

#include "calc/CollettoreTubiCalcolo.h"
#include "model/ColAnello.h"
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
#include "reports/FileCollettori.h"
#include "reports/ScrittoriStampa.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

using platform::CellStyle;
using platform::Justify;

void StampaCollettoriAnelli::Registra(ScrittoriStampa& scrittori) {
    scrittori.CollettoriAnello = &StampaCollettoriAnelli::Stampa;
}

void StampaCollettoriAnelli::Stampa(platform::Report& r, bool more, bool soloCorrente,
                                    bool materiali) {
    // ColAnello, Impianto and DriveTvl are used below without another test, so a run with no job
    // open stops here, before the work file is touched.
    if (!ColAnello || !Impianto || !Edificio || !DriveTvl)
        throw std::logic_error("StampaCollettoriAnelli: nessun lavoro aperto");
    int count = 0;
    {
        // Lives to the end of this block, so the window's manifold is back before the first page
        // is printed, also when an exception leaves the block.
        CollettoreFinestraSalvato<TC_ColAnello> salvato(*ColAnello);
        std::optional<Generatore> generatore;
        // Building it points GeneratoreDistinta at the bill builder and destroying it sets the
        // pointer back to null, so the builder is there just while the blocks are written.
        if (materiali) generatore.emplace();
        const CollettoreTubiCalcolo tubi(*Calcolo2);
        FileCollettori file(tubi, materiali);

        // Stays null when nothing is selected; a request for the current manifold alone then
        // prints the whole plant.
        const ComponenteSchema* selezionato =
            soloCorrente && Schema ? Schema->ComponenteSelezionato() : nullptr;

        if (selezionato) {
            // The selected manifold is not loaded again: it is written as it stands in ColAnello,
            // and its number comes from there. In the loop below the number comes from the
            // schematic's component.
            file.ScriviCollettoreAnelli(ColAnello->DatiColAnello.NumeroCollettore,
                                        selezionato->TipoValvola,
                                        selezionato->PortataPreregolazione);
            count = 1;
        } else {
            TC_SCHEMA_BASE schema;
            // A negative position skips the load and the loop below runs on the schematic as
            // constructed.
            const std::int32_t posizione = Impianto->DatiImpianto.PosizioneSCI;
            if (posizione >= 0) {
                if (schema.Carica(3, 0, posizione, Impianto->FileSCI()) != 0)
                    throw platform::IoError(Impianto->FileSCI(), "lettura",
                                            "il file degli schemi non esiste");
            }
            for (const auto& nodo : schema.Nodi)
                for (const auto& c : nodo->Componenti) {
                    // Components without a manifold record write no block and must not be counted,
                    // since the page code reads exactly count blocks.
                    if (c->RecordCollettore < 0) continue;
                    ColAnello->CaricaCollettore(c->RecordCollettore);
                    file.ScriviCollettoreAnelli(static_cast<std::uint16_t>(c->Numero),
                                                c->TipoValvola, c->PortataPreregolazione);
                    ++count;
                }
        }
        // Must come before the reader below opens the same path.
        file.Salva(FileCollettori::Percorso());
    }

    LettoreCollettori lettore(FileCollettori::Percorso());
    StampaCollettoriAnelli pagine(r, materiali);
    pagine.StampaPagine(lettore, count);
    if (more) r.NewPage();
}

StampaCollettoriAnelli::StampaCollettoriAnelli(platform::Report& r, bool materiali)
    : StampaCollettori(r, materiali) {}

// Hides the base method, which is not virtual: a call through a StampaCollettori reference would
// run the standard pages on ring blocks. A count of zero prints no page body.
void StampaCollettoriAnelli::StampaPagine(LettoreCollettori& file, int count) {
    InizioPagine();
    for (int i = 1; i <= count; ++i) {
        InizioCorpoPagina();
        // Each call takes the next block. The flag must be the one the file was written with;
        // Stampa passes the same value to both sides.
        const BloccoCollettore b = file.LeggiAnelli(materiali_);
        StampaCollettore(b);
        r_.ClearTabs();
        if (materiali_) ElencoMateriali(b);
        // Breaks fall between manifolds only: three manifolds give two breaks here, and the one
        // after the last is left to the caller's more.
        if (i < count) r_.NewPage();
    }
    // The drawing object belongs to one run of the pages; StampaCollettore and StampaAnello
    // dereference it and so work only between InizioPagine and this line.
    disegno_.reset();
}

void StampaCollettoriAnelli::NuovaPagina() {
    r_.NewPage();
    r_.Home();
    InizioCorpoPagina();
}

void StampaCollettoriAnelli::StampaCollettore(const BloccoCollettore& b) {
    TC_DISEGNO_CT& d = *disegno_;
    d.NumeroUscite = TC_DISEGNO_CT::MassimoUscite;
    r_.ClearTabs();
    StampaTestata(b, false);

    // The data block holds 9 rings; a block with more is still read whole.
    const std::size_t n = std::min<std::size_t>(b.Anelli.size(), TC_DISEGNO_CT::MassimoAnelli);
    // The same n bounds the ring tables at the end of the method, so a ring past the limit gets
    // neither a place in the diagram nor a table.
    d.NumeroAnelli = static_cast<std::uint8_t>(n);
    d.UnitaPotenza = b.Unita[1];
    for (std::size_t i = 0; i < n; ++i) {
        const AnelloStampa& a = b.Anelli[i];
        TC_DISEGNO_CT::Anello& s = d.Anelli[i];
        // Clamped before narrowing: 300 branches become 255, where a bare cast would give 44.
        s.NumeroDerivazioni = static_cast<std::uint8_t>(std::clamp(a.NumeroDerivazioni, 0, 255));
        s.Codice = a.Codice;
        s.Descrizione = a.Descrizione;
        s.Misura = a.Misura;
        s.Potenza = a.Potenza;
        s.Portata = a.Portata;
        s.Lunghezza = a.Lunghezza;
        s.Taratura = a.Taratura;
        // An empty error text means the calculation has results; the tables below use the same
        // test to blank their result columns.
        s.Calcolato = b.Errore.empty();
    }

    if (r_.IsRtf()) {
        StampaTabellaAnelli(b);
    } else {
        d.DisegnaCollettoreAnelli();
        // The tables start below the diagram: the rings' connections reach 50 units lower
        // for each ring.
        const double fondo = d.Y0(0) + d.BodyH + d.OffRing +
                             d.StepRing * static_cast<double>(std::max<std::size_t>(n, 2)) +
                             r_.LineHeight();
        // Room is kept for at least two rings even when there is one. The position is only moved
        // down, so a diagram that already ended lower keeps its own end.
        if (r_.YPos() < fondo) r_.GotoXY(L, fondo);
    }
    Righe(2);
    for (std::size_t i = 0; i < n; ++i) StampaAnello(b, i);
}

void StampaCollettoriAnelli::StampaAnello(const BloccoCollettore& b, std::size_t indice) {
    const platform::BoxSides tutto = bozza_ ? platform::kBoxNone : platform::kBoxAll;
    const auto& u = b.Unita;
    const AnelloStampa& a = b.Anelli[indice];
    const int derivazioni = static_cast<int>(a.Derivazioni.size());
    // Decided before anything of the ring is printed, to keep its table and box together. With 7
    // branches and a setting of 10 the ring needs 17 lines besides the one held back: 18 lines
    // left are enough, 17 start a new page.
    if (r_.LinesLeft() - 1 < derivazioni + DriveTvl->lptAneNewPageCSAnelli) NuovaPagina();

    struct Colonna {
        const char* titolo;
        std::string unita;
        double larghezza;
        Justify dati;
        double margine;
    };
    // The fixed columns add up to 1256 and the description takes the rest, so the table is exactly
    // W wide; at W = 2000 it gets 744. A change to a fixed width must also change the 1256.
    const std::vector<Colonna> colonne = {
        {"Nr", "", 160, Justify::Center, 0},
        {"Descrizione", "", W - 1256, Justify::Left, 5},
        {"ta", "(" + u[0] + ")", 118, Justify::Center, 5},
        {"potenza", "(" + u[1] + ")", 170, Justify::Center, 5},
        {"Cs", " ", 170, Justify::Center, 5},
        {"Val", " ", 90, Justify::Center, 5},
        {"PN", "(" + u[5] + ")", 170, Justify::Center, 5},
        {"Ne", " ", 90, Justify::Center, 5},
        {"lcs", "(" + u[6] + ")", 170, Justify::Center, 5},
        {"ti", "(" + u[0] + ")", 118, Justify::Center, 5},
    };
    // The centred titles and units take the whole cell: with the margins "potenza" and
    // "(kcal/h)" would not fit in their columns.
    const auto tabs = [&](int retino, bool titoli) {
        r_.ClearTabs();
        for (std::size_t i = 0; i < colonne.size(); ++i)
            r_.SetTab(i == 0 ? L : platform::kAfterPreviousTab, colonne[i].dati,
                      colonne[i].larghezza,
                      titoli && colonne[i].dati == Justify::Center ? 0 : colonne[i].margine, tutto,
                      retino);
    };
    Font(2);
    tabs(retino_, true);
    for (const Colonna& c : colonne) r_.PrintTab(c.titolo, CellStyle{.bottom = 0});
    r_.NewLine();
    // Moves the units up by dec_ so that they join the titles: the title row has no bottom border
    // and the unit row no top one, and the two read as one cell.
    r_.SetYPos(r_.YPos() - dec_);
    for (std::size_t i = 0; i < colonne.size(); ++i)
        r_.PrintTab(i < 2 ? std::string() : colonne[i].unita, CellStyle{.top = 0});
    r_.NewLine();

    TC_DISEGNO_CT& d = *disegno_;
    Font(3);
    tabs(0, false);
    for (int j = 0; j < derivazioni; ++j) {
        const DerivazioneAnelloStampa& v = a.Derivazioni[static_cast<std::size_t>(j)];
        const std::string numero = FormattaNumero("@#", j + 1);
        std::string nr = numero;
        // The code is added only when it says more than the number: branch 3 with code B2 shows
        // the 3 followed by -B2, while an empty code or one equal to the number adds nothing.
        if (!v.Codice.empty() && v.Codice != numero) nr += "-" + v.Codice;
        const char tipo = v.TipoCorpo();
        r_.PrintTab(nr);
        r_.PrintTab(v.Descrizione);
        r_.PrintTab(FileCollettori::Reale(v.Temperatura, 1));
        r_.PrintTab(Campo(v.Potenza, 4, 0));
        r_.PrintTab(v.CodiceCorpo);
        r_.PrintTab(Campo(v.Valvola, 2, 0));
        // A stopped calculation's results are not printed beside the data.
        const auto ris = [&b](std::string s) { return b.Errore.empty() ? s : std::string(); };
        r_.PrintTab(ris(Campo(v.PotenzaNominale, 4, 0)));
        // Only bodies of type E show this figure. The others still print an empty cell, because a
        // skipped PrintTab would shift the next columns to the left.
        r_.PrintTab(tipo == 'E' ? ris(Campo(v.Terzo, 2, 0)) : std::string());
        r_.PrintTab(ris(Campo(v.LunghezzaCorpo, 4, 0)));
        r_.PrintTab(ris(FileCollettori::Reale(v.TemperaturaIngresso, 1)));
        r_.NewLine();
        // Branches beyond the outlet array are still listed in the table but not passed to the
        // drawing. Outlets left by a longer ring before are not cleared; DerivazioniAnello, set
        // below, tells how many belong to this one.
        if (static_cast<std::size_t>(j) < d.Uscite.size()) {
            TC_DISEGNO_CT::Uscita& s = d.Uscite[static_cast<std::size_t>(j)];
            s.Numero = numero;
            s.Misura.clear();
            s.Sigla = v.Sigla;
            s.Valvola = static_cast<std::uint8_t>(v.Valvola);
            s.Corpo = tipo;
        }
    }

    // The framed box of the ring's detail.
    d.DerivazioniAnello =
        static_cast<std::uint8_t>(std::min(derivazioni, TC_DISEGNO_CT::MassimoUscite));
    d.AnelloMostrato = static_cast<std::uint8_t>(indice + 1);
    r_.ClearTabs();
    r_.SetTab(L, Justify::Center, W, 0, tutto, 0);
    const CellStyle lati{.top = 0, .bottom = 0};
    const auto vuota = [&](const CellStyle& stile) {
        r_.PrintTab("", stile);
        r_.NewLine();
    };
    for (int i = 0; i < DriveTvl->lptLineeSeparazioneTabellaDisegnoAnello; ++i) vuota(lati);
    // Taken after the separation rows and before the box's remaining rows, so the drawing starts
    // inside the frame.
    const int origine = static_cast<int>(platform::Trunc(r_.YPos()));
    for (int i = 0; i < 5; ++i) vuota(lati);
    // Closes the box with its bottom border after five rows with sides only, which leaves six
    // lines for the drawing. The borderless row after it parts the box from the next ring.
    vuota(CellStyle{.top = 0});
    vuota(CellStyle{.left = 0, .right = 0, .top = 0, .bottom = 0});

    if (!r_.IsRtf()) {
        // The rows are already printed, so the drawing goes back over them and the restored
        // position lets the next ring continue below the box. On RTF the box stays empty.
        r_.SavePos(1);
        d.ImpostaRiga(origine);
        d.DisegnaDettaglioAnello();
        d.RipristinaRiga();
        r_.RestorePos(1);
    }
}

void StampaCollettoriAnelli::StampaTabellaAnelli(const BloccoCollettore& b) {
    const platform::BoxSides tutto = bozza_ ? platform::kBoxNone : platform::kBoxAll;
    Righe(1);
    const std::size_t n = std::min<std::size_t>(b.Anelli.size(), TC_DISEGNO_CT::MassimoAnelli);
    // Power, length and flow of each ring, right-justified: the masks' leading blanks would
    // only push the figures out of their cells.
    std::vector<std::array<std::string, 3>> cifre;
    for (std::size_t i = 0; i < n; ++i) {
        const AnelloStampa& a = b.Anelli[i];
        const bool calcolato = b.Errore.empty();
        cifre.push_back(
            {calcolato ? TrimSpazi(FormattaNumero("#######", a.Potenza)) : std::string(),
             TrimSpazi(FormattaNumero("#####.#", a.Lunghezza)),
             calcolato ? TrimSpazi(FormattaNumero("#######", a.Portata)) : std::string()});
    }
    // The figure columns are never narrower than their widest figure, which would be cut (a
    // ring of 123.4 m would show 123.); the description gives them the room.
    double larghe[3] = {177, 118, 177};
    // Set before measuring, because the data rows are printed in this font and TextWidth must see
    // the same one.
    Font(3);
    // Two side margins of 5 hundredths of an inch plus one unit of slack: 26.4 at 254 units per
    // inch. A length 100 units wide then widens its column from 118 to 126.4.
    const double margini = 2 * 5 * r_.UnitsPerInch() / 100 + 1;
    for (const auto& c : cifre)
        for (std::size_t k = 0; k < 3; ++k)
            larghe[k] = std::max(larghe[k], r_.TextWidth(c[k]) + margini);
    struct Colonna {
        const char* titolo;
        std::string unita;
        double larghezza;
        Justify giustificato;
        double margine;
    };
    const std::vector<Colonna> colonne = {
        {"Co", "", 94, Justify::Center, 0},
        {"Descrizione ANELLI", "",
         std::max(0.0, W - 94 - larghe[0] - larghe[1] - larghe[2] - 177 - 118), Justify::Left, 5},
        {"potenza", "(" + b.Unita[1] + ")", larghe[0], Justify::Center, 5},
        {"leq", "(m)", larghe[1], Justify::Center, 5},
        {"portata", "(l/h)", larghe[2], Justify::Center, 5},
        {"de/di", "mm", 177, Justify::Center, 5},
        {"reg", "", 118, Justify::Center, 5},
    };
    const auto tabs = [&](int retino, bool dati) {
        r_.ClearTabs();
        for (std::size_t i = 0; i < colonne.size(); ++i) {
            // Columns 2 to 4 hold the figures of cifre and are right-justified in the data rows
            // only; their titles stay centred.
            const bool numero = dati && i >= 2 && i <= 4;
            const bool titolo = !dati && colonne[i].giustificato == Justify::Center;
            r_.SetTab(i == 0 ? L : platform::kAfterPreviousTab,
                      numero ? Justify::Right : colonne[i].giustificato, colonne[i].larghezza,
                      titolo ? 0 : colonne[i].margine, tutto, retino);
        }
    };
    Font(2);
    tabs(retino_, false);
    for (const Colonna& c : colonne) r_.PrintTab(c.titolo, CellStyle{.bottom = 0});
    r_.NewLine();
    r_.SetYPos(r_.YPos() - dec_);
    for (const Colonna& c : colonne) r_.PrintTab(c.unita, CellStyle{.top = 0});
    r_.NewLine();
    Font(3);
    tabs(0, true);
    for (std::size_t i = 0; i < n; ++i) {
        const AnelloStampa& a = b.Anelli[i];
        // No top border, since the row above has already drawn that line.
        const CellStyle stile{.top = 0};
        r_.PrintTab(FormattaNumero("@#", static_cast<double>(i + 1)), stile);
        r_.PrintTab(a.Descrizione, stile);
        // The three strings must stay in column order: power, length, flow.
        for (const std::string& c : cifre[i]) r_.PrintTab(c, stile);
        r_.PrintTab(a.Misura, stile);
        r_.PrintTab(a.Taratura, stile);
        r_.NewLine();
    }
}
