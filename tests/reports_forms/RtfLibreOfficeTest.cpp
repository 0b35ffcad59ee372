// The RTF route read back by LibreOffice: the body is there, the page furniture is not. Run by
// ctest under the label libreoffice only (the test is disabled in the normal set).

#include "Menu.h"

#include "reports/forms/FormDlgStampa.h"

#include <QComboBox>
#include <QProcess>
#include <QStandardPaths>

#include <filesystem>

namespace {

using RtfLibreOffice = MenuProva;

// Prints the sample body to RTF through the program's own print menu and dialog, then has
// LibreOffice convert the file to plain text and searches that.
TEST_F(RtfLibreOffice, DISABLED_BodyWithoutFurniture) {
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) non installato";
    CorpoDiProva();
    // Header and footer are given known words, so that their absence from the text proves
    // something.
    Edificio->DatiEdificio.Intestazione = "Testata del lavoro";
    Edificio->DatiEdificio.PiePagina = "Piede @File @Pgdi";
    // Only registers the script; the dialog opens inside EseguiMenuStampa, so this has to come
    // first.
    dialoghi.Expect<FormDlgStampa>([](FormDlgStampa& d) {
        d.cmbTipoStampa->setCurrentIndex(1);
        d.btnConferma->click();
        d.btnEsci->click();
    });
    ASSERT_EQ(EseguiMenuStampa(4), 1);
    const std::string rtf = DriveTvl->DIR_LAVORI + "CASA.RTF";
    ASSERT_TRUE(platform::FileExists(rtf));

    const QString uscita = QString::fromStdString(albero / "Temp");
    QProcess lo;
    // LibreOffice needs the resolved path and names its output after the input, so CASA.RTF
    // becomes CASA.txt in the Temp folder.
    lo.start(soffice,
             {"-env:UserInstallation=file://" + uscita + "/profilo", "--headless", "--convert-to",
              "txt:Text", "--outdir", uscita, QString::fromStdString(platform::ResolvePath(rtf))});
    ASSERT_TRUE(lo.waitForFinished(240000)) << "LibreOffice non ha finito";
    ASSERT_EQ(lo.exitCode(), 0) << lo.readAllStandardError().toStdString();
    const std::vector<std::uint8_t> b = platform::ReadWholeFile(albero / "Temp/CASA.txt");
    const std::string testo(b.begin(), b.end());
    EXPECT_NE(testo.find("Distinta di prova"), std::string::npos) << testo;
    EXPECT_NE(testo.find("Seconda pagina"), std::string::npos) << testo;
    // Each piece is sought on its own, so a failure names the one that got through.
    for (const char* arredo : {"Piede", "pag. ", "Progetto:", "Testata del lavoro"})
        EXPECT_EQ(testo.find(arredo), std::string::npos) << arredo;
}

} // namespace
