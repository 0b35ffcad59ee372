#pragma once
// A canvas on an image that keeps the drawing operations and paints them in horizontal bands
// of the image on the workers of a pool, each band painting, in order, the operations that
// reach it. Texts, flood fills and pixel reads are done at once on the whole image, after what
// was kept before them. Flush paints what is kept; the destructor flushes.
//
// On images of 32-bit pixels the common figures of a one-pixel solid pen in copy mode (lines,
// polylines, polygons, ellipses, arcs and chords, with a solid or no brush) and pixels are
// painted by the raster of FastRaster, which puts the pixels of a line wherever the bands cut
// it; ellipses and arcs become polygons of as many sides as their size needs, within a pixel
// of the QPainter figures. The rest goes through QPainter, where a line cut at a band's edge
// may lie a pixel or two from where one painting of the whole image puts it.

#include "platform/Canvas.h"
#include "platform/FastRaster.h"
#include "platform/qt/QtCanvas.h"

#include <QImage>
#include <QPainter>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::qt {

class PainterPool;

class QtCanvasParallelo : public Canvas {
public:
    // The image must not be shared with another QImage while the canvas lives. The bands are
    // painted by the pool's workers and by the thread that flushes; the pool must outlive the
    // canvas and serve one canvas at a time.
    QtCanvasParallelo(QImage& image, PainterPool& pool, int fasce);
    // With a pool of its own of fasce - 1 workers.
    QtCanvasParallelo(QImage& image, int fasce);
    ~QtCanvasParallelo() override;
    QtCanvasParallelo(const QtCanvasParallelo&) = delete;
    QtCanvasParallelo& operator=(const QtCanvasParallelo&) = delete;

    void Flush();

    // A canvas that keeps figures for this one, with its clip, to be filled on another thread
    // and handed over by Accoda; it paints nothing itself, and takes no texts, flood fills or
    // pixel reads.
    std::unique_ptr<QtCanvasParallelo> Registratore() const;
    // What the recorder kept goes to the bands, after what this canvas kept; the recorder is
    // left empty.
    void Accoda(QtCanvasParallelo& registratore);

    void Rectangle(const Rect& r) override;
    void FillRect(const Rect& r) override;
    void Ellipse(const Rect& box) override;
    void Arc(const Rect& box, Point start, Point end) override;
    void Chord(const Rect& box, Point start, Point end) override;
    void Pie(const Rect& box, Point start, Point end) override;
    void Polygon(std::span<const Point> points) override;
    void Polyline(std::span<const Point> points) override;
    void PolyBezier(std::span<const Point> points) override;
    Size TextExtent(std::string_view text) const override;
    void FloodFill(Point p, Color color, FillStyle style) override;
    void SetPixel(Point p, Color color) override;
    Color GetPixel(Point p) const override;
    Size DeviceSize() const override;

protected:
    void DrawLine(Point from, Point to) override;
    void DrawLines(std::span<const Point> ends) override;
    void DrawText(Point p, std::string_view text) override;
    void ApplyClip(const std::optional<Rect>& clip) override;

private:
    enum class Tipo : std::uint8_t {
        Linee,
        Rettangolo,
        Riempi,
        Ellisse,
        Arco,
        Corda,
        Torta,
        Poligono,
        Polilinea,
        Bezier,
        Pixel,
        Ritaglio,
        NessunRitaglio,
    };
    struct Operazione {
        Tipo tipo;
        std::uint32_t stato;
        std::uint32_t primo; // first point in the pool
        std::uint32_t conta;
        Rect rect;
        Color colore;
    };
    struct Stato {
        Pen pen;
        Brush brush;
        Font font;
    };
    // Kept operations, handed to the bands as a whole, with the operations that may reach each
    // band.
    struct Blocco {
        std::vector<Operazione> operazioni;
        std::vector<std::vector<std::uint32_t>> perFascia;
        std::vector<Point> punti;
        std::vector<Stato> stati;
        std::optional<Rect> ritaglioIniziale;
    };
    // What paints a band of rows: the raster on the image's words and, when needed, a QPainter
    // on the band's rows (or the whole image's canvas).
    // Aligned to the cache: the bands' painters write their own only.
    struct alignas(64) Fascia {
        int alto = 0;
        int basso = 0;
        std::unique_ptr<QImage> immagine;
        std::unique_ptr<QPainter> painter;
        std::unique_ptr<QtCanvas> proprio;
        QtCanvas* canvas = nullptr;
        std::optional<FastRaster> raster;
        // The clip as the operations have set it, and as the QPainter canvas has it.
        std::optional<Rect> ritaglio;
        std::optional<std::optional<Rect>> ritaglioCanvas;
    };

    struct SoloRegistro {};
    QtCanvasParallelo(QImage& image, int fasce, SoloRegistro);
    void Inizia(int fasce);
    Operazione& Aggiungi(Tipo tipo, std::span<const Point> punti, const Rect* rect = nullptr);
    // The operations of the list (all without one) that reach the band.
    void Replica(Fascia& f, const Blocco& blocco, const std::vector<std::uint32_t>* indici);
    QtCanvas& CanvasDi(Fascia& f);
    // Hands the kept operations to the bands.
    void Sigilla();
    // Paints the bands that have blocks to paint and no one painting them, until none is left.
    void Lavora();
    // The whole image's canvas with this canvas's tools and clip.
    QtCanvas& Principale() const;
    bool Veloce() const;

    // Below this many operations a flush paints them on this thread; a block goes to the bands
    // when it holds this many.
    static constexpr std::size_t kMinimoParallelo = 256;
    static constexpr std::size_t kOperazioniBlocco = 16384;
    // Operations fetched ahead by a band.
    static constexpr std::size_t kAvanti = 8;

    QImage& image_;
    std::unique_ptr<PainterPool> poolProprio_;
    // Null for a recorder.
    PainterPool* pool_;
    std::unique_ptr<Blocco> corrente_;
    // The clip as set last, and as the whole image's canvas has it.
    std::optional<Rect> ritaglio_;
    mutable std::optional<Rect> ritaglioPrincipale_;
    mutable std::unique_ptr<QtCanvas> principale_;
    // The image's bytes, and its words for the raster (null when its pixels are not 32-bit).
    uchar* octetti_ = nullptr;
    std::uint32_t* bits_ = nullptr;

    // The bands, painting the blocks in order.
    std::vector<Fascia> fasce_;
    int passo_ = 1; // rows a band
    std::vector<std::unique_ptr<Blocco>> blocchi_;
    std::vector<std::size_t> eseguiti_;
    std::vector<bool> occupata_;
    std::size_t prossimaFascia_ = 0;
    bool avviato_ = false;
    std::mutex mutex_;
    std::condition_variable fasciaEseguita_;
    std::function<void()> lavoro_;
};

} // namespace platform::qt
