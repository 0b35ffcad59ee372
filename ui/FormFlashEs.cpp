/*
 * Builds a frameless window of fixed size, paints its banner and borders, and lets a timer, a
 * click or a key end it. The constructor creates both timers but starts only the credits one; the
 * other has to be started from outside through Timer1(). Left clicks come through eventFilter to
 * EsLabel1Click, which asks Form1 whether the splash phase is on and then either presses the
 * frame's start button or closes. Accepting, rejecting and closing the visible dialog all pass
 * through done, which stops the timers before the base class finishes.
 */
#include "ui/FormFlashEs.h"

#include "platform/Clock.h"
#include "ui/Disegni.h"
#include "ui/Form1.h"
#include "ui/Versione.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kLarghezza = 722;
constexpr int kAltezza = 338;
// The labels are placed by offset from this height, while the version and the OK button hang from
// the bottom edge. The credits end at 128 + 112 + 24 = 264 and the version starts at 338 - 40 =
// 298, which leaves 34 pixels to spare.
constexpr int kAltezzaTestata = 128;

} // namespace

TFormFlashEs::TFormFlashEs(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FormFlashEs"));
    setFixedSize(kLarghezza, kAltezza);
    setAutoFillBackground(true);
    QPalette bianca = palette();
    bianca.setColor(QPalette::Window, Qt::white);
    setPalette(bianca);

    lbLinea = new QLabel(QStringLiteral("Impianti di riscaldamento a collettori complanari e "
                                        "monotubo"),
                         this);
    lbLinea->setObjectName(QStringLiteral("lbLinea"));
    QFont f = lbLinea->font();
    f.setPointSize(13);
    f.setItalic(true);
    lbLinea->setFont(f);
    lbLinea->setStyleSheet(QStringLiteral("color: #1c4ea0;"));
    lbLinea->setGeometry(24, kAltezzaTestata + 10, kLarghezza - 48, 26);

    lbProdotto = new QLabel(QStringLiteral("TALVO 5"), this);
    lbProdotto->setObjectName(QStringLiteral("lbProdotto"));
    QFont g = lbProdotto->font();
    g.setPointSize(38);
    g.setBold(true);
    g.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    lbProdotto->setFont(g);
    lbProdotto->setStyleSheet(QStringLiteral("color: #a41c18;"));
    lbProdotto->setGeometry(24, kAltezzaTestata + 36, kLarghezza - 48, 68);

    lbAutori = new QLabel(TestoCrediti(1), this);
    lbAutori->setObjectName(QStringLiteral("lbAutori"));
    lbAutori->setStyleSheet(QStringLiteral("color: #303848;"));
    lbAutori->setGeometry(24, kAltezzaTestata + 112, kLarghezza - 48, 24);

    LbVer = new QLabel(QString::fromUtf8(VersioneProgramma), this);
    LbVer->setObjectName(QStringLiteral("LbVer"));
    LbVer->setStyleSheet(QStringLiteral("color: #606874;"));
    LbVer->setGeometry(24, kAltezza - 40, 300, 24);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(kLarghezza - 24 - 90, kAltezza - 44, 90, 28);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (isModal()) accept();
    });

    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(lbLinea),
                       static_cast<QWidget*>(lbProdotto), static_cast<QWidget*>(lbAutori)})
        w->installEventFilter(this);

    platform::Clock& orologio = platform::CurrentClock();
    // Repeating, yet it fires once per showing: closing the visible window reaches done, which
    // stops it.
    timer1_ = orologio.CreateTimer(platform::TimerKind::Repeating, [this] { close(); });
    timer2_ = orologio.CreateTimer(platform::TimerKind::Repeating, [this] { Timer2Timer(); });
    // Timer1 waits for the frame; Timer2 runs from the start.
    timer2_->Start(1000);
    // Text 1 is already on the label, so the ticks show 2, 3, 1, 2 and so on.
    IndiceCrediti = 2;
    Centra();
}

TFormFlashEs::~TFormFlashEs() = default;

QString TFormFlashEs::TestoCrediti(int n) {
    switch (n) {
    case 1:
        return QStringLiteral("Progettazione di impianti di riscaldamento ad acqua calda");
    case 2:
        return QStringLiteral("Collettori, tubazioni, centrale termica e circuito sfavorito");
    default:
        return QStringLiteral("Distinta dei materiali, relazioni di calcolo e disegni in pianta");
    }
}

void TFormFlashEs::Timer2Timer() {
    lbAutori->setText(TestoCrediti(IndiceCrediti));
    IndiceCrediti = IndiceCrediti > 2 ? 1 : static_cast<std::uint8_t>(IndiceCrediti + 1);
}

void TFormFlashEs::FermaTimer() {
    timer1_->Stop();
    timer2_->Stop();
}

void TFormFlashEs::done(int risultato) {
    FermaTimer();
    QDialog::done(risultato);
}

void TFormFlashEs::RendiNormale() {
    // Changing a window flag hides the window, so its visibility is read first and restored
    // afterwards.
    const bool visibile = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (visibile) show();
}

void TFormFlashEs::Centra() {
    QScreen* schermo = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!schermo) return;
    const QRect area = schermo->geometry();
    // On a 1920 x 1080 screen at the origin the centre is (959, 539), so the window goes to (598,
    // 370).
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void TFormFlashEs::EsLabel1Click() {
    // During the splash phase a click counts as the start button; afterwards it closes.
    if (Form1 && Form1->FaseSplash()) {
        // Stopped first, so that a tick cannot close the window while the start is being handled.
        timer1_->Stop();
        Form1->btnPartenzaClick();
    } else {
        close();
    }
}

bool TFormFlashEs::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        EsLabel1Click();
        // Consuming the release here keeps a click on a label from travelling on to the dialog and
        // counting twice.
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFormFlashEs::keyPressEvent(QKeyEvent* evento) {
    // During the splash phase Enter is the frame's start button and Esc does nothing, whichever
    // of the two windows has the keyboard.
    if (Form1 && Form1->FaseSplash()) {
        if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
            Form1->btnPartenzaClick();
        // Leaving out the base class keeps QDialog from rejecting on Esc or pressing a default
        // button on Enter.
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TFormFlashEs::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    disegni::DisegnaTestata(p, QRect(0, 0, width(), kAltezzaTestata));
    // The framed panel that holds everything.
    p.setPen(QPen(QColor(120, 130, 150), 1));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size,
    // hence the -1; the inner frame's 3 and -4 leave the same gap on all four sides.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QPen(QColor(200, 206, 216), 1));
    p.drawRect(rect().adjusted(3, 3, -4, -4));
}
