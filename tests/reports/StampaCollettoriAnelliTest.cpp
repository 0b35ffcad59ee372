// The ring-manifold report through the print menu's body and from hand-made work files: one
// page a manifold, the ring diagram or (RTF) the ring table, a table and a detail box for
// every ring, page breaks before a ring table that does not fit, and the working window's
// ring manifold after a run.
#include "reports/StampaCollettoriAnelli.h"
#include "LavoroCollettori.h"
#include "MetricheStrette.h"
#include "StampaMenu.h"
#include "model/ColAnello.h"
#include "model/Schema.h"
#include "platform/ReportRecorder.h"
#include "platform/ReportRtf.h"
#include "reports/DlgStampa.h"
#include "reports/ScrittoriStampa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <sstream>

namespace {

using Pagine = std::vector<std::vector<platform::TextItem>>;

// A work-file block of a ring manifold whose rings have the given branch counts; every
// branch a sectional radiator but the second of each ring, a panel radiator.
std::vector<std::string> BloccoAnelli(const std::vector<int>& rami) {
    std::vector<std::string> r = {"°C",           "W",    "m",           "l/h",  "mm",  "W",
                                  "mm",           "kPa",  "001",         "002",  " 60", "3.0",
                                  "RAME",         "16.0", "1.00",        "E",    "O",   "001",
                                  "AN1 Alloggio", "Tipo", "orizzontale", "2.00", "400", "4300"};
    r.push_back(FileCollettori::Intero(static_cast<std::int64_t>(rami.size()), 2));
    for (std::size_t i = 0; i < rami.size(); ++i) {
        r.push_back(FileCollettori::Intero(rami[i], 2));
        r.push_back("");
        r.push_back("Anello " + std::to_string(i + 1));
        r.push_back("14/12");
        r.push_back("3100 268 26.5  4 ");
    }
    for (std::size_t i = 0; i < rami.size(); ++i)
        for (int j = 0; j < rami[i]; ++j) {
            r.push_back("");
            r.push_back("Locale " + std::to_string(i + 1) + "." + std::to_string(j + 1));
            r.push_back(j == 1 ? "20.0 900 P004 8 230 99 1000 66.15"
                               : "20.0 1200 E001 8 1701 14 1120 70.00");
            r.push_back(j == 1 ? "P11 300x1000" : "14 500/80");
        }
    return r;
}

class PagineAnelli : public LavoroCollettori {
protected:
    void SetUp() override {
        LavoroCollettori::SetUp();
        Scrittori() = {};
        StampaCollettoriAnelli::Registra(Scrittori());
        Scrittori().DisegniCollettori = [this](platform::Report&, bool) { ++disegni; };
        Edificio->DatiEdificio.TipoImpianto = 1;
        TC_SCHEMA_BASE schema;
        Costruttore c(schema);
        NodoSchema& piano = c.Ramo(c.Radice(), 0, -40);
        c.Componente(piano);
        c.Componente(piano);
        schema.Rinumera();
        DatiImpianto d = NuovoImpianto('R');
        d.Bilanciamento = 0;
        CollettoreAnelliProva uno{'E', 'O', 61, 'R', 19.0, 4.0, {}};
        uno.Anelli = {{12, 20.0, {{"E002", 10, 7, 0, 0}, {"P002", 0, 8, 0, 0}}},
                      {16, 25.0, {{"E002", 12, 9, 0, 0}}}};
        CollettoreAnelliProva due{'G', 'A', 60, 'R', 16.0, 2.0, {}};
        due.Anelli = {{14, 10.0, {{"V002", 0, 8, 0, 0}}}};
        ImpiantoCorrente = AggiungiImpiantoAnelli(d, schema, {uno, due}, {{'R', 25.0, 6.0}});
        // The working window shows a ring manifold of its own, ring 2 and branch 1 current.
        ColAnello->NuovoCollettore(9, 1, 1);
        ColAnello->DatiColAnello.Descrizione = "Finestra";
        ColAnello->AggiungiAnello();
        AnelloCorrente = 2;
        DerivazioneCorrente = 1;
    }
    void TearDown() override {
        Scrittori() = {};
        LavoroCollettori::TearDown();
    }

    platform::ReportDocument Stampa() {
        return StampaVoceMenu(TformDlgStampa::VoceCollettori, metrics);
    }

    // The pages of one hand-made block, with the page furniture; fondo gets the section's
    // bottom.
    platform::ReportDocument Pagine1(const std::vector<std::string>& righe,
                                     double* fondo = nullptr) {
        LettoreCollettori file(righe);
        TformDlgStampa dlg(metrics, TformDlgStampa::VoceCollettori);
        platform::ReportRecorder r(metrics);
        dlg.ImpostaPagina(r, nullptr);
        r.onPageEnd = [&dlg](platform::Report& rep) { dlg.FinePagina(rep); };
        r.Start();
        StampaCollettoriAnelli pagine(r, false);
        pagine.StampaPagine(file, 1);
        if (fondo) *fondo = r.SectionBottom();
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
    static std::vector<const platform::TextItem*> Uguali(const std::vector<platform::TextItem>& t,
                                                         const std::string& testo) {
        std::vector<const platform::TextItem*> out;
        for (const auto& i : t)
            if (i.text == testo) out.push_back(&i);
        return out;
    }
    static std::size_t Archi(const platform::ReportPage& p, double yDa = 0, double yA = 1e9) {
        return static_cast<std::size_t>(
            std::count_if(p.items.begin(), p.items.end(), [&](const platform::ReportItem& i) {
                const auto* o = std::get_if<platform::Operation>(&i);
                return o && o->kind == platform::OperationKind::Arc && o->rect.top >= yDa &&
                       o->rect.bottom <= yA;
            }));
    }

    MetricheStrette metrics;
    int disegni = 0;
};

} // namespace

TEST_F(PagineAnelli, OnePageAManifoldWithItsDiagramAndRingDetails) {
    ASSERT_TRUE(TformDlgStampa::VoceDisponibile(TformDlgStampa::VoceCollettori));
    ASSERT_TRUE(TformDlgStampa::ComposizioneDisponibile(TformDlgStampa::CollettoriDerivazioni));
    // The plan drawings are never printed for ring manifolds.
    ConfigurLpt->StampaGenerali.Schema2DPerCollettore = 1;
    ConfigurLpt->StampaGenerali.ElencoMateriali = 0;

    const platform::ReportDocument doc = Stampa();
    const Pagine p = Testi(doc);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(disegni, 0);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Con(p[i], "COLLETTORE").size(), 1u);
        // The diagram's legend and each detail's; "reg" only in the diagram's.
        EXPECT_EQ(Uguali(p[i], "ANELLO").size(), i == 0 ? 3u : 2u);
        EXPECT_EQ(Uguali(p[i], "reg").size(), 1u);
    }
    // Manifold 1: two ring tables in ring order, each followed by its detail box.
    const auto titoli = Uguali(p[0], "ti");
    ASSERT_EQ(titoli.size(), 2u);
    EXPECT_LT(titoli[0]->origin.y, titoli[1]->origin.y);
    EXPECT_EQ(Uguali(p[0], "(°C)").size(), 4u); // ta and ti of each table
    // The diagram above the tables: its two rings, the legend and the rounded boxes.
    EXPECT_EQ(Uguali(p[0], "potenza [W]").size(), 3u);
    const auto legenda = Uguali(p[0], "potenza [W]");
    EXPECT_LT(legenda[0]->origin.y, titoli[0]->origin.y);
    // Rounded boxes (4 arcs) of 2 rings and of each detail's ring, the vent marks (2 arcs) of
    // the three branches.
    EXPECT_EQ(Archi(doc.pages[0]), 2u * 4u + 2u * 4u + 3u * 2u);
    // Each detail below its table.
    EXPECT_GT(Archi(doc.pages[0], titoli[0]->origin.y, titoli[1]->origin.y), 0u);

    // The working window's manifold, ring and branch as before.
    EXPECT_EQ(ColAnello->DatiColAnello.NumeroCollettore, 9);
    EXPECT_EQ(ColAnello->DatiColAnello.Descrizione, "Finestra");
    EXPECT_EQ(ColAnello->Anelli.size(), 2u);
    EXPECT_EQ(AnelloCorrente, 2);
    EXPECT_EQ(DerivazioneCorrente, 1);
    EXPECT_EQ(GeneratoreDistinta, nullptr);
}

// Each manifold's type and supply direction as its page shows them: manifold 2 is of type G
// (no manifold), which on a ring job takes the ring text and has no supply direction, though
// its record holds 'A'.
TEST_F(PagineAnelli, TypeAndDirectionAreThoseOfThePage) {
    ConfigurLpt->StampaGenerali.ElencoMateriali = 0;
    const Pagine p = Testi(Stampa());
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(Uguali(p[0], "Componibile semplice regolabile da 1\"").size(), 1u);
    EXPECT_EQ(Uguali(p[0], "Verso alim:").size(), 1u);
    EXPECT_EQ(Uguali(p[0], "ORIZZONTALE").size(), 1u);

    EXPECT_EQ(Uguali(p[1], "Nessun collettore; inserire non più di 1 anello").size(), 1u);
    EXPECT_TRUE(Con(p[1], "non più di 2").empty());
    EXPECT_TRUE(Con(p[1], "Verso alim").empty());
    EXPECT_TRUE(Con(p[1], "dall'ALTO").empty());
}

TEST_F(PagineAnelli, WithTheMaterialsListAfterTheRings) {
    ConfigurLpt->StampaGenerali.ElencoMateriali = 1;
    const Pagine p = Testi(Stampa());
    ASSERT_GE(p.size(), 2u);
    std::size_t elenchi = 0, teste = 0;
    for (const auto& pagina : p) {
        elenchi += Con(pagina, "ELENCO MATERIALI").size();
        teste += Con(pagina, "COLLETTORE").size();
    }
    EXPECT_EQ(elenchi, 2u);
    EXPECT_EQ(teste, 2u);
    const auto titolo = Con(p[0], "ELENCO MATERIALI");
    ASSERT_EQ(titolo.size(), 1u);
    EXPECT_GT(titolo[0]->origin.y, Uguali(p[0], "ti").back()->origin.y);
}

TEST_F(PagineAnelli, ARingTableStartsANewPageWhenItsBranchesDoNotFit) {
    double fondo = 0;
    const platform::ReportDocument doc = Pagine1(BloccoAnelli(std::vector<int>(9, 7)), &fondo);
    const Pagine p = Testi(doc);
    ASSERT_GT(p.size(), 2u);
    const double riga = DriveTvl->lptAltezzaLineaCT;
    std::size_t tabelle = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        SCOPED_TRACE(k);
        const auto titoli = Uguali(p[k], "ti");
        tabelle += titoli.size();
        // A table never leaves its rows to the next page.
        EXPECT_EQ(Con(p[k], "Locale").size(), 7u * titoli.size());
        for (const auto* t : titoli)
            EXPECT_GE(std::floor((fondo - t->origin.y) / riga) + 1, 7 + 12);
        if (k + 1 < p.size()) {
            // The page ended because the next table did not fit below the last detail box.
            const auto ultimo = Con(p[k], "Locale").back();
            const double dopo = ultimo->origin.y + 9 * riga;
            EXPECT_LT((fondo - dopo) / riga, 7 + 12 + 1 + 1);
        }
    }
    EXPECT_EQ(tabelle, 9u);
}

TEST_F(PagineAnelli, ARingWithoutBranchesAndAPanelWithAnEmptyNe) {
    const platform::ReportDocument doc = Pagine1(BloccoAnelli({0, 2}));
    const Pagine p = Testi(doc);
    ASSERT_EQ(p.size(), 1u);
    const auto titoli = Uguali(p[0], "ti");
    ASSERT_EQ(titoli.size(), 2u);
    // Ring 1: titles and units, no data row, and its detail box with the ring drawn in it.
    const auto locali = Con(p[0], "Locale");
    ASSERT_EQ(locali.size(), 2u);
    EXPECT_GT(locali[0]->origin.y, titoli[1]->origin.y);
    EXPECT_EQ(Archi(doc.pages[0], titoli[0]->origin.y, titoli[1]->origin.y), 4u);
    // The panel radiator: its oversize stays in the file, the Ne cell is empty.
    const double y = locali[1]->origin.y;
    std::vector<std::string> cella;
    for (const auto& t : p[0])
        if (t.origin.y == y) cella.push_back(t.text);
    EXPECT_EQ(cella, (std::vector<std::string>{"02", "Locale 2.2", "20.0", " 900", "P004", " 8",
                                               " 230", "", "1000", "66.2"}));
}

TEST_F(PagineAnelli, RtfGetsTheRingTableAndEmptyDetailBoxes) {
    ConfigurLpt->StampaGenerali.ElencoMateriali = 0;
    TformDlgStampa dlg(metrics, TformDlgStampa::VoceCollettori);
    platform::ReportRtf rtf(metrics);
    dlg.ImpostaPagina(rtf, nullptr);
    rtf.Start();
    dlg.Corpo(rtf);
    rtf.Finish();
    const std::string& t = rtf.Text();
    EXPECT_NE(t.find("Descrizione ANELLI"), std::string::npos);
    EXPECT_NE(t.find("de/di"), std::string::npos);
    EXPECT_EQ(t.find("ANELLO"), std::string::npos); // no diagram, no detail
    EXPECT_EQ(t.find("potenza [W]"), std::string::npos);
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
    ASSERT_FALSE(serie.empty());
    EXPECT_EQ(serie[0], 5); // the page start
}

TEST_F(PagineAnelli, TheLegendShowsTheBlocksPowerUnit) {
    std::vector<std::string> righe = BloccoAnelli({1});
    righe[1] = "kcal/h";
    righe[5] = "kcal/h";
    const Pagine p = Testi(Pagine1(righe));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(Uguali(p[0], "potenza [kcal/h]").size(), 2u);
    EXPECT_TRUE(Uguali(p[0], "potenza [W]").empty());
    // The unit row's power and PN cells (the test measures cut "(kcal/h)" to its cell).
    EXPECT_EQ(Con(p[0], "(kcal").size(), 2u);
}

TEST_F(PagineAnelli, MoreRingsOrBranchesThanTheDiagramHoldsAreHeldToItsTables) {
    // 12 rings, the first of 12 branches: 9 ring tables, every branch of the first in its
    // table, its detail drawing the branches up to the drawing's last position.
    std::vector<int> rami(12, 1);
    rami[0] = 12;
    const Pagine p = Testi(Pagine1(BloccoAnelli(rami)));
    std::size_t tabelle = 0, locali = 0;
    for (const auto& pagina : p) {
        tabelle += Uguali(pagina, "ti").size();
        locali += Con(pagina, "Locale 1.").size();
    }
    EXPECT_EQ(tabelle, 9u);
    EXPECT_EQ(locali, 12u);
    EXPECT_EQ(Uguali(p[0], " 4 ").size(), 9u); // the diagram's ring settings
}

// A ring manifold whose calculation stopped: the page prints its code beside the Dpi and no
// flow, power, pipe size, presetting or emitter size of the calculation before.
TEST_F(PagineAnelli, AStoppedCalculationPrintsItsCodeAndNoResults) {
    std::vector<std::string> righe = BloccoAnelli({2});
    righe[22] = "E106";
    const Pagine p = Testi(Pagine1(righe));
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(Uguali(p[0], "E106").size(), 1u);
    EXPECT_EQ(Con(p[0], "Diff. pressione imposta= 2.00").size(), 1u);
    EXPECT_EQ(Uguali(p[0], "Portata =").size() + Uguali(p[0], "Portata = ").size(), 1u);
    // Results of the block: ring power and flow, size, presetting; the branches' nominal
    // outputs, element counts and lengths; the manifold's flow and power.
    std::set<std::string> parole;
    for (const platform::TextItem& t : p[0]) {
        std::istringstream in(t.text);
        for (std::string w; in >> w;) parole.insert(w);
    }
    for (const char* vecchio :
         {"3100", "268", "14/12", "1701", "1120", "70.0", "230", "4300", "400"})
        EXPECT_FALSE(parole.contains(vecchio)) << vecchio;
    // The data stay: the ring length, the branch powers, the emitters.
    EXPECT_TRUE(parole.contains("26.5"));
    EXPECT_TRUE(parole.contains("1200"));
    EXPECT_TRUE(parole.contains("E001"));
}
