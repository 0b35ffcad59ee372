/*
 * Feeds the mouse, activation and close events of a small window into Logica, which works on this
 * window's own painter and on the plan surface given to the constructor. The constructor puts a
 * row of tools above a VistaVettoriale showing PaintVedutaAerea1 and makes the window that
 * widget's event filter. Mouse events thus reach eventFilter first, which reduces them to a pixel
 * position and a bit mask. The chosen tool lives in Logica.Strumento, and btnPanClick sets it
 * together with the checked button and the cursor. CollegaDisegno lends the window a model, which
 * closing the window lets go.
 */
#include "drawing/view/FormViewBirds.h"

#include "drawing/view/VistaVettoriale.h"

#include "platform/Command.h"
#include "platform/Help.h"
#include "platform/qt/ConnectCommand.h"
#include "platform/qt/TastoAiuto.h"
#include "platform/qt/ToolWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TFormViewBirds> FormViewBirds;

namespace {

// Packs the held keys and buttons into one mask of VedutaAerea bits: a left drag with Shift held
// gives Shift | Sinistro. The right button has no bit, so pressed alone it gives 0.
unsigned StatoDi(Qt::MouseButtons tasti, Qt::KeyboardModifiers modificatori) {
    unsigned s = 0;
    if (modificatori & Qt::ShiftModifier) s |= VedutaAerea::Shift;
    if (modificatori & Qt::AltModifier) s |= VedutaAerea::Alt;
    if (modificatori & Qt::ControlModifier) s |= VedutaAerea::Ctrl;
    if (tasti & Qt::LeftButton) s |= VedutaAerea::Sinistro;
    if (tasti & Qt::MiddleButton) s |= VedutaAerea::Centrale;
    return s;
}

QToolButton* Pulsante(QWidget* parent, const QIcon& icona, const QString& testo = {}) {
    auto* b = new QToolButton(parent);
    if (!icona.isNull()) b->setIcon(icona);
    if (!testo.isEmpty()) b->setText(testo);
    b->setAutoRaise(true);
    return b;
}

} // namespace

TFormViewBirds::TFormViewBirds(TPaint3D& superficie, QWidget* parent)
    : QWidget(parent, platform::qt::ToolWindowFlags), Logica(PaintVedutaAerea1, superficie) {
    setWindowTitle("Veduta aerea");
    resize(260, 230);

    Panel1 = new QWidget(this);
    auto* pannello = new QHBoxLayout(Panel1);
    pannello->setContentsMargins(2, 2, 2, 2);
    btnPan =
        Pulsante(Panel1, QIcon(VistaVettoriale::CursoreQt(CursoreVettoriale::ManoPan).pixmap()));
    btnPan->setProperty("Tag", StrumentoPan);
    btnFinestra = Pulsante(
        Panel1, QIcon(VistaVettoriale::CursoreQt(CursoreVettoriale::ZoomRettangolo).pixmap()));
    btnFinestra->setProperty("Tag", StrumentoFinestra);
    // Both buttons are checkable and share an exclusive group, so checking one unchecks the other;
    // btnPanClick relies on this and only ever checks.
    for (QToolButton* b : {btnPan, btnFinestra}) b->setCheckable(true);
    auto* gruppo = new QButtonGroup(this);
    gruppo->setExclusive(true);
    gruppo->addButton(btnPan);
    gruppo->addButton(btnFinestra);
    btnHelp = Pulsante(Panel1, QIcon(), "?");
    ckPanTempoReale = new QCheckBox("pan tempo reale", Panel1);
    pannello->addWidget(btnPan);
    pannello->addWidget(btnFinestra);
    pannello->addWidget(btnHelp);
    pannello->addWidget(ckPanTempoReale);
    pannello->addStretch();

    Vista = new VistaVettoriale(PaintVedutaAerea1, this);
    Vista->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Vista, 1);

    platform::qt::ConnectCommand(btnPan, &QToolButton::clicked, this,
                                 [this] { btnPanClick(StrumentoPan); });
    platform::qt::ConnectCommand(btnFinestra, &QToolButton::clicked, this,
                                 [this] { btnPanClick(StrumentoFinestra); });
    platform::qt::ConnectCommand(btnHelp, &QToolButton::clicked, this,
                                 [] { platform::ShowHelp(ContestoAiuto); });
    platform::qt::TastoAiuto(*this, ContestoAiuto);

    connect(ckPanTempoReale, &QCheckBox::toggled, this,
            [this](bool acceso) { Logica.PanTempoReale = acceso; });

    // Goes through the same path as a click, so that the checked button, the cursor and
    // Logica.Strumento agree from the start.
    btnPanClick(StrumentoFinestra);
    Logica.GiaAttivato = false;
}

TFormViewBirds::~TFormViewBirds() {
    // Vista can still receive events while it is being deleted; without the filter they no longer
    // come to a window that is being taken apart.
    Vista->removeEventFilter(this);
    // The painter's widget goes before the painter, a member that goes before the children.
    delete Vista;
}

// The painter gets the widget's present size first, because the model is fitted to it.
void TFormViewBirds::CollegaDisegno(TC_VETTORIALE& modello) {
    PaintVedutaAerea1.ImpostaDimensioni(Vista->width(), Vista->height());
    Logica.CollegaDisegno(modello);
}

// The tag is stored as it comes; a value other than StrumentoPan is shown as the window tool.
void TFormViewBirds::btnPanClick(int tag) {
    Logica.Strumento = static_cast<std::uint8_t>(tag);
    if (Logica.Strumento == StrumentoPan) {
        btnPan->setChecked(true);
        PaintVedutaAerea1.ImpostaCursore(CursoreVettoriale::ManoPan);
    } else {
        btnFinestra->setChecked(true);
        PaintVedutaAerea1.ImpostaCursore(CursoreVettoriale::ZoomRettangolo);
    }
}

// Returning true ends the event here, so Vista's own mouse handlers do not see it. Positions are
// relative to Vista, whose top left pixel is also that of the painter's image.
bool TFormViewBirds::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto != Vista) return QWidget::eventFilter(oggetto, evento);
    switch (evento->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(evento);
        const QPoint q = m->position().toPoint();
        platform::RunCommand(
            [&] { Logica.MouseGiu(q.x(), q.y(), StatoDi(m->buttons(), m->modifiers())); });
        return true;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(evento);
        const QPoint q = m->position().toPoint();
        platform::RunCommand(
            [&] { Logica.MouseMuovi(q.x(), q.y(), StatoDi(m->buttons(), m->modifiers())); });
        return true;
    }
    case QEvent::MouseButtonRelease: {
        platform::RunCommand([&] { Logica.MouseSu(); });
        return true;
    }
    default:
        return QWidget::eventFilter(oggetto, evento);
    }
}

void TFormViewBirds::changeEvent(QEvent* evento) {
    QWidget::changeEvent(evento);
    // Qt sends ActivationChange both when the window gains and when it loses the focus; the second
    // test keeps only the gain.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        platform::RunCommand([this] { FormActivate(); });
}

// The borrowed model is let go at the close and not left to the destructor, since closing a widget
// need not destroy it.
void TFormViewBirds::closeEvent(QCloseEvent* evento) {
    platform::RunCommand([this] { FormClose(); });
    evento->accept();
}
