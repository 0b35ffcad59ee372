// The molecule list's check boxes, one row each: the box of one row alone shows or hides that
// molecule and no other, at once in its flag and, after "Applica", in its colour's sign; the
// first, middle and last rows alike.

#include "drawing/view/FormDlgListaMolecole.h"

#include "drawing/PaintVettoriale1.h"
#include "platform/qt/DialogRunner.h"
#include "support_qt/Failures.h"

#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <list>
#include <string>

using platform::qt::ScriptedDialogs;

namespace {

// The flags and colours of the list, "flag:colour" each.
std::string Stato(const std::list<TMolecolaRec>& molecole) {
    std::string s;
    for (const TMolecolaRec& m : molecole)
        s += std::to_string(m.Visibile) + ":" + std::to_string(m.Colore) + " ";
    return s;
}

TEST(CampiListaMolecole, EachRowsBoxShowsOrHidesItsOwnMoleculeOnly) {
    TPaintVettoriale1 pittore;
    ScriptedDialogs dialoghi(FailTest);
    struct Caso {
        int riga;
        bool applica;
        const char* atteso;
    };
    // Four molecules: visible in colours 1, 2 and 4, the third hidden in colour 3.
    const Caso casi[] = {
        {0, false, "0:1 1:2 0:-3 1:4 "}, {0, true, "0:-1 1:2 0:-3 1:4 "},
        {1, false, "1:1 0:2 0:-3 1:4 "}, {1, true, "1:1 0:-2 0:-3 1:4 "},
        {2, false, "1:1 1:2 1:-3 1:4 "}, {2, true, "1:1 1:2 1:3 1:4 "},
        {3, false, "1:1 1:2 0:-3 0:4 "}, {3, true, "1:1 1:2 0:-3 0:-4 "},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.riga) + (c.applica ? " with Applica" : ""));
        std::list<TMolecolaRec> molecole(4);
        int i = 0;
        for (TMolecolaRec& m : molecole) {
            ++i;
            m.Nome = "molecola " + std::to_string(i);
            m.Visibile = i == 3 ? 0 : 1;
            m.Colore = i == 3 ? -3 : i;
        }
        dialoghi.Expect<TFormDlgListaMolecole>([&](TFormDlgListaMolecole& d) {
            QTableWidgetItem* casella = d.OvcTable1->item(c.riga, 2);
            ASSERT_NE(casella, nullptr);
            casella->setCheckState(casella->checkState() == Qt::Checked ? Qt::Unchecked
                                                                        : Qt::Checked);
            if (c.applica) QTest::mouseClick(d.btnApplica, Qt::LeftButton);
            QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        });
        EXPECT_TRUE(EseguiListaMolecole(molecole, pittore));
        EXPECT_EQ(Stato(molecole), c.atteso);
    }
}

} // namespace
