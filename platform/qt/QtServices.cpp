/*
 * Swaps the Qt services in for the lifetime of one object. The constructor keeps what each Install
 * call returns, and the destructor installs those pointers again, so objects of this class must
 * end in the reverse order of their creation.
 */
#include "QtServices.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace platform::qt {

// The service members are declared before the previous ones, so each is built before its address
// is installed.
QtServices::QtServices(const QString& qtTranslations)
    : previousMessages_(InstallMessageService(&messages_)),
      previousHelp_(InstallHelpService(&help_)), previousClock_(InstallClock(&clock_)),
      previousDocuments_(InstallDocumentService(&documents_)) {
    // Without the file (a machine not yet set up) the program still runs, in Qt's English.
    italianQt_ =
        LoadItalianQt(italian_, qtTranslations) && QCoreApplication::installTranslator(&italian_);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(&fileDialogs_);
}

// Undoes the constructor backwards while the members still exist; nothing installed here may
// outlive them.
QtServices::~QtServices() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(&fileDialogs_);
    if (italianQt_) QCoreApplication::removeTranslator(&italian_);
    InstallDocumentService(previousDocuments_);
    InstallClock(previousClock_);
    InstallHelpService(previousHelp_);
    InstallMessageService(previousMessages_);
}

bool QtServices::LoadItalianQt(QTranslator& translator, const QString& directory) {
    return translator.load(QStringLiteral("qtbase_it"), directory);
}

QString QtServices::QtTranslationsDirectory() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void QtServices::SetUtilitiesDirectory(std::string utilitiesDirectory) {
    help_.SetUtilitiesDirectory(std::move(utilitiesDirectory));
}

} // namespace platform::qt
