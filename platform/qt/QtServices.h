#pragma once
// The program's user-interface services on Qt: creates the Qt message, help, clock and
// document services and installs them while it lives (dialogs run through exec() unless a runner is
// installed). Needs a QApplication.

#include "QtClock.h"
#include "QtDocuments.h"
#include "QtHelp.h"
#include "QtMessages.h"

#include <string>

namespace platform::qt {

class QtServices {
public:
    QtServices();
    ~QtServices();
    QtServices(const QtServices&) = delete;
    QtServices& operator=(const QtServices&) = delete;

    // The help pages are read from this directory's help/ folder.
    void SetUtilitiesDirectory(std::string utilitiesDirectory);
    QtHelp& Help() { return help_; }

private:
    QtMessages messages_;
    QtHelp help_;
    QtClock clock_;
    QtDocuments documents_;
    MessageService* previousMessages_;
    HelpService* previousHelp_;
    Clock* previousClock_;
    DocumentService* previousDocuments_;
};

} // namespace platform::qt
