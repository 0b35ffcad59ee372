/*
 * Paints a borrowed picture at its own size and passes mouse events to whichever callbacks are
 * set.
 */
#include "ui/PaintBoxSchema.h"

#include <QMouseEvent>
#include <QPainter>

PaintBoxSchema::PaintBoxSchema(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaintSch"));
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    // Qt does not erase the background before painting, so paintEvent fills the box white when
    // there is no picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBoxSchema::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (immagine_ && !immagine_->isNull())
        p.drawImage(0, 0, *immagine_);
    else
        p.fillRect(rect(), Qt::white);
}

void PaintBoxSchema::mousePressEvent(QMouseEvent* evento) {
    if (AlPremere) AlPremere(evento);
}

void PaintBoxSchema::mouseMoveEvent(QMouseEvent* evento) {
    if (AlMuovere) AlMuovere(evento);
}

void PaintBoxSchema::mouseReleaseEvent(QMouseEvent* evento) {
    if (AlRilasciare) AlRilasciare(evento);
}

void PaintBoxSchema::leaveEvent(QEvent* evento) {
    if (AlUscire) AlUscire();
    QWidget::leaveEvent(evento);
}
