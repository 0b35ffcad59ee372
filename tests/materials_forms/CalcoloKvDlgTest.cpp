/*
 * Drives the Kv calculator dialog through scripted callbacks. A test first queues what to do in
 * the dialog with Expect, then calls EseguiCalcoloKv, which opens the dialog and runs that script
 * before it returns. The outcome is read from the return value and from the double passed by
 * reference.
 */
#include "support_qt/Failures.h"

#include "materials/forms/CalcoloKvDlg.h"
#include "platform/qt/DialogRunner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using platform::qt::ScriptedDialogs;

TEST(CalcoloKvDlgTest, KvFromFlowAndPressureDrop) {
    ScriptedDialogs dialoghi{FailTest};
    struct Caso {
        const char* portata;
        const char* perdite;
        const char* etichetta;
        double kv;
    };
    // Kv = Q / 10 / sqrt(Dp): 1000 / 10 / 50 = 2.00; 450 / 10 / sqrt(900) = 1.50.
    const Caso casi[] = {{"1000", "2500", "2.00", 2.0},
                         {"450,00", "900", "1.50", 1.5},
                         {"1000", "0", "", 0.0},
                         {"0", "2500", "", 0.0},
                         {"", "", "", 0.0}};
    for (const Caso& c : casi) {
        // No case yields 7, so a 0 afterwards proves that the dialog wrote the result and did not
        // just leave the variable alone.
        double kv = 7.0;
        dialoghi.Expect<TCalcoloKvDlg>([&](TCalcoloKvDlg& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Calcolo kv"));
            EXPECT_TRUE(d.lbpKv->text().isEmpty());
            d.fldPortata->setText(QString::fromUtf8(c.portata));
            d.fldPerdite->setText(QString::fromUtf8(c.perdite));
            // Read before OK is clicked: the label must follow the text of the fields, and stay
            // empty when flow or pressure drop is zero or missing.
            EXPECT_EQ(d.lbpKv->text(), QString::fromUtf8(c.etichetta)) << c.portata;
            d.OKBtn->click();
        });
        // Confirming hands back the Kv, 0 when it could not be computed.
        EXPECT_TRUE(EseguiCalcoloKv(kv)) << c.portata;
        EXPECT_DOUBLE_EQ(kv, c.kv) << c.portata;
    }
}

TEST(CalcoloKvDlgTest, CancelLeavesTheValue) {
    ScriptedDialogs dialoghi{FailTest};
    double kv = 3.25;
    dialoghi.Expect<TCalcoloKvDlg>([](TCalcoloKvDlg& d) {
        d.fldPortata->setText(QStringLiteral("1000"));
        d.fldPerdite->setText(QStringLiteral("2500"));
        // The two fields would give 2.00, so a Cancel that still stored its result would show up
        // against 3.25.
        d.CancelBtn->click();
    });
    EXPECT_FALSE(EseguiCalcoloKv(kv));
    EXPECT_DOUBLE_EQ(kv, 3.25);
}
