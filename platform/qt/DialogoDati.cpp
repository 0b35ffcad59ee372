/*
 * Decides what Enter does in a dialog, at one of two points. While invioComeTab_ is on, a filter
 * on the whole application takes the key before the focused control sees it. Otherwise the key
 * arrives in keyPressEvent, and only if the control left it unused.
 */
#include "platform/qt/DialogoDati.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace platform::qt {

namespace {

bool Invio(const QKeyEvent& e) {
    return (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) &&
           !(e.modifiers() & (Qt::AltModifier | Qt::ControlModifier));
}

// Climbs through the parents because the key may be delivered to an inner widget of the text
// field, such as its viewport.
bool Memo(const QObject* o) {
    for (; o; o = o->parent())
        if (qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QTextEdit*>(o))
            return true;
    return false;
}

} // namespace

DialogoDati::DialogoDati(QWidget* parent) : QDialog(parent) {
    qApp->installEventFilter(this);
}

DialogoDati::~DialogoDati() {
    qApp->removeEventFilter(this);
}

void DialogoDati::ImpostaInvioComeTab(bool attivo) {
    invioComeTab_ = attivo;
    // Switching one mode off leaves the other alone, which is how both can be false.
    if (attivo) invioNormale_ = false;
}

void DialogoDati::ImpostaInvioNormale(bool attivo) {
    invioNormale_ = attivo;
    if (attivo) invioComeTab_ = false;
}

bool DialogoDati::eventFilter(QObject* oggetto, QEvent* evento) {
    if (invioComeTab_ && evento->type() == QEvent::KeyPress && oggetto->isWidgetType()) {
        auto* w = static_cast<QWidget*>(oggetto);
        const auto* e = static_cast<QKeyEvent*>(evento);
        // The filter sees the events of every window: isAncestorOf keeps it to controls in this
        // dialog's own window. Buttons are left out so that they handle Enter themselves.
        if (Invio(*e) && isAncestorOf(w) && !qobject_cast<QAbstractButton*>(w) && !Memo(w)) {
            focusNextPrevChild(!(e->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void DialogoDati::keyPressEvent(QKeyEvent* evento) {
    if (!invioComeTab_ && !invioNormale_ && Invio(*evento)) {
        // The dialog keys first: a default button takes the Enter.
        for (QPushButton* b : findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible() && b->isEnabled()) {
                QDialog::keyPressEvent(evento);
                return;
            }
        focusNextPrevChild(!(evento->modifiers() & Qt::ShiftModifier));
        return;
    }
    QDialog::keyPressEvent(evento);
}

} // namespace platform::qt
