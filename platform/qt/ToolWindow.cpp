#include "platform/qt/ToolWindow.h"

#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace platform::qt {

namespace {

// Kept between the window and the edges of the area it opens in.
constexpr int kMargine = 8;

// The title bar's height as the style knows it: the part of the frame above the client area
// before the window manager has told its real frame.
int AltezzaTitolo(const QWidget& w) {
    return std::max(w.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &w), 24);
}

// The start of a span of `lungo` pixels: at `voluto`, not before `da`, and ending within the
// screen's span from `inizio` up to `fine` (excluded) where it fits, else from `inizio`.
int Entro(int voluto, int da, int lungo, std::optional<std::pair<int, int>> schermo) {
    int p = std::max(voluto, da);
    if (schermo) p = std::max(std::min(p, schermo->second - lungo), schermo->first);
    return p;
}

} // namespace

int CaptionWidth(const QWidget& window) {
    // Window managers draw captions bold, beside an icon and three buttons.
    QFont font = window.font();
    font.setBold(true);
    const int testo = QFontMetrics(font).horizontalAdvance(window.windowTitle());
    return testo + 4 * AltezzaTitolo(window) + 2 * kMargine;
}

QPoint ToolWindowPlace(const QRect& area, const std::optional<QRect>& screen, QSize client,
                       const QMargins& frame, ToolCorner corner) {
    const int larghezza = client.width() + frame.left() + frame.right();
    const int altezza = client.height() + frame.top() + frame.bottom();
    // The part of the area on its screen; an area wholly off its screen opens on the screen.
    QRect zona = area;
    if (screen) {
        zona = area.intersected(*screen);
        if (zona.isEmpty()) zona = *screen;
    }
    const int x = zona.right() + 1 - kMargine - larghezza;
    const int y = corner == ToolCorner::TopRight ? zona.top() + kMargine
                                                 : zona.bottom() + 1 - kMargine - altezza;
    std::optional<std::pair<int, int>> orizzontale, verticale;
    if (screen) {
        orizzontale = std::pair{screen->left(), screen->right() + 1};
        verticale = std::pair{screen->top(), screen->bottom() + 1};
    }
    return {Entro(x, zona.left(), larghezza, orizzontale),
            Entro(y, zona.top(), altezza, verticale)};
}

void PlaceToolWindow(QWidget& window, const QWidget& area, ToolCorner corner) {
    // The size the window will show with: its own, its layout's least and its caption's.
    const QSize minimo = window.minimumSizeHint();
    const int larghezza = std::max({window.width(), minimo.width(), CaptionWidth(window)});
    const int alto = std::max(window.height(), minimo.height());
    if (larghezza != window.width() || alto != window.height()) window.resize(larghezza, alto);

    // The frame the window manager drew, once it has; else a title bar of the style's height.
    QMargins cornice(0, AltezzaTitolo(window), 0, 0);
    const QRect esterno = window.frameGeometry(), interno = window.geometry();
    if (window.isVisible() && esterno != interno && esterno.contains(interno))
        cornice = QMargins(interno.left() - esterno.left(), interno.top() - esterno.top(),
                           esterno.right() - interno.right(), esterno.bottom() - interno.bottom());
    std::optional<QRect> schermo;
    if (const QScreen* s = area.screen()) schermo = s->availableGeometry();
    window.move(ToolWindowPlace(QRect(area.mapToGlobal(QPoint(0, 0)), area.size()), schermo,
                                window.size(), cornice, corner));
}

} // namespace platform::qt
