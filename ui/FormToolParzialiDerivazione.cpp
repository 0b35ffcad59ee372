/*
 * Shows the partial results of a branch in one floating window, reached through a global pointer.
 * MostraParziali or MostraSenzaRisultati fills the labels and, if the window is hidden, calls
 * Mostra, which sizes it, places it and shows it. Closing passes through closeEvent, which raises
 * ChiusaDaUtente; Chiudi puts the old flag back. The showing methods do not consult that flag, so
 * respecting a user's close is up to the caller.
 */
#include "ui/FormToolParzialiDerivazione.h"

#include "model/Edificio.h"
#include "model/Globali.h"
#include "model/Stringhe.h"
#include "platform/qt/TastoAiuto.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

#include <algorithm>

// Set by CreaToolParzialiDerivazione and cleared by the destructor, so it does not dangle when the
// parent deletes the window.
TFormToolParzialiDerivazione* FormToolParzialiDerivazione = nullptr;

namespace {
const char* const kMaschera = "#######.##";
} // namespace

// Flow over pipe area: 353.68 is 4,000,000 / (3600 * pi), which turns l/h and mm into m/s once
// divided by 1000. For 1000 l/h in 20 mm: 353680 / 400000 = 0.8842 m/s.
std::string TestoVelocitaParziali(double diametro, double portata) {
    // Written as a negated test so that NaN is rejected along with zero and negative diameters.
    if (!(diametro > 0.0)) return {};
    return FormattaNumero(kMaschera, portata * 353.68 / (diametro * diametro * 1000.0));
}

TFormToolParzialiDerivazione::TFormToolParzialiDerivazione(QWidget* parent)
    // A tool window of the frame: above it, never above the program's dialogs.
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FormToolParzialiDerivazione"));
    setWindowTitle(QStringLiteral("Parziali derivazione"));
    auto* g = new QGridLayout(this);
    g->setContentsMargins(6, 6, 6, 6);
    g->setVerticalSpacing(3);
    // Adds one row of caption, value and unit, and returns the last two labels. The unit labels of
    // the three pressure rows are kept because MostraParziali rewrites them; those of DTe and V
    // are fixed.
    auto riga = [&](int r, const char* testo, const char* nome, const char* unita) {
        g->addWidget(new QLabel(QString::fromUtf8(testo), this), r, 0);
        auto* v = new QLabel(this);
        v->setObjectName(QString::fromUtf8(nome));
        v->setFrameShape(QFrame::Panel);
        v->setFrameShadow(QFrame::Sunken);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setMinimumWidth(80);
        g->addWidget(v, r, 1);
        auto* u = new QLabel(QString::fromUtf8(unita), this);
        g->addWidget(u, r, 2);
        return std::pair{v, u};
    };
    std::tie(lbpDpTubo, unita_[0]) = riga(0, "dp leq", "lbpDpTubo", "[kPa]");
    std::tie(lbpDpVal, unita_[1]) = riga(1, "dp valv", "lbpDpVal", "[kPa]");
    std::tie(lbpDpTot, unita_[2]) = riga(2, "dp tot", "lbpDpTot", "[kPa]");
    lbpDte = riga(3, "DTe", "lbpDte", "[K°]").first;
    lbpV = riga(4, "V", "lbpV", "[m/s]").first;
    for (QLabel* u : unita_) u->setObjectName(QStringLiteral("lbUmisParziali"));
    platform::qt::TastoAiuto(*this, 205, "parziali");
}

TFormToolParzialiDerivazione::~TFormToolParzialiDerivazione() {
    // The comparison keeps the global intact if some other instance is the one being destroyed.
    if (FormToolParzialiDerivazione == this) FormToolParzialiDerivazione = nullptr;
}

// QRect::right() and bottom() are the last pixel inside, hence the + 1 throughout. A 200 x 150
// frame over a table at (100, 300) sized 400 x 200 gets x = 499 + 1 - 200 = 300 and y = 300 - 2 -
// 150 = 148, if the area allows it.
QRect TFormToolParzialiDerivazione::PosizioneAccanto(QSize cornice, const QRect& descritto,
                                                     const QRect& area) {
    const int larghezza = cornice.width();
    const int altezza = cornice.height();
    constexpr int kStacco = 2;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not permit; a window wider than the area starts at its left edge.
    const int x = std::clamp(descritto.right() + 1 - larghezza, area.left(),
                             std::max(area.left(), area.right() + 1 - larghezza));
    int y = descritto.top() - kStacco - altezza;
    if (y < area.top()) {
        // No room above the table: below it, or else in the area's bottom corner.
        y = descritto.bottom() + 1 + kStacco;
        // A window taller than the area is held at the top, so the title bar stays within reach.
        if (y + altezza > area.bottom() + 1) y = std::max(area.top(), area.bottom() + 1 - altezza);
    }
    return {x, y, larghezza, altezza};
}

QSize TFormToolParzialiDerivazione::DimensioneAdatta() const {
    QSize s = sizeHint();
    // The window system's title bar: the title, commonly bold and a little larger than the
    // window's text, and room for an icon and the buttons beside it.
    QFont f = font();
    f.setBold(true);
    // pointSizeF() is -1 for a font sized in pixels; such a font is measured unscaled.
    if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * 1.2);
    const int titolo = QFontMetrics(f).horizontalAdvance(windowTitle()) +
                       5 * style()->pixelMetric(QStyle::PM_TitleBarHeight);
    s.setWidth(std::max(s.width(), titolo));
    return s;
}

void TFormToolParzialiDerivazione::Posiziona() {
    if (!Descritto || !Area) return;
    // The window system's frame around the window: as it is once shown, else a title bar
    // and thin borders.
    const QRect f = frameGeometry();
    const QRect g = geometry();
    // The frame's thickness on each side, from the outer and inner rectangles. All four are 0
    // while the window has no frame yet, and the estimate below then stands in.
    QMargins m(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
               f.bottom() - g.bottom());
    if (m.isNull()) {
        const int bordo = 4;
        m = QMargins(bordo, style()->pixelMetric(QStyle::PM_TitleBarHeight) + bordo, bordo, bordo);
    }
    // Placement works on the outer size: with a 24 pixel title bar and the estimated borders, a
    // 200 x 100 window counts as 208 x 132.
    const QSize cornice = size().grownBy(m);
    const QRect r = PosizioneAccanto(cornice, Descritto(), Area());
    // move() places the window's frame.
    move(r.topLeft());
}

void TFormToolParzialiDerivazione::Mostra() {
    // Resizing comes first because Posiziona computes from the current size.
    resize(DimensioneAdatta());
    Posiziona();
    show();
    // The frame the window system gave it may differ from the estimate.
    Posiziona();
}

std::uint8_t TFormToolParzialiDerivazione::Chiudi() {
    // close() runs closeEvent, which sets the flag to 1. Restoring the saved value leaves 0 after
    // a program's close and still 1 if the user had closed the window earlier.
    const std::uint8_t prima = ChiusaDaUtente;
    close();
    ChiusaDaUtente = prima;
    return ChiusaDaUtente;
}

// The three pressure drops arrive in the reverse order of the rows on screen, and all arguments
// are doubles, so a swapped pair would compile unnoticed. A window already visible gets new texts
// but is not moved.
void TFormToolParzialiDerivazione::MostraParziali(double diametro, double portata, double salto,
                                                  double dpTotale, double dpValvola,
                                                  double dpTubo) {
    // The pressure values follow the job's unit system, and so do their captions.
    const bool si = Edificio && Edificio->DatiEdificio.SistemaUnita == 1;
    for (QLabel* u : unita_) u->setText(si ? QStringLiteral("[kPa]") : QStringLiteral("[mm c.a.]"));
    auto testo = [](QLabel* l, double v) {
        l->setText(QString::fromStdString(FormattaNumero(kMaschera, v)));
    };
    testo(lbpDpTubo, dpTubo / FattorePressione);
    testo(lbpDpVal, dpValvola / FattorePressione);
    testo(lbpDpTot, dpTotale / FattorePressione);
    testo(lbpDte, salto);
    lbpV->setText(QString::fromStdString(TestoVelocitaParziali(diametro, portata)));
    if (isHidden()) Mostra();
}

void TFormToolParzialiDerivazione::MostraSenzaRisultati() {
    // The unit captions stay as last set.
    for (QLabel* l : {lbpDpTubo, lbpDpVal, lbpDpTot, lbpDte, lbpV}) l->clear();
    if (isHidden()) Mostra();
}

void TFormToolParzialiDerivazione::closeEvent(QCloseEvent* evento) {
    ChiusaDaUtente = 1;
    QWidget::closeEvent(evento);
}

void CreaToolParzialiDerivazione(QWidget* parent) {
    FormToolParzialiDerivazione = new TFormToolParzialiDerivazione(parent);
    FormToolParzialiDerivazione->ChiusaDaUtente = 0;
}

// May be called repeatedly, or after the parent has already freed the window, since the destructor
// nulls the pointer.
void DistruggiToolParzialiDerivazione() {
    if (!FormToolParzialiDerivazione) return;
    delete FormToolParzialiDerivazione;
    FormToolParzialiDerivazione = nullptr;
}

void ChiudiToolParzialiDerivazione() {
    if (FormToolParzialiDerivazione) FormToolParzialiDerivazione->Chiudi();
}
