// "Rotazione" alone: the angle chosen or typed reaches the editor's rotation.

#include "plan/forms/DlgRotazioneTerminale.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

// Collects the angles the window hands to its callback as the button is clicked, first with listed
// entries and then with typed text. The text is converted at each click, so one window serves all
// the cases in turn.
TEST(RotazioneTerminale, TheComboTextAsAnIntegerTurnsTheTerminal) {
    std::vector<int> ruotati;
    TDlgRotazioneTerminale w([&](int angolo) { ruotati.push_back(angolo); });
    w.show();
    EXPECT_FALSE(w.isModal());
    EXPECT_EQ(w.windowTitle(), "Rotazione");
    EXPECT_EQ(w.cmbAngoloRotazione->count(), 6);
    EXPECT_EQ(w.cmbAngoloRotazione->currentText(), "-90");
    QTest::mouseClick(w.BtnRotate, Qt::LeftButton);
    w.cmbAngoloRotazione->setCurrentIndex(4);
    QTest::mouseClick(w.BtnRotate, Qt::LeftButton);
    // Typed: an integer turns, anything else does nothing.
    for (const char* testo : {"45", "quaranta", "12.5", ""}) {
        w.cmbAngoloRotazione->lineEdit()->selectAll();
        QTest::keyClick(w.cmbAngoloRotazione->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(w.cmbAngoloRotazione->lineEdit(), testo);
        QTest::mouseClick(w.BtnRotate, Qt::LeftButton);
    }
    // The untouched combo gives -90, index 4 gives 180 and "45" gives 45; "quaranta", "12.5" and
    // the empty text add no entry, not even a 0 or a 12.
    EXPECT_EQ(ruotati, (std::vector<int>{-90, 180, 45}));
}
