// The plan-drawing commands of the working window: the first drawings with their dialog and
// progress window, their reset, and the length measurement offered before the whole-plant
// calculation; the dialogs on their own.

#include "Banco.h"

#include "model/DriveTvl.h"
#include "model/Impianto.h"
#include "plan/forms/FormDlgGenerazioneSchema2D.h"
#include "plan/forms/FormDlgRicalcoloLeq.h"
#include "plan/forms/FormEvoluzioneMotoreCAD.h"
#include "platform/qt/CampoNumero.h"
#include "ui/SalvaDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

using platform::MessageAnswer;

namespace {

constexpr const char* kCancella = "Vuoi cancellare il disegno in pianta?";

// The bench with the symbol gallery and the generation dialog's text in its working tree.
void Galleria(Banco& b) {
    // The path is built by plain concatenation, so TALVO_WORKTREE_DIR has to end with a separator.
    // Both files land under the same relative names in the bench's tree. A test that skips this
    // helper runs without the gallery, which is how the missing-gallery case is set up.
    for (const char* f : {"Archivi/GalleriaSimboli.brn", "Util/TUTOR B.rtf"})
        b.albero.ScriviBytes(f, platform::ReadWholeFile(std::string(TALVO_WORKTREE_DIR) + f));
}

// The plant record as stored.
TC_IMPIANTO ImpiantoSalvato() {
    // A fresh object is filled from the project file on every call, so the checks see what the
    // command wrote and not what is still in memory. The file must be assigned before the record
    // is read.
    TC_IMPIANTO i;
    i.AssegnaFileProgetto();
    i.LeggiRecord(Schema->Intestazione.RecordImpianto);
    return i;
}

DatiEdificio LavoroSalvato(Banco& b, const std::string& file) {
    return DatiEdificio::FromBytes(platform::Bytes(b.albero.LeggiBytes("Lavori/" + file)));
}

// Names the unnamed job when the command saves it.
void Nomina(Banco& b, const std::string& nome) {
    // The handler is only queued here and runs when the dialog opens, so this must be called
    // before the command is triggered. The name is captured by value because the lambda outlives
    // this call.
    b.dialoghi.Expect<TSalvaDlg>([nome](TSalvaDlg& d) {
        d.EditNuovo->setText(QString::fromStdString(nome));
        d.btnOK->click();
    });
}

// "Disegno in pianta" on the unnamed job: named "pianta", the rake picture chosen.
void PrimoDisegno(Banco& b) {
    Nomina(b, "pianta");
    // Queued after the naming dialog because the command names the job first and asks for the
    // style second. The two checks fix the state in which a first drawing opens the dialog: Ragno
    // set, Collegati clear. The click on the other picture then makes the choice differ from that
    // default.
    b.dialoghi.Expect<TFormDlgGenerazioneSchema2D>([](TFormDlgGenerazioneSchema2D& d) {
        EXPECT_TRUE(d.Ragno);
        EXPECT_FALSE(d.Collegati);
        QTest::mouseClick(d.ImgRastrello, Qt::LeftButton);
        d.OKBtn->click();
    });
    b.E().Vista2D3D1->trigger();
}

} // namespace

TEST(Pianta, CommandsAreEnabled) {
    // The tests that use the delete command start with DelDisegnoPianta=1 in their settings; the
    // others use the bench's defaults.
    Banco b("Flash=0\r\nDelDisegnoPianta=1");
    b.AvviaFinoAlLavoro();
    EXPECT_TRUE(b.E().Vista2D3D1->isEnabled());
    EXPECT_TRUE(b.E().btn2d->isEnabled());
    EXPECT_TRUE(b.E().CancellaDisegnoinpianta1->isEnabled());
    EXPECT_TRUE(b.E().CancellaDisegnoinpianta1->isVisible());
}

TEST(Pianta, FirstDrawingNamesTheJobAsksTheStyleAndDrawsEveryElement) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    // A PrimoBlocco of -1 means no drawing is stored. The test stops here if one already exists,
    // since the later checks would then prove nothing.
    ASSERT_EQ(ImpiantoSalvato().DatiImpianto.DatiDisegno2D.PrimoBlocco, -1);
    PrimoDisegno(b);
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(Edificio->NomeProgetto, "pianta");
    EXPECT_EQ(Edificio->DatiEdificio.DisegniPresenti, 1);
    EXPECT_EQ(Edificio->DatiEdificio.OpzioniStampa2D.NodiCollegati, 0);
    EXPECT_EQ(LavoroSalvato(b, "pianta.TVL").DisegniPresenti, 1);
    // Held by value, so it still has the first run's block numbers when the command is repeated
    // below.
    const auto d = ImpiantoSalvato().DatiImpianto.DatiDisegno2D;
    EXPECT_GE(d.PrimoBlocco, 0);
    EXPECT_GE(d.UltimoBlocco, d.PrimoBlocco);
    // The global pointer to the progress window must be null again once the command returns.
    EXPECT_EQ(FormEvoluzioneMotoreCAD, nullptr);

    // Again: no dialog, nothing drawn anew.
    const auto prima = b.albero.LeggiBytes("Lavori/pianta.TVL");
    // No further dialog is queued, so an unchanged count shows that the repeated command asks
    // neither for a name nor for a style. The job file is compared by size only, not byte by byte.
    const int mostrati = b.dialoghi.Shown();
    b.E().btn2d->click();
    EXPECT_EQ(b.dialoghi.Shown(), mostrati);
    EXPECT_EQ(ImpiantoSalvato().DatiImpianto.DatiDisegno2D.PrimoBlocco, d.PrimoBlocco);
    EXPECT_EQ(LavoroSalvato(b, "pianta.TVL").DisegniPresenti, 1);
    EXPECT_EQ(prima.size(), b.albero.LeggiBytes("Lavori/pianta.TVL").size());
}

TEST(Pianta, CancelledDialogDrawsNothing) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    Nomina(b, "pianta");
    // The job has already been named by this point, so cancelling here gives up the drawing alone:
    // both the flag and the stored block number keep their initial values.
    b.dialoghi.Expect<TFormDlgGenerazioneSchema2D>(
        [](TFormDlgGenerazioneSchema2D& d) { d.CancelBtn->click(); });
    b.E().Vista2D3D1->trigger();
    EXPECT_EQ(Edificio->DatiEdificio.DisegniPresenti, 0);
    EXPECT_EQ(ImpiantoSalvato().DatiImpianto.DatiDisegno2D.PrimoBlocco, -1);
}

TEST(Pianta, UnnamedJobLeftUnnamedGetsNoDrawings) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    // Only the naming dialog is queued. Cancelling it must end the command before the style is
    // asked.
    b.dialoghi.Expect<TSalvaDlg>([](TSalvaDlg& d) { d.btnCancel->click(); });
    b.E().Vista2D3D1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(Edificio->DatiEdificio.DisegniPresenti, 0);
    EXPECT_EQ(ImpiantoSalvato().DatiImpianto.DatiDisegno2D.PrimoBlocco, -1);
}

TEST(Pianta, MissingGalleryIsNamedAndDrawsNothing) {
    Banco b;
    b.AvviaFinoAlLavoro();
    Nomina(b, "pianta");
    b.dialoghi.Expect<TFormDlgGenerazioneSchema2D>(
        [](TFormDlgGenerazioneSchema2D& d) { d.OKBtn->click(); });
    // Galleria is not called here, so the failure comes after OK in the style dialog. The progress
    // window must be gone on this path too, and the job must not be marked as drawn.
    b.messaggi.ExpectContaining("GalleriaSimboli.brn");
    b.E().Vista2D3D1->trigger();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ(FormEvoluzioneMotoreCAD, nullptr);
    EXPECT_EQ(Edificio->DatiEdificio.DisegniPresenti, 0);
    EXPECT_EQ(ImpiantoSalvato().DatiImpianto.DatiDisegno2D.PrimoBlocco, -1);
}

TEST(Pianta, RingManifoldJobsHaveNoPlanDrawing) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    // Set directly in the live job. The unchanged dialog count below shows that the refusal comes
    // before even the naming dialog.
    Edificio->DatiEdificio.TipoImpianto = 1;
    b.messaggi.Expect("Il disegno in pianta\rnon è disponibile per il\rMONOTUBO.");
    const int mostrati = b.dialoghi.Shown();
    b.E().Vista2D3D1->trigger();
    EXPECT_EQ(b.dialoghi.Shown(), mostrati);
    EXPECT_EQ(Edificio->DatiEdificio.DisegniPresenti, 0);
}

TEST(Pianta, DeletingAskedFirstDiscardsTheDrawings) {
    Banco b("Flash=0\r\nDelDisegnoPianta=1");
    Galleria(b);
    b.AvviaFinoAlLavoro();
    PrimoDisegno(b);
    ASSERT_EQ(Edificio->DatiEdificio.DisegniPresenti, 1);
    b.messaggi.Expect(kCancella, MessageAnswer::No);
    b.E().CancellaDisegnoinpianta1->trigger();
    EXPECT_EQ(Edificio->DatiEdificio.DisegniPresenti, 1);
    EXPECT_GE(ImpiantoSalvato().DatiImpianto.DatiDisegno2D.PrimoBlocco, 0);
    // After Yes the drawing must disappear from three places: the job in memory, the saved job
    // file and the plant record.
    b.messaggi.Expect(kCancella, MessageAnswer::Yes);
    b.E().CancellaDisegnoinpianta1->trigger();
    EXPECT_EQ(Edificio->DatiEdificio.DisegniPresenti, 0);
    EXPECT_EQ(LavoroSalvato(b, "pianta.TVL").DisegniPresenti, 0);
    EXPECT_EQ(ImpiantoSalvato().DatiImpianto.DatiDisegno2D.PrimoBlocco, -1);
}

TEST(Pianta, RecalculatingAllOffersTheMeasurementWithTheJobsChoices) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    PrimoDisegno(b);
    // A reference to the live job, so the later checks see whatever the command writes into it.
    auto& de = Edificio->DatiEdificio;
    // The two arrays run in parallel: entry 0 is the Derivazioni box with its fldStacco value 1.5,
    // and entry 3 is the TroncoPrincipale box.
    de.RicalcoloLeqAttivo = {1, 0, 1, 0};
    de.RicalcoloLeqRisalite = {1.5, 0, 2, 0};
    // "No": the choices stay.
    b.dialoghi.Expect<TFormDlgRicalcoloLeq>([](TFormDlgRicalcoloLeq& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Ricalcola lunghezze equivalente ?"));
        EXPECT_TRUE(d.ckRicalcoloDerivazioni->isChecked());
        EXPECT_FALSE(d.ckRicalcoloTroncoNodoCT->isChecked());
        EXPECT_EQ(d.fldStacco->Valore(), 1.5);
        d.ckRicalcoloTroncoNodoCT->setChecked(true);
        d.NoBtn->click();
    });
    b.E().btnCalcolaTutto->click();
    // The box ticked before No must not reach the job. The outer parentheses keep the macro from
    // splitting the braced list at its commas.
    EXPECT_EQ((std::array<std::uint8_t, 4>{1, 0, 1, 0}), de.RicalcoloLeqAttivo);
    // "&Si": the choices kept in the job record, the lengths measured (nothing is placed on
    // a sheet yet, so the stored lengths stay).
    const double leq = ImpiantoSalvato().DatiImpianto.LeqPrincipale;
    // The dialog starts again from 1, 0, 1, 0. Ticking the last box and typing 3 gives 1, 0, 1, 1
    // with 3.0 in entry 3.
    b.dialoghi.Expect<TFormDlgRicalcoloLeq>([](TFormDlgRicalcoloLeq& d) {
        d.ckRicalcoloTroncoPrincipale->setChecked(true);
        d.fldAltreLeqTroncoPrincipale->setText(QStringLiteral("3"));
        d.OKBtn->click();
    });
    b.E().btnCalcolaTutto->click();
    EXPECT_EQ(b.dialoghi.Pending(), 0u);
    EXPECT_EQ((std::array<std::uint8_t, 4>{1, 0, 1, 1}), de.RicalcoloLeqAttivo);
    EXPECT_DOUBLE_EQ(de.RicalcoloLeqRisalite[3], 3.0);
    EXPECT_DOUBLE_EQ(ImpiantoSalvato().DatiImpianto.LeqPrincipale, leq);
    EXPECT_EQ(FormEvoluzioneMotoreCAD, nullptr);
}

TEST(PiantaDialoghi, GenerationDialogPicturesAndCancel) {
    Banco b;
    Galleria(b);
    b.AvviaFinoAlLavoro();
    bool collegati = true, ragno = true;
    b.dialoghi.Expect<TFormDlgGenerazioneSchema2D>([](TFormDlgGenerazioneSchema2D& d) {
        // Linked: neither picture is marked.
        EXPECT_EQ(d.FrameRagno->palette().color(QPalette::Window), QColor(Qt::white));
        EXPECT_EQ(d.FrameRastrello->palette().color(QPalette::Window), QColor(Qt::white));
        // The accented word checks that the RTF text is decoded properly, and the absence of the
        // font name checks that its font table does not leak into the visible text.
        EXPECT_TRUE(d.Tutor->toPlainText().contains(QStringLiteral("Clicca sulla figura")));
        EXPECT_TRUE(d.Tutor->toPlainText().contains(QStringLiteral("potrà")));
        EXPECT_FALSE(d.Tutor->toPlainText().contains(QStringLiteral("Arial")));
        QTest::mouseClick(d.ImgRastrello, Qt::LeftButton);
        EXPECT_EQ(d.FrameRastrello->palette().color(QPalette::Window), QColor(Qt::yellow));
        d.CancelBtn->click();
    });
    // Both arguments carry the choice in and out. After Cancel they keep their values, although a
    // picture had been clicked.
    EXPECT_FALSE(EseguiGenerazioneSchema2D(collegati, ragno));
    EXPECT_TRUE(collegati);
    EXPECT_TRUE(ragno);
    // The last click wins, and clicking the frame counts like clicking the picture. Choosing a
    // picture also ends the linked state, so collegati comes back false.
    b.dialoghi.Expect<TFormDlgGenerazioneSchema2D>([](TFormDlgGenerazioneSchema2D& d) {
        QTest::mouseClick(d.ImgRastrello, Qt::LeftButton);
        QTest::mouseClick(d.FrameRagno, Qt::LeftButton);
        EXPECT_EQ(d.FrameRagno->palette().color(QPalette::Window), QColor(Qt::yellow));
        EXPECT_EQ(d.FrameRastrello->palette().color(QPalette::Window), QColor(Qt::white));
        d.OKBtn->click();
    });
    EXPECT_TRUE(EseguiGenerazioneSchema2D(collegati, ragno));
    EXPECT_FALSE(collegati);
    EXPECT_TRUE(ragno);
}

TEST(PiantaDialoghi, WrongRiserIsRefused) {
    Banco b;
    b.AvviaFinoAlLavoro();
    std::array<std::uint8_t, 4> attivi{0, 0, 0, 0};
    std::array<double, 4> alzate{0, 0, 0, 0};
    b.dialoghi.Expect<TFormDlgRicalcoloLeq>([&b](TFormDlgRicalcoloLeq& d) {
        d.ckRicalcoloDerivazioni->setChecked(true);
        // A ticked box with an empty field is refused: the message appears and the dialog stays
        // open for another try. The message is queued inside the handler, just before the OK that
        // raises it.
        d.fldStacco->setText(QString());
        b.messaggi.ExpectContaining("alzate");
        d.OKBtn->click();
        EXPECT_TRUE(d.isVisible());
        // The decimal comma is accepted, so 2,5 is returned as 2.5.
        d.fldStacco->setText(QStringLiteral("2,5"));
        d.OKBtn->click();
    });
    EXPECT_TRUE(EseguiRicalcoloLeq(attivi, alzate));
    EXPECT_EQ(attivi[0], 1);
    EXPECT_DOUBLE_EQ(alzate[0], 2.5);
}

TEST(PiantaDialoghi, ProgressMeters) {
    TFormEvoluzioneMotoreCAD f;
    f.Inizia(2);
    // The window is never shown, so isVisible would be false for every gauge; isHidden tells
    // whether the gauge itself was hidden.
    EXPECT_FALSE(f.GaugeImpianti->isHidden());
    f.AvanzaImpianto(1, 3, "");
    // Plant 1 of the 2 given to Inizia makes 50 percent.
    EXPECT_EQ(f.GaugeImpianti->value(), 50);
    f.AvanzaNodo(1, 3, "");
    EXPECT_EQ(f.GaugeNodi->value(), 33);
    f.AvanzaElemento(1, "x");
    f.AvanzaElemento(1, "x");
    // Element steps add up: two steps of 1 out of 3 make 66.67, rounded to 67 and not cut to 66.
    EXPECT_EQ(f.GaugeElementi->value(), 67);
    EXPECT_EQ(f.lblTesto->text(), QStringLiteral("x"));
    f.Inizia(1);
    // A gauge with a single step is hidden: the plant gauge for one plant, and the node gauge
    // after AvanzaImpianto announces a count of 1.
    EXPECT_TRUE(f.GaugeImpianti->isHidden());
    f.AvanzaImpianto(1, 1, "");
    EXPECT_TRUE(f.GaugeNodi->isHidden());
}
