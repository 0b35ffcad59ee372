// The manifold and pipe-run tables in half-page columns.
#include "ImpiantoStampa.h"

#include "platform/Numbers.h"
#include "platform/ReportRtf.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class Tabelle : public ImpiantoStampa {
protected:
    // A chain of n nodes after the generator's, each carrying one manifold: n manifold rows and
    // n pipe-run rows, all on the fixture's first records.
    void Catena(int n) {
        Costruttore c(lunga);
        NodoSchema* nodo = &c.Radice();
        for (int i = 0; i < n; ++i) {
            nodo = &c.Ramo(*nodo, 0, 60);
            nodo->Padre->Rami.back()->RecordTronco = 0;
            c.Componente(*nodo).RecordCollettore = 0;
        }
        lunga.Rinumera();
    }

    // The tables of the schematic printed on the route's report, starting with lines lines
    // left on the first page.
    void Stampa(platform::Report& r, const TC_SCHEMA_BASE& s, int righe) {
        dlg = std::make_unique<TformDlgStampa>(metrics, 2);
        dlg->ImpostaPagina(r, nullptr);
        r.onPageEnd = [this](platform::Report& rep) { dlg->FinePagina(rep); };
        r.Start();
        dlg->ImpostaFont(r, ConfigurLpt->FontLinee.Font[0]);
        x = r.SectionLeft() + 10 + DriveTvl->ofsMarg;
        r.SetLineHeight(DriveTvl->lptHLineaTabNodi);
        double y = r.SectionTop();
        do {
            r.GotoXY(x, y);
            y += 1;
        } while (r.LinesLeft() > righe);
        StampaImpianto stampa(*Impianto);
        std::uint16_t nodi = 0, tronchi = 0;
        stampa.ScriviTabellaNodi(s, nodi, tronchi);
        stampa.StampaNodiTronchi(r, StampaImpianto::FileNodi(), tronchi, x);
        colonna = stampa.Colonna();
        r.Finish();
    }

    // The columns in which a title was printed on each page: 'L' left half, 'R' right half.
    std::vector<std::string> Colonne(const platform::ReportDocument& d, const std::string& titolo,
                                     const platform::Report& r) {
        std::vector<std::string> out;
        const double passo =
            static_cast<double>(platform::Trunc(r.SectionRight() - 15 - x) / 2 + 10);
        for (const auto& p : d.pages) {
            std::string colonne;
            for (const auto& item : p.items)
                if (const auto* t = std::get_if<platform::TextItem>(&item))
                    if (t->text == titolo) colonne += t->origin.x < r.XU2D(x + passo) ? 'L' : 'R';
            out.push_back(colonne);
        }
        return out;
    }

    TC_SCHEMA_BASE lunga;
    std::unique_ptr<TformDlgStampa> dlg;
    double x = 0;
    int colonna = -2;
};

// Under the summary (column -1), then a new page (0), the same page's right half (1), a new
// page again (0); the pipe-run table follows in the column where the manifolds end.
TEST_F(Tabelle, ColumnsFillHalfPages) {
    Catena(160);
    platform::ReportRecorder r(strette);
    Stampa(r, lunga, 12);
    const platform::ReportDocument& d = r.Document();
    ASSERT_GE(d.pages.size(), 4u);
    const std::vector<std::string> nodi = Colonne(d, "Nodo", r);
    EXPECT_EQ(nodi[0], "L");
    EXPECT_EQ(nodi[1], "LR");
    EXPECT_EQ(nodi[2], "L");
    const std::vector<std::string> tronchi = Colonne(d, "Nodi", r);
    EXPECT_EQ(tronchi[0], "");
    EXPECT_EQ(tronchi[1], "");
    EXPECT_EQ(tronchi[2], "LR");
    EXPECT_EQ(tronchi[3].substr(0, 1), "L");
    // No row below the section.
    for (const auto& p : d.pages)
        for (const auto& item : p.items)
            if (const auto* t = std::get_if<platform::TextItem>(&item))
                if (t->text != "" && t->text.rfind("pag.", 0) != 0) {
                    EXPECT_LE(t->origin.y, r.YU2D(r.SectionBottom()));
                }
}

// RTF has no columns: the tables run on in the left column.
TEST_F(Tabelle, NoColumnsOnRtf) {
    Catena(160);
    platform::ReportRtf r(strette);
    Stampa(r, lunga, 12);
    const auto volte = [&r](const std::string& t) {
        std::size_t n = 0;
        for (std::size_t p = r.Text().find(t); p != std::string::npos; p = r.Text().find(t, p + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(volte(" Nodo}"), 1u);
    EXPECT_EQ(volte(" Nodi}"), 1u);
    EXPECT_EQ(volte("160-"), 0u);
    EXPECT_EQ(volte("159-160"), 1u);
}

// With fewer than 7 lines left after the manifolds, the pipe-run table starts on a new page in
// its left half, at the top of the text area like a continuation column.
TEST_F(Tabelle, PipeRunTableStartsANewPage) {
    struct Caso {
        int righe;
        std::size_t pagina;
    };
    // The manifold table takes 12 lines: an empty one, the title, five of legend, an empty one,
    // two of titles and two rows.
    const Caso casi[] = {{18, 1}, {19, 0}, {40, 0}};
    for (const Caso& c : casi) {
        platform::ReportRecorder r(strette);
        Stampa(r, schema, c.righe);
        const platform::ReportDocument& d = r.Document();
        const std::vector<std::string> tronchi = Colonne(d, "Nodi", r);
        ASSERT_LT(c.pagina, tronchi.size()) << c.righe;
        EXPECT_EQ(tronchi[c.pagina], "L") << c.righe;
        if (c.pagina == 1) {
            EXPECT_EQ(colonna, 0);
            // The title one empty line below the continuation columns' top line.
            for (const auto& item : d.pages[1].items)
                if (const auto* t = std::get_if<platform::TextItem>(&item))
                    if (t->text.rfind("TRONCHI", 0) == 0) {
                        EXPECT_NEAR(t->origin.x, r.XU2D(x) + 15, 2);
                        EXPECT_LT(t->origin.y, r.YU2D(r.SectionTop() + 240 + 150));
                    }
        }
    }
}

} // namespace

namespace {

// The texts of the table rows from the first one after the titles' units line.
std::vector<std::string> Righe(const platform::ReportDocument& d, const std::string& primo) {
    std::vector<std::string> t = TuttiTesti(d);
    const auto inizio = std::find(t.begin(), t.end(), primo);
    return {inizio, t.end()};
}

// With balancing valves: "*" after the most disadvantaged manifold's DpCT and "A" as its
// setting, "---" for a DpV of 0; without: "---" in kv and reg and the shorter legend.
TEST_F(Tabelle, RowsWithAndWithoutBalancingValves) {
    struct Caso {
        std::uint8_t bilanciamento;
        std::vector<std::string> righe;
        const char* legenda;
    };
    const Caso casi[] = {
        {1,
         {"07", "001", "1003", "11630", "24.52*", "---", "---", "A", "123", "002", "244", "2840",
          "17.65", "6.86", "1.23", "2.50"},
         "Dp valvola di bilanciamento"},
        {0,
         {"07", "001", "1003", "11630", "24.52", "---", "---", "---", "123", "002", "244", "2840",
          "17.65", "6.86", "---", "---"},
         "squilibrio = (DpNodo-DpCT)"},
    };
    for (const Caso& c : casi) {
        Impianto->DatiImpianto.Bilanciamento = c.bilanciamento;
        platform::ReportRecorder r(strette);
        Stampa(r, schema, 60);
        const std::vector<std::string> righe = Righe(r.Document(), "07");
        ASSERT_GE(righe.size(), c.righe.size());
        EXPECT_EQ(std::vector<std::string>(righe.begin(), righe.begin() + 16), c.righe);
        const std::vector<std::string> tutti = TuttiTesti(r.Document());
        EXPECT_NE(std::find(tutti.begin(), tutti.end(), c.legenda), tutti.end());
        // The pipe runs: ends, length, Kv, material, inner diameter, flow, pressure drop.
        const std::vector<std::string> tronchi = Righe(r.Document(), "00-07");
        ASSERT_GE(tronchi.size(), 7u);
        EXPECT_EQ(std::vector<std::string>(tronchi.begin(), tronchi.begin() + 7),
                  (std::vector<std::string>{"00-07", " 12.0 + 2.5", "0.00", "R", " 18", "1247",
                                            "  33.90"}));
    }
}

} // namespace

namespace {

// The reader takes whole lines: a length text longer than 15 characters is printed whole, and a
// line after the last record that is not "$" ends the table with an error instead of rows of
// old values.
TEST_F(Tabelle, WorkFileReadByWholeLines) {
    const std::string file = DriveTvl->DIR_UTIL + "prova.lpt";
    const std::string testa = "l/h\r\nW\r\nkPa\r\n\r\n07\r\n  1 1003 11630   24.52    0.00   0.00 "
                              "4.00\r\n\r\n08\r\n  2 10 20 1 2 3 2.5\r\n$\r\nm\r\nmm\r\nl/h\r\n"
                              "kPa\r\n00-07\r\n1234.5 + 9999.99\r\nR 0.00 18 1247 33.90\r\n";
    for (const bool completo : {true, false}) {
        platform::WriteFileAtomic(file, testa + (completo ? "$\r\n" : ""));
        dlg = std::make_unique<TformDlgStampa>(metrics, 2);
        platform::ReportRecorder r(strette);
        dlg->ImpostaPagina(r, nullptr);
        r.Start();
        StampaImpianto stampa(*Impianto);
        if (!completo) {
            EXPECT_THROW(stampa.StampaNodiTronchi(r, file, 1, r.SectionLeft()), platform::IoError);
            continue;
        }
        stampa.StampaNodiTronchi(r, file, 1, r.SectionLeft());
        r.Finish();
        const std::vector<std::string> t = Righe(r.Document(), "00-07");
        ASSERT_GE(t.size(), 2u);
        EXPECT_EQ(t[1], "1234.5 + 9999.99");
    }
}

} // namespace
