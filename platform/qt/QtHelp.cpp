#include "QtHelp.h"

#include "platform/Files.h"
#include "platform/Messaggi.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform::qt {

QRect QtHelp::PlaceBeside(const QRect& owner, const QRect& screen, bool dialog) {
    // Wide enough for the pages' tables, never wider than half the screen.
    const int wide = std::min(720, std::max(320, screen.width() / 2));
    // A window that is no dialog but small is placed as a dialog is.
    const bool large = owner.width() > screen.width() / 2 || owner.height() > screen.height() / 2;
    QRect r;
    if (!dialog && large) {
        // The frame keeps its menu and tool bars in view: the help starts below them and takes
        // its right side.
        const int top = owner.top() + std::min(110, owner.height() / 4);
        const int height = std::max(240, owner.bottom() - top - 40);
        r = QRect(owner.right() - wide - 8, top, wide, height);
    } else {
        // A dialog keeps its whole face, however large: the help goes beside it, on the side
        // with more room, as high as the dialog's top allows, and no wider than that side's
        // room (down to a readable 320 pixels, below which it must overlap).
        const int height = std::min(screen.height() - 40, std::max(480, owner.height()));
        const int roomRight = screen.right() - (owner.right() + 8);
        const int roomLeft = owner.left() - 8 - screen.left();
        const bool right = roomRight >= wide || roomRight >= roomLeft;
        const int width = std::clamp(right ? roomRight : roomLeft, std::min(320, wide), wide);
        const int left = right ? owner.right() + 8 : owner.left() - width - 8;
        r = QRect(left, owner.top(), width, height);
    }
    // Whole on the screen.
    r.moveLeft(
        std::clamp(r.left(), screen.left(), std::max(screen.left(), screen.right() - r.width())));
    r.moveTop(
        std::clamp(r.top(), screen.top(), std::max(screen.top(), screen.bottom() - r.height())));
    return r;
}

QtHelp::QtHelp(std::string utilitiesDirectory)
    : utilitiesDirectory_(std::move(utilitiesDirectory)) {}

QtHelp::~QtHelp() = default;

void QtHelp::SetUtilitiesDirectory(std::string utilitiesDirectory) {
    utilitiesDirectory_ = std::move(utilitiesDirectory);
}

void QtHelp::ShowTopic(int context, std::string_view section) {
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
        // Escape closes the help and leaves the window it was asked from as it was.
        auto* esci = new QShortcut(QKeySequence(Qt::Key_Escape), window_.get());
        esci->setContext(Qt::WindowShortcut);
        QObject::connect(esci, &QShortcut::activated, window_.get(), &QWidget::close);
    }
    QUrl pagina = QUrl::fromLocalFile(QString::fromStdString(path));
    if (!section.empty())
        pagina.setFragment(QString::fromUtf8(section.data(), qsizetype(section.size())));
    browser_->setSource(pagina);
    // A modal dialog blocks every other window: opened from a dialog's help button, the help
    // window becomes that dialog's transient window, so that its links and scroll bar work
    // while the dialog is open (and it stays in front of it).
    window_->winId();
    QWidget* modale = QApplication::activeModalWidget();
    window_->windowHandle()->setTransientParent(modale ? modale->windowHandle() : nullptr);
    // Opened, it goes beside the window it was asked from, inside its area, never over its
    // menus; once shown it stays where the user put it.
    if (!window_->isVisible()) {
        QWidget* owner = modale ? modale : QApplication::activeWindow();
        if (owner == window_.get()) owner = nullptr;
        QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            const bool dialog = owner && (owner == modale || qobject_cast<QDialog*>(owner));
            const QRect place = PlaceBeside(owner ? owner->frameGeometry()
                                                  : area.adjusted(area.width() / 4, 0, 0, 0),
                                            area, dialog);
            window_->resize(place.size());
            window_->move(place.topLeft());
        }
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace platform::qt
