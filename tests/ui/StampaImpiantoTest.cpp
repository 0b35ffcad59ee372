// The plant report of the start job, calculated, from the print menu to a PDF and an RTF file.
#include "Banco.h"

#include "calc/Ricalcola.h"
#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "model/Impianto.h"
#include "platform/ReportPageFile.h"
#include "platform/qt/ReportPainter.h"
#include "reports/DlgStampa.h"
#include "reports/ScrittoriStampa.h"
#include "reports/forms/FormDlgStampa.h"

#include "platform/qt/RadioGroup.h"

#include <QComboBox>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

#include <filesystem>

namespace {

// Prints the plant summary of a freshly calculated job and checks the output from outside the
// program. SetUp opens the job and calculates it, and each test then calls Stampa, which queues
// the clicks for the print dialog and runs the menu. The test reads back what that route left: a
// page file for route 2, an RTF file for route 1. Esegui runs the external converters that turn
// the result into text or an image, so the checks look at real rows and real ink.
class StampaImpiantoAvvio : public ::testing::Test {
protected:
    void SetUp() override {
        Scrittori() = ScrittoriDelProgramma();
        // The two families of archive files must be in the bench's tree before the start below, so
        // they are copied first.
        for (const auto& f :
             std::filesystem::directory_iterator(std::string(TALVO_WORKTREE_DIR) + "Archivi/")) {
            const std::string nome = f.path().filename().string();
            // Searching backwards from position 0 can match only at the start of the name, so this
            // is a prefix test.
            if (nome.rfind("ALTRIMAT.", 0) == 0 || nome.rfind("CORPISCA.", 0) == 0)
                b.albero.ScriviBytes("Archivi/" + nome, platform::ReadWholeFile(f.path().string()));
        }
        b.AvviaFinoAlLavoro();
        // A fatal failure here ends SetUp and the test body is not run. The rows expected below,
        // nodes 01 and 02 and runs 00-01 and 01-02, belong to this three-node schematic.
        ASSERT_EQ(Schema->Nodi.size(), 3u);
        RicalcolaTutto();
    }

    // "&3. Riepilogo impianto" on the route of the combo box entry.
    int Stampa(int percorso, int dove) {
        // The handler is queued before the menu opens, because the dialog runs inside
        // EseguiMenuStampa. It captures by value.
        b.dialoghi.Expect<FormDlgStampa>([=](FormDlgStampa& d) {
            EXPECT_TRUE(d.radMenu->Button(2)->isEnabled());
            d.radMenu->Button(2)->click();
            d.cmbTipoStampa->setCurrentIndex(percorso);
            d.radDoveSchemaImpianto->Button(dove)->click();
            d.btnConferma->click();
            // Route 2 ends with the confirm click. For the other routes the handler also presses
            // the exit button.
            if (percorso != 2) d.btnEsci->click();
        });
        // The tests compare this result with the route they asked for: 2 for the page file, 1 for
        // the RTF.
        return EseguiMenuStampa(5);
    }

    static QString Esegui(const QString& programma, const QStringList& argomenti) {
        QProcess p;
        p.start(programma, argomenti);
        // The wait is up to four minutes. The checks are non-fatal because ASSERT needs a void
        // function, so after a failure the caller still gets whatever output there was.
        EXPECT_TRUE(p.waitForFinished(240000)) << programma.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    Banco b;
};

TEST_F(StampaImpiantoAvvio, PdfOfTheSummaryWithSchematicAndTables) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
        QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "poppler-utils non installato";
    // Kept to check that printing leaves the current plant as it was.
    const std::uint16_t impianto = ImpiantoCorrente;
    ASSERT_EQ(Stampa(2, 0), 2);
    EXPECT_EQ(ImpiantoCorrente, impianto);
    const platform::ReportDocument doc = platform::ReadPageFile(TformDlgStampa::FilePagine());
    // With place 0 the schematic shares the page with the tables; place 2, in the next test, gives
    // it a page of its own.
    ASSERT_EQ(doc.pages.size(), 1u);
    const std::string pdf = b.albero / "Temp/riepilogo.pdf";
    platform::qt::WriteReportPdf(doc, pdf);

    // The rows in order: summary, the manifold table, the pipe-run table.
    const QString testo = Esegui("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    // These are regular expressions: " +" takes up the blanks that -layout puts between columns,
    // and the literal brackets are escaped. Node 02 appears twice because it carries manifolds 002
    // and 003.
    const QStringList attesi{"IMPIANTO 001",
                             "temperatura di mandata",
                             "POTENZA NETTA NECESSARIA",
                             "CONTENUTO D'ACQUA TOTALE",
                             "VOLUME VASO CHIUSO",
                             "PREVALENZA",
                             "NODI +- +COLLETTORI",
                             "Nodo +nrCT +Portata +Potenza +DpCT +DpV +kv +reg",
                             "01 +001 ",
                             "02 +002 ",
                             "02 +003 ",
                             "TRONCHI +\\(M: +A=ACCIAIO +R=RAME\\)",
                             "Nodi +Leq +Kv +M +Di +Portata +Dp",
                             "00-01 ",
                             "01-02 "};
    qsizetype da = 0;
    for (const QString& a : attesi) {
        const qsizetype p = testo.indexOf(QRegularExpression(a), da);
        ASSERT_GE(p, 0) << a.toStdString() << "\n" << testo.toStdString();
        // Each search starts one character after the previous match, so a row printed out of order
        // is not found. A match at 500 makes the next search begin at 501.
        da = p + 1;
    }

    // Ink inside the schematic's rectangle, right of the table and below its last row.
    const double dpi = 75;
    // The resolution must equal dpi above, which scales the rectangle. With -singlefile the image
    // is named riepilogo.png, without a page number.
    Esegui("pdftoppm", {"-r", "75", "-png", "-singlefile", QString::fromStdString(pdf),
                        QString::fromStdString(b.albero / "Temp/riepilogo")});
    const QImage img(QString::fromStdString(b.albero / "Temp/riepilogo.png"));
    ASSERT_FALSE(img.isNull());
    // Zero stands for "row not found" and is ruled out before the rectangle is computed.
    int yPrevalenza = 0;
    for (const auto& item : doc.pages[0].items)
        if (const auto* t = std::get_if<platform::TextItem>(&item))
            if (t->text == "PREVALENZA") yPrevalenza = t->origin.y;
    ASSERT_GT(yPrevalenza, 0);
    // Converts report units to image pixels.
    const double k = dpi / platform::kReportDpi;
    // The left edge is 1347 report units in, scaled to pixels.
    const int x0 = static_cast<int>((150 + 10 + 12 + 1145 + 30) * k);
    // The image size is already in pixels, so only the margin is scaled.
    const int x1 = img.width() - static_cast<int>(60 * k);
    const int y0 = static_cast<int>((yPrevalenza + 60) * k);
    const int y1 = img.height() - static_cast<int>(200 * k);
    int inchiostro = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (qGray(img.pixel(x, y)) < 128) ++inchiostro;
    // Grey runs from 0 to 255 and a pixel darker than 128 counts as ink. An empty rectangle would
    // count 0 and fail too.
    EXPECT_GT(inchiostro, 100);
}

TEST_F(StampaImpiantoAvvio, LandscapeSchematicPageThenPortrait) {
    ASSERT_EQ(Stampa(2, 2), 2);
    const platform::ReportDocument doc = platform::ReadPageFile(TformDlgStampa::FilePagine());
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(doc.pages[0].orientation, platform::Orientation::Portrait);
    EXPECT_EQ(doc.pages[1].orientation, platform::Orientation::Landscape);
    // The place chosen in the dialog is also kept in the configuration.
    EXPECT_EQ(Configurazioni->Dati.DoveSchemaImpianto, 2);
}

// Run by ctest under the label libreoffice only.
TEST_F(StampaImpiantoAvvio, DISABLED_RtfWithoutSchematicTablesInOneColumn) {
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) non installato";
    ASSERT_EQ(Stampa(1, 2), 1);
    const std::string rtf = TformDlgStampa::FileRtf();
    ASSERT_TRUE(platform::FileExists(rtf));
    const QString uscita = QString::fromStdString(b.albero / "Temp");
    // A profile inside the output folder keeps the run apart from the user's own settings and from
    // an instance already open.
    Esegui(soffice,
           {"-env:UserInstallation=file://" + uscita + "/profilo", "--headless", "--convert-to",
            "txt:Text", "--outdir", uscita, QString::fromStdString(platform::ResolvePath(rtf))});
    // The converter keeps the file's stem and changes the extension, so the text is looked for
    // under the RTF's name with ".txt".
    const std::vector<std::uint8_t> t = platform::ReadWholeFile(
        b.albero /
        ("Temp/" + std::filesystem::path(platform::ResolvePath(rtf)).stem().string() + ".txt"));
    const std::string testo(t.begin(), t.end());
    // The tables one after the other, each title once; no schematic labels. The RTF keeps
    // runs of blanks as narrow spaces.
    for (const char* s : {"IMPIANTO 001", "COLLETTORI", "TRONCHI", "00-01", "01-02"})
        EXPECT_NE(testo.find(s), std::string::npos) << s << "\n" << testo;
    EXPECT_LT(testo.find("COLLETTORI"), testo.find("TRONCHI"));
    // Equal first and last positions mean that the heading is not repeated.
    EXPECT_EQ(testo.find("\nNodo\n"), testo.rfind("\nNodo\n"));
    EXPECT_EQ(testo.find("\nNodi\n"), testo.rfind("\nNodi\n"));
    EXPECT_EQ(testo.find("\nG\n"), std::string::npos);
}

} // namespace
