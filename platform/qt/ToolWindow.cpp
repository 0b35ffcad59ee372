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
    const int larghezza = std::max(window.width(), CaptionWidth(window));
    if (larghezza != window.width()) window.resize(larghezza, window.height());
    const int titolo = AltezzaTitolo(window);
    const int altezza = window.height() + titolo;

    const QRect zona(area.mapToGlobal(QPoint(0, 0)), area.size());
    int x = zona.right() + 1 - kMargine - larghezza;
    int y = corner == ToolCorner::TopRight ? zona.top() + kMargine
                                           : zona.bottom() + 1 - kMargine - altezza;
    // Never above or left of the area, and on the area's screen.
    x = std::max(x, zona.left());
    y = std::max(y, zona.top());
    if (const QScreen* schermo = area.screen()) {
        const QRect disponibile = schermo->availableGeometry();
        x = std::clamp(x, disponibile.left(),
                       std::max(disponibile.left(), disponibile.right() + 1 - larghezza));
        y = std::clamp(y, disponibile.top(),
                       std::max(disponibile.top(), disponibile.bottom() + 1 - altezza));
    }
    window.move(x, y);
}

} // namespace platform::qt
