#include "QtServices.h"

namespace platform::qt {

QtServices::QtServices()
    : previousMessages_(InstallMessageService(&messages_)),
      previousHelp_(InstallHelpService(&help_)), previousClock_(InstallClock(&clock_)),
      previousDocuments_(InstallDocumentService(&documents_)) {}

QtServices::~QtServices() {
    InstallDocumentService(previousDocuments_);
    InstallClock(previousClock_);
    InstallHelpService(previousHelp_);
    InstallMessageService(previousMessages_);
}

void QtServices::SetUtilitiesDirectory(std::string utilitiesDirectory) {
    help_.SetUtilitiesDirectory(std::move(utilitiesDirectory));
}

} // namespace platform::qt
