// The manifold report written as a PDF with the real font metrics, read back by pdftotext
// (head and rows in order) and rendered by pdftoppm (ink in the diagram's band).

#include "reports/LavoroCollettori.h"

#include "model/ConfigurLpt.h"
#include "platform/Files.h"
#include "platform/ReportRecorder.h"
#include "platform/ReportRtf.h"
#include "platform/qt/ReportPainter.h"
#include "platform/qt/ReportQtMetrics.h"
#include "reports/DlgStampa.h"
#include "reports/ScrittoriStampa.h"
#include "reports/StampaCollettori.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace {

// Builds a job with one plant and one manifold of three rows, with only the manifold report
// registered as a writer. Both the PDF test and the RTF test run on it.
class PdfCollettori : public LavoroCollettori {
protected:
    void SetUp() override {
        LavoroCollettori::SetUp();
        // The writer table is shared by the whole program, so it is emptied first and then holds
        // just what Registra adds. TearDown empties it again before the base class takes the job
        // down.
        Scrittori() = {};
        StampaCollettori::Registra(Scrittori());
        Edificio->DatiEdificio.TipoImpianto = 0;
        TC_SCHEMA_BASE schema;
        Costruttore c(schema);
        NodoSchema& piano = c.Ramo(c.Radice(), 0, -40);
        c.Componente(piano);
        // The nodes are numbered once the branch and its component are in place, before the schema
        // is handed to AggiungiImpianto.
        schema.Rinumera();
        DatiImpianto d = NuovoImpianto('R');
        d.Bilanciamento = 0;
        // The codes E001, P004 and V002 are the three rows that the tests look for, in this order.
        ImpiantoCorrente = AggiungiImpianto(
            d, schema,
            {{'A',
              'A',
              60,
              'R',
              16.0,
              3.0,
              {{"E001", 8, 1, 10, 8.0}, {"P004", 0, 2, 12, 12.0}, {"V002", 0, 3, 12, 6.0}}}},
            {{'A', 22.0, 7.0}});
    }
    void TearDown() override {
        Scrittori() = {};
        LavoroCollettori::TearDown();
    }
};

} // namespace

TEST_F(PdfCollettori, HeadAndRowsInOrderAndTheDiagramInked) {
    const platform::qt::ReportQtMetrics metrics;
    // The materials list is left out here, and the whole report has to fit on one page.
    ConfigurLpt->StampaGenerali.ElencoMateriali = 0;
    TformDlgStampa dlg(metrics, TformDlgStampa::VoceCollettori);
    platform::ReportRecorder r(metrics);
    dlg.ImpostaPagina(r, nullptr);
    // The page-end hook is set before Start so that the first page gets its closing part as well.
    // It holds a reference to dlg, which therefore has to outlive the recorder's run.
    r.onPageEnd = [&dlg](platform::Report& rep) { dlg.FinePagina(rep); };
    r.Start();
    dlg.Corpo(r);
    r.Finish();
    const platform::ReportDocument doc = r.TakeDocument();
    ASSERT_EQ(doc.pages.size(), 1u);
    const std::string pdf = platform::NativePath(DriveTvl->DIR_TEMP + "collettori.pdf");
    platform::qt::WriteReportPdf(doc, pdf);

    QProcess testo;
    // "-layout" keeps the columns of a table row side by side in the text, which the search in
    // order depends on; "-" sends the text to standard output.
    testo.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    if (!testo.waitForFinished(20000) || testo.exitCode() != 0) GTEST_SKIP() << "pdftotext";
    const QString t = QString::fromUtf8(testo.readAllStandardOutput());
    qsizetype da = 0;
    for (const char* atteso :
         {"IMPIANTO: 001", "COLLETTORE:", "Verso alim", "Portata =", "Nr", "Descrizione", "potenza",
          "portata", "(mm)", "01", "E001", "02", "P004", "03", "V002", "dte="}) {
        // The search starts where the last match began, so texts found in the wrong order fail.
        // After a miss the position stays put, and the remaining texts are still checked.
        const qsizetype p = t.indexOf(QString::fromUtf8(atteso), da);
        EXPECT_GE(p, 0) << atteso << " not found after position " << da;
        if (p >= 0) da = p;
    }

    // The diagram's band: between the top and the bottom of its arcs and rectangles.
    int su = 1 << 30, giu = 0;
    for (const auto& item : doc.pages[0].items)
        if (const auto* o = std::get_if<platform::Operation>(&item))
            if (o->kind == platform::OperationKind::Arc) {
                // The band spans from the highest top to the lowest bottom among the arcs. If the
                // page has no arc, su keeps its huge start value and giu stays 0, so the ASSERT_LT
                // below fails.
                su = std::min(su, o->rect.top);
                giu = std::max(giu, o->rect.bottom);
            }
    ASSERT_LT(su, giu);
    const std::string base = platform::NativePath(DriveTvl->DIR_TEMP + "collettori");
    QProcess ppm;
    // "-singlefile" writes plain collettori.png with no page number added, which is the name
    // loaded below.
    ppm.start("pdftoppm", {"-png", "-r", "75", "-f", "1", "-l", "1", "-singlefile",
                           QString::fromStdString(pdf), QString::fromStdString(base)});
    if (!ppm.waitForFinished(20000) || ppm.exitCode() != 0) GTEST_SKIP() << "pdftoppm";
    QImage img(QString::fromStdString(base + ".png"));
    ASSERT_FALSE(img.isNull());
    // Report coordinates are 300 to the inch and the picture has 75, so the factor is 0.25: a y of
    // 400 falls on pixel row 100.
    const double scala = 75.0 / 300.0;
    int inchiostro = 0;
    for (int y = static_cast<int>(su * scala); y <= static_cast<int>(giu * scala); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) ++inchiostro;
    // Dark pixels are counted over the full width of the band; more than 50 means that something
    // was really drawn there.
    EXPECT_GT(inchiostro, 50);
}

namespace {
using RtfLibreOfficeCollettori = PdfCollettori;
}

// The RTF route read back by LibreOffice: head, table and rows, no diagram. Run under the
// label libreoffice only.
TEST_F(RtfLibreOfficeCollettori, DISABLED_HeadAndTableWithoutDiagram) {
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) non installato";
    const platform::qt::ReportQtMetrics metrics;
    // The materials list is switched on here, unlike in the PDF test, because its heading and
    // codes are among the texts expected below.
    ConfigurLpt->StampaGenerali.ElencoMateriali = 1;
    TformDlgStampa dlg(metrics, TformDlgStampa::VoceCollettori);
    platform::ReportRtf r(metrics);
    dlg.ImpostaPagina(r, nullptr);
    r.Start();
    dlg.Corpo(r);
    r.Finish();
    // "\pict" opens a picture in RTF, so its absence shows that the diagram was left out.
    EXPECT_EQ(r.Text().find("\\pict"), std::string::npos);
    const std::string rtf = platform::NativePath(DriveTvl->DIR_TEMP + "COLLETTORI.RTF");
    r.Save(rtf);

    const QString uscita = QString::fromStdString(platform::NativePath(DriveTvl->DIR_TEMP));
    QProcess lo;
    // A user profile of its own in the temporary directory keeps this run apart from the user's
    // LibreOffice settings and from a running instance.
    lo.start(soffice,
             {"-env:UserInstallation=file://" + uscita + "/profilo", "--headless", "--convert-to",
              "txt:Text", "--outdir", uscita, QString::fromStdString(rtf)});
    ASSERT_TRUE(lo.waitForFinished(240000)) << "LibreOffice non ha finito";
    ASSERT_EQ(lo.exitCode(), 0) << lo.readAllStandardError().toStdString();
    // LibreOffice names the output after the input file, so COLLETTORI.RTF becomes COLLETTORI.txt
    // in the output directory.
    const std::vector<std::uint8_t> b =
        platform::ReadWholeFile(platform::NativePath(DriveTvl->DIR_TEMP + "COLLETTORI.txt"));
    const std::string testo(b.begin(), b.end());
    std::size_t da = 0;
    for (const char* atteso : {"IMPIANTO: 001", "COLLETTOR", "Descrizione", "E001", "P004", "V002",
                               "dte=", "ELENCO MATERIALI", "Codice", "TV1-"}) {
        // The same search in order as for the PDF: a missing text is reported with the whole
        // output and doesn't move the start position.
        const std::size_t p = testo.find(atteso, da);
        EXPECT_NE(p, std::string::npos) << atteso << "\n" << testo;
        if (p != std::string::npos) da = p;
    }
}
