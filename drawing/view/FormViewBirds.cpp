#include "drawing/view/FormViewBirds.h"

#include "drawing/view/VistaVettoriale.h"

#include "platform/Command.h"
#include "platform/Help.h"
#include "platform/qt/ConnectCommand.h"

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

// The mouse state as the rules read it: which of Shift, Alt, Ctrl, Left and Middle are held.
enum Stato : unsigned {
    Shift = 1,
    Alt = 2,
    Ctrl = 4,
    Sinistro = 8,
    Centrale = 16,
};

unsigned StatoDi(Qt::MouseButtons tasti, Qt::KeyboardModifiers modificatori) {
    unsigned s = 0;
    if (modificatori & Qt::ShiftModifier) s |= Shift;
    if (modificatori & Qt::AltModifier) s |= Alt;
    if (modificatori & Qt::ControlModifier) s |= Ctrl;
    if (tasti & Qt::LeftButton) s |= Sinistro;
    if (tasti & Qt::MiddleButton) s |= Centrale;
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
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), superficie_(&superficie) {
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

    btnPanClick(StrumentoFinestra);
    GiaAttivato = false;
    // The surface tells the window when it goes, before its model goes with it.
    superficie_->ImpostaAvvisoChiusura([this] {
        ScollegaDisegno();
        superficie_ = nullptr;
    });
}

TFormViewBirds::~TFormViewBirds() {
    Vista->removeEventFilter(this);
    ScollegaDisegno();
    if (superficie_) superficie_->ImpostaAvvisoChiusura({});
}

void TFormViewBirds::CollegaDisegno(TC_VETTORIALE& modello) {
    TPaintVedutaAerea& p = PaintVedutaAerea1;
    p.ImpostaDimensioni(Vista->width(), Vista->height());
    if (p.Superficie()) p.Superficie()->Ridimensiona({p.Width(), p.Height()});
    p.CollegaModello(modello);
    p.SetMioMetaCaricato(true);
    p.FDisegnoAttivo = true;
    p.FRiadatta = true;
    p.ImpostaZoomSenzaRidisegno(1);
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
}

void TFormViewBirds::ScollegaDisegno() {
    TPaintVedutaAerea& p = PaintVedutaAerea1;
    if (!p.ModelloPrestato()) return;
    p.ScollegaModello();
    p.SetMioMetaCaricato(false);
    if (p.Superficie()) p.Superficie()->Invalida();
}

void TFormViewBirds::ImpostaFinestra(double sinistraX, double sopraY, double destraX,
                                     double sottoY) {
    FinestraVista = {sinistraX, sopraY, destraX, sottoY};
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    PaintVedutaAerea1.ModelloASchermo(sinistraX, sopraY, x1, y1);
    PaintVedutaAerea1.ModelloASchermo(destraX, sottoY, x2, y2);
    PaintVedutaAerea1.ImpostaRettangolo(x1, y1, x2, y2);
}

bool TFormViewBirds::EstensioniDa(int x1, int y1, int x2, int y2, TPaintVettoriale::Estensioni& e) {
    TPaintVedutaAerea& p = PaintVedutaAerea1;
    if (!p.ModelloPrestato() || !p.SchermoAModello(x1, y1, e.minX, e.minY) ||
        !p.SchermoAModello(x2, y2, e.maxX, e.maxY))
        return false;
    TEstensioniDisegno& estensioni = p.Modello().Estensioni;
    estensioni.MinX = e.minX;
    estensioni.MinY = e.minY;
    estensioni.MaxX = e.maxX;
    estensioni.MaxY = e.maxY;
    estensioni.Larghezza = e.maxX - e.minX;
    estensioni.Altezza = e.maxY - e.minY;
    return true;
}

void TFormViewBirds::ApplicaPan() {
    if (!superficie_) return;
    const TPaintVedutaAerea::Rettangolo r = PaintVedutaAerea1.LeggiRettangolo();
    TPaintVettoriale::Estensioni e;
    if (!EstensioniDa(r.x1, r.y1, r.x2, r.y2, e)) return;
    superficie_->FUsaEstensioniSalvate = true;
    superficie_->FZoomFinestra = true;
    superficie_->FEstensioniSalvate = e;
    superficie_->FRiadatta = true;
    superficie_->Disegna(TPaintVettoriale::kTuttiLivelli);
}

void TFormViewBirds::btnPanClick(int tag) {
    Strumento = static_cast<std::uint8_t>(tag);
    if (Strumento == StrumentoPan) {
        btnPan->setChecked(true);
        PaintVedutaAerea1.ImpostaCursore(CursoreVettoriale::ManoPan);
    } else {
        btnFinestra->setChecked(true);
        PaintVedutaAerea1.ImpostaCursore(CursoreVettoriale::ZoomRettangolo);
    }
}

void TFormViewBirds::FormActivate() {
    if (!GiaAttivato) {
        GiaAttivato = true;
        return;
    }
    TPaintVedutaAerea& p = PaintVedutaAerea1;
    p.FRiadatta = true;
    p.ImpostaZoomSenzaRidisegno(1);
    p.Disegna(TPaintVettoriale::kTuttiLivelli);
    if (!superficie_) return;
    double sx = 0, sy = 0, dx = 0, dy = 0;
    if (!superficie_->SchermoAModello(0, 0, sx, sy) ||
        !superficie_->SchermoAModello(superficie_->Width(), superficie_->Height(), dx, dy))
        return;
    ImpostaFinestra(sx, sy, dx, dy);
    p.NascondiRettangolo();
    p.DisegnaRettangolo();
}

void TFormViewBirds::FormClose() {
    ScollegaDisegno();
}

void TFormViewBirds::MouseGiu(int x, int y, Qt::MouseButtons tasti,
                              Qt::KeyboardModifiers modificatori) {
    TPaintVedutaAerea& p = PaintVedutaAerea1;
    const unsigned s = StatoDi(tasti, modificatori);
    p.NascondiRettangolo();
    p.Disegna(TPaintVettoriale::kSoloCopia);
    UltimoX = x;
    UltimoY = y;
    if (s == (Shift | Alt | Sinistro) || Strumento == StrumentoFinestra) p.InizioFinestra(x, y);
    if (s == (Ctrl | Sinistro) || s == Centrale || Strumento == StrumentoPan) p.FPanInCorso = true;
}

void TFormViewBirds::MouseMuovi(int x, int y, Qt::MouseButtons tasti,
                                Qt::KeyboardModifiers modificatori) {
    TPaintVedutaAerea& p = PaintVedutaAerea1;
    const unsigned s = StatoDi(tasti, modificatori);
    if (!p.FZoomFinestra && Strumento != StrumentoFinestra) {
        if (s == (Ctrl | Sinistro) || s == Centrale ||
            (s == Sinistro && Strumento == StrumentoPan)) {
            if (p.FPanInCorso) {
                p.SpostaRettangolo(x - UltimoX, y - UltimoY);
                UltimoX = x;
                UltimoY = y;
            }
            if (ckPanTempoReale->isChecked()) ApplicaPan();
        }
    } else if (p.FZoomFinestra) {
        p.AggiornaFinestra(x, y);
    }
}

void TFormViewBirds::MouseSu(int x, int y) {
    (void)x;
    (void)y;
    TPaintVedutaAerea& p = PaintVedutaAerea1;
    if (p.ValutaFinestra()) {
        const TPaintVettoriale::Finestra f = p.FFinestra;
        TPaintVettoriale::Estensioni e;
        const bool zoom = EstensioniDa(f.x1, f.y1, f.x2, f.y2, e);
        p.ImpostaRettangolo(f.x1, f.y1, f.x2, f.y2);
        p.AzzeraTrascinamento();
        if (zoom && superficie_) {
            superficie_->FUsaEstensioniSalvate = true;
            superficie_->FZoomFinestra = true;
            superficie_->FEstensioniSalvate = e;
            superficie_->Disegna(TPaintVettoriale::kTuttiLivelli);
        }
    } else if (p.FPanInCorso) {
        if (!ckPanTempoReale->isChecked()) ApplicaPan();
        p.AzzeraTrascinamento();
        p.FPanInCorso = false;
    }
    if (superficie_) superficie_->AzzeraTrascinamento();
    // The rectangle hidden when the button went down comes back where it now stands.
    if (!p.RettangoloVisibile) p.DisegnaRettangolo();
}

bool TFormViewBirds::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto != Vista) return QWidget::eventFilter(oggetto, evento);
    switch (evento->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(evento);
        const QPoint q = m->position().toPoint();
        platform::RunCommand([&] { MouseGiu(q.x(), q.y(), m->buttons(), m->modifiers()); });
        return true;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(evento);
        const QPoint q = m->position().toPoint();
        platform::RunCommand([&] { MouseMuovi(q.x(), q.y(), m->buttons(), m->modifiers()); });
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(evento);
        const QPoint q = m->position().toPoint();
        platform::RunCommand([&] { MouseSu(q.x(), q.y()); });
        return true;
    }
    default:
        return QWidget::eventFilter(oggetto, evento);
    }
}

void TFormViewBirds::changeEvent(QEvent* evento) {
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        platform::RunCommand([this] { FormActivate(); });
}

void TFormViewBirds::closeEvent(QCloseEvent* evento) {
    platform::RunCommand([this] { FormClose(); });
    evento->accept();
}
