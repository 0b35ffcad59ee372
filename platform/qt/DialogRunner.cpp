#include "DialogRunner.h"

namespace platform::qt {

namespace {

DialogRunner* installed = nullptr;

std::string Describe(const QDialog& dialog) {
    return std::string(dialog.metaObject()->className()) + " \"" +
           dialog.windowTitle().toStdString() + "\"";
}

} // namespace

DialogRunner* InstallDialogRunner(DialogRunner* runner) {
    DialogRunner* previous = installed;
    installed = runner;
    return previous;
}

int RunDialog(QDialog& dialog) {
    if (installed) return installed->Run(dialog);
    return dialog.exec();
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
    const Script script = std::move(scripts_.front());
    scripts_.pop_front();
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    script(dialog);
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
}

} // namespace platform::qt
