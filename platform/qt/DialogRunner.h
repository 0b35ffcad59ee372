#pragma once
// Running modal dialogs.
//
// Every Esegui... function shows its dialog through RunDialog. In the program that is
// QDialog::exec(); a test installs ScriptedDialogs, whose scripts receive each dialog shown,
// fill its fields and press its buttons, with no event loop and no waiting.

#include <QDialog>

#include <deque>
#include <functional>
#include <string>

namespace platform::qt {

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Shows the dialog modally and returns its result code.
    virtual int Run(QDialog& dialog) = 0;
};

// Installs a runner (nullptr restores exec()) and returns the one it replaces.
DialogRunner* InstallDialogRunner(DialogRunner* runner);

// Runs a dialog through the installed runner and returns its result (QDialog::Accepted,
// QDialog::Rejected or the code given to done()). While another window kept above the others
// is shown (the splash, a tool window), the dialog is kept above too for as long as it runs:
// a modal dialog under such a window could be neither seen nor answered.
int RunDialog(QDialog& dialog);

// A runner for tests. Each dialog shown takes the next script: the dialog is shown, the
// script drives it, and the result is whatever the dialog's own buttons decided. A dialog
// still open when its script ends is rejected. A dialog with no script waiting, or of
// another class than the script wants, is reported through the failure handler and
// rejected; scripts left over are reported on destruction. Installs itself while it lives.
class ScriptedDialogs : public DialogRunner {
public:
    using Script = std::function<void(QDialog&)>;
    using FailureHandler = std::function<void(const std::string&)>;

    explicit ScriptedDialogs(FailureHandler onFailure);
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    ScriptedDialogs& Expect(Script script);

    // The next dialog must be a D; the script receives it as such.
    template <typename D, typename F> ScriptedDialogs& Expect(F script) {
        return Expect([this, script = std::move(script)](QDialog& dialog) {
            if (D* typed = qobject_cast<D*>(&dialog))
                script(*typed);
            else
                Fail(dialog, std::string("a dialog of class ") + D::staticMetaObject.className());
        });
    }

    int Run(QDialog& dialog) override;

    std::size_t Pending() const { return scripts_.size(); }
    int Shown() const { return shown_; }

private:
    void Fail(const QDialog& dialog, const std::string& expected);

    FailureHandler onFailure_;
    std::deque<Script> scripts_;
    int shown_ = 0;
    DialogRunner* previous_;
};

} // namespace platform::qt
