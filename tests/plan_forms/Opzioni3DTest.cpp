// "Opzioni 3D" alone: the angles stored in the plan options and applied at once.

#include "plan/forms/FormOpzioni3D.h"

#include "model/OpzioniPianta.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <vector>

// Drives the dialog through its widgets and watches two outputs: the options object it edits in
// place, and the list of views its callback appends. A spinner step has to reach both at once,
// with no confirming button.
TEST(Opzioni3D, ChangesAreStoredAndDefaultShows345And345AndReprojects) {
    OpzioniPianta o;
    o.Rotazione3D = 10;
    o.Elevazione3D = 20;
    o.Prospettiva3D = 40;
    o.TerzoAngolo3D = 7;
    std::vector<std::array<int, 4>> viste;
    TFormOpzioni3D w(o, [&](const OpzioniPianta& v) {
        viste.push_back({v.Rotazione3D, v.Prospettiva3D, v.Elevazione3D, v.TerzoAngolo3D});
    });
    w.show();
    EXPECT_EQ(w.fldRotazione->value(), 10);
    EXPECT_EQ(w.fldElevazione->value(), 20);
    // Loading the stored angles into the fields must not count as a change.
    EXPECT_TRUE(viste.empty());
    // One step up on the rotation's spinner.
    w.fldRotazione->setFocus();
    QTest::keyClick(w.fldRotazione, Qt::Key_Up);
    EXPECT_EQ(o.Rotazione3D, 11);
    ASSERT_EQ(viste.size(), 1u);
    EXPECT_EQ(viste.back(), (std::array<int, 4>{11, 40, 20, 7}));
    // The spinner wraps.
    w.fldElevazione->setValue(359);
    w.fldElevazione->setFocus();
    QTest::keyClick(w.fldElevazione, Qt::Key_Up);
    EXPECT_EQ(o.Elevazione3D, 0);

    // The steps above report views too, so the list is emptied to count the default button's
    // alone: two fields change, yet one view is expected.
    viste.clear();
    QTest::mouseClick(w.btnDefault, Qt::LeftButton);
    EXPECT_EQ(w.fldRotazione->value(), 345);
    EXPECT_EQ(w.fldElevazione->value(), 345);
    ASSERT_EQ(viste.size(), 1u);
    EXPECT_EQ(viste.back(), (std::array<int, 4>{345, 15, 345, 0}));
}
