#include "QtHelp.h"

#include "platform/Files.h"
#include "platform/Messaggi.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace platform::qt {

QtHelp::QtHelp(std::string utilitiesDirectory)
    : utilitiesDirectory_(std::move(utilitiesDirectory)) {}

QtHelp::~QtHelp() = default;

void QtHelp::SetUtilitiesDirectory(std::string utilitiesDirectory) {
    utilitiesDirectory_ = std::move(utilitiesDirectory);
}

void QtHelp::ShowTopic(int context) {
    const std::string path = ResolvePath(HelpPagePath(utilitiesDirectory_, context));
    if (!FileExists(path)) {
        Messaggi(MissingHelpText(context), MessageKind::Information);
        return;
    }
    if (!window_) {
        window_ = std::make_unique<QWidget>();
        window_->setWindowTitle(QStringLiteral("Guida"));
        window_->resize(640, 480);
        browser_ = new QTextBrowser(window_.get());
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser_);
    }
    browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace platform::qt
