#include "QtHelp.h"

#include "platform/Files.h"
#include "platform/Messaggi.h"

#include <QApplication>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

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
    // A modal dialog blocks every other window: opened from a dialog's help button, the help
    // window becomes that dialog's transient window, so that its links and scroll bar work
    // while the dialog is open (and it stays in front of it).
    window_->winId();
    QWidget* modale = QApplication::activeModalWidget();
    window_->windowHandle()->setTransientParent(modale ? modale->windowHandle() : nullptr);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace platform::qt
