#pragma once
// The program's user-interface services on Qt: creates the Qt message, help, clock and
// document services and installs them while it lives (dialogs run through exec() unless a runner is
// installed), and Qt's own Italian texts, so that its standard dialogs (file, print, printer
// set-up, font, colour, input) speak Italian whatever the system's locale, and every file
// dialog lists its files in Italian (ItalianFileDialog). Needs a QApplication.

#include "ItalianFileDialog.h"
#include "QtClock.h"
#include "QtDocuments.h"
#include "QtHelp.h"
#include "QtMessages.h"

#include <QString>
#include <QTranslator>

#include <string>

namespace platform::qt {

class QtServices {
public:
    // Qt's Italian texts are read from qtTranslations (the system's directory by default).
    explicit QtServices(const QString& qtTranslations = QtTranslationsDirectory());
    ~QtServices();
    QtServices(const QtServices&) = delete;
    QtServices& operator=(const QtServices&) = delete;

    // The help pages are read from this directory's help/ folder.
    void SetUtilitiesDirectory(std::string utilitiesDirectory);
    QtHelp& Help() { return help_; }
    // Whether Qt's Italian texts were found and installed.
    bool ItalianQt() const { return italianQt_; }

    // Loads Qt's Italian texts (qtbase_it.qm) from directory into translator; false when the
    // file is missing or unreadable, and then the dialogs keep Qt's English texts.
    static bool LoadItalianQt(QTranslator& translator, const QString& directory);
    // Where the system keeps Qt's translations.
    static QString QtTranslationsDirectory();

private:
    QTranslator italian_;
    bool italianQt_ = false;
    ItalianFileDialogs fileDialogs_;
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
