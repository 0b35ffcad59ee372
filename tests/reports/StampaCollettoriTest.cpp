// The standard-manifold report through the print menu's body: pages, head and table texts,
// the diagram, the materials list, draft and RTF output, and the working window's manifold.
#include "reports/StampaCollettori.h"
#include "LavoroCollettori.h"
#include "StampaMenu.h"
#include "model/Schema.h"
#include "platform/ReportRecorder.h"
#include "platform/ReportRtf.h"
#include "reports/DlgStampa.h"
#include "reports/ScrittoriStampa.h"
#include "reports/StampaDisegniCollettori.h"
#include "reports/StampaTavolePianta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

namespace {

using Pagine = std::vector<std::vector<platform::TextItem>>;

class PagineCollettori : public LavoroCollettori {
protected:
    void SetUp() override {
        LavoroCollettori::SetUp();
        Scrittori() = {};
        StampaCollettori::Registra(Scrittori());
        Edificio->DatiEdificio.TipoImpianto = 0;
        TC_SCHEMA_BASE schema;
        Costruttore c(schema);
        NodoSchema& piano1 = c.Ramo(c.Radice(), 0, -40);
        c.Componente(piano1);
        c.Componente(piano1);
        NodoSchema& piano2 = c.Ramo(piano1, 0, -40);
        c.Componente(piano2);
        schema.Rinumera();
        DatiImpianto d = NuovoImpianto('R');
        d.Bilanciamento = 0;
        const CollettoreProva uno{
            'A', 'A', 60, 'R', 16.0, 3.0, {{"E001", 8, 1, 10, 8.0}, {"P004", 0, 2, 12, 12.0}}};
        const CollettoreProva due{
            'C', 'O', 0, 'R', 19.0, 2.0, {{"E001", 6, 6, 10, 6.5}, {"V002", 0, 3, 14, 11.0}}};
        const CollettoreProva tre{'B', 'B', 61, 'R', 19.0, 0.0, {{"P004", 0, 2, 14, 11.0}}};
        ImpiantoCorrente =
            AggiungiImpianto(d, schema, {uno, due, tre}, {{'A', 22.0, 7.0}, {'A', 22.0, 7.0}});
        // The working window shows a manifold of its own, branch 2 current.
        CollettoreCalcolato();
        DerivazioneCorrente = 2;
    }
    void TearDown() override {
        Scrittori() = {};
        LavoroCollettori::TearDown();
    }

    // A run of the menu's manifold entry on the recorder, with the page furniture.
    platform::ReportDocument Stampa(bool materiali) {
        ConfigurLpt->StampaGenerali.ElencoMateriali = materiali ? 1 : 0;
        return StampaVoceMenu(TformDlgStampa::VoceCollettori, metrics);
    }

    // A run of the project report on the recorder, without the page furniture.
    platform::ReportDocument Relazione() {
        TformDlgStampa dlg(metrics, TformDlgStampa::VoceRelazione);
        platform::ReportRecorder r(metrics);
        dlg.ImpostaPagina(r, nullptr);
        r.Start();
        dlg.Corpo(r);
        r.Finish();
        return r.Document();
    }

    static Pagine Testi(const platform::ReportDocument& doc) {
        Pagine p;
        for (const auto& pagina : doc.pages) {
            p.emplace_back();
            for (const auto& item : pagina.items)
                if (const auto* t = std::get_if<platform::TextItem>(&item)) p.back().push_back(*t);
        }
        return p;
    }
    static std::vector<const platform::TextItem*> Con(const std::vector<platform::TextItem>& t,
                                                      const std::string& testo) {
        std::vector<const platform::TextItem*> out;
        for (const auto& i : t)
            if (i.text.find(testo) != std::string::npos) out.push_back(&i);
        return out;
    }
    static std::size_t Operazioni(const platform::ReportPage& p, platform::OperationKind k,
                                  double yDa = 0, double yA = 1e9) {
        return static_cast<std::size_t>(
            std::count_if(p.items.begin(), p.items.end(), [&](const platform::ReportItem& i) {
                const auto* o = std::get_if<platform::Operation>(&i);
                return o && o->kind == k && o->rect.top >= yDa && o->rect.bottom <= yA;
            }));
    }

    platform::FixedReportMetrics metrics;
};

} // namespace

TEST_F(PagineCollettori, TwoManifoldsAPageAndTheOddOneInTheUpperHalf) {
    ASSERT_TRUE(TformDlgStampa::VoceDisponibile(TformDlgStampa::VoceCollettori));
    ASSERT_TRUE(TformDlgStampa::ComposizioneDisponibile(TformDlgStampa::CollettoriDerivazioni));
    ASSERT_TRUE(
        TformDlgStampa::ComposizioneDisponibile(TformDlgStampa::MaterialiSingoloCollettore));
    // The manifold drawings belong to the plan printing.
    EXPECT_FALSE(TformDlgStampa::ComposizioneDisponibile(TformDlgStampa::Schema2DPerCollettore));

    const platform::ReportDocument doc = Stampa(false);
    const Pagine p = Testi(doc);
    ASSERT_EQ(p.size(), 2u);
    const auto teste1 = Con(p[0], "COLLETTORE");
    const auto teste2 = Con(p[1], "COLLETTORE");
    ASSERT_EQ(teste1.size(), 2u);
    ASSERT_EQ(teste2.size(), 1u);
    const double meta = doc.pages[1].DeviceSize().height / 2.0;
    EXPECT_LT(teste1[0]->origin.y, meta);
    EXPECT_GT(teste1[1]->origin.y, meta);
    EXPECT_LT(teste2[0]->origin.y, meta);
    // Component numbers in schematic order, right of the label.
    std::vector<std::string> numeri;
    for (const auto& pagina : p)
        for (const auto* t : Con(pagina, "COLLETTORE")) {
            const auto dopo = std::find_if(pagina.begin(), pagina.end(), [&](const auto& i) {
                return i.origin.y == t->origin.y && i.origin.x > t->origin.x;
            });
            ASSERT_NE(dopo, pagina.end());
            numeri.push_back(dopo->text);
        }
    EXPECT_EQ(numeri, (std::vector<std::string>{"001", "002", "003"}));
    // Head and table texts.
    EXPECT_EQ(Con(p[0], "IMPIANTO: 001").size(), 2u);
    EXPECT_EQ(Con(p[0], "Componibile").size(), 1u);
    EXPECT_EQ(Con(p[0], "dte=").size(), 1u); // the fan coil of manifold 2
    EXPECT_FALSE(Con(p[1], "Val:  61   RegZona=").empty());
    // Manifold 3 has a node pipe of length 0: its pipe cells print empty.
    EXPECT_TRUE(Con(p[1], "Leq=").empty());
    EXPECT_EQ(Con(p[0], "Leq= 3").size(), 1u); // the fixed test metrics cut "Leq= 3.0 m"
    // The diagrams: emitter bodies and the vent marks in the band of each manifold.
    EXPECT_GT(Operazioni(doc.pages[0], platform::OperationKind::Arc), 4u);
    EXPECT_GT(Operazioni(doc.pages[1], platform::OperationKind::Arc, 0, meta), 1u);
    EXPECT_EQ(Operazioni(doc.pages[1], platform::OperationKind::Arc, meta), 0u);

    // The working window's manifold and branch are as they were.
    EXPECT_EQ(Collettore->DatiCollettore.NumeroCollettore, 5);
    EXPECT_EQ(Collettore->DatiCollettore.Descrizione, "Piano terra");
    EXPECT_EQ(Collettore->Derivazioni.size(), 3u);
    EXPECT_EQ(DerivazioneCorrente, 2);
    EXPECT_EQ(GeneratoreDistinta, nullptr);
}

TEST_F(PagineCollettori, WithTheMaterialsListEachManifoldHasItsPage) {
    const Pagine p = Testi(Stampa(true));
    ASSERT_EQ(p.size(), 3u);
    for (const auto& pagina : p) {
        EXPECT_EQ(Con(pagina, "COLLETTORE").size(), 1u);
        EXPECT_EQ(Con(pagina, "ELENCO MATERIALI").size(), 1u);
        EXPECT_FALSE(Con(pagina, "Codice").empty());
    }
    // The list below the table: its title lower than the last branch row.
    const auto titolo = Con(p[0], "ELENCO MATERIALI")[0];
    const auto riga = Con(p[0], "P004");
    ASSERT_FALSE(riga.empty());
    EXPECT_GT(titolo->origin.y, riga[0]->origin.y);
    EXPECT_FALSE(Con(p[0], "TV1-0").empty());
    EXPECT_FALSE(Con(p[0], "8 el").empty()); // 8 elements of E001
    EXPECT_EQ(Collettore->DatiCollettore.NumeroCollettore, 5);
}

TEST_F(PagineCollettori, OnlyTheSelectedManifoldAsTheWorkingWindowHoldsIt) {
    Schema->Svuota();
    Costruttore c(*Schema);
    NodoSchema& nodo = c.Ramo(c.Radice(), 0, -40);
    ComponenteSchema& comp = c.Componente(nodo);
    comp.TipoValvola = 3;
    comp.PortataPreregolazione = 4.0;
    Schema->TipoSelezione = TC_SCHEMA_BASE::SelezioneComponente;
    Schema->NodoSelezionato = &nodo;
    Schema->IndiceComponente = 1;
    ConfigurLpt->StampaGenerali.CollettoriDaStampare = 1;
    Impianto->DatiImpianto.Bilanciamento = 1;
    Collettore->Derivazioni[0].Etichetta = "01";
    Collettore->Derivazioni[2].Etichetta = "A";
    Collettore->Derivazioni[1].Descrizione = "Cucina\r\nabitabile";

    const Pagine p = Testi(Stampa(false));
    ASSERT_EQ(p.size(), 1u);
    ASSERT_EQ(Con(p[0], "COLLETTORE").size(), 1u);
    EXPECT_EQ(Con(p[0], "C1 Piano terra").size(), 1u);
    EXPECT_EQ(Con(p[0], "RegBil= A").size(), 1u);
    // Branch 1 with the code "01" shows its number alone, branch 3 with the code A "03-A".
    EXPECT_EQ(Con(p[0], "03-A").size(), 1u);
    EXPECT_FALSE(Con(p[0], "01").empty());
    EXPECT_TRUE(Con(p[0], "01-").empty());
    EXPECT_EQ(Con(p[0], "02-B").size(), 1u);
    EXPECT_EQ(Con(p[0], "Cucina  abitabile").size(), 1u);
    EXPECT_EQ(Con(p[0], "dte=").size(), 1u);
}

TEST_F(PagineCollettori, DraftAsStoredLeavesNoBoxesAndRtfGetsNoDiagram) {
    ConfigurLpt->OpzioniStampa.Bozza = 0;
    ConfigurLpt->OpzioniStampa.Retinatura = 20;
    const platform::ReportDocument normale = Stampa(false);
    ConfigurLpt->OpzioniStampa.Bozza = 1;
    const platform::ReportDocument bozza = Stampa(false);
    // Shaded cells of the head and the table titles, only without the draft.
    const auto ombre = [](const platform::ReportDocument& d) {
        std::size_t n = 0;
        for (const auto& pg : d.pages)
            n += static_cast<std::size_t>(
                std::count_if(pg.items.begin(), pg.items.end(), [](const auto& i) {
                    const auto* o = std::get_if<platform::Operation>(&i);
                    return o && o->kind == platform::OperationKind::FillRect;
                }));
        return n;
    };
    EXPECT_GT(ombre(normale), 0u);
    EXPECT_EQ(ombre(bozza), 0u);
    EXPECT_EQ(Testi(bozza)[0].size(), Testi(normale)[0].size());

    // RTF: the stored style keeps the table lines, no diagram is drawn.
    ConfigurLpt->OpzioniStampa.Bozza = 0;
    TformDlgStampa dlg(metrics, TformDlgStampa::VoceCollettori);
    platform::ReportRtf rtf(metrics);
    dlg.ImpostaPagina(rtf, nullptr);
    rtf.Start();
    dlg.Corpo(rtf);
    rtf.Finish();
    const std::string& t = rtf.Text();
    EXPECT_NE(t.find("COLLETTORE"), std::string::npos);
    EXPECT_NE(t.find("Descrizione"), std::string::npos);
    EXPECT_NE(t.find("\\clbrdrt"), std::string::npos);
    // Runs of paragraphs holding one blank: five for the body top, nine under a head,
    // fifteen for the move to the middle of the page.
    const std::regex bianca(R"(^\\pard\\plain.*\{\\f\d+\\fs\d+\\cf\d+  \}\\par$)");
    std::vector<int> serie;
    int n = 0;
    std::istringstream righe(t);
    for (std::string riga; std::getline(righe, riga);) {
        if (std::regex_match(riga, bianca)) {
            ++n;
        } else if (n > 0) {
            serie.push_back(n);
            n = 0;
        }
    }
    ASSERT_GE(serie.size(), 3u);
    EXPECT_EQ(serie[0], 5);
    EXPECT_EQ(serie[1], 9);
    EXPECT_EQ(serie[2], 15);
}

TEST_F(PagineCollettori, MaterialRowsNeverSplitAcrossPagesAndTitlesRepeat) {
    // A block by hand: one branch and 40 materials of three-line descriptions.
    std::vector<std::string> righe = {
        "°C",        "W",    "m",      "l/h",
        "mm",        "W",    "mm",     "kPa",
        "001",       "002",  " 60",    "3.0",
        "RAME",      "16.0", "1.00",   "A",
        "A",         "001",  "C1",     "Tipo",
        "dall'ALTO", "2.00", "100",    "1000",
        " 1",        "1",    "Stanza", "20.0 1000 8.0 E001 1 86 12 1250  9  720 3.5",
        "14/12",     "9"};
    const std::string lunga(150, 'x');
    std::string descrizione;
    for (int i = 0; i < 3; ++i) descrizione += std::string(i ? " " : "") + "parola" + lunga;
    for (int i = 0; i < 40; ++i) {
        righe.push_back("1");
        righe.push_back("ART" + std::to_string(i));
        righe.push_back(descrizione);
        righe.push_back("    1 ");
    }
    righe.push_back("$");
    LettoreCollettori file(righe);
    TformDlgStampa dlg(metrics, TformDlgStampa::VoceCollettori);
    platform::ReportRecorder r(metrics);
    dlg.ImpostaPagina(r, nullptr);
    r.onPageEnd = [&dlg](platform::Report& rep) { dlg.FinePagina(rep); };
    r.Start();
    StampaCollettori pagine(r, true);
    pagine.StampaPagine(file, 1);
    r.Finish();
    const Pagine p = Testi(r.Document());
    ASSERT_GT(p.size(), 2u);
    int articoli = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(Con(p[k], "Codice").empty());
        const auto codici = Con(p[k], "ART");
        articoli += static_cast<int>(codici.size());
        // Every article's three description lines are on its page.
        EXPECT_EQ(Con(p[k], "parola").size(), 3 * codici.size());
    }
    EXPECT_EQ(articoli, 40);
}

TEST_F(PagineCollettori, ProjectReportSectionTakesTheSingleManifoldMaterialsItem) {
    DatiStampaGenerali& g = ConfigurLpt->StampaGenerali;
    g.PresentazioneNote = g.TuttiImpianti = g.RiepilogoImpianto = g.DistintaMateriali = 0;
    g.DistintaGlobale = g.Schema2DPerCollettore = g.Schema2DPerTavola = 0;
    g.CollettoriDerivazioni = 1;
    g.ElencoMateriali = 0; // the menu's own check box does not count here
    for (std::uint8_t materiali : {0, 1}) {
        SCOPED_TRACE(int(materiali));
        g.MaterialiSingoloCollettore = materiali;
        const Pagine p = Testi(Relazione());
        ASSERT_EQ(p.size(), materiali ? 3u : 2u);
        EXPECT_EQ(Con(p[0], "ELENCO MATERIALI").size(), materiali ? 1u : 0u);
    }
}

// The project report of a job without plan drawings, with the manifolds' and the sheets'
// drawings asked for (the default composition has the first): the manifold pages and nothing
// else, no page left empty by a manifold or a sheet that has no drawing.
TEST_F(PagineCollettori, ProjectReportWithoutPlanDrawingsHasNoEmptyPage) {
    DisegniCollettori::Registra(Scrittori());
    StampaTavole::Registra(Scrittori());
    DatiStampaGenerali& g = ConfigurLpt->StampaGenerali;
    g.PresentazioneNote = g.TuttiImpianti = g.RiepilogoImpianto = g.DistintaMateriali = 0;
    g.DistintaGlobale = g.MaterialiSingoloCollettore = 0;
    g.CollettoriDerivazioni = g.Schema2DPerCollettore = g.Schema2DPerTavola = 1;
    const Pagine p = Testi(Relazione());
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(Con(p[0], "COLLETTORE").size(), 2u);
    EXPECT_EQ(Con(p[1], "COLLETTORE").size(), 1u);
}
