/*
 * Sends modal dialogs to one process-wide runner, or to exec() when none is installed.
 * ScriptedDialogs takes that slot in its constructor and puts the earlier runner back in its
 * destructor, so nested instances must end in reverse order. Its scripts are used first in, first
 * out.
 */
#include "DialogRunner.h"

#include <QApplication>

namespace platform::qt {

namespace {

DialogRunner* installed = nullptr;

std::string Describe(const QDialog& dialog) {
    return std::string(dialog.metaObject()->className()) + " \"" +
           dialog.windowTitle().toStdString() + "\"";
}

// Whether a window other than the dialog is shown and kept above the others.
bool AnotherWindowOnTop(const QDialog& dialog) {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != &dialog && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    return false;
}

} // namespace

DialogRunner* InstallDialogRunner(DialogRunner* runner) {
    DialogRunner* previous = installed;
    installed = runner;
    return previous;
}

int RunDialog(QDialog& dialog) {
    // A dialog that already carries the flag takes the plain path, so the cleanup below cannot
    // strip a flag its owner set.
    const bool above =
        !dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint) && AnotherWindowOnTop(dialog);
    if (!above) return installed ? installed->Run(dialog) : dialog.exec();
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    struct Restore {
        QDialog& dialog;
        ~Restore() { dialog.setWindowFlag(Qt::WindowStaysOnTopHint, false); }
    } restore{dialog};
    return installed ? installed->Run(dialog) : dialog.exec();
}

ScriptedDialogs::ScriptedDialogs(FailureHandler onFailure)
    : onFailure_(std::move(onFailure)), previous_(InstallDialogRunner(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    InstallDialogRunner(previous_);
    if (!scripts_.empty())
        onFailure_(std::to_string(scripts_.size()) + " dialog(s) expected but never shown");
}

ScriptedDialogs& ScriptedDialogs::Expect(Script script) {
    scripts_.push_back(std::move(script));
    return *this;
}

void ScriptedDialogs::Fail(const QDialog& dialog, const std::string& expected) {
    onFailure_("dialog " + Describe(dialog) + " shown where " + expected + " was expected");
}

int ScriptedDialogs::Run(QDialog& dialog) {
    ++shown_;
    if (scripts_.empty()) {
        onFailure_("unexpected dialog " + Describe(dialog));
        return QDialog::Rejected;
    }
    // Taken off the queue before it runs: a script that opens another dialog through RunDialog
    // gets the next script, not itself again.
    const Script script = std::move(scripts_.front());
    scripts_.pop_front();
    // A script that only hides the dialog, without done(), then yields Rejected instead of a code
    // from an earlier use.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    script(dialog);
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
}

} // namespace platform::qt
