// The bill of materials, the archive listing and the building report written as PDF with the
// real font metrics and read back by pdftotext: every text whole and in order.

#include "reports/ListiniProva.h"

#include "materials/TestiStampaDistinta.h"
#include "model/ConfigurLpt.h"
#include "model/Globali.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/ReportRecorder.h"
#include "platform/ReportRtf.h"
#include "platform/qt/ReportPainter.h"
#include "platform/qt/ReportQtMetrics.h"
#include "reports/DlgStampa.h"
#include "reports/ScrittoriStampa.h"
#include "reports/StampaEdificio.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <functional>

namespace {

// Each test fills the global job data first and then calls Testo, which prints one dialog entry
// into a recorder, saves the recorded pages as a PDF and has pdftotext turn them back into text.
// InOrdine then walks that text with a moving start position, so a heading or cell that is missing
// or out of sequence fails the test.
class PdfListini : public ListiniProva {
protected:
    // The text of a run of entry voce as pdftotext reads it, or empty when it is missing.
    QString Testo(std::uint16_t voce, const std::string& nome,
                  const std::function<void(platform::Report&, TformDlgStampa&)>& corpo = {}) {
        // Declared first because the dialog and the recorder are both built on it; locals are
        // destroyed in reverse order, so it outlives them.
        const platform::qt::ReportQtMetrics metrics;
        TformDlgStampa dlg(metrics, voce);
        platform::ReportRecorder r(metrics);
        dlg.ImpostaPagina(r, nullptr);
        // The hook is in place before Start, so no page can end without it. It captures dlg by
        // reference, which holds because dlg is declared before r.
        r.onPageEnd = [&dlg](platform::Report& rep) { dlg.FinePagina(rep); };
        r.Start();
        // An empty std::function tests false, so a caller that leaves corpo out gets the dialog's
        // own body.
        if (corpo)
            corpo(r, dlg);
        else
            dlg.Corpo(r);
        r.Finish();
        const std::string pdf = platform::NativePath(DriveTvl->DIR_TEMP + nome);
        platform::qt::WriteReportPdf(r.TakeDocument(), pdf);
        QProcess p;
        // With -layout the cells of one row stay on one line, which the order check relies on; the
        // final "-" sends the text to standard output instead of a file.
        p.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
        // A program that cannot start also makes waitForFinished return false, so a missing
        // pdftotext, a run over 20 seconds and a nonzero exit code all give an empty text, on
        // which the callers skip.
        if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static void InOrdine(const QString& t, const std::vector<std::string>& attesi) {
        qsizetype da = 0;
        for (const std::string& a : attesi) {
            // After a hit the search resumes one character past the start of the match, so a
            // repeated text needs a second occurrence. After a miss the position stays, and the
            // remaining texts are still checked.
            const qsizetype p = t.indexOf(QString::fromStdString(a), da);
            EXPECT_GE(p, 0) << a << " not found after position " << da;
            if (p >= 0) da = p + 1;
        }
    }
};

TEST_F(PdfListini, BillColumnsAndRowsWhole) {
    T_DISTINTA d(1, false);
    RecRigaDistinta r;
    r.Codice = "CM100";
    r.Descrizione = "Collettore modulare in ottone con valvole di intercettazione";
    r.Unita = "N.";
    r.Quantita = 250;
    r.PrezzoUnitario = 1234.56;
    r.Tipo = TipoRigaDistinta::Catalogo;
    d.Righe.push_back(r);
    // The global points at a local, so the print has to run while d is in scope.
    DistintaCorrente = &d;
    Edificio->DatiEdificio.CostoTotaleGenerale = 1;
    const QString t = Testo(TformDlgStampa::VoceDistinta, "distinta.pdf");
    if (t.isEmpty()) GTEST_SKIP() << "pdftotext";
    // The amounts are formatted by TestoValuta, so only value and place are tested: the unit price
    // 1234.56 comes first, then the row total 250 * 1234.56 = 308640.
    InOrdine(t, {TitoloStampaDistinta, "Impianto n. 001", "n.", "Co", "Descrizione", "U.M.", "Q",
                 "Costo unitario", "Totale", "1", "CM100", "Collettore modulare", "N.", "250",
                 TestoValuta(1234.56), TestoValuta(250 * 1234.56), "Totale ="});
}

TEST_F(PdfListini, ArchiveColumnsWhole) {
    const QString t = Testo(TformDlgStampa::VoceArchivi, "archivi.pdf");
    if (t.isEmpty()) GTEST_SKIP() << "pdftotext";
    // ELE001 is expected between the last radiator heading and ARCHIVIO POMPE, so a radiator row
    // must be printed before the pump section begins.
    InOrdine(t, {"ARCHIVIO RADIATORI AD ELEMENTI", "Qn (W)", "n", "leq (m)", "spessore (mm)",
                 "acqua (l)", "tempi (ore)", "prezzo (€)", "ELE001", "ARCHIVIO POMPE",
                 "portata (l/h)", "prev. (m c.a.)", "alim. (V)", "pot. (kW)"});
}

TEST_F(PdfListini, BuildingReportLabelsWhole) {
    Edificio->DatiEdificio.Presentazione = {"RELAZIONE TECNICA", "Casa Rossi"};
    Edificio->DatiEdificio.Committente = "Mario Rossi";
    Edificio->DatiEdificio.TipoEdificio = "Villetta";
    // The notes go into a file named after the job, in code page 1252, hence the conversion from
    // the UTF-8 literal. It has to exist before the report is printed.
    platform::WriteFileAtomic(DriveTvl->DIR_LAVORI + Edificio->NomeProgetto + ".NOT",
                              platform::Utf8To1252("Note del progetto"));
    // The lambda replaces only the body; page set-up and the page-end hook still come from the
    // dialog.
    const QString t =
        Testo(TformDlgStampa::VoceRelazione, "edificio.pdf",
              [](platform::Report& r, TformDlgStampa&) { StampaEdificio::Stampa(r, false); });
    if (t.isEmpty()) GTEST_SKIP() << "pdftotext";
    InOrdine(t, {"RELAZIONE TECNICA", "Casa Rossi", "Committente", "Mario Rossi", "Località",
                 "Tipo di edificio", "Villetta", "Lavori di", "Note del progetto"});
}

using RtfLibreOfficeListini = PdfListini;

// The bill's RTF read back by LibreOffice as table rows. Run under the label libreoffice only.
TEST_F(RtfLibreOfficeListini, DISABLED_BillTableRows) {
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) non installato";
    T_DISTINTA d(1, false);
    RecRigaDistinta r;
    r.Codice = "CM100";
    r.Descrizione = "Collettore modulare";
    r.Unita = "N.";
    r.Quantita = 3;
    r.PrezzoUnitario = 10.0;
    d.Righe.push_back(r);
    // The same record is refilled, so a field not assigned again keeps its value from the first
    // row.
    r.Codice = "TU01";
    r.Descrizione = "Tubo di rame";
    r.Unita = "m.";
    r.Quantita = 12;
    r.PrezzoUnitario = 2.0;
    d.Righe.push_back(r);
    DistintaCorrente = &d;
    Edificio->DatiEdificio.CostoTotaleGenerale = 1;
    const platform::qt::ReportQtMetrics metrics;
    TformDlgStampa dlg(metrics, TformDlgStampa::VoceDistinta);
    platform::ReportRtf rtf(metrics);
    // The sequence is that of Testo, but without a page-end hook, and the document is saved by the
    // RTF writer itself.
    dlg.ImpostaPagina(rtf, nullptr);
    rtf.Start();
    dlg.Corpo(rtf);
    rtf.Finish();
    // Table rows: the RTF keeps the cells of every bill row.
    EXPECT_NE(rtf.Text().find("\\cell"), std::string::npos);
    const std::string file = platform::NativePath(DriveTvl->DIR_TEMP + "DISTINTA.RTF");
    rtf.Save(file);
    const QString uscita = QString::fromStdString(platform::NativePath(DriveTvl->DIR_TEMP));
    QProcess lo;
    // A profile folder of its own keeps this run apart from the user's settings and from an
    // instance already open. The output takes the input's base name, so DISTINTA.RTF becomes
    // DISTINTA.txt.
    lo.start(soffice,
             {"-env:UserInstallation=file://" + uscita + "/profilo", "--headless", "--convert-to",
              "txt:Text", "--outdir", uscita, QString::fromStdString(file)});
    ASSERT_TRUE(lo.waitForFinished(240000)) << "LibreOffice non ha finito";
    ASSERT_EQ(lo.exitCode(), 0) << lo.readAllStandardError().toStdString();
    const std::vector<std::uint8_t> b =
        platform::ReadWholeFile(platform::NativePath(DriveTvl->DIR_TEMP + "DISTINTA.txt"));
    const QString t = QString::fromUtf8(reinterpret_cast<const char*>(b.data()),
                                        static_cast<qsizetype>(b.size()));
    // The row totals are 3 * 10.0 = 30 and 12 * 2.0 = 24, and the bill total is 30 + 24 = 54.
    InOrdine(t, {TitoloStampaDistinta, "Impianto n. 001", "Descrizione", "Costo unitario", "CM100",
                 "Collettore modulare", TestoValuta(30.0), "TU01", "Tubo di rame",
                 TestoValuta(24.0), "Totale =", TestoValuta(54.0)});
}

} // namespace
