// The option group chosen by index.

#include "platform/qt/RadioGroup.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using platform::qt::RadioGroup;

TEST(RadioGroup, ChoosesByIndexAndTellsOnlyUserClicks) {
    RadioGroup group("Verso alimentazione", {"dall'ALTO", "dal BASSO", "ORIZZONTALE"});
    group.show();
    // The spy is connected before the first index change, so the zero count below covers all three
    // SetItemIndex calls, the out-of-range one included.
    QSignalSpy clicks(&group, &RadioGroup::itemClicked);

    EXPECT_EQ(group.title(), "Verso alimentazione");
    EXPECT_EQ(group.Count(), 3);
    EXPECT_EQ(group.Button(1)->text(), "dal BASSO");
    EXPECT_EQ(group.Button(3), nullptr);
    EXPECT_EQ(group.ItemIndex(), -1);

    group.SetItemIndex(2);
    EXPECT_EQ(group.ItemIndex(), 2);
    group.SetItemIndex(5); // outside the items: none chosen
    EXPECT_EQ(group.ItemIndex(), -1);
    group.SetItemIndex(0);
    EXPECT_EQ(clicks.count(), 0);

    // A click on the indicator chooses the item.
    QAbstractButton* basso = group.Button(1);
    // Half the height serves as both x and y: a button 20 pixels high is clicked at (10, 10), near
    // its left end however wide it is.
    const int centro = basso->height() / 2;
    QTest::mouseClick(basso, Qt::LeftButton, {}, QPoint(centro, centro));
    EXPECT_EQ(group.ItemIndex(), 1);
    // ASSERT ends the test here on a wrong count, because at(0) below needs a recorded signal.
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 1);
    EXPECT_FALSE(group.Button(0)->isChecked());
}
