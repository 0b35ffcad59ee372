// The dialog "Default", driven through the dialog runner as a user would drive it.

#include "support_qt/CampiDialogo.h"
#include "support_qt/Failures.h"

#include "model/Configurazioni.h"
#include "model/DriveTvl.h"
#include "model/forms/DlgSetConfigur.h"
#include "platform/Files.h"
#include "platform/Messaggi.h"
#include "platform/TempDir.h"
#include "platform/qt/DialogRunner.h"
#include "platform/qt/RadioGroup.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using platform::MessageAnswer;
using platform::ScriptedMessages;
using platform::qt::ScriptedDialogs;

namespace {

namespace fs = std::filesystem;

// A working tree with its directory-settings file; the design defaults start built-in and
// are then shaped by each test and saved with a head of its own.
class DlgSetConfigurTest : public ::testing::Test {
protected:
    // Everything here is done in order: the folders come first, then the two INI files, then the
    // objects built from them. Saving at the end puts TALVO.CFG on disk, so File() has something
    // to read before a dialog has run.
    void SetUp() override {
        // A directory of its own: other builds of the tests may run at the same time.
        root_ = fs::path(cartella_.path()).parent_path();
        fs::create_directories(root_ / "ARCHIVI");
        fs::create_directories(root_ / "UTIL");
        // Both folders are given with a closing slash, as is the root handed to TDriveTvl below;
        // root_ itself carries none, so each use adds it.
        platform::WriteFileAtomic((root_ / "TALVO5.INI").string(),
                                  "[CARTELLE]\r\nDIR_ARCHIVI=" + (root_ / "ARCHIVI/").string() +
                                      "\r\nDIR_UTIL=" + (root_ / "UTIL/").string() + "\r\n");
        // Default=1 makes the record start from the built-in values instead of a saved file.
        // Rilette() later turns the same switch off to read the file back.
        platform::WriteFileAtomic((root_ / "UTIL" / "TVL.INI").string(),
                                  "[Varie]\r\nDefault=1\r\n");
        drive_ = std::make_unique<TDriveTvl>(root_.string() + "/");
        cfg_ = std::make_unique<TCONFIGURAZIONI>(*drive_);
        // A recognisable head, kept outside Dati. The tests look for it after each OK or Cancel to
        // show that the dialog leaves it alone.
        cfg_->TestataCFG = 0x35C0FFEE;
        cfg_->Dati.Image.SetU8(1000, 0xAB); // a reserved byte that must survive
        cfg_->Salva();
    }
    // The record was built on *drive_, so it goes before the drive does.
    void TearDown() override { cfg_.reset(); }

    // Saves the record as the test shaped it, as if it came from the file.
    void Salva() { cfg_->Salva(); }
    // The whole file, head included: the head takes the first 4 bytes, so the record's byte o is
    // at index 4 + o. Byte 1000 of the record, for example, is at 1004.
    std::vector<std::uint8_t> File() const {
        return platform::ReadWholeFile((root_ / "ARCHIVI" / "TALVO.CFG").string());
    }
    // The defaults as the next start with Default=0 reads them.
    TCONFIGURAZIONI Rilette() {
        // The switch stays off for the rest of the test. The new object is built from the file
        // alone and shares no values with cfg_, so comparing the two tells what was saved from
        // what is merely in memory.
        drive_->Default = false;
        return TCONFIGURAZIONI(*drive_);
    }
    // Returns only once the dialog has closed: true after a successful OK, false after Cancel or
    // Escape. The scripted step that drives the dialog must therefore be registered before this
    // call.
    bool Esegui() { return EseguiDlgSetConfigur(*cfg_); }

    // Members are destroyed from the last to the first, so cfg_ goes before drive_, and the
    // temporary folder outlives both.
    TempDir cartella_;
    fs::path root_;
    std::unique_ptr<TDriveTvl> drive_;
    std::unique_ptr<TCONFIGURAZIONI> cfg_;
};

QStringList Voci(const QComboBox* combo) {
    QStringList voci;
    for (int i = 0; i < combo->count(); ++i) voci << combo->itemText(i);
    return voci;
}

// Replaces a field's text by typing, as the user does.
void Scrivi(QLineEdit* campo, const QString& testo) {
    // Without the selection, Delete would take away one character at most. Deleting before typing
    // also lets an empty testo leave the field empty. Key events pass through the field's input
    // checks, which setText() would bypass.
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Delete);
    QTest::keyClicks(campo, testo);
}

// Clicks a radio button on its indicator: a click beside its text does not choose it.
void Scegli(QAbstractButton* bottone) {
    // Half the height serves for both coordinates: a button 20 pixels high is clicked at (10, 10),
    // near its left edge and halfway down, however wide its text is.
    const int centro = bottone->height() / 2;
    QTest::mouseClick(bottone, Qt::LeftButton, {}, QPoint(centro, centro));
}

// The search goes down through nested widgets, so labels inside group boxes are found too.
QStringList Etichette(const QWidget& dlg) {
    QStringList testi;
    for (const QLabel* l : dlg.findChildren<QLabel*>()) testi << l->text();
    return testi;
}

} // namespace

TEST_F(DlgSetConfigurTest, ShowsTheStoredDefaults) {
    struct Case {
        const char* name;
        std::uint8_t tipoImpianto;
        char materiale;
        std::uint8_t diametro;
        char verso;
        char collettore;
        double indice;
        // From here on the row holds what the dialog must show. The material letters R, P and M
        // stand for radio items 0, 1 and 2.
        int comboTipo;
        int radioMateriale;
        QStringList diametri;
        QString scelto;
        // A is item 0 and B is item 1. Item 2 takes O and also a letter that is none of these, as
        // the X row shows.
        int radioVerso;
        int radioCollettore;
        // Two decimals with a comma, whatever the stored value: 0.0 reads "0,00" and -2.5 reads
        // "-2,50".
        QString testoIndice;
    };
    const Case cases[] = {
        {"built-in", 0, 'R', 8, 'A', 'H', 0.0, 0, 0, {"8", "10", "12"}, "8", 0, 7, "0,00"},
        {"copper 12", 1, 'R', 12, 'B', 'A', -2.5, 1, 0, {"8", "10", "12"}, "12", 1, 0, "-2,50"},
        {"polyethylene 10", 0, 'P', 10, 'O', 'I', 6.0, 0, 1, {"8", "10"}, "10", 2, 8, "6,00"},
        // Polyethylene has no 12: the largest it has is selected, never an empty choice.
        {"polyethylene 12", 0, 'P', 12, 'A', 'C', 0.0, 0, 1, {"8", "10"}, "10", 0, 2, "0,00"},
        {"multilayer 10", 0, 'M', 10, 'X', 'H', 5.99, 0, 2, {"10", "12"}, "10", 2, 7, "5,99"},
        {"multilayer 12", 0, 'M', 12, 'A', 'H', -10.0, 0, 2, {"10", "12"}, "12", 0, 7, "-10,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatiConfigurazioni& d = cfg_->Dati;
        d.TipoImpianto = c.tipoImpianto;
        d.TMandata = 70;
        d.SaltoTermico = 20;
        d.IndiceTubi = c.indice;
        d.MaterialeDerivazioni = c.materiale;
        d.DiametroMinimo = c.diametro;
        d.VersoAlimentazione = c.verso;
        d.TipoCollettore = c.collettore;
        // The step below checks the dialog against the row, and each row overwrites the fields it
        // depends on, so no row relies on the one before.
        Salva();

        ScriptedDialogs dialogs(FailTest);
        dialogs.Expect<TDlgSetConfigur>([&](TDlgSetConfigur& dlg) {
            EXPECT_EQ(dlg.windowTitle(), "Default");
            EXPECT_EQ(Voci(dlg.cmbTipoImpianto), QStringList({"talvo", "monotubo"}));
            EXPECT_EQ(dlg.cmbTipoImpianto->currentIndex(), c.comboTipo);
            EXPECT_EQ(dlg.fldTMandata->text(), "70");
            EXPECT_EQ(dlg.fldSaltoTermico->text(), "20");
            EXPECT_EQ(dlg.fldIndiceTubi->text(), c.testoIndice);
            EXPECT_EQ(dlg.radM->title(), "Materiale tubo derivazione");
            EXPECT_EQ(dlg.radM->Button(1)->text(), "POLIETILENE");
            EXPECT_EQ(dlg.radM->ItemIndex(), c.radioMateriale);
            EXPECT_EQ(Voci(dlg.cmbDiametri), c.diametri);
            EXPECT_EQ(dlg.cmbDiametri->currentText(), c.scelto);
            EXPECT_EQ(dlg.radVerso->title(), "Verso alimentazione");
            EXPECT_EQ(dlg.radVerso->Button(0)->text(), "dall'ALTO");
            EXPECT_EQ(dlg.radVerso->ItemIndex(), c.radioVerso);
            EXPECT_EQ(dlg.radCollettori->title(), "Tipo collettore:");
            // The count is asserted, not just expected, because Button(8) below needs nine items.
            ASSERT_EQ(dlg.radCollettori->Count(), 9);
            EXPECT_EQ(dlg.radCollettori->Button(0)->text(), "A. Complanare da 3/4\" (RAME)");
            EXPECT_EQ(dlg.radCollettori->Button(8)->text(), "I. Complanare da 1\" (OTTONE)");
            EXPECT_EQ(dlg.radCollettori->ItemIndex(), c.radioCollettore);
            const QStringList etichette = Etichette(dlg);
            // contains() on a list compares whole texts, so each range must be a label of its own
            // and not part of a longer one.
            for (const char* limiti : {"[5..90]", "[4..30]", "[-10..+6]"})
                EXPECT_TRUE(etichette.contains(limiti)) << limiti;
            dlg.CancelBtn->click();
        });
        EXPECT_FALSE(Esegui());
    }
}

TEST_F(DlgSetConfigurTest, OkSavesWhatWasEntered) {
    struct Case {
        const char* name;
        int tipo;
        QString tMandata, salto, indice;
        int materiale; // clicked radio item
        QStringList diametriOfferti;
        int diametro; // chosen list item
        int verso, collettore;
        // Expected record.
        std::uint8_t tipoImpianto, tMandataAtteso, saltoAtteso;
        double indiceAtteso;
        char materialeAtteso;
        std::uint8_t diametroAtteso;
        char versoAtteso, collettoreAtteso;
    };
    // The typed texts cover the accepted forms: "5,99" and "-2.5" show that comma and point both
    // work, "+6" gives 6.0, and letters are dropped, so "7x5" becomes 75 and "1a5" becomes 15. The
    // diameter is a position in the offered list: item 1 of {"10", "12"} is 12.
    const Case cases[] = {
        {"multilayer 12, from below, type C",
         1,
         "60",
         "10",
         "5,99",
         2,
         {"10", "12"},
         1,
         1,
         2,
         1,
         60,
         10,
         5.99,
         'M',
         12,
         'B',
         'C'},
        {"lowest ends of the ranges",
         0,
         "5",
         "4",
         "-10",
         1,
         {"8", "10"},
         1,
         2,
         0,
         0,
         5,
         4,
         -10.0,
         'P',
         10,
         'O',
         'A'},
        {"highest ends of the ranges",
         0,
         "90",
         "30",
         "+6",
         0,
         {"8", "10", "12"},
         2,
         0,
         8,
         0,
         90,
         30,
         6.0,
         'R',
         12,
         'A',
         'I'},
        {"decimal point and letters typed",
         1,
         "7x5",
         "1a5",
         "-2.5",
         0,
         {"8", "10", "12"},
         0,
         0,
         7,
         1,
         75,
         15,
         -2.5,
         'R',
         8,
         'A',
         'H'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each row, since the previous row's OK has already changed the file.
        const std::vector<std::uint8_t> prima = File();
        ScriptedMessages messages(FailTest);
        ScriptedDialogs dialogs(FailTest);
        dialogs.Expect<TDlgSetConfigur>([&](TDlgSetConfigur& dlg) {
            dlg.cmbTipoImpianto->setCurrentIndex(c.tipo);
            Scrivi(dlg.fldTMandata, c.tMandata);
            Scrivi(dlg.fldSaltoTermico, c.salto);
            Scrivi(dlg.fldIndiceTubi, c.indice);
            // The material goes before the diameter because choosing it refills the list and
            // selects its first entry. This holds even for the material already chosen: the last
            // row opens on R with 12, saved by the row before, and clicking R must bring the list
            // back to item 0.
            Scegli(dlg.radM->Button(c.materiale));
            EXPECT_EQ(Voci(dlg.cmbDiametri), c.diametriOfferti);
            EXPECT_EQ(dlg.cmbDiametri->currentIndex(), 0);
            dlg.cmbDiametri->setCurrentIndex(c.diametro);
            Scegli(dlg.radVerso->Button(c.verso));
            Scegli(dlg.radCollettori->Button(c.collettore));
            QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        });
        EXPECT_TRUE(Esegui());

        const TCONFIGURAZIONI lette = Rilette();
        // The same checks run on the record in memory and on the one read back from disk, so a
        // value that reached only one of them is caught.
        for (const DatiConfigurazioni* d :
             std::initializer_list<const DatiConfigurazioni*>{&cfg_->Dati, &lette.Dati}) {
            EXPECT_EQ(d->TipoImpianto, c.tipoImpianto);
            EXPECT_EQ(d->TMandata, c.tMandataAtteso);
            EXPECT_EQ(d->SaltoTermico, c.saltoAtteso);
            EXPECT_DOUBLE_EQ(d->IndiceTubi, c.indiceAtteso);
            EXPECT_EQ(d->MaterialeDerivazioni, c.materialeAtteso);
            EXPECT_EQ(d->DiametroMinimo, c.diametroAtteso);
            EXPECT_EQ(d->VersoAlimentazione, c.versoAtteso);
            EXPECT_EQ(d->TipoCollettore, c.collettoreAtteso);
        }
        // The head and every byte the dialog does not edit stay as they were.
        const std::vector<std::uint8_t> dopo = File();
        // Equal sizes must hold before the loop, which indexes both files with the same i.
        ASSERT_EQ(dopo.size(), prima.size());
        for (std::size_t i = 0; i < dopo.size(); ++i) {
            // For the four head bytes this subtraction wraps round to a huge number, which is why
            // the test below asks for i >= 4 first.
            const std::size_t off = i - 4; // offset in the record
            // The offsets the dialog may change: 0 system type, 360 flow temperature, 361
            // temperature drop, 368 to 375 the index as an 8-byte real, then 376 feed direction,
            // 377 material, 378 diameter and 379 manifold type. File byte 372 is thus the first
            // byte of the index.
            const bool modificabile =
                i >= 4 && (off == 0 || off == 360 || off == 361 || (off >= 368 && off <= 379));
            if (!modificabile) {
                EXPECT_EQ(dopo[i], prima[i]) << "byte " << i;
            }
        }
        EXPECT_EQ(lette.TestataCFG, 0x35C0FFEEu);
    }
}

TEST_F(DlgSetConfigurTest, CancelLeavesTheRecordAsItWas) {
    // Taken once for both rounds: neither may change anything, so the second round must still
    // match the state before the first.
    const platform::Bytes record = cfg_->Dati.ToBytes();
    const std::vector<std::uint8_t> file = File();
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Annulla");
        ScriptedDialogs dialogs(FailTest);
        dialogs.Expect<TDlgSetConfigur>([&](TDlgSetConfigur& dlg) {
            dlg.cmbTipoImpianto->setCurrentIndex(1);
            Scrivi(dlg.fldTMandata, "50");
            Scrivi(dlg.fldSaltoTermico, "25");
            Scrivi(dlg.fldIndiceTubi, "3");
            Scegli(dlg.radM->Button(2));
            Scegli(dlg.radVerso->Button(2));
            Scegli(dlg.radCollettori->Button(0));
            if (escape) {
                QTest::keyClick(&dlg, Qt::Key_Escape);
            } else {
                QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
            }
            // Either way of cancelling must have closed the dialog by the time the event returns,
            // still inside the step.
            EXPECT_FALSE(dlg.isVisible());
        });
        EXPECT_FALSE(Esegui());
        EXPECT_EQ(cfg_->Dati.ToBytes(), record);
        EXPECT_EQ(cfg_->TestataCFG, 0x35C0FFEEu);
        EXPECT_EQ(File(), file);
    }
}

TEST_F(DlgSetConfigurTest, ARefusedValueKeepsTheDialogOpen) {
    struct Case {
        const char* name;
        // A pointer to member lets the table name a field before any dialog exists; dlg.*c.campo
        // finds it in the open one.
        QLineEdit* TDlgSetConfigur::*campo;
        QString testo;
        std::string avviso;
    };
    const std::string salto = "Il salto termico deve essere compreso tra 4 e 30 K.";
    const std::string mandata = "La temperatura di mandata deve essere compresa tra 5 e 90 °C.";
    const std::string indice = "L'indice di scelta dei tubi deve essere compreso tra -10 e 6.";
    // The values lie just outside each range, such as 3 and 31 for a drop of 4 to 30. An empty
    // field and a bare sign get the same message as a number out of range.
    const Case cases[] = {
        {"drop 0", &TDlgSetConfigur::fldSaltoTermico, "0", salto},
        {"drop empty", &TDlgSetConfigur::fldSaltoTermico, "", salto},
        {"drop 3", &TDlgSetConfigur::fldSaltoTermico, "3", salto},
        {"drop 31", &TDlgSetConfigur::fldSaltoTermico, "31", salto},
        {"flow 4", &TDlgSetConfigur::fldTMandata, "4", mandata},
        {"flow 91", &TDlgSetConfigur::fldTMandata, "91", mandata},
        {"index 6.01", &TDlgSetConfigur::fldIndiceTubi, "6,01", indice},
        {"index -10.5", &TDlgSetConfigur::fldIndiceTubi, "-10,5", indice},
        {"index a bare sign", &TDlgSetConfigur::fldIndiceTubi, "-", indice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row ends with a successful OK, so the state to compare with is taken again every
        // time.
        const platform::Bytes record = cfg_->Dati.ToBytes();
        const std::vector<std::uint8_t> file = File();
        ScriptedMessages messages(FailTest);
        ScriptedDialogs dialogs(FailTest);
        dialogs.Expect<TDlgSetConfigur>([&](TDlgSetConfigur& dlg) {
            QLineEdit* campo = dlg.*c.campo;
            // The text shown on opening, typed back later to mend the field.
            const QString buono = campo->text();
            // A valid change made beside the bad one: if a refused OK stored the fields it had
            // already accepted, the record comparison below would show the 80.
            Scrivi(dlg.fldTMandata, "80");
            Scrivi(campo, c.testo);
            // The message appears during the click, so it has to be expected beforehand.
            messages.Expect(c.avviso);
            QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(dlg.focusWidget(), campo);
            EXPECT_EQ(cfg_->Dati.ToBytes(), record);
            EXPECT_EQ(File(), file);
            // Mended, the same OK goes through.
            Scrivi(campo, buono);
            // When the flow temperature is the field under test, mending it brought back its
            // opening value, while the check after the dialog wants 80.
            if (campo == dlg.fldTMandata) Scrivi(campo, "80");
            QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        });
        EXPECT_TRUE(Esegui());
        EXPECT_EQ(cfg_->Dati.TMandata, 80);
        // The one message belongs to the refused OK; the second OK must raise none.
        EXPECT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown().at(0).kind, platform::MessageKind::Information);
    }
}

TEST_F(DlgSetConfigurTest, AFailedSaveIsShownAndChangesNothing) {
    const platform::Bytes record = cfg_->Dati.ToBytes();
    // With its folder gone, TALVO.CFG cannot be written. The record was copied first, to be
    // compared after the failure.
    fs::remove_all(root_ / "ARCHIVI");
    ScriptedMessages messages(FailTest);
    ScriptedDialogs dialogs(FailTest);
    dialogs.Expect<TDlgSetConfigur>([&](TDlgSetConfigur& dlg) {
        // A drop of 20 is within 4 to 30, so OK gets past the range checks and reaches the save.
        Scrivi(dlg.fldSaltoTermico, "20");
        messages.ExpectContaining("TALVO.CFG");
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        EXPECT_TRUE(dlg.isVisible());
        // The failed save leaves the dialog open, and Esegui() would not return until something
        // closed it.
        QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
    });
    EXPECT_FALSE(Esegui());
    EXPECT_EQ(cfg_->Dati.ToBytes(), record);
    EXPECT_EQ(messages.Shown().at(0).kind, platform::MessageKind::Error);
}

TEST_F(DlgSetConfigurTest, EveryFieldAloneIsSavedByOkAndNoneByCancel) {
    // Values none of the rows types; copper's first diameter is polyethylene's too.
    auto prepara = [this] {
        // Each field gets a value different from the one its row enters, so an edit that is not
        // saved shows up. Diameter 8 is offered for both R and P, so changing the material alone
        // leaves the diameter as it was.
        DatiConfigurazioni& d = cfg_->Dati;
        d.TipoImpianto = 0;
        d.TMandata = 70;
        d.SaltoTermico = 20;
        d.IndiceTubi = 1.5;
        d.MaterialeDerivazioni = 'R';
        d.DiametroMinimo = 8;
        d.VersoAlimentazione = 'A';
        d.TipoCollettore = 'H';
        Salva();
    };
    // The record as its file holds it, after the head.
    auto byte = [this](std::size_t o) { return [this, o] { return Testo(File().at(4 + o)); }; };
    // Reads the byte as a character, so the material compares as "P" and not as its numeric code.
    auto lettera = [this](std::size_t o) {
        return [this, o] { return Testo(static_cast<char>(File().at(4 + o))); };
    };
    // The head is cut off before the bytes are wrapped, so F64 takes the record's own offset,
    // without the 4 added for single bytes.
    auto reale = [this](std::size_t o) {
        return [this, o] {
            const std::vector<std::uint8_t> f = File();
            return Testo(platform::Bytes(std::vector<std::uint8_t>(f.begin() + 4, f.end())).F64(o));
        };
    };
    ScriptedDialogs dialoghi(FailTest);
    ControllaCampiDialogo(
        dialoghi,
        {.prepara = prepara,
         .esegui = [this] { return Esegui(); },
         .conferma = {&TDlgSetConfigur::OKBtn},
         .annulla = &TDlgSetConfigur::CancelBtn,
         .invio = true,
         // An index the field shows to two decimals only.
         .fini =
             [this] {
                 // The two decimals shown cannot give 1.505 back: a value read again from the
                 // field's text would differ from the stored one.
                 cfg_->Dati.IndiceTubi = 1.505;
                 Salva();
             }},
        {{"Tipo impianto", &TDlgSetConfigur::cmbTipoImpianto, "monotubo", byte(0), "1"},
         {"Temperatura di mandata", &TDlgSetConfigur::fldTMandata, "60", byte(360), "60"},
         {"Salto termico", &TDlgSetConfigur::fldSaltoTermico, "10", byte(361), "10"},
         {"Indice scelta tubi", &TDlgSetConfigur::fldIndiceTubi, "-2,5", reale(368), "-2.5"},
         {"Materiale tubo derivazione", &TDlgSetConfigur::radM, "POLIETILENE", lettera(377), "P"},
         {"Diametro minimo", &TDlgSetConfigur::cmbDiametri, "10", byte(378), "10"},
         {"Verso alimentazione", &TDlgSetConfigur::radVerso, "dal BASSO", lettera(376), "B"},
         {"Tipo collettore", &TDlgSetConfigur::radCollettori, "C.", lettera(379), "C"}});
}
