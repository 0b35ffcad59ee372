/*
 * Makes a label behave as a link: its colour follows hover and enabled state, and a left press and
 * release inside its rectangle become one signal.
 */
#include "ui/LinkEtichetta.h"

#include <QMouseEvent>

LinkEtichetta::LinkEtichetta(const QString& testo, QWidget* parent) : QLabel(testo, parent) {
    QFont f = font();
    f.setUnderline(true);
    f.setPointSize(f.pointSize() + 2);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    Colora(false);
}

void LinkEtichetta::Colora(bool sopra) {
    // The disabled test comes first, so hovering cannot turn a greyed link red.
    const char* colore = !isEnabled() ? "#9098a4" : sopra ? "#d01010" : "#1c3e8c";
    setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colore));
}

void LinkEtichetta::enterEvent(QEnterEvent* evento) {
    Colora(true);
    QLabel::enterEvent(evento);
}

void LinkEtichetta::leaveEvent(QEvent* evento) {
    Colora(false);
    QLabel::leaveEvent(evento);
}

void LinkEtichetta::changeEvent(QEvent* evento) {
    if (evento->type() == QEvent::EnabledChange) Colora(false);
    QLabel::changeEvent(evento);
}

void LinkEtichetta::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() == Qt::LeftButton) premuto_ = true;
    QLabel::mousePressEvent(evento);
}

void LinkEtichetta::mouseReleaseEvent(QMouseEvent* evento) {
    // The flag is copied and cleared before clicked is emitted, so a slot that opens another
    // window leaves no press pending.
    const bool premuto = premuto_;
    if (evento->button() == Qt::LeftButton) premuto_ = false;
    if (evento->button() == Qt::LeftButton && premuto && isEnabled() &&
        rect().contains(evento->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(evento);
}
