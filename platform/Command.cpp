/*
 * Runs a command and turns whatever it throws into an Italian message, shown in the error box or,
 * when the box itself fails, written to the error stream. The caller learns the outcome only from
 * the returned bool.
 */
#include "Command.h"

#include "Files.h"
#include "Messaggi.h"

#include <iostream>

namespace platform {

namespace {

// Shows the error box; a failure while showing it must not escape either.
void ShowError(const std::string& text) noexcept {
    // The function is noexcept, so an exception leaving it would end the program.
    try {
        Messaggi(text, MessageKind::Error);
    } catch (...) {
        std::cerr << text << '\n';
    }
}

} // namespace

std::string ErrorText(const IoError& error) {
    return "Errore nell'accesso a un file.\nFile: " + NativePath(error.path()) +
           "\nOperazione: " + error.operation() + "\nCausa: " + error.reason();
}

std::string ErrorText(const std::exception& error) {
    return "Si è verificato un errore imprevisto; il comando è stato interrotto.\n" +
           std::string(error.what());
}

std::string UnknownErrorText() {
    return "Si è verificato un errore imprevisto; il comando è stato interrotto.";
}

bool RunCommand(const std::function<void()>& command) {
    std::string text;
    try {
        command();
        return true;
    } catch (const IoError& e) {
        text = ErrorText(e);
    } catch (const std::exception& e) {
        text = ErrorText(e);
    } catch (...) {
        text = UnknownErrorText();
    }
    // Shown after the catch blocks, when the exception has already been released and only its text
    // is kept.
    ShowError(text);
    return false;
}

} // namespace platform
