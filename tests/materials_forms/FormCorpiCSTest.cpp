// The archive window driven as a user would: as a picker through the dialog runner, and as a
// child window over a stand-in for the frame.

#include "BancoMateriali.h"

#include "materials/RigaDistinta.h"
#include "materials/forms/CalcoloKvDlg.h"
#include "materials/forms/CorniceMateriali.h"
#include "materials/forms/FormCorpiCS.h"
#include "model/AltroMat.h"
#include "model/CorpoCS.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

#include <cstring>
#include <filesystem>

using platform::MessageAnswer;

namespace {

// Counts the closing notices the window sends to its frame, so that tests can check them. It
// reports printing as unavailable, which is why the picks expect the print command hidden.
struct CorniceProva : CorniceMateriali {
    int archiviChiusi = 0;
    int cataloghiChiusi = 0;
    void ArchivioChiuso() override { ++archiviChiusi; }
    void CatalogoChiuso() override { ++cataloghiChiusi; }
    bool StampaDisponibile() const override { return false; }
    void StampaMateriali(int) override {}
};

// Reads a double at a byte offset of an archive file, in the machine's own byte order. There is no
// bounds check, so the file must hold at least eight bytes from that offset.
double F64(const std::vector<std::uint8_t>& file, std::size_t off) {
    double v = 0;
    std::memcpy(&v, file.data() + off, sizeof v);
    return v;
}
// Low byte first: the bytes 123 and 0 give 123, and two bytes of 255 give 65535.
std::uint16_t U16(const std::vector<std::uint8_t>& file, std::size_t off) {
    return static_cast<std::uint16_t>(file[off] | (file[off + 1] << 8));
}
// Strings are stored with their length in the first byte and the text right after it, so the text
// starts at off + 1 and no terminator is searched for.
std::string Str(const std::vector<std::uint8_t>& file, std::size_t off) {
    return std::string(file.begin() + static_cast<std::ptrdiff_t>(off) + 1,
                       file.begin() + static_cast<std::ptrdiff_t>(off) + 1 + file[off]);
}

// Fills the temporary working tree with small archives of known content and keeps track of the
// windows the tests open. Expected values can be worked out from the record number: in the plain
// archives record i costs i and takes i / 10.
class FormCorpiCSTest : public BancoMateriali {
protected:
    // The base class comes first because it creates the global objects over the temporary tree;
    // the archives must then be in place before a window opens them.
    void SetUp() override {
        BancoMateriali::SetUp();
        Archivio("CORPISCA.ELE", 216, 6, [](ByteVec& r, int i) {
            PutStr(r, 0, "Radiatore " + std::to_string(i));
            PutF64(r, 136, 0.4);
            PutF64(r, 144, 20.0 + i);
            // Record 1 has round values for the output at 60 K, while the others carry an exponent
            // with more decimals than the page shows, to reveal a save that rounds untouched
            // fields.
            PutF64(r, 168, i == 1 ? 1000.0 : 100.0 * i);
            PutF64(r, 176, i == 1 ? 1.3 : 1.33333);
            PutU16(r, 194, 80);
        });
        ArchivioSemplice("CORPISCA.PIA", true, 5, "Piastra");
        ArchivioSemplice("CORPISCA.VEN", true, 4, "Ventilconvettore");
        ArchivioSemplice("ALTRIMAT.TU", false, 14, "Tubo");
        ArchivioSemplice("ALTRIMAT.IS", false, 2, "Guaina");
        ArchivioSemplice("ALTRIMAT.CA", false, 3, "Caldaia");
        // 130 records, so that a pick can reach a code with three significant digits, PO123.
        ArchivioSemplice("ALTRIMAT.PO", false, 130, "Pompa");
        // An archive that exists with no records, a different case from a file that is missing.
        albero.ScriviBytes("Archivi/ALTRIMAT.OP", {});
        ArchivioSemplice("ALTRIMAT.VA", false, 3, "Vario");
    }
    // Windows go before the base class frees the global objects they work on. A window that has
    // already deleted itself left its QPointer null, and deleting null does nothing.
    void TearDown() override {
        for (const QPointer<TFormCorpiCS>& f : finestre) delete f.data();
        BancoMateriali::TearDown();
    }

    // Opens a child window on the archive with the given code. The fixture deletes it in TearDown,
    // unless closing it has done so earlier, after which the returned reference must not be used.
    TFormCorpiCS& Apri(int codice) {
        auto* f = new TFormCorpiCS(&cornice);
        finestre.emplace_back(f);
        f->show();
        f->btnArchivioClick(codice);
        return *f;
    }
    static void Scheda(TFormCorpiCS& f) { f.btnScheda->click(); }
    // Two heading rows come before the data, so record 1 is table row 2.
    static void Riga(TFormCorpiCS& f, int record) { f.OvcTable1->setCurrentCell(record + 1, 0); }

    CorniceProva cornice;
    std::vector<QPointer<TFormCorpiCS>> finestre;
};

} // namespace

TEST_F(FormCorpiCSTest, TakeOverLeavesThePickOnTheBlackboard) {
    struct Caso {
        const char* nome;
        std::int16_t codice;
        const char* iniziale;
        int archivio; // 0: the one the pick starts on
        int record;
        int pompa; // pump-type combo index
        std::function<void()> controlla;
    };
    // Stays valid through the loop, which assigns a fresh value to the same blackboard object and
    // does not replace the object.
    T_LAVAGNA& l = *LavagnaMateriali;
    const Caso casi[] = {
        {"pump 7 built in", 106, "", 0, 7, 1,
         [&] {
             EXPECT_EQ(l.CodicePompaScelta, "PO007");
             EXPECT_EQ(l.PompaScelta, 0);
         }},
        {"pump 123 external", 106, "", 0, 123, 0,
         [&] {
             EXPECT_EQ(l.CodicePompaScelta, "PO123");
             EXPECT_EQ(l.PompaScelta, 1);
         }},
        {"boiler 2", 105, "", 0, 2, 0,
         [&] {
             EXPECT_EQ(l.CodiceCaldaiaScelta, "CA002");
             EXPECT_EQ(l.CaldaiaScelta, 1);
         }},
        {"fan coil 4", 100, "V001", 0, 4, 0,
         [&] {
             EXPECT_EQ(l.CodiceCorpoScelto, "V004");
             EXPECT_EQ(l.CorpoScelto, 1);
         }},
        {"radiator 5 for the bill", 99, "", 0, 5, 0,
         [&] {
             const RecRigaDistinta r = RecRigaDistinta::FromBytes(l.RigaTrasferita);
             EXPECT_EQ(r.Codice, "E005");
             EXPECT_EQ(r.Unita, "NE");
             EXPECT_EQ(r.Quantita, 1);
             EXPECT_EQ(r.Descrizione, "Radiatore 5");
             EXPECT_DOUBLE_EQ(r.PrezzoUnitario, 25.0);
             EXPECT_DOUBLE_EQ(r.TempoUnitario, 0.4);
             EXPECT_EQ(r.Tipo, TipoRigaDistinta::CorpoScaldante);
             EXPECT_DOUBLE_EQ(r.Percentuale, 7.5); // kept from the row there was
         }},
        {"pipe 12 for the bill", 99, "", 103, 12, 0,
         [&] {
             const RecRigaDistinta r = RecRigaDistinta::FromBytes(l.RigaTrasferita);
             EXPECT_EQ(r.Codice, "TU12");
             EXPECT_EQ(r.Unita, "m.");
             EXPECT_EQ(r.Descrizione, "Tubo di rame Tubo 12");
             EXPECT_DOUBLE_EQ(r.PrezzoUnitario, 12.0);
             EXPECT_DOUBLE_EQ(r.TempoUnitario, 1.2);
             EXPECT_EQ(r.Tipo, TipoRigaDistinta::Archivio);
         }},
    };
    for (const Caso& c : casi) {
        *LavagnaMateriali = T_LAVAGNA();
        // A row with 7.5 % is already on the blackboard, so the bill cases can tell whether the
        // pick keeps the percentage or overwrites it.
        RecRigaDistinta prima;
        prima.Percentuale = 7.5;
        LavagnaMateriali->RigaTrasferita = prima.ToBytes();
        dialoghi.Expect<TFormCorpiCS>([&](TFormCorpiCS& f) {
            EXPECT_TRUE(f.btnRiporta->isVisible()) << c.nome;
            EXPECT_FALSE(f.Stampa1->isVisible()) << c.nome;
            EXPECT_EQ(f.cmbPompa->isVisible(), c.codice == 106) << c.nome;
            // Buttons are indexed from code 100, so archive 103 is button 3. With 0 the window
            // stays on the archive it opened.
            if (c.archivio) f.btnArchivi[static_cast<std::size_t>(c.archivio - 100)]->click();
            f.cmbPompa->setCurrentIndex(c.pompa);
            Riga(f, c.record);
            // Ends the dialog as a take-over; the row must be selected and the pump type set
            // before this.
            f.Riporta1->trigger();
        });
        EXPECT_TRUE(ScegliDaArchivio(c.codice, c.iniziale)) << c.nome;
        c.controlla();
    }
}

TEST_F(FormCorpiCSTest, PickShowsTheArchivesAskedForAndTheInitialCode) {
    // The initial code "p3" is matched regardless of case and of the missing zeros, and opens the
    // page of P003 directly.
    dialoghi.Expect<TFormCorpiCS>([](TFormCorpiCS& f) {
        EXPECT_EQ(f.Archivio, 101);
        EXPECT_EQ(f.RecordCorrente, 3);
        EXPECT_EQ(f.Notebook->currentIndex(), 1);
        EXPECT_EQ(f.lbCodice->text(), QStringLiteral("P003"));
        EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("Piastra 3"));
        // A pick for code 101 offers archives 100 and 101, while the one for code 100 below offers
        // the fan coils as well.
        for (int c = 100; c <= 108; ++c)
            EXPECT_EQ(f.btnArchivi[static_cast<std::size_t>(c - 100)]->isVisible(), c <= 101) << c;
        f.btnAnnulla->click();
    });
    EXPECT_FALSE(ScegliDaArchivio(101, "p3"));

    // A number past the archive starts on its first record, in the table.
    dialoghi.Expect<TFormCorpiCS>([](TFormCorpiCS& f) {
        EXPECT_EQ(f.Archivio, 100);
        EXPECT_EQ(f.RecordCorrente, 1);
        EXPECT_EQ(f.Notebook->currentIndex(), 0);
        for (int c = 100; c <= 108; ++c)
            EXPECT_EQ(f.btnArchivi[static_cast<std::size_t>(c - 100)]->isVisible(), c <= 102) << c;
        // The menu command leaves the pick just as the Cancel button does, and the call returns
        // false.
        f.Ritornaedificio1->trigger();
    });
    EXPECT_FALSE(ScegliDaArchivio(100, "E099"));

    // Boilers alone; F1 opens the picker's help.
    dialoghi.Expect<TFormCorpiCS>([](TFormCorpiCS& f) {
        EXPECT_EQ(f.Archivio, 105);
        for (QToolButton* b : f.btnArchivi) EXPECT_FALSE(b->isVisible());
        // The help action is looked up by its shortcut, so the test also proves that F1 is bound
        // to something.
        for (QAction* a : f.actions())
            if (a->shortcut() == QKeySequence(Qt::Key_F1)) a->trigger();
        f.btnAnnulla->click();
    });
    EXPECT_FALSE(ScegliDaArchivio(105, ""));
    // Exactly one topic must be recorded, so a second request for help would fail too.
    EXPECT_EQ(aiuto.Topics(), std::vector<int>{202});
}

// A pick asked for 103 opens on no archive, although a bill pick can reach the same archive
// through its button. Taking over, moving on and saving must then do nothing, and the window must
// stay open.
TEST_F(FormCorpiCSTest, PickWithoutAnArchiveShowsAnEmptyPageAndTakesNothing) {
    dialoghi.Expect<TFormCorpiCS>([](TFormCorpiCS& f) {
        EXPECT_EQ(f.Archivio, 0);
        EXPECT_EQ(f.RecordCorrente, 0);
        EXPECT_TRUE(f.Memo1->toPlainText().isEmpty());
        f.Riporta1->trigger();
        f.BtnSuccClick();
        f.btnSalvaClick();
        EXPECT_TRUE(f.isVisible());
        f.btnAnnulla->click();
    });
    *LavagnaMateriali = T_LAVAGNA();
    EXPECT_FALSE(ScegliDaArchivio(103, ""));
    EXPECT_EQ(LavagnaMateriali->CodicePompaScelta, "");
}

TEST_F(FormCorpiCSTest, EmptyArchiveShowsAnEmptyPage) {
    TFormCorpiCS& f = Apri(107);
    // Just the two heading rows.
    EXPECT_EQ(f.OvcTable1->rowCount(), 2);
    EXPECT_TRUE(f.OvcTable1->isColumnHidden(2));
    Scheda(f);
    EXPECT_EQ(f.RecordCorrente, 0);
    EXPECT_TRUE(f.lbCodice->text().isEmpty());
    f.fld[6]->setText(QStringLiteral("5"));
    // With no current record there is nowhere to store the 5, so neither saving nor navigating may
    // add bytes to the file.
    f.btnSalvaClick();
    f.BtnFineClick();
    f.BtnHomeClick();
    EXPECT_TRUE(File("ALTRIMAT.OP").empty());
    // The first new record of an empty archive is number 1.
    f.btnNuovoClick();
    EXPECT_EQ(f.lbCodice->text(), QStringLiteral("OP001"));
    f.Memo1->setPlainText(QStringLiteral("Scavo"));
    f.btnSalvaClick();
    // One record of the smaller format, 192 bytes.
    EXPECT_EQ(File("ALTRIMAT.OP").size(), 192u);
}

TEST_F(FormCorpiCSTest, NewRecordIsAppendedWhenSaved) {
    TFormCorpiCS& f = Apri(108);
    // Two heading rows plus three records.
    EXPECT_EQ(f.OvcTable1->rowCount(), 5);
    // Record 2 is the one the new page starts from; its time of 2 / 10 shows up below as 0.20.
    Riga(f, 2);
    f.btnNuovoClick();
    EXPECT_EQ(f.Notebook->currentIndex(), 1);
    EXPECT_TRUE(f.NuovoInCorso);
    EXPECT_EQ(f.lbCodice->text(), QStringLiteral("VA004"));
    EXPECT_FALSE(f.panNuovo->isHidden());
    EXPECT_FALSE(f.btnNuovo->isEnabled());
    // The page keeps the values of the record shown; the user edits them into the new one.
    EXPECT_EQ(f.fld[7]->text(), QStringLiteral("0.20"));
    f.Memo1->setPlainText(QStringLiteral("Staffa"));
    f.fld[6]->setText(QStringLiteral("12,5"));
    f.btnSalvaClick();

    const ByteVec file = File("ALTRIMAT.VA");
    ASSERT_EQ(file.size(), 4 * 192u);
    // Three records come before it, so the appended one starts at byte 3 x 192 = 576.
    EXPECT_EQ(Str(file, 3 * 192), "Staffa");
    EXPECT_DOUBLE_EQ(F64(file, 3 * 192 + 136), 12.5);
    // Never typed: the time was carried over from record 2 into the new one.
    EXPECT_DOUBLE_EQ(F64(file, 3 * 192 + 128), 0.2);
    EXPECT_EQ(Str(file, 2 * 192), "Vario 3"); // the record shown stays as it was
    EXPECT_FALSE(f.NuovoInCorso);
    EXPECT_EQ(f.RecordCorrente, 4);
    EXPECT_EQ(f.OvcTable1->rowCount(), 6);
    // Record 4 lands on row 5, after the two heading rows.
    EXPECT_EQ(f.OvcTable1->item(5, 0)->text(), QStringLiteral("VA004"));
    EXPECT_EQ(f.OvcTable1->item(5, 1)->text(), QStringLiteral("Staffa"));
    EXPECT_EQ(f.lbCodice->text(), QStringLiteral("VA004"));
    EXPECT_TRUE(f.panNuovo->isHidden());
    EXPECT_TRUE(f.btnNuovo->isEnabled());
}

TEST_F(FormCorpiCSTest, NewRecordAnsweredNoLeavesFileAndTable) {
    const ByteVec prima = File("ALTRIMAT.VA");
    {
        TFormCorpiCS& f = Apri(108);
        f.btnNuovoClick();
        f.Memo1->setPlainText(QStringLiteral("Da non salvare"));
        // Queued before leaving, because the question is asked while the command runs.
        messaggi.Expect("Vuoi salvare le modifiche?", MessageAnswer::No);
        f.Ritornaedificio1Click();
        EXPECT_EQ(f.OvcTable1->rowCount(), 5);
        // The list in memory must drop the new record too, or the next number would be wrong even
        // with the file unchanged.
        EXPECT_EQ(AltroMat->Lista.size(), 3u);
        EXPECT_EQ(cornice.archiviChiusi, 1);
    }
    // The window deletes itself through a deferred delete, which needs an event loop; none runs
    // here, so the event is delivered by hand. The block above ends first because its reference
    // dangles from this point on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(finestre.front().isNull());
    EXPECT_EQ(File("ALTRIMAT.VA"), prima);
    // The next new record takes the number after the last record of the file.
    TFormCorpiCS& g = Apri(108);
    g.btnNuovoClick();
    // The discarded record did not use up its number.
    EXPECT_EQ(g.lbCodice->text(), QStringLiteral("VA004"));
}

TEST_F(FormCorpiCSTest, FullArchiveRefusesANewRecord) {
    // Replaces the three-record archive of the fixture before the window reads it. With 999
    // records the next code would need a fourth digit.
    ArchivioSemplice("ALTRIMAT.VA", false, 999, "Vario");
    TFormCorpiCS& f = Apri(108);
    messaggi.ExpectContaining("L'archivio è pieno");
    f.Nuovorecord1->trigger();
    EXPECT_FALSE(f.NuovoInCorso);
    EXPECT_TRUE(f.btnNuovo->isEnabled());
}

TEST_F(FormCorpiCSTest, NavigationStopsAtBothEnds) {
    TFormCorpiCS& f = Apri(105);
    Scheda(f);
    EXPECT_EQ(f.RecordCorrente, 1);
    f.Precedenterecord1->trigger();
    // Going back from the first record stays there and does not wrap to the last.
    EXPECT_EQ(f.RecordCorrente, 1);
    f.Ultimorecord1->trigger();
    EXPECT_EQ(f.RecordCorrente, 3);
    EXPECT_EQ(f.lbCodice->text(), QStringLiteral("CA003"));
    // The selected table row follows the page even while the table is not shown: record 3 is row
    // 4.
    EXPECT_EQ(f.OvcTable1->currentRow(), 4);
    f.Successivorecord1->trigger();
    EXPECT_EQ(f.RecordCorrente, 3);
    f.Precedenterecord1->trigger();
    EXPECT_EQ(f.RecordCorrente, 2);
    EXPECT_EQ(f.Memo1->toPlainText(), QStringLiteral("Caldaia 2"));
    f.Primorecord1->trigger();
    EXPECT_EQ(f.RecordCorrente, 1);
    // The table page shows the record reached.
    f.btnTabella->click();
    EXPECT_EQ(f.OvcTable1->currentRow(), 2);
}

TEST_F(FormCorpiCSTest, OutputAt60KFollowsTheFields) {
    TFormCorpiCS& f = Apri(100);
    Scheda(f);
    // 1000 x (60 / 50)^1.3 = 1267.5.
    EXPECT_TRUE(f.lbQn60->text().endsWith(QStringLiteral("1267.5")))
        << f.lbQn60->text().toStdString();
    f.fld[0]->setText(QStringLiteral("2000"));
    // The label is recomputed as the field changes, without a save: twice the nominal output gives
    // 2534.9.
    EXPECT_TRUE(f.lbQn60->text().endsWith(QStringLiteral("2534.9")))
        << f.lbQn60->text().toStdString();
    EXPECT_EQ(f.lbl[2]->text(), QStringLiteral(" Spessore mozzo (mm)"));
    EXPECT_EQ(f.fld[2]->text(), QStringLiteral("80"));
    EXPECT_TRUE(f.btnKv->isHidden());
}

TEST_F(FormCorpiCSTest, MovingOnSavesTheChangesSilently) {
    TFormCorpiCS& f = Apri(100);
    Scheda(f);
    Riga(f, 2);
    // Stepping back and forward reaches record 2 through the page's own navigation.
    f.BtnPrecClick();
    f.BtnSuccClick();
    // The offsets below assume record 2, which starts at byte 216.
    ASSERT_EQ(f.RecordCorrente, 2);
    f.fld[6]->setText(QStringLiteral("99,5"));
    f.Memo1->setPlainText(QStringLiteral("Radiatore rinnovato"));
    // Moving on is the only trigger here: no save command is given, and a message box would be
    // unexpected because none was queued.
    f.BtnSuccClick();
    EXPECT_EQ(f.RecordCorrente, 3);
    const ByteVec file = File("CORPISCA.ELE");
    EXPECT_DOUBLE_EQ(F64(file, 216 + 144), 99.5);
    EXPECT_EQ(Str(file, 216), "Radiatore rinnovato");
    // Fields the user did not touch keep every decimal the page does not show.
    EXPECT_DOUBLE_EQ(F64(file, 216 + 176), 1.33333);
    // The table row is refreshed along with the file; record 2 is row 3.
    EXPECT_EQ(f.OvcTable1->item(3, 1)->text(), QStringLiteral("Radiatore rinnovato"));
    // Switching archives saves silently as well.
    f.Precedenterecord1->trigger();
    f.fld[3]->setText(QStringLiteral("1,5"));
    // Button 1 is archive 101, and the change must be in the old archive's file before the new one
    // is shown.
    f.btnArchivi[1]->click();
    EXPECT_EQ(f.Archivio, 101);
    EXPECT_DOUBLE_EQ(F64(File("CORPISCA.ELE"), 216 + 184), 1.5);
}

TEST_F(FormCorpiCSTest, LeavingWithChangesAsks) {
    TFormCorpiCS& f = Apri(103);
    Scheda(f);
    // Pipes use the combo in place of the first numeric field and a text field in place of the
    // third.
    EXPECT_FALSE(f.cmb1->isHidden());
    EXPECT_TRUE(f.fld[0]->isHidden());
    EXPECT_FALSE(f.fld3Str->isHidden());
    f.cmb1->setCurrentIndex(3);
    f.fld3Str->setText(QStringLiteral("16x2"));
    messaggi.Expect("Vuoi salvare le modifiche?", MessageAnswer::Yes);
    f.Ritornaedificio1->trigger();
    const ByteVec file = File("ALTRIMAT.TU");
    // The combo index itself is what is stored in the material byte.
    EXPECT_EQ(file[145], 3);
    EXPECT_EQ(Str(file, 160), "16x2");
    EXPECT_EQ(cornice.archiviChiusi, 1);
}

TEST_F(FormCorpiCSTest, OutOfRangeValuesAreRefusedNotWrapped) {
    TFormCorpiCS& f = Apri(100);
    Scheda(f);
    const ByteVec prima = File("CORPISCA.ELE");
    // 70000 does not fit the two bytes of this field; cut to 16 bits it would be stored as 70000 -
    // 65536 = 4464.
    f.fld[2]->setText(QStringLiteral("70000"));
    messaggi.Expect("Il campo \"Spessore mozzo (mm)\" deve essere compreso tra 0 e 65535.");
    f.btnSalvaClick();
    EXPECT_EQ(File("CORPISCA.ELE"), prima);
    // Moving on is refused as well, so the value is not lost.
    messaggi.Expect("Il campo \"Spessore mozzo (mm)\" deve essere compreso tra 0 e 65535.");
    f.BtnSuccClick();
    EXPECT_EQ(f.RecordCorrente, 1);
    // The highest value that fits is accepted, and moving on then saves it.
    f.fld[2]->setText(QStringLiteral("65535"));
    f.BtnSuccClick();
    EXPECT_EQ(U16(File("CORPISCA.ELE"), 194), 65535);

    f.btnArchivi[5]->click();
    // This field is kept in tenths, so 6553.6 would become 65536, one more than two bytes can
    // hold.
    f.fld[2]->setText(QStringLiteral("6553,6"));
    messaggi.Expect("Il campo \"Produzione A.C.S. (l/min)\" deve essere compreso tra 0 e 6553.5.");
    f.btnSalvaClick();
    f.fld[2]->setText(QStringLiteral("12,3"));
    f.btnSalvaClick();
    // 12.3 l/min is stored as 123, and the page turns it back into 12.3.
    EXPECT_EQ(U16(File("ALTRIMAT.CA"), 168), 123);
    EXPECT_EQ(f.fld[2]->text(), QStringLiteral("12.3"));
}

TEST_F(FormCorpiCSTest, KvOfAFanCoilFromTheCalculator) {
    TFormCorpiCS& f = Apri(102);
    Scheda(f);
    EXPECT_FALSE(f.btnKv->isHidden());
    // Fan coils have no third field, so its whole panel is hidden.
    EXPECT_TRUE(f.pan[2]->isHidden());
    dialoghi.Expect<TCalcoloKvDlg>([](TCalcoloKvDlg& d) {
        d.fldPortata->setText(QStringLiteral("1000"));
        d.fldPerdite->setText(QStringLiteral("2500"));
        d.OKBtn->click();
    });
    f.CalcolaKv1->trigger(); // F3
    // 1000 / 10 / sqrt(2500) = 2.00.
    EXPECT_EQ(f.fld[3]->text(), QStringLiteral("2.00"));
    // A value written by the calculator counts as a change of the page like a typed one, and is
    // not stored until saved.
    EXPECT_TRUE(f.PaginaModificata());
    f.btnSalvaClick();
    EXPECT_DOUBLE_EQ(F64(File("CORPISCA.VEN"), 208), 2.0);
    // Cancel leaves the field as it was.
    dialoghi.Expect<TCalcoloKvDlg>([](TCalcoloKvDlg& d) { d.CancelBtn->click(); });
    f.btnKv->click();
    EXPECT_EQ(f.fld[3]->text(), QStringLiteral("2.00"));
    // Cancelling must not mark the page as changed, or leaving it would ask a pointless question.
    EXPECT_FALSE(f.PaginaModificata());
}

TEST_F(FormCorpiCSTest, AnArchiveThatCannotBeReadIsSaidAndShowsNothing) {
    // A readable archive is opened first, so that the failure has earlier content to clear away.
    TFormCorpiCS& f = Apri(105);
    albero.ScriviBytes("Archivi/ALTRIMAT.IS", {});
    std::filesystem::remove(albero / "Archivi/ALTRIMAT.IS");
    messaggi.ExpectContaining("ALTRIMAT.IS");
    f.btnArchivi[4]->click();
    // The window falls back to no archive instead of staying on 105, whose records must not be
    // taken for those of the archive asked for.
    EXPECT_EQ(f.Archivio, 0);
    EXPECT_EQ(f.OvcTable1->rowCount(), 2);
    for (QToolButton* b : f.btnArchivi) EXPECT_FALSE(b->isChecked());
    // Another archive still opens.
    f.btnArchivi[6]->click();
    EXPECT_EQ(f.Archivio, 106);
    // 130 pumps plus the two heading rows.
    EXPECT_EQ(f.OvcTable1->rowCount(), 132);
}
