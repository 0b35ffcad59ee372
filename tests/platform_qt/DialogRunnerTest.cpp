// The dialog runner: scripts drive dialogs the way a user would, with no event loop.

#include "support_qt/Failures.h"

#include "platform/qt/DialogRunner.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using platform::qt::RunDialog;
using platform::qt::ScriptedDialogs;

namespace {

// A dialog whose OK refuses an empty name and stays open.
class NameDialog : public QDialog {
    Q_OBJECT
public:
    NameDialog() {
        setWindowTitle("Nome");
        edit = new QLineEdit(this);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        ok = buttons->button(QDialogButtonBox::Ok);
        cancel = buttons->button(QDialogButtonBox::Cancel);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            if (!edit->text().isEmpty()) accept();
        });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edit);
        layout->addWidget(buttons);
    }
    QLineEdit* edit;
    QPushButton* ok;
    QPushButton* cancel;
};

} // namespace

TEST(ScriptedDialogs, TheResultIsWhatTheDialogsButtonsDecided) {
    struct Case {
        const char* name;
        std::function<void(NameDialog&)> script;
        int result;
        bool openAfterOk; // whether a first OK left the dialog open
    };
    const Case cases[] = {
        {"OK with a name",
         [](NameDialog& d) {
             d.edit->setText("Casa");
             d.ok->click();
         },
         QDialog::Accepted, false},
        {"Cancel",
         [](NameDialog& d) {
             d.edit->setText("Casa");
             d.cancel->click();
         },
         QDialog::Rejected, false},
        {"OK refused, then Cancel",
         [](NameDialog& d) {
             d.ok->click();
             EXPECT_TRUE(d.isVisible());
             d.cancel->click();
         },
         QDialog::Rejected, true},
        {"left open by the script", [](NameDialog& d) { d.edit->setText("Casa"); },
         QDialog::Rejected, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs(FailTest);
        dialogs.Expect<NameDialog>([&](NameDialog& d) {
            EXPECT_TRUE(d.isVisible());
            c.script(d);
        });
        NameDialog dialog;
        EXPECT_EQ(RunDialog(dialog), c.result);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialogs.Shown(), 1);
    }
}

TEST(ScriptedDialogs, DialogsOpenedFromADialogTakeTheNextScript) {
    ScriptedDialogs dialogs(FailTest);
    QString typed;
    dialogs
        .Expect<NameDialog>([&](NameDialog& d) {
            QInputDialog inner(&d);
            if (RunDialog(inner) == QDialog::Accepted) d.edit->setText(inner.textValue());
            d.ok->click();
        })
        .Expect<QInputDialog>([](QInputDialog& inner) {
            inner.setTextValue("Villa");
            inner.accept();
        });
    NameDialog dialog;
    EXPECT_EQ(RunDialog(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.edit->text(), "Villa");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST(ScriptedDialogs, ReportsDialogsTheTestDidNotExpect) {
    Complaints complaints;
    {
        ScriptedDialogs dialogs(complaints.Handler());
        NameDialog unexpected;
        EXPECT_EQ(RunDialog(unexpected), QDialog::Rejected);

        bool ran = false;
        dialogs.Expect<QInputDialog>([&](QInputDialog&) { ran = true; });
        NameDialog wrongClass;
        EXPECT_EQ(RunDialog(wrongClass), QDialog::Rejected);
        EXPECT_FALSE(ran);

        dialogs.Expect([](QDialog&) {});
    }
    ASSERT_EQ(complaints.list.size(), 3u);
    EXPECT_NE(complaints.list[0].find("unexpected dialog"), std::string::npos);
    EXPECT_NE(complaints.list[0].find("\"Nome\""), std::string::npos);
    EXPECT_NE(complaints.list[1].find("QInputDialog"), std::string::npos);
    EXPECT_NE(complaints.list[2].find("never shown"), std::string::npos);
}

// A modal dialog run while another window kept above the others is shown (the splash, a tool
// window) is kept above too while it runs, or it would open under that window, unseen; it
// is as it was afterwards, and nothing changes without such a window.
TEST(RunDialog, ADialogComesAboveAWindowKeptOnTop) {
    struct Case {
        const char* name;
        bool windowOnTop; // another window kept on top is shown
        bool dialogOnTop; // the dialog is kept on top of its own
        bool aboveWhileRun;
    };
    const Case cases[] = {
        {"a splash is shown", true, false, true},
        {"nothing kept on top", false, false, false},
        {"the dialog is kept on top itself", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget splash(nullptr, Qt::Dialog | Qt::FramelessWindowHint |
                                    (c.windowOnTop ? Qt::WindowStaysOnTopHint : Qt::Widget));
        splash.show();
        NameDialog dialog;
        if (c.dialogOnTop) dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        ScriptedDialogs dialogs(FailTest);
        bool above = false;
        dialogs.Expect([&](QDialog& d) {
            above = d.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            d.accept();
        });
        EXPECT_EQ(RunDialog(dialog), QDialog::Accepted);
        EXPECT_EQ(above, c.aboveWhileRun);
        EXPECT_EQ(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.dialogOnTop);
    }
    // A hidden window kept on top is no reason.
    QWidget hidden(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    NameDialog dialog;
    ScriptedDialogs dialogs(FailTest);
    dialogs.Expect([](QDialog& d) { EXPECT_FALSE(d.windowFlags() & Qt::WindowStaysOnTopHint); });
    RunDialog(dialog);
}

#include "DialogRunnerTest.moc"
