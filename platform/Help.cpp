/*
 * Sends help requests through one shared service pointer, with an Italian message box as the
 * fallback when no service is installed.
 */
#include "Help.h"

#include "Files.h"
#include "Messaggi.h"

namespace platform {

namespace {

HelpService* installed = nullptr;

} // namespace

HelpService* InstallHelpService(HelpService* service) {
    HelpService* previous = installed;
    installed = service;
    return previous;
}

void ShowHelp(int context, std::string_view section) {
    if (installed)
        installed->ShowTopic(context, section);
    else
        Messaggi(MissingHelpText(context), MessageKind::Information);
}

std::string HelpPagePath(std::string_view utilitiesDirectory, int context) {
    return JoinPath(utilitiesDirectory, "help/" + std::to_string(context) + ".html");
}

std::string MissingHelpText(int context) {
    return "La guida non ha una pagina per questo argomento (contesto " + std::to_string(context) +
           ").";
}

RecordingHelp::RecordingHelp() : previous_(InstallHelpService(this)) {}

// Puts back the service found at construction, so nested recorders must be destroyed in reverse
// order of creation; otherwise the pointer would be left on a destroyed one.
RecordingHelp::~RecordingHelp() {
    InstallHelpService(previous_);
}

} // namespace platform
