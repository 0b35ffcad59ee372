/*
 * Builds a small frameless wait window and lets a running job push a caption, a level text and a
 * percentage into it through the FinestraAttesa overrides. Each override changes one widget and
 * repaints at once, so the display keeps up even while the job holds the event loop.
 */
#include "reports/forms/FormFinAttesaCAD.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TFormFinAttesaCAD::TFormFinAttesaCAD(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName("FormFinAttesaCAD");
    setWindowTitle(QStringLiteral("Attendere"));
    setFixedSize(284, 81);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(2);
    Label1 = new QLabel(QString::fromStdString(Didascalia), this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    // Hidden explicitly, so showing the window later does not bring this label up with its
    // siblings.
    Label2->hide();
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    OvcMeter1 = new QProgressBar(this);
    OvcMeter1->setObjectName("OvcMeter1");
    OvcMeter1->setRange(0, 100);
    OvcMeter1->setValue(0);
    OvcMeter1->setTextVisible(true);
    OvcMeter1->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: lime; }"));
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(OvcMeter1)})
        v->addWidget(w);
}

void TFormFinAttesaCAD::MostraDidascalia(const std::string& testo) {
    Label1->setText(QString::fromStdString(testo));
    Label1->repaint();
}

// Expects 0 to 100; QProgressBar ignores a value outside its range, so 101 would leave the meter
// where it was.
void TFormFinAttesaCAD::MostraPercentuale(int percentuale) {
    OvcMeter1->setValue(percentuale);
    OvcMeter1->repaint();
}

void TFormFinAttesaCAD::MostraLivello(const std::string& testo) {
    // The window shows itself with the first level of the first print.
    if (!isVisible()) show();
    Label3->setText(QString::fromStdString(testo));
    Label3->repaint();
    repaint();
}
