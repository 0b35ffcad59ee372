#include "drawing/view/VistaVettoriale.h"

#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtCanvasParallelo.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

constexpr QImage::Format kFormato = QImage::Format_RGB32;
// Bands of the fast painting: one a processor, up to 16.
int Fasce() {
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 16);
}

// "MANO_PAN": an open hand.
QCursor ManoPan() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    for (int dito = 0; dito < 4; ++dito)
        p.drawRoundedRect(8 + dito * 4, 5 + (dito % 3), 4, 14, 2, 2);
    p.drawRoundedRect(7, 13, 18, 14, 5, 5);
    p.drawRoundedRect(3, 14, 6, 4, 2, 2);
    p.end();
    return QCursor(pixmap, 16, 16);
}

// "ZOOM_RETTANGOLO": a magnifier over a dotted window.
QCursor ZoomRettangolo() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(1, 1, 12, 10);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(19, 17), 7, 7);
    p.drawLine(QPointF(24, 22), QPointF(30, 28));
    p.end();
    return QCursor(pixmap, 1, 1);
}

} // namespace

VistaVettoriale::VistaVettoriale(TPaintVettoriale& controllo, QWidget* parent)
    : QWidget(parent), controllo_(controllo) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    controllo_.ImpostaSuperficie(this);
    controllo_.ImpostaDimensioni(width(), height());
}

VistaVettoriale::~VistaVettoriale() {
    canvas_.reset();
    if (controllo_.Superficie() == this) controllo_.ImpostaSuperficie(nullptr);
}

QCursor VistaVettoriale::CursoreQt(CursoreVettoriale cursore) {
    switch (cursore) {
    case CursoreVettoriale::SpostaTutto:
        return QCursor(Qt::SizeAllCursor);
    case CursoreVettoriale::IBeam:
        return QCursor(Qt::IBeamCursor);
    case CursoreVettoriale::ManoPan:
        return ManoPan();
    case CursoreVettoriale::ZoomRettangolo:
        return ZoomRettangolo();
    case CursoreVettoriale::Predefinito:
        break;
    }
    return QCursor(Qt::ArrowCursor);
}

void VistaVettoriale::Ridimensiona(platform::Size dimensioni) {
    canvas_.reset();
    parallelo_ = nullptr;
    const QSize s(std::max(dimensioni.width, 0), std::max(dimensioni.height, 0));
    if (immagine_.size() != s) {
        immagine_ = QImage(s, kFormato);
        immagine_.fill(Qt::white);
        sfondo_ = QImage(s, kFormato);
        spostata_ = QImage();
    }
    sfondoValido_ = false;
}

platform::Canvas& VistaVettoriale::IniziaPittura() {
    if (immagine_.size() != QSize(controllo_.Width(), controllo_.Height()))
        Ridimensiona({controllo_.Width(), controllo_.Height()});
    canvas_.reset();
    parallelo_ = nullptr;
    if (controllo_.PitturaVeloce) {
        auto parallelo = std::make_unique<platform::qt::QtCanvasParallelo>(immagine_, Fasce());
        parallelo_ = parallelo.get();
        canvas_ = std::move(parallelo);
    } else {
        canvas_ = std::make_unique<platform::qt::QtCanvas>(immagine_);
    }
    return *canvas_;
}

void VistaVettoriale::FinePittura() {
    canvas_.reset();
    parallelo_ = nullptr;
}

void VistaVettoriale::SalvaSfondo() {
    if (sfondo_.size() != immagine_.size() || immagine_.isNull()) return;
    if (parallelo_) parallelo_->Flush();
    // The raster painter writes straight into the image, so its bits are current.
    std::memcpy(sfondo_.bits(), immagine_.constBits(),
                static_cast<std::size_t>(immagine_.sizeInBytes()));
    sfondoValido_ = true;
}

bool VistaVettoriale::RipristinaSfondo() {
    if (!sfondoValido_ || sfondo_.size() != immagine_.size() || canvas_) return false;
    std::memcpy(immagine_.bits(), sfondo_.constBits(),
                static_cast<std::size_t>(sfondo_.sizeInBytes()));
    return true;
}

bool VistaVettoriale::Trasla(int dx, int dy) {
    if (!sfondoValido_ || canvas_ || sfondo_.isNull()) return false;
    if (spostata_.size() != sfondo_.size()) spostata_ = QImage(sfondo_.size(), kFormato);
    spostata_.fill(Qt::white);
    {
        QPainter p(&spostata_);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(dx, dy, sfondo_);
    }
    std::swap(spostata_, sfondo_);
    return true;
}

void VistaVettoriale::Mostra() {
    update();
}

void VistaVettoriale::Invalida() {
    daDipingere_ = true;
    update();
}

void VistaVettoriale::AggiornaSovrapposizioni() {
    update();
}

void VistaVettoriale::ImpostaCursore(CursoreVettoriale cursore) {
    setCursor(CursoreQt(cursore));
}

QImage VistaVettoriale::Schermata() const {
    QImage schermata = immagine_.copy();
    if (schermata.isNull()) return schermata;
    platform::qt::QtCanvas c(schermata);
    controllo_.DisegnaSovrapposizioni(c);
    return schermata;
}

void VistaVettoriale::paintEvent(QPaintEvent* event) {
    if (daDipingere_) {
        daDipingere_ = false;
        controllo_.Paint();
    }
    QPainter p(this);
    p.setClipRegion(event->region());
    p.drawImage(0, 0, immagine_);
    platform::qt::QtCanvas c(p);
    controllo_.DisegnaSovrapposizioni(c);
}

void VistaVettoriale::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    controllo_.ImpostaDimensioni(width(), height());
    // A new size shows the whole drawing again.
    controllo_.SetScostaX(0);
    controllo_.SetScostaY(0);
    controllo_.FRiadatta = true;
    controllo_.ImpostaZoomSenzaRidisegno(1);
    controllo_.Paint();
}
