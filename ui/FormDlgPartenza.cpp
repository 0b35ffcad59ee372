/*
 * Builds and runs the start menu, four clickable labels over a painted background. The first three
 * links go through Scegli, which stores a number in Tag and accepts; the fourth rejects and leaves
 * Tag alone. EseguiDlgPartenza wraps the whole cycle: it enables the links, runs the form modally
 * and hands Tag to the caller, so the outcome is read from Tag and not from the dialog's result
 * code.
 */
#include "ui/FormDlgPartenza.h"

#include "platform/qt/DialogRunner.h"
#include "ui/Disegni.h"
#include "ui/LinkEtichetta.h"
#include "ui/Versione.h"

#include <QDate>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int kLarghezza = 490;
constexpr int kAltezza = 246;
constexpr int kLatoFigura = 132;

} // namespace

TFormDlgPartenza::TFormDlgPartenza(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMaximizeButtonHint) {
    setObjectName(QStringLiteral("FormDlgPartenza"));
    resize(kLarghezza, kAltezza);

    lbBenvenuti = new QLabel(QStringLiteral("Benvenuti in TALVO "), this);
    lbBenvenuti->setObjectName(QStringLiteral("lbBenvenuti"));
    QFont f = lbBenvenuti->font();
    f.setPointSize(17);
    f.setBold(true);
    f.setItalic(true);
    lbBenvenuti->setFont(f);
    lbBenvenuti->setStyleSheet(QStringLiteral("color: #a41c18; background: transparent;"));
    lbBenvenuti->setGeometry(16, 12, kLarghezza - 32, 34);

    lbVer = new QLabel(QString::fromUtf8(VersioneProgramma), this);
    lbVer->setObjectName(QStringLiteral("lbVer"));
    lbVer->setStyleSheet(QStringLiteral("color: #404858; background: transparent;"));
    lbVer->setGeometry(16, kAltezza - 28, 200, 20);

    // The links start right of the picture: x = 16 + 132 + 24 = 172, which leaves them 490 - 172 -
    // 16 = 302 wide. Rows are 36 apart, so the last one (riga 3) lies at y 170 to 198.
    const int x = 16 + kLatoFigura + 24;
    auto link = [&](const char* nome, const char* testo, int riga) {
        auto* l = new LinkEtichetta(QString::fromUtf8(testo), this);
        l->setObjectName(QString::fromUtf8(nome));
        l->setGeometry(x, 62 + riga * 36, kLarghezza - x - 16, 28);
        return l;
    };
    OvcURL1 = link("OvcURL1", "Apri lavoro esistente", 0);
    OvcURL2 = link("OvcURL2", "Crea nuovo lavoro", 1);
    OvcURL3 = link("OvcURL3", "Crea nuovo lavoro da CARDO10", 2);
    OvcURL4 = link("OvcURL4", "Esci", 3);
    connect(OvcURL1, &LinkEtichetta::clicked, this, &TFormDlgPartenza::btnApriClick);
    connect(OvcURL2, &LinkEtichetta::clicked, this, &TFormDlgPartenza::btnNuovoClick);
    connect(OvcURL3, &LinkEtichetta::clicked, this, &TFormDlgPartenza::btnCardoClick);
    connect(OvcURL4, &LinkEtichetta::clicked, this, &TFormDlgPartenza::OvcURL4Click);
}

void TFormDlgPartenza::Scegli(int scelta) {
    // Tag is set before accept, so whatever reacts to the form closing already finds the choice.
    Tag = scelta;
    accept();
}

void TFormDlgPartenza::btnApriClick() {
    Scegli(SceltaApri);
}
void TFormDlgPartenza::btnNuovoClick() {
    Scegli(SceltaNuovo);
}
void TFormDlgPartenza::btnCardoClick() {
    Scegli(SceltaCardo);
}
void TFormDlgPartenza::OvcURL4Click() {
    reject();
}

void TFormDlgPartenza::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), disegni::SfondoPiastrellato());
    const QRect riquadro(16, 58, kLatoFigura, kLatoFigura);
    p.setPen(QColor(150, 160, 180));
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRoundedRect(riquadro.adjusted(-4, -4, 4, 4), 6, 6);
    p.drawPixmap(riquadro.topLeft(), disegni::FiguraBenvenuto(kLatoFigura));
    // A light panel under the links, so the background does not cross their texts.
    const int x = riquadro.right() + 16;
    // At the initial width this starts at 147 + 16 = 163 (QRect::right is left + width - 1) and
    // spans y 54 to 202, enough for the four rows the constructor places. The 36 must stay equal
    // to the row step used there.
    p.drawRoundedRect(QRect(x, riquadro.top() - 4, width() - x - 12, 4 * 36 + 4), 6, 6);
}

bool EseguiDlgPartenza(int& scelta, const SceltePartenza& attive, QWidget* parent) {
    scelta = 0;
    TFormDlgPartenza dlg(parent);
    dlg.Tag = 0;
    dlg.setWindowTitle(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    dlg.OvcURL1->setEnabled(attive.Apri);
    dlg.OvcURL2->setEnabled(attive.Nuovo);
    dlg.OvcURL3->setEnabled(attive.Cardo);
    platform::qt::RunDialog(dlg);
    // Tag is still 0 after "Esci" or the Escape key, since neither passes through Scegli; scelta
    // then keeps the 0 set at the top.
    if (dlg.Tag == 0) return false;
    scelta = dlg.Tag;
    return true;
}
