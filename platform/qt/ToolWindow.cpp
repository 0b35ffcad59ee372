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

} // namespace

int CaptionWidth(const QWidget& window) {
    // Window managers draw captions bold, beside an icon and three buttons.
    QFont font = window.font();
    font.setBold(true);
    const int testo = QFontMetrics(font).horizontalAdvance(window.windowTitle());
    return testo + 4 * AltezzaTitolo(window) + 2 * kMargine;
}

void PlaceToolWindow(QWidget& window, const QWidget& area, ToolCorner corner) {
    // The size the window will show with: its own, its layout's least and its caption's.
    const QSize minimo = window.minimumSizeHint();
    const int larghezza = std::max({window.width(), minimo.width(), CaptionWidth(window)});
    const int alto = std::max(window.height(), minimo.height());
    if (larghezza != window.width() || alto != window.height()) window.resize(larghezza, alto);
    const int altezza = alto + AltezzaTitolo(window);

    // The part of the area on its screen.
    QRect zona(area.mapToGlobal(QPoint(0, 0)), area.size());
    if (const QScreen* schermo = area.screen())
        zona = zona.intersected(schermo->availableGeometry());
    int x = zona.right() + 1 - kMargine - larghezza;
    int y = corner == ToolCorner::TopRight ? zona.top() + kMargine
                                           : zona.bottom() + 1 - kMargine - altezza;
    // An area smaller than the window: its top left corner.
    window.move(std::max(x, zona.left()), std::max(y, zona.top()));
}

} // namespace platform::qt
