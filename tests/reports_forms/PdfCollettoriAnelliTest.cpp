// The ring-manifold report of the ring plant of the shipped schematic library's entry 2 (a
// riser to a floor with two ring manifolds), calculated by the calculation: written as a PDF
// with the real font metrics, read back by pdftotext (head and ring tables in order) and
// rendered by pdftoppm (ink in each ring's detail box); the rendered pages stay in the
// temporary directory as "anelli-1.png", "anelli-2.png", and are copied to the directory
// named by TALVO_ANTEPRIMA when it is set, for a look at them. The RTF route is read back by
// LibreOffice (label libreoffice only).

#include "reports/LavoroCollettori.h"

#include "calc/CalcolaAnello.h"
#include "calc/CollettoreAnelloEsempio.h"
#include "calc/CollettoreEsempio.h"
#include "model/ColAnello.h"
#include "model/ConfigurLpt.h"
#include "model/Edificio.h"
#include "platform/Files.h"
#include "platform/ReportRecorder.h"
#include "platform/ReportRtf.h"
#include "platform/qt/ReportPainter.h"
#include "platform/qt/ReportQtMetrics.h"
#include "reports/DlgStampa.h"
#include "reports/ScrittoriStampa.h"
#include "reports/StampaCollettoriAnelli.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>

namespace {

class PdfAnelli : public LavoroCollettori {
protected:
    void SetUp() override {
        LavoroCollettori::SetUp();
        Scrittori() = {};
        StampaCollettoriAnelli::Registra(Scrittori());
        Edificio->DatiEdificio.TipoImpianto = 1;
        // Entry 2: the generator, a riser to a floor with manifolds 6 and 7.
        TC_SCHEMA_BASE schema;
        Costruttore c(schema);
        NodoSchema& piano = c.Ramo(c.Radice(), 0, -60);
        c.Componente(piano, 6);
        c.Componente(piano, 7);
        schema.Rinumera();
        DatiImpianto d = NuovoImpianto('R');
        ImpiantoEsempio(d);
        d.Bilanciamento = 0;
        const CollettoreAnelliProva segnaposto{'C', 'A', 0, 'R', 0.0, 0.0, {{0, 0.0, {{"E001"}}}}};
        ImpiantoCorrente =
            AggiungiImpiantoAnelli(d, schema, {segnaposto, segnaposto}, {{'A', 28.0, 6.0}});

        // Each manifold as the editor makes it, calculated and stored at its record: the
        // two-ring example, then the ring of three emitters.
        int k = 0;
        for (const auto& nodo : schema.Nodi)
            for (const auto& comp : nodo->Componenti) {
                ColAnello->CaricaCollettore(comp->RecordCollettore);
                if (k++ == 0) {
                    FormaColAnello(*ColAnello, {3, 2});
                    RiempiColAnelloEsempio(*ColAnello);
                } else {
                    FormaColAnello(*ColAnello, {3});
                    RiempiAnelloTreCorpi(*ColAnello);
                }
                CollettoreCorrente = static_cast<std::uint16_t>(comp->Numero);
                TC_CALCOLA_ANE calcola;
                std::int16_t codice = -1;
                ASSERT_EQ(calcola.Calcola(codice), 0);
                ColAnello->SalvaCollettore(comp->RecordCollettore);
            }
    }
    void TearDown() override {
        Scrittori() = {};
        LavoroCollettori::TearDown();
    }
};

} // namespace

TEST_F(PdfAnelli, HeadRingTablesInOrderAndEveryDetailInked) {
    const platform::qt::ReportQtMetrics metrics;
    ConfigurLpt->StampaGenerali.ElencoMateriali = 0;
    TformDlgStampa dlg(metrics, TformDlgStampa::VoceCollettori);
    platform::ReportRecorder r(metrics);
    dlg.ImpostaPagina(r, nullptr);
    r.onPageEnd = [&dlg](platform::Report& rep) { dlg.FinePagina(rep); };
    r.Start();
    dlg.Corpo(r);
    r.Finish();
    const platform::ReportDocument doc = r.TakeDocument();
    ASSERT_EQ(doc.pages.size(), 2u);
    const std::string pdf = platform::NativePath(DriveTvl->DIR_TEMP + "anelli.pdf");
    platform::qt::WriteReportPdf(doc, pdf);

    QProcess testo;
    testo.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    if (!testo.waitForFinished(20000) || testo.exitCode() != 0) GTEST_SKIP() << "pdftotext";
    const QString t = QString::fromUtf8(testo.readAllStandardOutput());
    qsizetype da = 0;
    // Manifold 1: ring 1 of E001, P010 (no Ne), E003; ring 2 of P004, E010; then manifold 2.
    // The head's labels and values come whole with the real fonts, units included.
    for (const char* atteso : {"IMPIANTO: 001",
                               "Leq= 5.0 m",
                               "Dpt= 29.56 kPa",
                               "COLLETTORE:",
                               "AN1 Alloggio piano terra",
                               "imposta= 24.52 kPa",
                               "ANELLO",
                               "potenza [W]",
                               "Nr",
                               "Descrizione",
                               "ti",
                               "01-1",
                               "Locale 1",
                               "E001",
                               "1701",
                               "14",
                               "1120",
                               "70.0",
                               "02-2",
                               "P010",
                               "1377",
                               "03-3",
                               "E003",
                               "63.3",
                               "ANELLO",
                               "Nr",
                               "01-1",
                               "P004",
                               "634",
                               "70.0",
                               "02-2",
                               "E010",
                               "22",
                               "990",
                               "67.0",
                               "ANELLO",
                               "\f",
                               "IMPIANTO: 001",
                               "G1 Mansarda",
                               "Nr",
                               "01-1",
                               "E001",
                               "02-2",
                               "P010",
                               "03-3",
                               "E003",
                               "ANELLO"}) {
        const qsizetype p = t.indexOf(QString::fromUtf8(atteso), da);
        EXPECT_GE(p, 0) << atteso << " not found after position " << da << "\n" << t.toStdString();
        if (p >= 0) da = p;
    }

    const std::string base = platform::NativePath(DriveTvl->DIR_TEMP + "anelli");
    QProcess ppm;
    ppm.start("pdftoppm",
              {"-png", "-r", "100", QString::fromStdString(pdf), QString::fromStdString(base)});
    if (!ppm.waitForFinished(20000) || ppm.exitCode() != 0) GTEST_SKIP() << "pdftoppm";
    const double scala = 100.0 / 300.0;
    std::size_t dettagli = 0;
    for (std::size_t k = 0; k < doc.pages.size(); ++k) {
        SCOPED_TRACE(k);
        const std::string png = base + "-" + std::to_string(k + 1) + ".png";
        QImage img(QString::fromStdString(png));
        ASSERT_FALSE(img.isNull());
        if (const char* dir = std::getenv("TALVO_ANTEPRIMA"))
            img.save(QString::fromStdString(std::string(dir) + "/anelli-" + std::to_string(k + 1) +
                                            ".png"));
        // Each detail's legend title stands 30 units above its row; the body of the branches
        // and the ring's box fill the 160 units below it.
        std::vector<int> righe;
        for (const auto& item : doc.pages[k].items)
            if (const auto* ti = std::get_if<platform::TextItem>(&item))
                if (ti->text == "ANELLO") righe.push_back(ti->origin.y + 30);
        ASSERT_GE(righe.size(), 2u);
        for (std::size_t i = 1; i < righe.size(); ++i) {
            int inchiostro = 0;
            for (int y = static_cast<int>(righe[i] * scala);
                 y <= static_cast<int>((righe[i] + 160) * scala); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (qGray(img.pixel(x, y)) < 128) ++inchiostro;
            EXPECT_GT(inchiostro, 100) << "dettaglio " << i;
            ++dettagli;
        }
    }
    EXPECT_EQ(dettagli, 3u);
}

namespace {
using RtfLibreOfficeAnelli = PdfAnelli;
}

// The RTF route read back by LibreOffice: the ring table in place of the diagram, with its
// rows in ring order. Run under the label libreoffice only.
TEST_F(RtfLibreOfficeAnelli, DISABLED_RingTableRows) {
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) non installato";
    const platform::qt::ReportQtMetrics metrics;
    ConfigurLpt->StampaGenerali.ElencoMateriali = 0;
    TformDlgStampa dlg(metrics, TformDlgStampa::VoceCollettori);
    platform::ReportRtf r(metrics);
    dlg.ImpostaPagina(r, nullptr);
    r.Start();
    dlg.Corpo(r);
    r.Finish();
    EXPECT_EQ(r.Text().find("\\pict"), std::string::npos);
    const std::string rtf = platform::NativePath(DriveTvl->DIR_TEMP + "ANELLI.RTF");
    r.Save(rtf);

    const QString uscita = QString::fromStdString(platform::NativePath(DriveTvl->DIR_TEMP));
    QProcess lo;
    lo.start(soffice,
             {"-env:UserInstallation=file://" + uscita + "/profilo", "--headless", "--convert-to",
              "txt:Text", "--outdir", uscita, QString::fromStdString(rtf)});
    ASSERT_TRUE(lo.waitForFinished(240000)) << "LibreOffice non ha finito";
    ASSERT_EQ(lo.exitCode(), 0) << lo.readAllStandardError().toStdString();
    const std::vector<std::uint8_t> b =
        platform::ReadWholeFile(platform::NativePath(DriveTvl->DIR_TEMP + "ANELLI.txt"));
    const std::string testo(b.begin(), b.end());
    std::size_t da = 0;
    for (const char* atteso : {"IMPIANTO: 001",
                               "COLLETTOR",
                               "Descrizione ANELLI",
                               "potenza",
                               "de/di",
                               "01",
                               "Zona giorno",
                               "3100",
                               "268",
                               "14/12",
                               " 4 ",
                               "02",
                               "Zona notte",
                               "1200",
                               "144",
                               "12/10",
                               " 2 ",
                               "Nr",
                               "E001",
                               "P010",
                               "E003",
                               "Nr",
                               "P004",
                               "E010",
                               "G1 Mansarda",
                               "Descrizione ANELLI",
                               "Mansarda",
                               "Nr",
                               "E001"}) {
        const std::size_t p = testo.find(atteso, da);
        EXPECT_NE(p, std::string::npos) << atteso << "\n" << testo;
        if (p != std::string::npos) da = p;
    }
}
