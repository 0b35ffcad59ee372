/*
 * Gives a TPaintVettoriale its screen: the drawing goes into an off-screen image, which paintEvent
 * copies to the widget before drawing the overlays on top. IniziaPittura opens the canvas on that
 * image and FinePittura closes it. With PitturaVeloce the canvas is a parallel one, and parts of
 * the drawing can be recorded by several threads and then queued in a chosen order. A second image
 * keeps a saved background that can be restored or shifted, but only while no canvas is open.
 * Invalida asks for a new painting, while Mostra and AggiornaSovrapposizioni only refresh the
 * widget.
 */
#include "drawing/view/VistaVettoriale.h"

#include "platform/qt/PainterPool.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtCanvasParallelo.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

namespace {

// Shared by the picture, the background and the shift buffer: with equal sizes their bytes are
// laid out alike, which the memcpy calls below need. At 4 bytes a pixel, 100 x 50 pixels take
// 20000 bytes.
constexpr QImage::Format kFormato = QImage::Format_RGB32;

// "MANO_PAN": an open hand.
QCursor ManoPan() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    // The fingers stand at x = 8, 12, 16 and 20 with their tops at y = 5, 6, 7 and 5; the palm
    // drawn next covers their lower ends.
    for (int dito = 0; dito < 4; ++dito)
        p.drawRoundedRect(8 + dito * 4, 5 + (dito % 3), 4, 14, 2, 2);
    p.drawRoundedRect(7, 13, 18, 14, 5, 5);
    p.drawRoundedRect(3, 14, 6, 4, 2, 2);
    // The painter must have finished with the pixmap before the cursor is made from it.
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
    // Switched on only after the dotted window, whose one-pixel dots would otherwise blur.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(19, 17), 7, 7);
    p.drawLine(QPointF(24, 22), QPointF(30, 28));
    p.end();
    // The hot spot is the top left corner of the dotted window, so the point clicked is that
    // corner.
    return QCursor(pixmap, 1, 1);
}

// A 32 x 32 picture drawn by `disegna` with a black antialiased pen, hot spot (x, y).
template <typename F> QCursor Disegnato(int x, int y, F disegna) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    disegna(p);
    p.end();
    return QCursor(pixmap, x, y);
}

// Four arrow heads around the centre, for the cursors that move things.
void FrecceQuattro(QPainter& p, QPointF c, double r) {
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    const double a = 3.5;
    // Each entry is the tip of an arrow and the unit step from it back towards the centre.
    for (const auto& [px, py, dx, dy] : {std::array<double, 4>{c.x() - r, c.y(), 1, 0},
                                         std::array<double, 4>{c.x() + r, c.y(), -1, 0},
                                         std::array<double, 4>{c.x(), c.y() - r, 0, 1},
                                         std::array<double, 4>{c.x(), c.y() + r, 0, -1}}) {
        const QPointF punta(px, py);
        const QPointF base(px + dx * a, py + dy * a);
        // Swapping dx and dy gives the direction across the arrow. With centre (16, 16) and r = 13
        // the left tip is (3, 16), its base (6.5, 16), and the two strokes end at (6.5, 19.5) and
        // (6.5, 12.5).
        const QPointF lato(dy * a, dx * a);
        p.drawLine(punta, base + lato);
        p.drawLine(punta, base - lato);
    }
}

// The nine cursors the program draws, by name.
QCursor Proprio(CursoreVettoriale cursore) {
    switch (cursore) {
    case CursoreVettoriale::CroceCerchiato:
        return Disegnato(16, 16, [](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(16, 16), 7, 7);
            p.drawLine(16, 2, 16, 30);
            p.drawLine(2, 16, 30, 16);
        });
    case CursoreVettoriale::ManoGrab:
        return Disegnato(16, 16, [](QPainter& p) {
            for (int dito = 0; dito < 4; ++dito) p.drawRoundedRect(8 + dito * 4, 10, 4, 6, 2, 2);
            p.drawRoundedRect(7, 13, 18, 13, 5, 5);
        });
    case CursoreVettoriale::ZoomDinamico:
        return Disegnato(12, 12, [](QPainter& p) {
            p.setPen(QPen(Qt::black, 2));
            p.drawEllipse(QPointF(12, 12), 8, 8);
            p.drawLine(QPointF(18, 18), QPointF(27, 27));
            p.setPen(QPen(Qt::black, 1.5));
            p.drawLine(QPointF(8, 12), QPointF(16, 12));
            p.drawLine(QPointF(12, 8), QPointF(12, 16));
            p.drawLine(QPointF(28, 2), QPointF(28, 12));
            p.drawLine(QPointF(25, 5), QPointF(28, 2));
            p.drawLine(QPointF(31, 5), QPointF(28, 2));
        });
    case CursoreVettoriale::RectLpt:
        return Disegnato(1, 1, [](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(Qt::black, 1, Qt::DashLine));
            p.drawRect(1, 1, 22, 16);
            p.setPen(QPen(Qt::black, 1.5));
            p.setBrush(Qt::white);
            p.drawRect(12, 20, 16, 8);
            p.drawRect(16, 16, 8, 4);
        });
    case CursoreVettoriale::Scambia:
        return Disegnato(16, 16, [](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            p.drawLine(QPointF(4, 10), QPointF(26, 10));
            p.drawLine(QPointF(26, 10), QPointF(21, 6));
            p.drawLine(QPointF(6, 22), QPointF(28, 22));
            p.drawLine(QPointF(6, 22), QPointF(11, 26));
        });
    case CursoreVettoriale::MuoviSchema:
        return Disegnato(16, 16, [](QPainter& p) {
            FrecceQuattro(p, QPointF(16, 16), 13);
            // The white brush set by Disegnato fills the square, which hides the crossing of the
            // arrows.
            p.drawRect(QRectF(12, 12, 8, 8));
        });
    case CursoreVettoriale::MuoviImpianto:
        return Disegnato(16, 16, [](QPainter& p) {
            FrecceQuattro(p, QPointF(16, 16), 13);
            p.drawRect(QRectF(9, 9, 6, 6));
            p.drawRect(QRectF(17, 17, 6, 6));
        });
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

} // namespace

// The control is held by reference and must outlive the view. Since paintEvent fills the exposed
// area from the image, Qt need not erase it first; mouse tracking brings moves with no button held
// as well.
VistaVettoriale::VistaVettoriale(TPaintVettoriale& controllo, QWidget* parent)
    : QWidget(parent), controllo_(controllo) {
    ImpostaFasce(platform::qt::PainterPool::FreeCores());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    controllo_.ImpostaSuperficie(this);
    controllo_.ImpostaDimensioni(width(), height());
}

// Recorders and canvas go before the image and the pools they work with. The control's surface is
// cleared only if it is still this view, so that a view attached later keeps its place.
VistaVettoriale::~VistaVettoriale() {
    registratori_.clear();
    canvas_.reset();
    if (controllo_.Superficie() == this) controllo_.ImpostaSuperficie(nullptr);
}

// Sets how many bands a fast painting is split into, kept within 1 to 64. The canvas borrows
// pool_, so it must go before the pool is replaced; a canvas handed out earlier is no longer valid
// after this call. With 8 bands each pool is made for 7, with 1 for none.
void VistaVettoriale::ImpostaFasce(int fasce) {
    registratori_.clear();
    canvas_.reset();
    parallelo_ = nullptr;
    fasce_ = std::clamp(fasce, 1, 64);
    // The thread that paints is one of the painters.
    pool_ = std::make_unique<platform::qt::PainterPool>(fasce_ - 1);
    poolRegistri_ = std::make_unique<platform::qt::PainterPool>(fasce_ - 1);
}

// Two parts a painter: one that a busy machine holds back delays less.
int VistaVettoriale::Registratori() {
    // Four bands give 8 recorders; 0 means that the painting cannot be recorded in parts, either
    // for want of a parallel canvas or because there is a single band.
    return parallelo_ && fasce_ > 1 ? 2 * fasce_ : 0;
}

// Recorder k is made at its first use and stays owned here, valid until Accoda(k) or the end of
// the painting. Without parallel recording, or with k out of range, the result is null.
platform::Canvas* VistaVettoriale::Registratore(int k) {
    if (!parallelo_ || k < 0 || k >= Registratori()) return nullptr;
    if (registratori_.size() < static_cast<std::size_t>(Registratori()))
        registratori_.resize(static_cast<std::size_t>(Registratori()));
    auto& r = registratori_[static_cast<std::size_t>(k)];
    if (!r) r = parallelo_->Registratore();
    return r.get();
}

void VistaVettoriale::InParallelo(int n, const std::function<void(int)>& lavoro) {
    std::atomic<int> prossimo{0};
    const std::function<void()> parte = [&] {
        // A shared counter hands out the indices, so a slow part does not hold up the others. With
        // n = 3 and two threads, they take 0 and 1, the first to finish takes 2, and the next
        // values, 3 and 4, end both loops. The work must bear being run by several threads at
        // once, in no fixed order of completion.
        for (int k; (k = prossimo.fetch_add(1)) < n;) lavoro(k);
    };
    poolRegistri_->Ask(&parte, n - 1);
    parte();
    // The work is taken back from the pool before the return, because parte and prossimo live in
    // this stack frame.
    poolRegistri_->Release(&parte);
}

// Parts enter the canvas in the order of these calls, whatever the order in which they were
// recorded. The recorder is then dropped, so a second call for the same k does nothing until
// Registratore(k) makes a new one.
void VistaVettoriale::Accoda(int k) {
    if (k < 0 || k >= static_cast<int>(registratori_.size()) || !registratori_[k]) return;
    if (parallelo_) parallelo_->Accoda(*registratori_[k]);
    registratori_[k].reset();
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
    case CursoreVettoriale::Trascina:
        return QCursor(Qt::DragMoveCursor);
    case CursoreVettoriale::CroceCerchiato:
    case CursoreVettoriale::ManoGrab:
    case CursoreVettoriale::ZoomDinamico:
    case CursoreVettoriale::RectLpt:
    case CursoreVettoriale::Scambia:
    case CursoreVettoriale::MuoviSchema:
    case CursoreVettoriale::MuoviImpianto:
        return Proprio(cursore);
    case CursoreVettoriale::Predefinito:
        break;
    }
    return QCursor(Qt::ArrowCursor);
}

// The canvas goes first because it draws into the image replaced here. An unchanged size keeps the
// picture, but the saved background becomes invalid in either case, which is why sfondo_ can stay
// unfilled.
void VistaVettoriale::Ridimensiona(platform::Size dimensioni) {
    registratori_.clear();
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

// Follows the control's size, then closes a painting still open before starting another. The image
// is not erased here unless its size changed.
platform::Canvas& VistaVettoriale::IniziaPittura() {
    if (immagine_.size() != QSize(controllo_.Width(), controllo_.Height()))
        Ridimensiona({controllo_.Width(), controllo_.Height()});
    registratori_.clear();
    canvas_.reset();
    parallelo_ = nullptr;
    if (controllo_.PitturaVeloce) {
        auto parallelo =
            std::make_unique<platform::qt::QtCanvasParallelo>(immagine_, *pool_, fasce_);
        // A second, non-owning pointer to the object canvas_ owns, for the calls only the parallel
        // canvas has; it must be nulled wherever canvas_ is reset.
        parallelo_ = parallelo.get();
        canvas_ = std::move(parallelo);
    } else {
        canvas_ = std::make_unique<platform::qt::QtCanvas>(immagine_);
    }
    return *canvas_;
}

// Recorders not queued by now are discarded. Once canvas_ is empty, RipristinaSfondo and Trasla
// work again.
void VistaVettoriale::FinePittura() {
    registratori_.clear();
    canvas_.reset();
    parallelo_ = nullptr;
}

void VistaVettoriale::SalvaSfondo() {
    if (sfondo_.size() != immagine_.size() || immagine_.isNull()) return;
    // This can run in the middle of a painting: what the parallel canvas still holds back must
    // reach the image before it is copied.
    if (parallelo_) parallelo_->Flush();
    // The raster painter writes straight into the image, so its bits are current.
    std::memcpy(sfondo_.bits(), immagine_.constBits(),
                static_cast<std::size_t>(immagine_.sizeInBytes()));
    sfondoValido_ = true;
}

bool VistaVettoriale::RipristinaSfondo() {
    // False tells the caller that the picture was left as it was: there is no valid background of
    // this size, or a canvas is still open on the image.
    if (!sfondoValido_ || sfondo_.size() != immagine_.size() || canvas_) return false;
    std::memcpy(immagine_.bits(), sfondo_.constBits(),
                static_cast<std::size_t>(sfondo_.sizeInBytes()));
    return true;
}

// Shifts the saved background, not the picture, which changes only at the next RipristinaSfondo.
// The uncovered strip is white and what leaves the image is lost: at 100 pixels wide, a shift by
// 10 and then by -10 leaves columns 90 to 99 white.
bool VistaVettoriale::Trasla(int dx, int dy) {
    if (!sfondoValido_ || canvas_ || sfondo_.isNull()) return false;
    if (spostata_.size() != sfondo_.size()) spostata_ = QImage(sfondo_.size(), kFormato);
    spostata_.fill(Qt::white);
    {
        // The inner block ends this painter before the images are swapped; the swap keeps the old
        // background as the buffer of the next shift.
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

// Several calls before the next paint event cost a single painting, since they only set the same
// flag.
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

// The overlays are drawn on a copy, so the kept picture stays without them. A painting still
// pending from Invalida is not run first.
QImage VistaVettoriale::Schermata() const {
    QImage schermata = immagine_.copy();
    if (schermata.isNull()) return schermata;
    platform::qt::QtCanvas c(schermata);
    controllo_.DisegnaSovrapposizioni(c);
    return schermata;
}

void VistaVettoriale::paintEvent(QPaintEvent* event) {
    if (daDipingere_) {
        // Cleared before painting, so that an Invalida made during Paint is kept for the next
        // event.
        daDipingere_ = false;
        controllo_.Paint();
    }
    QPainter p(this);
    p.setClipRegion(event->region());
    p.drawImage(0, 0, immagine_);
    platform::qt::QtCanvas c(p);
    controllo_.DisegnaSovrapposizioni(c);
}

// The new size is set first, and the zoom is changed without a redraw so that the one Paint at the
// end does all the drawing. The paint event Qt sends after a resize then finds the picture ready.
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
