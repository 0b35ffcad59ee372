#include "platform/qt/Massimizzata.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace platform::qt {

namespace {

// A frame this close to the screen's height counts as filling it (the window manager's
// borders).
constexpr int kTolleranza = 8;

class GuardiaMassimizzata : public QObject {
public:
    GuardiaMassimizzata(QWidget& finestra, QWindow& nativa)
        : QObject(&finestra), finestra_(finestra), nativa_(nativa) {
        nativa_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (oggetto != &nativa_ || evento->type() != QEvent::Expose || !nativa_.isExposed())
            return false;
        nativa_.removeEventFilter(this);
        deleteLater();
        const QScreen* schermo = nativa_.screen();
        if (!schermo || finestra_.isMinimized() ||
            finestra_.frameGeometry().height() >= schermo->availableGeometry().height() - kTolleranza)
            return false;
        // Qt may still hold the state as maximized: through the normal state, so that the
        // request reaches the window manager.
        finestra_.setWindowState(Qt::WindowNoState);
        finestra_.showMaximized();
        return false;
    }

private:
    QWidget& finestra_;
    QWindow& nativa_;
};

} // namespace

void MassimizzaAllaRiesposizione(QWidget& finestra) {
    if (QWindow* nativa = finestra.windowHandle()) new GuardiaMassimizzata(finestra, *nativa);
}

} // namespace platform::qt
