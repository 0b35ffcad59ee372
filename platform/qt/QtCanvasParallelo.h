#pragma once
// A canvas on an image that keeps the drawing operations and paints them in horizontal bands
// of the image on worker threads, each band painting, in order, the operations that reach it.
// Texts, flood fills and pixel reads are done at once on the whole image, after what was kept
// before them. Flush paints what is kept; the destructor flushes.
//
// Lines that cross a band's edge are cut there, and where a line is cut its pixels may lie a
// pixel or two from where one painting of the whole image puts them (as at the image's edges).

#include "platform/Canvas.h"
#include "platform/qt/QtCanvas.h"

#include <QImage>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::qt {

class QtCanvasParallelo : public Canvas {
public:
    // The image must not be shared with another QImage while the canvas lives.
    QtCanvasParallelo(QImage& image, int fasce);
    ~QtCanvasParallelo() override;
    QtCanvasParallelo(const QtCanvasParallelo&) = delete;
    QtCanvasParallelo& operator=(const QtCanvasParallelo&) = delete;

    void Flush();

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
        int minY, maxY; // rows it may touch
    };
    struct Stato {
        Pen pen;
        Brush brush;
        Font font;
    };
    // Kept operations, handed to the bands as a whole.
    struct Blocco {
        std::vector<Operazione> operazioni;
        std::vector<Point> punti;
        std::vector<Stato> stati;
        std::optional<Rect> ritaglioIniziale;
    };

    Operazione& Aggiungi(Tipo tipo, std::span<const Point> punti, const Rect* rect = nullptr);
    static void Replica(QtCanvas& c, const Blocco& blocco, int alto, int basso);
    // Hands the kept operations to the bands.
    void Sigilla();
    void AvviaFasce();
    void Fascia(int k);
    // The whole image's canvas with this canvas's tools and clip.
    QtCanvas& Principale() const;

    // Below this many operations a flush paints them on this thread; a block goes to the bands
    // when it holds this many.
    static constexpr std::size_t kMinimoParallelo = 256;
    static constexpr std::size_t kOperazioniBlocco = 16384;

    QImage& image_;
    int fasce_;
    std::unique_ptr<Blocco> corrente_;
    // The clip as set last, and as the whole image's canvas has it.
    std::optional<Rect> ritaglio_;
    mutable std::optional<Rect> ritaglioPrincipale_;
    mutable std::unique_ptr<QtCanvas> principale_;

    // The bands: one thread each, painting the blocks in order.
    std::vector<std::thread> lavori_;
    uchar* bits_ = nullptr;
    std::vector<std::unique_ptr<Blocco>> blocchi_;
    std::vector<std::size_t> eseguiti_;
    bool chiudi_ = false;
    std::mutex mutex_;
    std::condition_variable nuovoBlocco_;
    std::condition_variable bloccoEseguito_;
};

} // namespace platform::qt
