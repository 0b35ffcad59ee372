#include "TastoAiuto.h"

#include "platform/Command.h"
#include "platform/Help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace platform::qt {

namespace {

// Watches the keys of the whole application for those aimed at one window. A key shortcut
// would not do: a tool window shares its parent window's shortcuts, so its F1 and the
// frame's would be ambiguous and neither would run.
class FiltroAiuto : public QObject {
public:
    FiltroAiuto(QWidget& finestra, int contesto, std::string sezione)
        : QObject(&finestra), finestra_(finestra), contesto_(contesto),
          sezione_(std::move(sezione)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if (tipo != QEvent::ShortcutOverride && tipo != QEvent::KeyPress) return false;
        const auto* tasto = static_cast<QKeyEvent*>(evento);
        if (tasto->key() != Qt::Key_F1 || tasto->modifiers() != Qt::NoModifier) return false;
        const auto* w = qobject_cast<QWidget*>(oggetto);
        if (!w || w->window() != &finestra_) return false;
        if (tipo == QEvent::ShortcutOverride) {
            // The key is the window's: no shortcut takes it.
            evento->accept();
            return true;
        }
        const int contesto = contesto_;
        const std::string sezione = sezione_;
        RunCommand([contesto, sezione] { ShowHelp(contesto, sezione); });
        return true;
    }

private:
    QWidget& finestra_;
    int contesto_;
    std::string sezione_;
};

} // namespace

void TastoAiuto(QWidget& finestra, int contesto, std::string sezione) {
    new FiltroAiuto(finestra, contesto, std::move(sezione));
}

} // namespace platform::qt
