#include "platform/qt/QtCanvasParallelo.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <thread>

namespace platform::qt {

QtCanvasParallelo::QtCanvasParallelo(QImage& image, int fasce)
    : image_(image), fasce_(std::clamp(fasce, 1, std::max(image.height(), 1))),
      corrente_(std::make_unique<Blocco>()) {}

QtCanvasParallelo::~QtCanvasParallelo() {
    Flush();
    {
        std::lock_guard lock(mutex_);
        chiudi_ = true;
    }
    nuovoBlocco_.notify_all();
    for (std::thread& t : lavori_) t.join();
}

QtCanvas& QtCanvasParallelo::Principale() const {
    if (!principale_) {
        principale_ = std::make_unique<QtCanvas>(image_);
        ritaglioPrincipale_.reset();
    }
    principale_->pen = pen;
    principale_->brush = brush;
    principale_->font = font;
    principale_->MoveTo(PenPos());
    if (ritaglioPrincipale_ != ritaglio_) {
        if (ritaglio_)
            principale_->SetClipRect(*ritaglio_);
        else
            principale_->ResetClip();
        ritaglioPrincipale_ = ritaglio_;
    }
    return *principale_;
}

QtCanvasParallelo::Operazione& QtCanvasParallelo::Aggiungi(Tipo tipo, std::span<const Point> punti,
                                                           const Rect* rect) {
    if (corrente_->operazioni.size() >= kOperazioniBlocco) Sigilla();
    Blocco& b = *corrente_;
    if (b.stati.empty() || !(b.stati.back().pen == pen) || !(b.stati.back().brush == brush) ||
        !(b.stati.back().font == font))
        b.stati.push_back({pen, brush, font});
    Operazione op{};
    op.tipo = tipo;
    op.stato = static_cast<std::uint32_t>(b.stati.size() - 1);
    op.primo = static_cast<std::uint32_t>(b.punti.size());
    op.conta = static_cast<std::uint32_t>(punti.size());
    op.minY = 1 << 30;
    op.maxY = -(1 << 30);
    for (const Point& q : punti) {
        op.minY = std::min(op.minY, q.y);
        op.maxY = std::max(op.maxY, q.y);
    }
    b.punti.insert(b.punti.end(), punti.begin(), punti.end());
    if (rect) {
        op.rect = *rect;
        op.minY = std::min({op.minY, rect->top, rect->bottom});
        op.maxY = std::max({op.maxY, rect->top, rect->bottom});
    }
    // Wide pens reach beyond the points.
    const int margine = pen.width + 2;
    op.minY -= margine;
    op.maxY += margine;
    b.operazioni.push_back(op);
    return b.operazioni.back();
}

void QtCanvasParallelo::Replica(QtCanvas& c, const Blocco& blocco, int alto, int basso) {
    if (blocco.ritaglioIniziale)
        c.SetClipRect(*blocco.ritaglioIniziale);
    else
        c.ResetClip();
    const auto& stati = blocco.stati;
    const auto& punti = blocco.punti;
    std::uint32_t stato = UINT32_MAX;
    for (const Operazione& op : blocco.operazioni) {
        if (op.tipo == Tipo::Ritaglio) {
            c.SetClipRect(op.rect);
            continue;
        }
        if (op.tipo == Tipo::NessunRitaglio) {
            c.ResetClip();
            continue;
        }
        if (op.maxY < alto || op.minY >= basso) continue;
        if (op.stato != stato) {
            stato = op.stato;
            c.pen = stati[stato].pen;
            c.brush = stati[stato].brush;
            c.font = stati[stato].font;
        }
        const std::span<const Point> p(punti.data() + op.primo, op.conta);
        switch (op.tipo) {
        case Tipo::Linee:
            c.Lines(p);
            break;
        case Tipo::Rettangolo:
            c.Rectangle(op.rect);
            break;
        case Tipo::Riempi: {
            // A fill is exact when cut to the band's rows (what lies outside them is dropped).
            Rect r = op.rect;
            if (r.top > r.bottom) std::swap(r.top, r.bottom);
            r.top = std::max(r.top, alto);
            r.bottom = std::min(r.bottom, basso);
            if (r.top < r.bottom) c.FillRect(r);
            break;
        }
        case Tipo::Ellisse:
            c.Ellipse(op.rect);
            break;
        case Tipo::Arco:
            c.Arc(op.rect, p[0], p[1]);
            break;
        case Tipo::Corda:
            c.Chord(op.rect, p[0], p[1]);
            break;
        case Tipo::Torta:
            c.Pie(op.rect, p[0], p[1]);
            break;
        case Tipo::Poligono:
            c.Polygon(p);
            break;
        case Tipo::Polilinea:
            c.Polyline(p);
            break;
        case Tipo::Bezier:
            c.PolyBezier(p);
            break;
        case Tipo::Pixel:
            c.SetPixel(p[0], op.colore);
            break;
        default:
            break;
        }
    }
}

void QtCanvasParallelo::Sigilla() {
    if (corrente_->operazioni.empty()) return;
    auto nuovo = std::make_unique<Blocco>();
    nuovo->ritaglioIniziale = ritaglio_;
    AvviaFasce();
    {
        std::lock_guard lock(mutex_);
        blocchi_.push_back(std::move(corrente_));
    }
    corrente_ = std::move(nuovo);
    nuovoBlocco_.notify_all();
}

void QtCanvasParallelo::AvviaFasce() {
    if (!lavori_.empty() || image_.isNull()) return;
    eseguiti_.assign(static_cast<std::size_t>(fasce_), 0);
    // Taken here once: bits() counts a detach, which the bands must not do at the same time.
    bits_ = image_.bits();
    for (int k = 0; k < fasce_; ++k) lavori_.emplace_back(&QtCanvasParallelo::Fascia, this, k);
}

void QtCanvasParallelo::Fascia(int k) {
    const int altezza = image_.height();
    const int passo = (altezza + fasce_ - 1) / fasce_;
    const int alto = k * passo;
    const int basso = std::min(alto + passo, altezza);
    std::size_t prossimo = 0;
    std::unique_ptr<QImage> fascia;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<QtCanvas> c;
    if (alto < basso) {
        // The band's rows of the image, painted in place.
        const qsizetype riga = image_.bytesPerLine();
        fascia = std::make_unique<QImage>(bits_ + riga * alto, image_.width(), basso - alto, riga,
                                          image_.format());
        fascia->setDotsPerMeterX(image_.dotsPerMeterX());
        fascia->setDotsPerMeterY(image_.dotsPerMeterY());
        painter = std::make_unique<QPainter>(fascia.get());
        painter->translate(0, -alto);
        c = std::make_unique<QtCanvas>(*painter);
    }
    for (;;) {
        const Blocco* blocco = nullptr;
        {
            std::unique_lock lock(mutex_);
            nuovoBlocco_.wait(lock, [&] { return chiudi_ || prossimo < blocchi_.size(); });
            if (prossimo >= blocchi_.size()) break;
            blocco = blocchi_[prossimo].get();
        }
        if (c) Replica(*c, *blocco, alto, basso);
        {
            std::lock_guard lock(mutex_);
            eseguiti_[static_cast<std::size_t>(k)] = ++prossimo;
        }
        bloccoEseguito_.notify_all();
    }
    c.reset();
    if (painter) painter->end();
}

void QtCanvasParallelo::Flush() {
    if (lavori_.empty()) {
        if (corrente_->operazioni.empty()) return;
        if (corrente_->operazioni.size() < kMinimoParallelo) {
            // Few operations: not worth the threads.
            Blocco& b = *corrente_;
            QtCanvas& c = Principale();
            Replica(c, b, 0, image_.height());
            ritaglioPrincipale_ = ritaglio_;
            corrente_ = std::make_unique<Blocco>();
            corrente_->ritaglioIniziale = ritaglio_;
            return;
        }
    }
    Sigilla();
    if (lavori_.empty()) return;
    std::unique_lock lock(mutex_);
    bloccoEseguito_.wait(lock, [&] {
        return std::all_of(eseguiti_.begin(), eseguiti_.end(),
                           [&](std::size_t n) { return n == blocchi_.size(); });
    });
    // Every band is done with them: only their places stay.
    for (auto& b : blocchi_) b.reset();
}

void QtCanvasParallelo::DrawLine(Point from, Point to) {
    const Point p[] = {from, to};
    Aggiungi(Tipo::Linee, p);
}

void QtCanvasParallelo::DrawLines(std::span<const Point> ends) {
    Aggiungi(Tipo::Linee, ends);
}

void QtCanvasParallelo::Rectangle(const Rect& r) {
    Aggiungi(Tipo::Rettangolo, {}, &r);
}

void QtCanvasParallelo::FillRect(const Rect& r) {
    Aggiungi(Tipo::Riempi, {}, &r);
}

void QtCanvasParallelo::Ellipse(const Rect& box) {
    Aggiungi(Tipo::Ellisse, {}, &box);
}

void QtCanvasParallelo::Arc(const Rect& box, Point start, Point end) {
    const Point p[] = {start, end};
    Operazione& op = Aggiungi(Tipo::Arco, {}, &box);
    std::vector<Point>& punti = corrente_->punti;
    op.primo = static_cast<std::uint32_t>(punti.size());
    op.conta = 2;
    punti.insert(punti.end(), std::begin(p), std::end(p));
}

void QtCanvasParallelo::Chord(const Rect& box, Point start, Point end) {
    Arc(box, start, end);
    corrente_->operazioni.back().tipo = Tipo::Corda;
}

void QtCanvasParallelo::Pie(const Rect& box, Point start, Point end) {
    Arc(box, start, end);
    corrente_->operazioni.back().tipo = Tipo::Torta;
}

void QtCanvasParallelo::Polygon(std::span<const Point> points) {
    Aggiungi(Tipo::Poligono, points);
}

void QtCanvasParallelo::Polyline(std::span<const Point> points) {
    Aggiungi(Tipo::Polilinea, points);
}

void QtCanvasParallelo::PolyBezier(std::span<const Point> points) {
    Aggiungi(Tipo::Bezier, points);
}

void QtCanvasParallelo::SetPixel(Point p, Color color) {
    const Point q[] = {p};
    Aggiungi(Tipo::Pixel, q).colore = color;
}

Size QtCanvasParallelo::TextExtent(std::string_view text) const {
    QtCanvas& c = Principale();
    return c.TextExtent(text);
}

void QtCanvasParallelo::DrawText(Point p, std::string_view text) {
    Flush();
    Principale().TextOut(p, text);
}

void QtCanvasParallelo::FloodFill(Point p, Color color, FillStyle style) {
    Flush();
    Principale().FloodFill(p, color, style);
}

Color QtCanvasParallelo::GetPixel(Point p) const {
    const_cast<QtCanvasParallelo*>(this)->Flush();
    return Principale().GetPixel(p);
}

Size QtCanvasParallelo::DeviceSize() const {
    return {image_.width(), image_.height()};
}

void QtCanvasParallelo::ApplyClip(const std::optional<Rect>& clip) {
    ritaglio_ = clip;
    if (clip)
        Aggiungi(Tipo::Ritaglio, {}, &*clip);
    else
        Aggiungi(Tipo::NessunRitaglio, {});
}

} // namespace platform::qt
