// The catalogue, archive and bill listings through the print menu's bodies on the recorder:
// what each page says, the page breaks with their repeated headers, the columns of the bill
// with the description's width, the total line and the row banding.
#include "ListiniProva.h"
#include "materials/CatalogoProva.h"
#include "materials/LavoroDistinta.h"
#include "materials/TestiStampaDistinta.h"
#include "model/Globali.h"
#include "platform/ReportRecorder.h"
#include "reports/DlgStampa.h"
#include "reports/ScrittoriStampa.h"
#include "reports/StampaDistintaMateriali.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Pagine = std::vector<std::vector<std::string>>;

// Shared ground of the listing tests: a menu entry is printed on the recorder, and the helpers
// take the recorded pages apart into texts or drawing operations to be checked.
class Listini : public ListiniProva {
protected:
    // Prints one menu entry from the globals as they stand at the call, so a test must change its
    // settings beforehand.
    platform::ReportDocument Stampa(std::uint16_t voce) { return StampaVoceMenu(voce, metrics); }
    // Keeps the texts in drawing order, which lets a test reach the cells of a row by stepping
    // from a known one. A page without text still gets its empty entry, so indices match page
    // numbers.
    static Pagine Testi(const platform::ReportDocument& doc) {
        Pagine p;
        for (const auto& pagina : doc.pages) {
            p.emplace_back();
            for (const auto& item : pagina.items)
                if (const auto* t = std::get_if<platform::TextItem>(&item))
                    p.back().push_back(t->text);
        }
        return p;
    }
    // Counts whole texts only, not parts of longer ones. The cast gives a signed result to compare
    // with plain integers.
    static int Conta(const std::vector<std::string>& testi, const std::string& t) {
        return static_cast<int>(std::count(testi.begin(), testi.end(), t));
    }
    // The page on which a text first stands, -1 when on none.
    static int Pagina(const Pagine& p, const std::string& t) {
        for (std::size_t i = 0; i < p.size(); ++i)
            if (Conta(p[i], t) > 0) return static_cast<int>(i);
        return -1;
    }
    // Collects the operations of one kind over all pages in drawing order. The page they came from
    // is not kept.
    static std::vector<platform::Operation> Operazioni(const platform::ReportDocument& doc,
                                                       platform::OperationKind kind) {
        std::vector<platform::Operation> out;
        for (const auto& pagina : doc.pages)
            for (const auto& item : pagina.items)
                if (const auto* o = std::get_if<platform::Operation>(&item))
                    if (o->kind == kind) out.push_back(*o);
        return out;
    }

    // The title test also measures fonts with this object, so layout and check rest on the same
    // numbers.
    platform::FixedReportMetrics metrics;
};

// ----- Catalogue -----

class ListinoCatalogo : public Listini {
protected:
    // Nodes 1 and 2 share one description; node 3 has its own, with n sizes.
    void Catalogo(std::uint16_t taglieNodo3) {
        // The returned value is what a node stores to refer to its text, and giving d1 to two
        // nodes makes them share it. The line break inside it must print as two separate texts.
        const std::int32_t d1 = cat.Descrizione("Collettore modulare\r\nin ottone");
        const std::int32_t d3 = cat.Descrizione("Valvola di zona");
        // The fourth and fifth values are the first size record and the number of records, titles
        // row included: 0 and 3, then 3 and 2, then 5 and n + 1. They must agree with the order in
        // which the sizes are appended below.
        CatalogoProva::Accoda(cat.Otl, RecordOtl("radice", d1, 30, 0, 3, 0));
        CatalogoProva::Accoda(cat.Otl, RecordOtl("doppio", d1, 30, 3, 2, 1));
        CatalogoProva::Accoda(cat.Otl, RecordOtl("zona", d3, 15, 5, taglieNodo3 + 1, 1));
        // A record without a code holds the column titles of its span, and the sizes follow it.
        // Here the second column is marked "!", which must not be printed as a title.
        CatalogoProva::Accoda(cat.Taglie, RecordTaglia("", "Attacco", "!", 0, 0));
        CatalogoProva::Accoda(cat.Taglie, RecordTaglia("CM100", "3/4\"", "", 12.5, 0.25));
        CatalogoProva::Accoda(cat.Taglie, RecordTaglia("CM101", "1\"", "", 14.0, 0.3));
        CatalogoProva::Accoda(cat.Taglie, RecordTaglia("", "x", "y", 0, 0));
        CatalogoProva::Accoda(cat.Taglie, RecordTaglia("NON1", "", "", 1, 1));
        CatalogoProva::Accoda(cat.Taglie, RecordTaglia("", "Via", "Tensione", 0, 0));
        // Fills the rest of the third node's span. With n = 2 the records are 5 for the titles,
        // then 6 and 7.
        for (int j = 1; j <= taglieNodo3; ++j)
            CatalogoProva::Accoda(cat.Taglie,
                                  RecordTaglia("VZ" + std::to_string(j), "2", "230 V", 30, 0.5));
        CatalogoProva::Accoda(cat.Associa, RecordAssocia(1, 1));
        // The files must be on disk before the catalogue object below is built on their folder.
        cat.Scrivi();
        locale_.emplace(cat.cartella.path());
        // Remembers the shipped catalogue so that TearDown can put it back. Calling this method
        // twice in a test would store the local catalogue here and lose the shipped one.
        prima_ = MatTorb;
        MatTorb = &*locale_;
    }
    // The global must stop pointing at the local catalogue before the fixture's members are
    // destroyed. A test that never built one has nothing to restore.
    void TearDown() override {
        if (prima_) MatTorb = prima_;
        Listini::TearDown();
    }

    // Declared before the catalogue that is opened on its folder, so it is destroyed after it.
    CatalogoProva cat;
    std::optional<TC_MATTORB> locale_;
    TC_MATTORB* prima_ = nullptr;
};

// The second node repeats the first one's description, so it adds neither the text nor its own
// sizes. Two size tables are left, those of the first and third nodes.
TEST_F(ListinoCatalogo, NodesSharingADescriptionPrintItOnceWithOneSizeTable) {
    Catalogo(2);
    const Pagine p = Testi(Stampa(TformDlgStampa::VoceCatalogo));
    ASSERT_EQ(p.size(), 1u);
    const std::vector<std::string>& t = p[0];
    EXPECT_EQ(Conta(t, TC_MATTORB::TitoloStampaArchivio()), 1);
    EXPECT_EQ(Conta(t, "Collettore modulare"), 1);
    EXPECT_EQ(Conta(t, "in ottone"), 1);
    EXPECT_EQ(Conta(t, "Valvola di zona"), 1);
    // The titles rows of the two printed spans; the "!" column has no title.
    EXPECT_EQ(Conta(t, "CODICE"), 2);
    EXPECT_EQ(Conta(t, "Attacco"), 1);
    EXPECT_EQ(Conta(t, "!"), 0);
    EXPECT_EQ(Conta(t, "Tensione"), 1);
    EXPECT_EQ(Conta(t, "CM100"), 1);
    EXPECT_EQ(Conta(t, "VZ2"), 1);
    // The second node's own span is not printed.
    EXPECT_EQ(Conta(t, "NON1"), 0);
    // Row numbers, times and prices by their masks.
    const auto cm100 = std::find(t.begin(), t.end(), "CM100");
    // The checks below step from this cell to its neighbours, so the code has to be found first.
    ASSERT_NE(cm100, t.end());
    EXPECT_EQ(*(cm100 - 1), "01");
    EXPECT_EQ(*(cm100 + 1), "3/4\"");
    // The untitled "!" column still takes its place in the row as an empty cell.
    EXPECT_EQ(*(cm100 + 2), "");
    // Time is printed before price, the reverse of their order in the record: 0.25 comes first and
    // 12.5 after it.
    EXPECT_EQ(*(cm100 + 3), "  0.25");
    EXPECT_NE((cm100 + 4)->find("12.5"), std::string::npos);
}

// The node is moved as a whole: its description must stand on the same page as its first size, and
// not be left behind at the foot of the first page.
TEST_F(ListinoCatalogo, ANodeThatDoesNotFitStartsANewPageUnderTheHeader) {
    // 60 sizes plus the description and 3 lines do not fit below the first node.
    Catalogo(60);
    const Pagine p = Testi(Stampa(TformDlgStampa::VoceCatalogo));
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(Pagina(p, "Collettore modulare"), 0);
    EXPECT_EQ(Pagina(p, "Valvola di zona"), 1);
    EXPECT_EQ(Conta(p[1], TC_MATTORB::TitoloStampaArchivio()), 1);
    EXPECT_EQ(Pagina(p, "VZ1"), 1);
}

// Runs over the real data, where the header must be on each page exactly once, neither missing
// after a break nor drawn twice.
TEST_F(Listini, TheShippedCatalogueListsOnManyPagesEachUnderItsHeader) {
    const Pagine p = Testi(Stampa(TformDlgStampa::VoceCatalogo));
    ASSERT_GT(p.size(), 5u);
    for (const auto& pagina : p) EXPECT_EQ(Conta(pagina, TC_MATTORB::TitoloStampaArchivio()), 1);
}

// ----- Archives -----

TEST_F(Listini, EveryArchiveStartsAPageWithItsTitleAndColumns) {
    const Pagine p = Testi(Stampa(TformDlgStampa::VoceArchivi));
    const std::vector<std::pair<std::string, std::vector<std::string>>> archivi{
        {"ARCHIVIO RADIATORI AD ELEMENTI", {"Qn (W)", "n", "leq (m)", "spessore (mm)"}},
        {"ARCHIVIO RADIATORI A PIASTRA", {"lcs (mm)"}},
        {"ARCHIVIO VENTILCONVETTORI", {"Qf (W)", "kv"}},
        {"ARCHIVIO TUBI", {"f-Diam.", "di (mm)", "massa (kg)"}},
        {"ARCHIVIO ISOLAMENTI", {"Spess-Cond.", "de (mm)"}},
        {"ARCHIVIO CALDAIE", {"Pn (W)", "ACS (l/min.)"}},
        {"ARCHIVIO POMPE", {"portata (l/h)", "prev. (m c.a.)", "alim. (V)", "pot. (kW)"}},
        {"ARCHIVIO OPERE", {}},
        {"ARCHIVIO VARI", {}}};
    // Starting below zero lets the first archive stand on page 0. The strict comparison in the
    // loop then demands a later page for each title, which checks both their order and the page
    // break between them.
    int precedente = -1;
    for (const auto& [titolo, colonne] : archivi) {
        SCOPED_TRACE(titolo);
        const int pagina = Pagina(p, titolo);
        ASSERT_GT(pagina, precedente);
        precedente = pagina;
        const std::vector<std::string>& t = p[static_cast<std::size_t>(pagina)];
        const auto it = std::find(t.begin(), t.end(), titolo);
        // The column titles follow the title; time and price end them.
        const auto prezzo = std::find(it, t.end(), "prezzo (€)");
        ASSERT_NE(prezzo, t.end());
        EXPECT_EQ(*(prezzo - 1), "tempi (ore)");
        // The search stops at the price title, so a column found further down the page does not
        // count. Two archives list no columns of their own and have just time and price.
        for (const std::string& c : colonne) EXPECT_NE(std::find(it, prezzo, c), prezzo) << c;
    }
    // The first emitter with its code and the first boiler with its code.
    EXPECT_GE(Pagina(p, "ARCHIVIO RADIATORI AD ELEMENTI"), 0);
    bool e001 = false, ca001 = false;
    for (const auto& pagina : p)
        for (const std::string& s : pagina) {
            // Searching backwards from position 0 tests whether the text begins with the code. The
            // blanks after it belong to the match, so a longer code does not pass.
            e001 = e001 || s.rfind("ELE001   ", 0) == 0;
            ca001 = ca001 || s.rfind("CA001  ", 0) == 0;
        }
    EXPECT_TRUE(e001);
    EXPECT_TRUE(ca001);
}

TEST_F(Listini, AnArchiveLongerThanAPageRepeatsItsHeader) {
    const Pagine p = Testi(Stampa(TformDlgStampa::VoceArchivi));
    const int inizio = Pagina(p, "ARCHIVIO TUBI");
    const int isolamenti = Pagina(p, "ARCHIVIO ISOLAMENTI");
    // The next archive starts on its own page, so a distance above one means that the pipes fill
    // at least two pages.
    ASSERT_GT(isolamenti - inizio, 1) << "56 pipes take more than one page";
    for (int i = inizio; i < isolamenti; ++i)
        EXPECT_EQ(Conta(p[static_cast<std::size_t>(i)], "ARCHIVIO TUBI"), 1);
}

// ----- Bill -----

class ListinoDistinta : public Listini {
protected:
    // The bill has a heading and two articles. Their row totals are 3 x 10 = 30 and 12 x 2 = 24.
    // With the 10 % taken off the first, the grand total is 27 + 24 = 51, the figure the tests
    // look for.
    void SetUp() override {
        Listini::SetUp();
        distinta_.emplace(1, false);
        RecRigaDistinta titolo;
        titolo.Tipo = TipoRigaDistinta::Titolo;
        titolo.Descrizione = "COLLETTORI";
        distinta_->Righe.push_back(titolo);
        distinta_->Righe.push_back(Riga("CM100", "Collettore modulare", "N.", 3, 10.0, -10));
        distinta_->Righe.push_back(Riga("TU01", Lunga(), "m.", 12, 2.0, 0));
        // The print menu finds the bill through this global, which the base fixture clears in
        // TearDown. It points at the bill and not at its rows, so tests may add rows afterwards.
        DistintaCorrente = &*distinta_;
    }
    // Makes a catalogue article. The percentage is signed: -10 lowers the price by a tenth in the
    // grand total.
    static RecRigaDistinta Riga(const std::string& codice, const std::string& descrizione,
                                const std::string& unita, std::uint16_t q, double prezzo,
                                double percentuale) {
        RecRigaDistinta r;
        r.Codice = codice;
        r.Descrizione = descrizione;
        r.Unita = unita;
        r.Quantita = q;
        r.PrezzoUnitario = prezzo;
        r.Percentuale = percentuale;
        r.Tipo = TipoRigaDistinta::Catalogo;
        return r;
    }
    // 41 equal words, 286 characters in all, too long for one line of the description column.
    static std::string Lunga() {
        std::string s = "parola";
        for (int i = 0; i < 40; ++i) s += " parola";
        return s;
    }
    // Filled in SetUp and not at construction, because the job has to be open first.
    std::optional<T_DISTINTA> distinta_;
};

// The first line of each page's body starts below the page-head band, whatever font the band
// left current: a title taller than that font would otherwise rise into the band and the band's
// bottom line would cross it. Each listing's title is checked on every page.
TEST_F(ListinoDistinta, EveryPageTitleStartsBelowThePageHeadBand) {
    // Makes the bill run over a page, so that titles after a break are checked as well as the
    // first one.
    for (int i = 0; i < 120; ++i)
        distinta_->Righe.push_back(Riga("R" + std::to_string(i), "riga", "N.", 1, 1.0, 0));
    struct Caso {
        const char* nome;
        std::uint16_t voce;
        std::vector<std::string> titoli;
    };
    const Caso casi[] = {
        {"bill", TformDlgStampa::VoceDistinta, {TitoloStampaDistinta}},
        {"catalogue", TformDlgStampa::VoceCatalogo, {TC_MATTORB::TitoloStampaArchivio()}},
        {"archives",
         TformDlgStampa::VoceArchivi,
         {"ARCHIVIO RADIATORI AD ELEMENTI", "ARCHIVIO TUBI", "ARCHIVIO CALDAIE"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TformDlgStampa dlg(metrics, c.voce);
        platform::ReportRecorder r(metrics);
        dlg.ImpostaPagina(r, nullptr);
        // Set before the start so that the pages of this run are closed the same way as in a
        // normal print.
        r.onPageEnd = [&dlg](platform::Report& rep) { dlg.FinePagina(rep); };
        r.Start();
        // A small font current, as the band or an earlier part can leave it.
        platform::Font piccolo;
        piccolo.name = "Arial";
        piccolo.size = 6;
        // Must come after the start and just before the body: the body then begins with a font
        // much smaller than its title, the condition under which the title could rise.
        r.SetFont(piccolo);
        dlg.Corpo(r);
        r.Finish();
        // Turns the bottom of the band from report units into recorder dots, the unit of the
        // recorded texts.
        const double banda =
            (r.SectionTop() + dlg.AltezzaIntestazione) * platform::kReportDpi / r.UnitsPerInch();
        int trovati = 0;
        for (const auto& pagina : r.Document().pages)
            for (const auto& item : pagina.items) {
                const auto* t = std::get_if<platform::TextItem>(&item);
                if (!t || std::find(c.titoli.begin(), c.titoli.end(), t->text) == c.titoli.end())
                    continue;
                ++trovati;
                // The recorded height is that of the baseline, so the ascent of the text's own
                // font is taken off to get its top edge.
                const double cima = t->origin.y - metrics.Extents(t->font).ascent;
                // One dot of tolerance absorbs rounding between the two units.
                EXPECT_GE(cima, banda - 1) << t->text;
            }
        // Without this count the test would also pass if no title had been found at all.
        EXPECT_GE(trovati, 2) << "the listing runs over more than one page";
    }
}

TEST_F(ListinoDistinta, HeaderColumnsRowsAndTotal) {
    // The total line needs both settings: the total switched on and the cost cells not left empty.
    Edificio->DatiEdificio.CostoTotaleGenerale = 1;
    DriveTvl->CelleCostoVuote = false;
    const Pagine p = Testi(Stampa(TformDlgStampa::VoceDistinta));
    ASSERT_EQ(p.size(), 1u);
    const std::vector<std::string>& t = p[0];
    const auto titolo = std::find(t.begin(), t.end(), TitoloStampaDistinta);
    ASSERT_NE(titolo, t.end());
    EXPECT_EQ(*(titolo + 1), "Impianto n. 001");
    // The title and the plant line come first, then the seven column titles in their order from
    // left to right.
    const std::vector<std::string> colonne(titolo + 2, titolo + 9);
    EXPECT_EQ(colonne, (std::vector<std::string>{"n.", "Co", "Descrizione", "U.M.", "Q",
                                                 "Costo unitario", "Totale"}));
    // The heading row: its text alone, no number nor code.
    const auto coll = std::find(t.begin(), t.end(), "COLLETTORI");
    ASSERT_NE(coll, t.end());
    EXPECT_EQ(*(coll - 1), "");
    EXPECT_EQ(*(coll - 2), "");
    // The long description wraps inside its column: every piece is whole.
    std::string lunga;
    // Picks the pieces of the wrapped text by their letters, which skips the unit and the numbers
    // of the row. A blank is added after each piece, so a word cut in two would come out with a
    // blank inside and fail the comparison.
    for (auto it = std::find(t.begin(), t.end(), "TU01") + 1; it != t.end(); ++it)
        if (!it->empty() && it->find_first_not_of("parola ") == std::string::npos)
            lunga += *it + " ";
    EXPECT_EQ(lunga, Lunga() + " ");
    // The first article is row 1; its row total leaves out the percentage.
    const auto cm = std::find(t.begin(), t.end(), "CM100");
    ASSERT_NE(cm, t.end());
    EXPECT_EQ(*(cm - 1), "  1");
    EXPECT_EQ(*(cm + 1), "Collettore modulare");
    // Two cells on is the unit, so the quantity is the third, followed by unit price and row
    // total.
    EXPECT_EQ(*(cm + 3), "    3");
    EXPECT_EQ(*(cm + 4), TestoValuta(10.0));
    EXPECT_EQ(*(cm + 5), TestoValuta(30.0));
    // The total takes the percentage: 27 + 24.
    const auto tot = std::find(t.begin(), t.end(), "Totale =");
    ASSERT_NE(tot, t.end());
    EXPECT_EQ(*(tot + 1), TestoValuta(51.0));
}

// Prints only headers, because the column widths are worked out there. The description takes what
// the other columns leave, and its width is stored in the settings for others to use.
TEST_F(ListinoDistinta, ColumnsOffWidenTheDescriptionAndStoreItsWidth) {
    TformDlgStampa dlg(metrics, TformDlgStampa::VoceDistinta);
    platform::ReportRecorder r(metrics);
    dlg.ImpostaPagina(r, nullptr);
    r.Start();
    StampaDistintaMateriali tutte(r, *distinta_);
    // The widths are read after this call, as the header is what sets them.
    tutte.StampaIntestazione();
    const double larga = tutte.Larghezza(2);
    EXPECT_DOUBLE_EQ(T_DISTINTA::LarghezzaColonna(ConfigurLpt->StampaGenerali, 2), larga);
    // Everything from the left edge to the right margin, less ofsMarg on both sides.
    EXPECT_DOUBLE_EQ(tutte.Sinistra(0), r.SectionLeft() + DriveTvl->ofsMarg);
    EXPECT_DOUBLE_EQ(tutte.Sinistra(6) + tutte.Larghezza(6), r.SectionRight() - DriveTvl->ofsMarg);

    // Switches off two columns. The next object sees the change because it is made afterwards from
    // the same settings.
    ConfigurLpt->StampaGenerali.ColonnaCodice = 0;
    ConfigurLpt->StampaGenerali.ColonnaCostoUnitario = 0;
    StampaDistintaMateriali senza(r, *distinta_);
    senza.StampaIntestazione();
    EXPECT_EQ(senza.Larghezza(1), 0);
    EXPECT_EQ(senza.Larghezza(5), 0);
    // The room of both missing columns goes to the description alone, so the table keeps its outer
    // edges.
    EXPECT_DOUBLE_EQ(senza.Larghezza(2), larga + tutte.Larghezza(1) + tutte.Larghezza(5));
    // The second header has replaced the width stored by the first one.
    EXPECT_DOUBLE_EQ(T_DISTINTA::LarghezzaColonna(ConfigurLpt->StampaGenerali, 2),
                     senza.Larghezza(2));
    r.Finish();
    const std::vector<std::string> t = Testi(r.Document())[0];
    // The second header has no "Co" nor "Costo unitario".
    const auto seconda = std::find(t.rbegin(), t.rend(), "n.");
    ASSERT_NE(seconda, t.rend());
    // Both headers are on one page and the search ran from the end, so it stopped at the second.
    // The base of a reverse iterator is one past its element, hence the -1, and the range covers
    // five titles.
    const std::vector<std::string> colonne(seconda.base() - 1, seconda.base() + 4);
    EXPECT_EQ(colonne, (std::vector<std::string>{"n.", "Descrizione", "U.M.", "Q", "Totale"}));
}

// Of the four combinations, only the total switched on with filled cost cells prints the line.
TEST_F(ListinoDistinta, TotalLineFollowsTheTwoSettings) {
    struct Caso {
        std::uint8_t costoTotale;
        bool celleVuote;
        bool riga;
        bool valore;
    };
    // The total line only with its value: an empty "Totale =" cell is not printed.
    for (const Caso c : {Caso{1, false, true, true}, Caso{0, false, false, false},
                         Caso{1, true, false, false}, Caso{0, true, false, false}}) {
        SCOPED_TRACE(std::to_string(c.costoTotale) + " " + std::to_string(c.celleVuote));
        Edificio->DatiEdificio.CostoTotaleGenerale = c.costoTotale;
        DriveTvl->CelleCostoVuote = c.celleVuote;
        const std::vector<std::string> t = Testi(Stampa(TformDlgStampa::VoceDistinta))[0];
        const auto tot = std::find(t.begin(), t.end(), "Totale =");
        EXPECT_EQ(tot != t.end(), c.riga);
        // The label and the value are checked apart, so a label without its amount would be
        // noticed.
        EXPECT_EQ(Conta(t, TestoValuta(51.0)) == 1, c.valore);
        // Empty cost cells leave the rows' costs out too.
        EXPECT_EQ(Conta(t, TestoValuta(30.0)) == 1, !c.celleVuote);
    }
}

TEST_F(ListinoDistinta, APageBreakRepeatsTheHeaderAndNumbersGoOn) {
    for (int i = 0; i < 120; ++i)
        distinta_->Righe.push_back(Riga("R" + std::to_string(i), "riga", "N.", 1, 1.0, 0));
    const Pagine p = Testi(Stampa(TformDlgStampa::VoceDistinta));
    // The bill must really break, or the checks on repeated headers would prove nothing.
    ASSERT_GE(p.size(), 2u);
    for (const auto& pagina : p) {
        EXPECT_EQ(Conta(pagina, TitoloStampaDistinta), 1);
        EXPECT_EQ(Conta(pagina, "Descrizione"), 1);
    }
    // Row 123 is the last (the heading row has no number).
    EXPECT_EQ(Pagina(p, "122"), static_cast<int>(p.size()) - 1);
}

// The orientation comes from the bill's own setting and is read from the recorded page, not from
// the dialog.
TEST_F(ListinoDistinta, LandscapeWhenTheOrientationSaysSo) {
    ConfigurLpt->StampaGenerali.OrientamentoDistinta = 1;
    const platform::ReportDocument doc = Stampa(TformDlgStampa::VoceDistinta);
    ASSERT_FALSE(doc.pages.empty());
    EXPECT_EQ(doc.pages[0].orientation, platform::Orientation::Landscape);
}

TEST_F(ListinoDistinta, BandingModes) {
    // Shade: the odd rows' cells are filled grey; colours: a band for every row.
    ConfigurLpt->FontLinee.ModoBande = 0;
    // The fills drawn without banding are the base to compare with, since a page may contain
    // others.
    const std::size_t senza =
        Operazioni(Stampa(TformDlgStampa::VoceDistinta), platform::OperationKind::FillRect).size();
    ConfigurLpt->FontLinee.ModoBande = 1;
    ConfigurLpt->FontLinee.RetinoBande = 20;
    const std::size_t retino =
        Operazioni(Stampa(TformDlgStampa::VoceDistinta), platform::OperationKind::FillRect).size();
    EXPECT_GT(retino, senza);

    ConfigurLpt->FontLinee.ModoBande = 2;
    ConfigurLpt->FontLinee.ColoreBandeDispari = 0x00FFEEDD;
    ConfigurLpt->FontLinee.ColoreBandePari = 0x00C0C0C0;
    // In colour mode the bands are rectangles, told apart from other frames by the colour of their
    // brush.
    const auto bande =
        Operazioni(Stampa(TformDlgStampa::VoceDistinta), platform::OperationKind::Rectangle);
    int dispari = 0, pari = 0;
    for (const auto& o : bande) {
        // Each comparison adds 1 when the colour matches and 0 otherwise.
        dispari += o.brush.color == 0x00FFEEDD;
        pari += o.brush.color == 0x00C0C0C0;
    }
    EXPECT_EQ(dispari, 2); // rows 1 and 3
    // The heading row takes part in the alternation although it has no number: three rows give two
    // odd bands and one even. The wrapped description still makes a single band.
    EXPECT_EQ(pari, 1);

    // Draft has no banding.
    ConfigurLpt->OpzioniStampa.Bozza = 1;
    int inBozza = 0;
    // The colour mode set above is still on, so only the draft setting can be what removes the
    // bands.
    for (const auto& o :
         Operazioni(Stampa(TformDlgStampa::VoceDistinta), platform::OperationKind::Rectangle))
        inBozza += o.brush.color == 0x00FFEEDD;
    EXPECT_EQ(inBozza, 0);
}

// The positions belong to the stored settings block, so moving one would misread existing
// settings. One byte holds the mode, four bytes each colour and one byte the shade.
TEST(ConfigurLptBande, BandingFieldsAtTheirOffsets) {
    platform::Bytes b(DatiFontLinee::Size);
    b.SetU8(3257, 2);
    b.SetI32(3261, 0x112233);
    b.SetI32(3265, 0x445566);
    b.SetU8(3269, 30);
    // Reads from a block of full size in which the other bytes keep their initial value.
    const DatiFontLinee f = DatiFontLinee::FromBytes(b);
    EXPECT_EQ(f.ModoBande, 2);
    EXPECT_EQ(f.ColoreBandeDispari, 0x112233);
    EXPECT_EQ(f.ColoreBandePari, 0x445566);
    EXPECT_EQ(f.RetinoBande, 30);
    DatiFontLinee g = f;
    g.ModoBande = 1;
    g.RetinoBande = 12;
    // Writing is checked at the same positions as reading: the two changed fields take their new
    // values, and the colour left alone keeps its old one.
    const platform::Bytes w = g.ToBytes();
    EXPECT_EQ(w.U8(3257), 1);
    EXPECT_EQ(w.I32(3261), 0x112233);
    EXPECT_EQ(w.U8(3269), 12);
}

} // namespace
