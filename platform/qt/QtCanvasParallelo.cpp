/*
 * Figures are kept as operations in corrente_, with their points, their tools and lists of the
 * bands they may reach. Sigilla closes that block and hands it over; Lavora, run by the pool's
 * workers and by Flush, replays blocks band by band through Replica, with FastRaster or a
 * QPainter. corrente_ belongs to the drawing thread, while mutex_ guards blocchi_, eseguiti_,
 * occupata_ and prossimaFascia_ once workers share them. A recorder has no pool_ and gathers
 * blocks until Accoda moves them to the painting canvas. Whatever reads the image or paints on it
 * whole must flush first.
 */
#include "platform/qt/QtCanvasParallelo.h"

#include "platform/qt/PainterPool.h"

#include <algorithm>

namespace platform::qt {

namespace {

// A one-pixel solid pen in copy mode: the figures the raster paints.
bool PennaSemplice(const Pen& p) {
    return p.mode == PenMode::Copy && p.width <= 1 &&
           (p.style == PenStyle::Solid || p.style == PenStyle::InsideFrame);
}

bool PennelloSemplice(const Brush& b) {
    return b.style == BrushStyle::Solid || b.style == BrushStyle::Clear;
}

// The raster writes whole 32-bit words; with another format bits_ stays null and the figures go
// through QPainter.
bool ParoleDa32Bit(const QImage& image) {
    const QImage::Format f = image.format();
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

Rect Intersezione(const Rect& a, const std::optional<Rect>& b) {
    if (!b) return a;
    // The clip may come with its corners swapped: against rows 13 to 26, a clip from 40 to 20 is
    // read as 20 to 40 and leaves 20 to 26. The rectangle a is taken as already ordered.
    const Rect r{std::min(b->left, b->right), std::min(b->top, b->bottom),
                 std::max(b->left, b->right), std::max(b->top, b->bottom)};
    Rect i{std::max(a.left, r.left), std::max(a.top, r.top), std::min(a.right, r.right),
           std::min(a.bottom, r.bottom)};
    // Nothing in common: an empty rectangle, not one turned inside out.
    i.right = std::max(i.right, i.left);
    i.bottom = std::max(i.bottom, i.top);
    return i;
}

} // namespace

QtCanvasParallelo::QtCanvasParallelo(QImage& image, PainterPool& pool, int fasce)
    : image_(image), pool_(&pool) {
    Inizia(fasce);
}

// The flushing thread counts as a painter: 4 bands ask for 3 workers, and 0 or 1 for none, when
// Flush does all the painting. pool_ is read from poolProprio_, which must stay declared before
// it.
QtCanvasParallelo::QtCanvasParallelo(QImage& image, int fasce)
    : image_(image), poolProprio_(std::make_unique<PainterPool>(std::max(fasce, 1) - 1)),
      pool_(poolProprio_.get()) {
    Inizia(fasce);
}

QtCanvasParallelo::QtCanvasParallelo(QImage& image, int fasce, SoloRegistro)
    : image_(image), pool_(nullptr) {
    Inizia(fasce);
}

// The band count passed on is already limited by the image's height, so the recorder cuts the same
// bands and its perFascia lists are valid here unchanged.
std::unique_ptr<QtCanvasParallelo> QtCanvasParallelo::Registratore() const {
    auto r = std::unique_ptr<QtCanvasParallelo>(
        new QtCanvasParallelo(image_, static_cast<int>(fasce_.size()), SoloRegistro{}));
    r->bits_ = bits_;
    r->octetti_ = octetti_;
    if (ritaglio_) r->SetClipRect(*ritaglio_);
    return r;
}

// The recorder is read without a lock, so its thread must have finished filling it. Sealing this
// canvas's own block first keeps the earlier figures under the recorder's.
void QtCanvasParallelo::Accoda(QtCanvasParallelo& r) {
    Sigilla();
    if (!r.corrente_->operazioni.empty()) {
        r.blocchi_.push_back(std::move(r.corrente_));
        r.corrente_ = std::make_unique<Blocco>();
        r.corrente_->perFascia.resize(r.fasce_.size());
    }
    if (r.blocchi_.empty()) return;
    {
        std::lock_guard lock(mutex_);
        if (!avviato_) {
            eseguiti_.assign(fasce_.size(), 0);
            occupata_.assign(fasce_.size(), false);
            avviato_ = true;
        }
        for (auto& b : r.blocchi_) blocchi_.push_back(std::move(b));
    }
    r.blocchi_.clear();
    // Replica starts a block from its own ritaglioIniziale, so the recorder's clip does not carry
    // over to the figures kept next here.
    corrente_->ritaglioIniziale = ritaglio_;
    pool_->Ask(&lavoro_, static_cast<int>(fasce_.size()));
}

void QtCanvasParallelo::Inizia(int fasce) {
    corrente_ = std::make_unique<Blocco>();
    const int n = std::clamp(fasce, 1, std::max(image_.height(), 1));
    // Rounded up so that the bands cover the image: 100 rows in 8 bands give 13 rows a band, with
    // 91 to 99 left for the last. Bands at the end can be empty: 10 rows in 7 bands give 2 a band,
    // and bands 5 and 6 both start and end at 10.
    passo_ = std::max((image_.height() + n - 1) / n, 1);
    fasce_.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        fasce_[k].alto = std::min(k * passo_, image_.height());
        fasce_[k].basso = std::min(fasce_[k].alto + passo_, image_.height());
    }
    corrente_->perFascia.resize(fasce_.size());
    // A recorder stops here: it needs no work function and must leave the pixels alone, since it
    // may be made while bands are being painted.
    if (!pool_) return;
    // Taken here once: bits() counts a detach, which the bands must not do at the same time.
    if (!image_.isNull()) octetti_ = image_.bits();
    if (octetti_ && ParoleDa32Bit(image_)) bits_ = reinterpret_cast<std::uint32_t*>(octetti_);
    lavoro_ = [this] { Lavora(); };
}

// The flush needs the bands and lavoro_ alive, and the pool has to release lavoro_ before the
// member is destroyed.
QtCanvasParallelo::~QtCanvasParallelo() {
    if (!pool_) return;
    Flush();
    pool_->Release(&lavoro_);
    // Within a band the members go in reverse order of declaration: the canvas, then its painter,
    // then the QImage it paints on.
    fasce_.clear();
}

bool QtCanvasParallelo::Veloce() const {
    return bits_ != nullptr;
}

// Tools, pen position and clip are brought up to date on each call, because figures kept in the
// meantime change them on this canvas and not on principale_.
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

// Stores the operation once in corrente_ and puts its index in the lists of the bands it may
// reach. The reference returned points into a vector and holds until the next call; a full block
// is sealed first, so corrente_ may be another block afterwards.
QtCanvasParallelo::Operazione& QtCanvasParallelo::Aggiungi(Tipo tipo, std::span<const Point> punti,
                                                           const Rect* rect) {
    if (corrente_->operazioni.size() >= kOperazioniBlocco) Sigilla();
    Blocco& b = *corrente_;
    // Operations in a row with equal tools share one entry, so a thousand lines with the same pen
    // keep a single Stato.
    if (b.stati.empty() || !(b.stati.back().pen == pen) || !(b.stati.back().brush == brush) ||
        !(b.stati.back().font == font))
        b.stati.push_back({pen, brush, font});
    Operazione op{};
    op.tipo = tipo;
    op.stato = static_cast<std::uint32_t>(b.stati.size() - 1);
    // An index and not a pointer, since the vector of points moves as it grows.
    op.primo = static_cast<std::uint32_t>(b.punti.size());
    op.conta = static_cast<std::uint32_t>(punti.size());
    // Starting values that any ordinary coordinate replaces; with neither points nor rectangle
    // they stay reversed and no band is chosen.
    int minY = 1 << 30, maxY = -(1 << 30);
    for (const Point& q : punti) {
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    b.punti.insert(b.punti.end(), punti.begin(), punti.end());
    if (rect) {
        op.rect = *rect;
        minY = std::min({minY, rect->top, rect->bottom});
        maxY = std::max({maxY, rect->top, rect->bottom});
    }
    // The bands it may reach: wide pens reach beyond the points; a clip reaches every band.
    const int margine = std::clamp(pen.width, 0, 1 << 20) + 2;
    const auto indice = static_cast<std::uint32_t>(b.operazioni.size());
    const int ultima = static_cast<int>(fasce_.size()) - 1;
    int da = 0, a = ultima;
    if (tipo != Tipo::Ritaglio && tipo != Tipo::NessunRitaglio) {
        // In 64 bits, so that extreme coordinates plus the margin cannot overflow. With bands of
        // 13 rows, a line on rows 20 to 30 and a pen of width 1 has a margin of 3: rows 17 to 33,
        // hence bands 1 and 2.
        const std::int64_t sopra = static_cast<std::int64_t>(minY) - margine;
        const std::int64_t sotto = static_cast<std::int64_t>(maxY) + margine;
        da = static_cast<int>(std::clamp<std::int64_t>(sopra / passo_, 0, ultima));
        a = static_cast<int>(std::clamp<std::int64_t>(sotto / passo_, 0, ultima));
        // Wholly above or below the image: the loop runs for no band, though the operation still
        // counts in the block.
        if (sotto < 0 || sopra >= image_.height()) a = da - 1;
    }
    for (int k = da; k <= a; ++k) b.perFascia[static_cast<std::size_t>(k)].push_back(indice);
    b.operazioni.push_back(op);
    return b.operazioni.back();
}

// Builds the band's QPainter at its first need, as many bands can do with the raster alone, and
// keeps it for later blocks. Just one thread paints a band at a time, so no lock is needed.
QtCanvas& QtCanvasParallelo::CanvasDi(Fascia& f) {
    if (!f.canvas) {
        // The band's rows of the image, painted in place.
        const qsizetype riga = image_.bytesPerLine();
        // This QImage wraps the image's bytes without copying or owning them, so painting lands
        // directly in octetti_ and causes no detach.
        f.immagine = std::make_unique<QImage>(octetti_ + riga * f.alto, image_.width(),
                                              f.basso - f.alto, riga, image_.format());
        f.immagine->setDotsPerMeterX(image_.dotsPerMeterX());
        f.immagine->setDotsPerMeterY(image_.dotsPerMeterY());
        f.painter = std::make_unique<QPainter>(f.immagine.get());
        // Operations keep the image's coordinates: in a band starting at row 13, image row 15
        // falls on the band's row 2.
        f.painter->translate(0, -f.alto);
        f.proprio = std::make_unique<QtCanvas>(*f.painter);
        f.canvas = f.proprio.get();
    }
    QtCanvas& c = *f.canvas;
    // Clip operations change f.ritaglio alone; the painter's clip follows here, when a figure
    // needs it.
    if (f.ritaglioCanvas != f.ritaglio) {
        if (f.ritaglio)
            c.SetClipRect(*f.ritaglio);
        else
            c.ResetClip();
        f.ritaglioCanvas = f.ritaglio;
    }
    return c;
}

// Paints one block on one band, in the order kept. For each figure it chooses the raster or the
// QPainter canvas; both write the same pixels, so the two can alternate without losing the order.
void QtCanvasParallelo::Replica(Fascia& f, const Blocco& blocco,
                                const std::vector<std::uint32_t>* indici) {
    f.ritaglio = blocco.ritaglioIniziale;
    // The raster outlives the block and still has the clip of the previous one, so it must be set
    // again before the first figure.
    bool ritaglioRaster = false;
    const auto& stati = blocco.stati;
    const auto& punti = blocco.punti;
    // Matches no entry of stati, so the first QPainter figure loads its tools; an index left from
    // another block would mean other tools.
    std::uint32_t statoCanvas = UINT32_MAX;
    const Rect righeFascia{0, f.alto, image_.width(), f.basso};
    const std::size_t quante = indici ? indici->size() : blocco.operazioni.size();
    for (std::size_t j = 0; j < quante; ++j) {
        // The operations were written on another thread: those ahead are fetched while this
        // one is painted.
        // In two steps: an operation, then (once it is here) its points.
        if (indici && j + 2 * kAvanti < quante)
            __builtin_prefetch(&blocco.operazioni[(*indici)[j + 2 * kAvanti]]);
        if (indici && j + kAvanti < quante)
            __builtin_prefetch(punti.data() + blocco.operazioni[(*indici)[j + kAvanti]].primo);
        const Operazione& op = blocco.operazioni[indici ? (*indici)[j] : j];
        if (op.tipo == Tipo::Ritaglio || op.tipo == Tipo::NessunRitaglio) {
            if (op.tipo == Tipo::Ritaglio)
                f.ritaglio = op.rect;
            else
                f.ritaglio.reset();
            ritaglioRaster = false;
            continue;
        }
        const Stato& s = stati[op.stato];
        const std::span<const Point> p(punti.data() + op.primo, op.conta);

        // The raster's figures.
        bool raster = false;
        if (Veloce()) {
            switch (op.tipo) {
            case Tipo::Pixel:
                raster = true;
                break;
            case Tipo::Riempi:
                raster = s.brush.style == BrushStyle::Solid;
                break;
            case Tipo::Linee:
            case Tipo::Polilinea:
                raster = PennaSemplice(s.pen);
                break;
            case Tipo::Poligono:
                raster = PennaSemplice(s.pen) && PennelloSemplice(s.brush);
                break;
            case Tipo::Ellisse:
            case Tipo::Corda:
                raster = PennaSemplice(s.pen) && PennelloSemplice(s.brush) &&
                         FastRaster::EllipseFits(op.rect);
                break;
            case Tipo::Arco:
                raster = PennaSemplice(s.pen) && FastRaster::EllipseFits(op.rect);
                break;
            // Rectangles, pies and Bezier curves have no raster case and go through QPainter.
            default:
                break;
            }
        }
        if (raster) {
            // The raster works on the whole image in its own coordinates, with the row stride
            // counted in words of 4 bytes; the clip is what holds it to the band.
            if (!f.raster)
                f.raster.emplace(bits_, image_.bytesPerLine() / 4, image_.width(), image_.height());
            FastRaster& r = *f.raster;
            if (!ritaglioRaster) {
                // The band's rows must always be part of the clip: without them two threads would
                // write the same pixels.
                r.SetClip(Intersezione(righeFascia, f.ritaglio));
                ritaglioRaster = true;
            }
            const std::uint32_t penna = FastRaster::Word(s.pen.color);
            const std::uint32_t pennello = FastRaster::Word(s.brush.color);
            const bool pieno = s.brush.style == BrushStyle::Solid;
            switch (op.tipo) {
            case Tipo::Pixel:
                r.SetPixel(p[0], FastRaster::Word(op.colore));
                break;
            case Tipo::Riempi:
                r.FillRect(op.rect, pennello);
                break;
            case Tipo::Linee:
                r.Lines(p, penna);
                break;
            case Tipo::Polilinea:
                r.Polyline(p, false, penna);
                break;
            case Tipo::Poligono:
                if (p.size() < 2) break;
                // The inside goes first, so that the outline is painted over its edge.
                if (pieno) r.FillPolygon(p, pennello);
                r.Polyline(p, true, penna);
                break;
            case Tipo::Ellisse:
                r.Ellipse(op.rect, penna, pieno, pennello);
                break;
            case Tipo::Arco:
                r.Arc(op.rect, p[0], p[1], penna);
                break;
            case Tipo::Corda:
                r.Chord(op.rect, p[0], p[1], penna, pieno, pennello);
                break;
            default:
                break;
            }
            continue;
        }

        QtCanvas& c = CanvasDi(f);
        if (op.stato != statoCanvas) {
            statoCanvas = op.stato;
            c.pen = s.pen;
            c.brush = s.brush;
            c.font = s.font;
        }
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
            // Reversed rows would fail the test below and paint nothing. In a band of rows 13 to
            // 26, a fill from 30 to 10 becomes 13 to 26. Outlined figures are not cut this way, as
            // the cut would draw an edge of its own.
            if (r.top > r.bottom) std::swap(r.top, r.bottom);
            r.top = std::max(r.top, f.alto);
            r.bottom = std::min(r.bottom, f.basso);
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

// Closes the current block, if it holds anything, and starts another from the clip now in force.
// perFascia is sized at once because Aggiungi indexes it without checking.
void QtCanvasParallelo::Sigilla() {
    if (corrente_->operazioni.empty()) return;
    auto nuovo = std::make_unique<Blocco>();
    nuovo->perFascia.resize(fasce_.size());
    nuovo->ritaglioIniziale = ritaglio_;
    if (!pool_) {
        // A recorder keeps its blocks for Accoda.
        blocchi_.push_back(std::move(corrente_));
        corrente_ = std::move(nuovo);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // The first block sets up the progress of the bands; from then on avviato_ stays true and
        // flushes go through the bands.
        if (!avviato_) {
            eseguiti_.assign(fasce_.size(), 0);
            occupata_.assign(fasce_.size(), false);
            avviato_ = true;
        }
        blocchi_.push_back(std::move(corrente_));
    }
    corrente_ = std::move(nuovo);
    pool_->Ask(&lavoro_, static_cast<int>(fasce_.size()));
}

// Takes a free band with blocks left, paints them with the lock released, then looks again.
// occupata_ keeps a band to one thread, which is what keeps its blocks in order. Returning means
// that no free band has work, not that all painting is over: others may still be busy.
void QtCanvasParallelo::Lavora() {
    std::vector<const Blocco*> lista;
    std::unique_lock lock(mutex_);
    for (;;) {
        const std::size_t n = fasce_.size();
        std::size_t k = n;
        for (std::size_t i = 0; i < n; ++i) {
            // The search starts after the band taken last, so threads spread over the image: with
            // 4 bands and prossimaFascia_ at 4 it begins again from band 0.
            const std::size_t j = (prossimaFascia_ + i) % n;
            if (!occupata_[j] && eseguiti_[j] < blocchi_.size()) {
                k = j;
                break;
            }
        }
        if (k == n) return;
        prossimaFascia_ = k + 1;
        occupata_[k] = true;
        const std::size_t fine = blocchi_.size();
        lista.clear();
        // Plain pointers are copied because blocchi_ may grow and move while the lock is released;
        // the blocks themselves stay where they are.
        for (std::size_t b = eseguiti_[k]; b < fine; ++b) lista.push_back(blocchi_[b].get());
        lock.unlock();
        for (const Blocco* b : lista) Replica(fasce_[k], *b, &b->perFascia[k]);
        lock.lock();
        // Set to the count seen before painting, so blocks added in the meantime are still due and
        // the next turn finds them. The flags of vector<bool> share words between bands, so they
        // must be changed under the lock.
        eseguiti_[k] = fine;
        occupata_[k] = false;
        fasciaEseguita_.notify_all();
    }
}

void QtCanvasParallelo::Flush() {
    if (!pool_) return;
    if (!avviato_) {
        if (corrente_->operazioni.empty()) return;
        // With 255 operations the flush paints here; with 256 it goes on to the bands. This way is
        // open only until the first block is handed over.
        if (corrente_->operazioni.size() < kMinimoParallelo) {
            // Few operations: not worth the bands. They are painted here, on the whole image.
            Fascia tutta;
            tutta.alto = 0;
            tutta.basso = image_.height();
            tutta.canvas = &Principale();
            // Principale has just set the latest clip, while the block starts from an older one.
            // The band is told what the canvas has, and the clip left by the replay is noted
            // afterwards, so the next call to Principale knows whether to change it.
            tutta.ritaglioCanvas = ritaglioPrincipale_;
            Replica(tutta, *corrente_, nullptr);
            if (tutta.ritaglioCanvas) ritaglioPrincipale_ = *tutta.ritaglioCanvas;
            corrente_ = std::make_unique<Blocco>();
            corrente_->perFascia.resize(fasce_.size());
            corrente_->ritaglioIniziale = ritaglio_;
            return;
        }
    }
    Sigilla();
    if (!avviato_) return;
    // This thread paints too, then waits for the bands still being painted.
    Lavora();
    std::unique_lock lock(mutex_);
    // Busy flags alone would not do: a band can be free and still have blocks that no thread has
    // taken.
    fasciaEseguita_.wait(lock, [&] {
        for (std::size_t k = 0; k < fasce_.size(); ++k)
            if (occupata_[k] || eseguiti_[k] != blocchi_.size()) return false;
        return true;
    });
    // Every band is done with them: only their places stay.
    for (auto& b : blocchi_) b.reset();
}

void QtCanvasParallelo::DrawLine(Point from, Point to) {
    const Point p[] = {from, to};
    Aggiungi(Tipo::Linee, p);
}

// One operation a line: the bands take only the lines that reach them.
void QtCanvasParallelo::DrawLines(std::span<const Point> ends) {
    // Points go in pairs and an odd last one is dropped: 5 points give 2 lines.
    for (std::size_t i = 0; i + 1 < ends.size(); i += 2) Aggiungi(Tipo::Linee, ends.subspan(i, 2));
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

// The end points are added after Aggiungi has chosen the bands from the box, so a start point far
// outside it brings in no further bands.
void QtCanvasParallelo::Arc(const Rect& box, Point start, Point end) {
    const Point p[] = {start, end};
    Operazione& op = Aggiungi(Tipo::Arco, {}, &box);
    // Read after Aggiungi, which may have replaced corrente_. Adding points does not move the
    // operations, so op stays valid.
    std::vector<Point>& punti = corrente_->punti;
    op.primo = static_cast<std::uint32_t>(punti.size());
    op.conta = 2;
    punti.insert(punti.end(), std::begin(p), std::end(p));
}

// Same box, points and bands as an arc; only the type of the operation just added changes.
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
    // The colour travels in the operation, as a pixel does not use the pen or the brush.
    Aggiungi(Tipo::Pixel, q).colore = color;
}

// A recorder paints nothing on the image: it has no texts, fills or pixels to read.
Size QtCanvasParallelo::TextExtent(std::string_view text) const {
    if (!pool_) return {};
    QtCanvas& c = Principale();
    return c.TextExtent(text);
}

// The text is painted at once, so the figures kept before it must reach the image first or they
// would cover it.
void QtCanvasParallelo::DrawText(Point p, std::string_view text) {
    if (!pool_) return;
    Flush();
    Principale().TextOut(p, text);
}

void QtCanvasParallelo::FloodFill(Point p, Color color, FillStyle style) {
    if (!pool_) return;
    Flush();
    Principale().FloodFill(p, color, style);
}

Color QtCanvasParallelo::GetPixel(Point p) const {
    if (!pool_) return kInvalidColor;
    // Reading a pixel has to paint what is pending, although the call is const for its user.
    const_cast<QtCanvasParallelo*>(this)->Flush();
    return Principale().GetPixel(p);
}

Size QtCanvasParallelo::DeviceSize() const {
    return {image_.width(), image_.height()};
}

// ritaglio_ serves the blocks and the whole image's canvas that come later; the operation changes
// the clip at this point of the current block. If Aggiungi seals first, the new block already
// starts with this clip and setting it twice does no harm.
void QtCanvasParallelo::ApplyClip(const std::optional<Rect>& clip) {
    ritaglio_ = clip;
    if (clip)
        Aggiungi(Tipo::Ritaglio, {}, &*clip);
    else
        Aggiungi(Tipo::NessunRitaglio, {});
}

} // namespace platform::qt
