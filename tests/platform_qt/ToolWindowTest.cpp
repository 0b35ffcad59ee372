// Where a tool window opens, from the area it serves, the area's screen, the window's client
// size and its frame's extents (the title bar in the top one): a table of areas at each corner
// of the screen, across its edges, off it, on a second screen and without one, on a small
// screen, and of windows larger than their room, each with its frame's top left corner worked
// out by hand. The margin from the area's edges is 8 pixels.

#include "platform/qt/ToolWindow.h"

#include <gtest/gtest.h>

#include <optional>

using platform::qt::ToolCorner;
using platform::qt::ToolWindowPlace;

namespace {

struct Posto {
    const char* nome;
    QRect area;
    std::optional<QRect> schermo;
    QSize cliente;
    QMargins cornice;
    ToolCorner angolo;
    QPoint atteso;
};

const QRect kSchermo(0, 0, 1920, 1050);
// A frame of 308 x 232 about a client of 300 x 200.
const QSize kCliente(300, 200);
const QMargins kCornice(4, 28, 4, 4);

const Posto kPosti[] = {
    // Area x 100..899, y 200..799: x = 900 - 8 - 308 = 584; y = 200 + 8, or 800 - 8 - 232.
    {"inside the screen, top right",
     {100, 200, 800, 600},
     kSchermo,
     kCliente,
     kCornice,
     ToolCorner::TopRight,
     {584, 208}},
    {"inside the screen, bottom right",
     {100, 200, 800, 600},
     kSchermo,
     kCliente,
     kCornice,
     ToolCorner::BottomRight,
     {584, 560}},
    // Thick side borders: a frame of 320 x 240; x = 900 - 8 - 320, y = 800 - 8 - 240.
    {"a frame with side borders",
     {100, 200, 800, 600},
     kSchermo,
     kCliente,
     {10, 30, 10, 10},
     ToolCorner::BottomRight,
     {572, 552}},
    // Each corner of the screen: the room is the part of the area on the screen.
    {"area over the screen's top left corner",
     {-300, -200, 800, 600},
     kSchermo,
     kCliente,
     kCornice,
     ToolCorner::TopRight,
     {184, 8}},
    {"area over the screen's top right corner",
     {1500, -100, 600, 500},
     kSchermo,
     kCliente,
     kCornice,
     ToolCorner::TopRight,
     {1604, 8}},
    {"area over the screen's bottom left corner",
     {-100, 700, 600, 500},
     kSchermo,
     kCliente,
     kCornice,
     ToolCorner::BottomRight,
     {184, 810}},
    // Room x 1700..1919, y 900..1049, smaller than the frame: from its top left corner, then
    // back onto the screen: 1920 - 308 = 1612, 1050 - 232 = 818.
    {"room in the screen's bottom right corner, smaller than the window",
     {1700, 900, 600, 400},
     kSchermo,
     kCliente,
     kCornice,
     ToolCorner::BottomRight,
     {1612, 818}},
    {"the same room, top right",
     {1700, 900, 600, 400},
     kSchermo,
     kCliente,
     kCornice,
     ToolCorner::TopRight,
     {1612, 818}},
    // Room y 900..1049 (150 high) under a frame 232 high: x = 1000 - 8 - 308 = 684.
    {"room lower than the window at the screen's bottom",
     {200, 900, 800, 600},
     kSchermo,
     kCliente,
     kCornice,
     ToolCorner::BottomRight,
     {684, 818}},
    // Room x 1700..1919 on the screen's right edge: from its left, back onto the screen.
    {"room narrower than the window at the screen's right",
     {1700, 100, 600, 400},
     kSchermo,
     kCliente,
     kCornice,
     ToolCorner::TopRight,
     {1612, 108}},
    // A small screen, the window larger than all of it: the title bar at the screen's top left.
    {"window larger than a small screen",
     {0, 0, 640, 480},
     QRect(0, 0, 640, 480),
     {700, 500},
     kCornice,
     ToolCorner::BottomRight,
     {0, 0}},
    {"window larger than a small screen, top right",
     {-50, -50, 800, 600},
     QRect(0, 0, 640, 480),
     {700, 500},
     kCornice,
     ToolCorner::TopRight,
     {0, 0}},
    // A room that just holds the frame and its margins: 8 + 308 + 8 by 8 + 232 + 8.
    {"room that just holds the window",
     {10, 20, 324, 248},
     kSchermo,
     kCliente,
     kCornice,
     ToolCorner::BottomRight,
     {18, 28}},
    // A second screen right of the first: x = 3000 - 8 - 308.
    {"area on a second screen",
     {2000, 100, 1000, 700},
     QRect(1920, 0, 1280, 1024),
     kCliente,
     kCornice,
     ToolCorner::TopRight,
     {2684, 108}},
    // An area wholly off its screen opens on the screen.
    {"area off its screen",
     {3000, 3000, 100, 100},
     kSchermo,
     kCliente,
     kCornice,
     ToolCorner::TopRight,
     {1604, 8}},
    // Without a screen the area alone is the room: x = 450 - 8 - 308, y = 60 + 8.
    {"no screen",
     {50, 60, 400, 300},
     std::nullopt,
     kCliente,
     kCornice,
     ToolCorner::TopRight,
     {134, 68}},
    {"no screen, a window larger than the area",
     {50, 60, 200, 100},
     std::nullopt,
     kCliente,
     kCornice,
     ToolCorner::BottomRight,
     {50, 60}},
};

TEST(ToolWindow, PlacesTheFrameByTheTable) {
    for (const Posto& p : kPosti) {
        SCOPED_TRACE(p.nome);
        const QPoint q = ToolWindowPlace(p.area, p.schermo, p.cliente, p.cornice, p.angolo);
        EXPECT_EQ(q, p.atteso) << "(" << q.x() << ", " << q.y() << ")";
        if (!p.schermo) continue;
        // The title bar is on the screen; a frame no larger than the screen lies on it whole.
        const QRect cornice(q, QSize(p.cliente.width() + p.cornice.left() + p.cornice.right(),
                                     p.cliente.height() + p.cornice.top() + p.cornice.bottom()));
        EXPECT_TRUE(p.schermo->contains(cornice.topLeft()));
        if (cornice.width() <= p.schermo->width() && cornice.height() <= p.schermo->height())
            EXPECT_TRUE(p.schermo->contains(cornice));
    }
}

} // namespace
