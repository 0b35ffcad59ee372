/*
 * Puts named bitmaps into labels, hiding a label that has no picture, and builds the white banded
 * panel.
 */
#include "ui/FiguraUtil.h"

#include "model/DriveTvl.h"
#include "model/Globali.h"
#include "platform/Files.h"

#include <QFrame>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace figure {

namespace {

class PannelloFigure : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // The frame is drawn first and the bands go over it. At a height of 100 they cover rows 0 to 9
    // and 90 to 99.
    void paintEvent(QPaintEvent* evento) override {
        QFrame::paintEvent(evento);
        QPainter p(this);
        const int banda = 10;
        for (const QRect r :
             {QRect(0, 0, width(), banda), QRect(0, height() - banda, width(), banda)}) {
            QLinearGradient g(r.topLeft(), r.topRight());
            g.setColorAt(0.0, QColor(0, 0, 128));
            g.setColorAt(1.0, Qt::white);
            p.fillRect(r, g);
        }
    }
};

} // namespace

bool Carica(QLabel* etichetta, const std::string& nome) {
    etichetta->setProperty("immagine", QString::fromStdString(nome));
    QPixmap figura;
    if (!nome.empty() && DriveTvl) {
        const std::string percorso = platform::ResolvePath(DriveTvl->DIR_UTIL + nome + ".bmp");
        if (platform::FileExists(percorso)) figura.load(QString::fromStdString(percorso), "BMP");
    }
    // One test covers an empty name, no DriveTvl, a missing file and a failed load; clearing also
    // drops any earlier picture.
    if (figura.isNull()) {
        etichetta->clear();
        etichetta->hide();
        return false;
    }
    etichetta->setPixmap(figura);
    etichetta->show();
    return true;
}

QWidget* Pannello(QWidget* padre) {
    auto* p = new PannelloFigure(padre);
    // The style sheet selects by this name, so both must change together. The selector also keeps
    // the white background from spreading to child widgets.
    p->setObjectName(QStringLiteral("Panel1"));
    p->setFrameShape(QFrame::StyledPanel);
    p->setStyleSheet(QStringLiteral("QFrame#Panel1 { background: white; }"));
    return p;
}

} // namespace figure
