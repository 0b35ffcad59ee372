/*
 * Paints a status bar as either one line of text or a row of fixed-width panels, and turns clicks
 * on the panels into calls of AlClic. The setters store their value and schedule a repaint, so
 * paintEvent works from stored state alone. Painting and hit testing both add up the panel widths
 * from the left edge, and must go on doing so alike for a click to reach the panel drawn under it.
 */
#include "ui/BarraStato.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

BarraStato::BarraStato(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PanelBottom"));
    setAutoFillBackground(true);
}

void BarraStato::ImpostaTestoSemplice(bool semplice) {
    testoSemplice_ = semplice;
    update();
}

void BarraStato::ImpostaTesto(const QString& testo) {
    testo_ = testo;
    update();
}

void BarraStato::ImpostaPannelli(std::vector<Pannello> pannelli) {
    pannelli_ = std::move(pannelli);
    update();
}

void BarraStato::ImpostaTestoPannello(int i, const QString& testo) {
    // An index outside 1..size is ignored, without a repaint.
    if (i < 1 || i > static_cast<int>(pannelli_.size())) return;
    pannelli_[static_cast<std::size_t>(i - 1)].Testo = testo;
    update();
}

int BarraStato::PannelloInX(const std::vector<Pannello>& pannelli, int x) {
    int somma = 0;
    const int n = std::min<int>(static_cast<int>(pannelli.size()), PannelliAttivi);
    for (int i = 0; i < n; ++i) {
        const int larghezza = pannelli[static_cast<std::size_t>(i)].Larghezza;
        // With widths 50 and 30, x = 50 gives panel 1, 51 to 80 panel 2, and 81 gives 0.
        if (somma <= x && x <= somma + larghezza) return i + 1;
        somma += larghezza;
    }
    return 0;
}

QSize BarraStato::sizeHint() const {
    return {200, fontMetrics().height() + 8};
}

void BarraStato::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor bordo = palette().color(QPalette::Mid);
    p.setPen(bordo);
    p.drawLine(0, 0, width(), 0);
    p.setPen(palette().color(QPalette::WindowText));
    if (testoSemplice_) {
        p.drawText(rect().adjusted(2, 1, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, testo_);
        return;
    }
    int x = 0;
    for (const Pannello& pannello : pannelli_) {
        const QRect r(x, 2, pannello.Larghezza - 2, height() - 3);
        p.setPen(bordo);
        p.drawRect(r);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, pannello.Testo);
        x += pannello.Larghezza;
    }
}

void BarraStato::mousePressEvent(QMouseEvent* event) {
    // Calling an empty std::function would throw, so a click without a handler ends here.
    if (testoSemplice_ || !AlClic) return;
    const int pannello = PannelloInX(pannelli_, event->position().toPoint().x());
    if (pannello != 0) AlClic(pannello, event->button());
}
