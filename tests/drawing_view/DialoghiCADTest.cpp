// The CAD window's dialogs offscreen: the scale calibration on a picked entity (fixed scales,
// typed metres with ',' or '.', lengths of 0 refused, a circle measured across), the list of a
// layer's molecules with its check boxes and "Applica", and the DXF progress window's meter.

#include "drawing/view/FormDlgListaMolecole.h"
#include "drawing/view/FormDlgProprietaEntita.h"
#include "drawing/view/FormEvoluzioneDXF.h"

#include "drawing/PaintVettoriale1.h"
#include "platform/Help.h"
#include "platform/Messaggi.h"
#include "platform/qt/CampoNumero.h"
#include "platform/qt/DialogRunner.h"
#include "support_qt/Failures.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using platform::qt::ScriptedDialogs;

namespace {

// The vertices are appended in list order, and the order matters: for a circle the first one
// carries the radius and the second the centre. An empty list gives an entity with no vertices,
// which the zero-length test relies on.
TEntitaRec Entita(std::int16_t tipo, std::vector<std::pair<double, double>> vertici) {
    TEntitaRec e;
    TC_VETTORIALE::InizializzaEntita(-1, tipo, 0, 0, e);
    for (auto [x, y] : vertici) TC_VETTORIALE::AggiungiVertice(e, x, y);
    return e;
}

// The calibration run on the entity with a script; the units per metre when confirmed.
std::optional<double> Tara(const TEntitaRec* e,
                           const std::function<void(TFormDlgProprietaEntita&)>& script) {
    // This must be in place before the dialog is run below, because the script registered on it is
    // what answers the dialog and ends it.
    ScriptedDialogs dialoghi(FailTest);
    dialoghi.Expect<TFormDlgProprietaEntita>(script);
    double u = -1;
    // The value in u counts only when the dialog was confirmed; a cancelled run becomes nullopt,
    // so the starting -1 never reaches a test.
    if (!EseguiProprietaEntita(e, u)) return std::nullopt;
    return u;
}

} // namespace

TEST(Taratura, EachScaleOfALine250UnitsLong) {
    // A line of 250 units: 3-4-5 times 50.
    const TEntitaRec linea = Entita(TipoEntita::Linea, {{10, 20}, {160, 220}});
    // The button is held as a pointer to member because the table is built before any dialog
    // exists; each run applies it to its own dialog with d.*c.bottone.
    struct Caso {
        QRadioButton* TFormDlgProprietaEntita::*bottone;
        double metri;
        double unitaPerMetro;
    };
    // In each row metres times units per metre gives back the 250 units of the line: 250 x 1, 125
    // x 2, 2.5 x 100, 0.25 x 1000.
    const Caso casi[] = {
        {&TFormDlgProprietaEntita::radScala11, 250, 1},
        {&TFormDlgProprietaEntita::radScala150, 125, 2},
        {&TFormDlgProprietaEntita::radScala1100, 2.5, 100},
        {&TFormDlgProprietaEntita::radScala11000, 0.25, 1000},
    };
    for (const Caso& c : casi) {
        const auto u = Tara(&linea, [&](TFormDlgProprietaEntita& d) {
            EXPECT_EQ(d.lbpLungLinea->text(), "250.00");
            // Every run starts from this choice, so in the first row the click lands on a button
            // already checked and the metres must still come out as 250.
            EXPECT_TRUE(d.radScala11->isChecked());
            EXPECT_FALSE(d.fldMetri->isEnabled());
            QTest::mouseClick(d.*c.bottone, Qt::LeftButton);
            EXPECT_DOUBLE_EQ(d.M, c.metri);
            // A fixed scale writes its metres into the field as well as into M, while the field
            // stays closed to typing.
            EXPECT_DOUBLE_EQ(*d.fldMetri->Valore(), c.metri);
            EXPECT_FALSE(d.fldMetri->isEnabled());
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        });
        ASSERT_TRUE(u.has_value());
        EXPECT_DOUBLE_EQ(*u, c.unitaPerMetro);
    }
    // Cancel: false.
    EXPECT_FALSE(Tara(&linea, [](TFormDlgProprietaEntita& d) {
                     QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
                 }).has_value());
}

TEST(Taratura, MetresLeftAsShownAreTheMeasuredLengthExactly) {
    // 100 x sqrt(2) units: the field shows 141.42.
    const TEntitaRec linea = Entita(TipoEntita::Linea, {{0, 0}, {100, 100}});
    const auto u = Tara(&linea, [](TFormDlgProprietaEntita& d) {
        QTest::mouseClick(d.radScalaInput, Qt::LeftButton);
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    ASSERT_TRUE(u.has_value());
    // Exact equality is intended. Had the metres been read back from the rounded text, the result
    // would be 141.42136 / 141.42, about 1.00001, instead of 1.
    EXPECT_EQ(*u, 1.0);
}

TEST(Taratura, TypedMetresAreRefusedAtZeroOrBelowAndTakeEitherDecimalPoint) {
    const TEntitaRec linea = Entita(TipoEntita::Linea, {{0, 0}, {250, 0}});
    platform::ScriptedMessages messaggi(FailTest);
    // One refusal is expected for each of the two values tried in the loop below, both within the
    // same dialog run.
    messaggi.ExpectContaining("maggiore di zero").ExpectContaining("maggiore di zero");
    const auto u = Tara(&linea, [](TFormDlgProprietaEntita& d) {
        QTest::mouseClick(d.radScalaInput, Qt::LeftButton);
        EXPECT_TRUE(d.fldMetri->isEnabled());
        EXPECT_DOUBLE_EQ(*d.fldMetri->Valore(), 250);
        // "0" typed; "-1", which the mask does not let be typed, set as a paste would.
        for (const char* testo : {"0", "-1"}) {
            // Typed keys are added to the text already there, so the field is emptied first;
            // otherwise the digits would join the 250 shown or the value just refused.
            d.fldMetri->clear();
            if (testo[0] == '-')
                d.fldMetri->setText(testo);
            else
                QTest::keyClicks(d.fldMetri, testo);
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
            // A refused OK must leave the dialog unaccepted, since the next value is typed into
            // this same dialog.
            EXPECT_NE(d.result(), QDialog::Accepted) << testo;
        }
        d.fldMetri->clear();
        QTest::keyClicks(d.fldMetri, "2,5");
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    ASSERT_TRUE(u.has_value());
    // The comma was read as the decimal point: 250 units / 2.5 metres = 100 units per metre. The
    // point is tried next, where 250 / 0.5 = 500.
    EXPECT_DOUBLE_EQ(*u, 100);
    EXPECT_EQ(messaggi.Pending(), 0u);

    const auto punto = Tara(&linea, [](TFormDlgProprietaEntita& d) {
        QTest::mouseClick(d.radScalaInput, Qt::LeftButton);
        d.fldMetri->clear();
        QTest::keyClicks(d.fldMetri, "0.5");
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    ASSERT_TRUE(punto.has_value());
    EXPECT_DOUBLE_EQ(*punto, 500);
}

TEST(Taratura, NothingToMeasureIsRefusedAndACircleGivesItsDiameter) {
    platform::ScriptedMessages messaggi(FailTest);
    messaggi.ExpectContaining("lunghezza nulla").ExpectContaining("lunghezza nulla");
    // Two ways to have no length: an entity without vertices, and a line whose ends coincide. Each
    // uses up one of the two expected messages.
    const TEntitaRec punto = Entita(TipoEntita::Punto, {});
    const TEntitaRec nulla = Entita(TipoEntita::Linea, {{5, 5}, {5, 5}});
    for (const TEntitaRec* e : {&punto, &nulla}) {
        EXPECT_FALSE(Tara(e, [](TFormDlgProprietaEntita& d) {
                         EXPECT_EQ(d.L, 0);
                         // The refusal holds for a fixed scale too, not just for typed metres,
                         // because a zero length gives no ratio to work out.
                         QTest::mouseClick(d.radScala1100, Qt::LeftButton);
                         QTest::mouseClick(d.OKBtn, Qt::LeftButton);
                         // Still open: only Cancel leaves.
                         QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
                     }).has_value());
    }
    EXPECT_EQ(messaggi.Pending(), 0u);

    // Radius 50 as the first vertex, the centre as the second: 100 units across.
    const TEntitaRec cerchio = Entita(TipoEntita::Cerchio, {{50, 0}, {300, 400}});
    const auto u = Tara(&cerchio, [](TFormDlgProprietaEntita& d) {
        // Twice the radius of 50. Measuring from the first vertex to the second, as for a line,
        // would give about 471.7 instead.
        EXPECT_DOUBLE_EQ(d.L, 100);
        QTest::mouseClick(d.radScala1100, Qt::LeftButton);
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    ASSERT_TRUE(u.has_value());
    EXPECT_DOUBLE_EQ(*u, 100);

    platform::RecordingHelp aiuto;
    Tara(&cerchio, [](TFormDlgProprietaEntita& d) {
        QTest::mouseClick(d.HelpBtn, Qt::LeftButton);
        QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
    });
    // The whole list is compared, so a second help request would fail as well as a wrong topic.
    // The help button must also leave the dialog open for the Cancel that follows it.
    EXPECT_EQ(aiuto.Topics(), std::vector<int>{511});
}

TEST(ListaMolecole, CheckBoxesEditTheFlagsAndApplyCarriesThemIntoTheColours) {
    TPaintVettoriale1 pittore;
    std::list<TMolecolaRec> molecole(3);
    const char* nomi[] = {"muri", "porte", "un nome molto più lungo di venticinque"};
    int i = 0;
    for (TMolecolaRec& m : molecole) {
        m.Nome = nomi[i++];
        m.Colore = 5;
    }
    // List nodes keep their addresses when relinked, so this pointer identifies the molecule
    // itself after a move. Reordering by copying contents between nodes would fail the checks on
    // it below.
    const TMolecolaRec* primo = &molecole.front();
    ScriptedDialogs dialoghi(FailTest);
    dialoghi.Expect<TFormDlgListaMolecole>([&](TFormDlgListaMolecole& d) {
        EXPECT_EQ(d.Tag, TFormDlgListaMolecole::kPreimpostato);
        ASSERT_EQ(d.OvcTable1->rowCount(), 3);
        EXPECT_TRUE(d.OvcTable1->isVisibleTo(&d));
        EXPECT_EQ(d.OvcTable1->item(2, 0)->text(), "2");
        // The cut falls after 25 characters, not bytes: the accented letter counts as one.
        EXPECT_EQ(d.OvcTable1->item(2, 1)->text(), "un nome molto più lungo d");
        // The move buttons are not offered in this mode, so the test calls their handlers directly
        // further down.
        EXPECT_FALSE(d.btnIncMolecola->isVisibleTo(&d));
        d.OvcTable1->item(1, 2)->setCheckState(Qt::Unchecked);
        // The flag at once, the colour only after "Applica".
        EXPECT_EQ(std::next(molecole.begin())->Visibile, 0);
        EXPECT_EQ(std::next(molecole.begin())->Colore, 5);
        QTest::mouseClick(d.btnApplica, Qt::LeftButton);
        EXPECT_EQ(std::next(molecole.begin())->Colore, -5);
        EXPECT_EQ(molecole.front().Colore, 5);
        // "molecola +" on row 0: the first molecule goes one place down.
        d.OvcTable1->setCurrentCell(0, 2);
        d.btnIncMolecolaClick();
        EXPECT_EQ(&*std::next(molecole.begin()), primo);
        // The selection follows the moved molecule. The next call works on the current row, so
        // this is what lets it bring the same molecule back up.
        EXPECT_EQ(d.OvcTable1->currentRow(), 1);
        EXPECT_EQ(d.OvcTable1->item(1, 1)->text(), "muri");
        d.btnDecMolecolaClick();
        d.btnDecMolecolaClick(); // row 0: nothing
        EXPECT_EQ(&molecole.front(), primo);
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    EXPECT_TRUE(EseguiListaMolecole(molecole, pittore));

    // An empty layer: no table; "Applica" only repaints; Cancel gives false.
    std::list<TMolecolaRec> vuota;
    dialoghi.Expect<TFormDlgListaMolecole>([&](TFormDlgListaMolecole& d) {
        EXPECT_EQ(d.OvcTable1->rowCount(), 0);
        EXPECT_FALSE(d.OvcTable1->isVisibleTo(&d));
        QTest::mouseClick(d.btnApplica, Qt::LeftButton);
        QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
    });
    EXPECT_FALSE(EseguiListaMolecole(vuota, pittore));
}

TEST(ProgressoDXF, TheMeterFollowsEveryChangeOfThePercentage) {
    ApriProgressoDXF(1000);
    // The window is reached through this global pointer, which opening sets and closing clears;
    // the assert stops the test before the dereference.
    ASSERT_NE(FormEvoluzioneDXF, nullptr);
    TFormEvoluzioneDXF& f = *FormEvoluzioneDXF;
    EXPECT_EQ(f.windowTitle(), "Lettura DXF");
    EXPECT_EQ(f.size(), QSize(344, 110));
    EXPECT_TRUE(f.isVisible());
    // Not being modal, the window lets the caller carry on and report progress while it is shown.
    EXPECT_FALSE(f.isModal());
    EXPECT_TRUE(f.OvcMeter1->isVisible());
    EXPECT_FALSE(f.OvcMeter2->isVisible());
    EXPECT_FALSE(f.lbTot->isVisible());
    EXPECT_EQ(f.lbTot->text(), "1000");
    // Blocks worth far more than 5 points each still move the meter.
    const ProgressoLetturaDXF hook = ProgressoFinestraDXF();
    // The percentage is rounded to the nearest whole number with halves going up: 404 of 1000 is
    // 40.4 and shows 40, 405 is 40.5 and shows 41.
    for (const auto [letti, atteso] :
         {std::pair{3u, 0}, {400u, 40}, {404u, 40}, {405u, 41}, {1000u, 100}}) {
        hook(letti, 1000);
        EXPECT_EQ(f.OvcMeter1->value(), atteso) << letti;
    }
    // Opening again without closing first must start from zero, though the meter had reached 100.
    // The check goes through the global pointer because f was bound to the window of the first
    // opening.
    ApriProgressoDXF(10);
    EXPECT_EQ(FormEvoluzioneDXF->OvcMeter1->value(), 0);
    ChiudiProgressoDXF();
    EXPECT_EQ(FormEvoluzioneDXF, nullptr);
}
