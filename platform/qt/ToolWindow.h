#pragma once
// Tool windows (the plan editor's association window and overview, its small option windows):
// they belong to their parent's window, stay above it and below every dialog, and open inside
// the area they serve, never over the frame's menus.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

#include <optional>

class QWidget;

namespace platform::qt {

// A tool window of its parent's window: not kept above other windows, so that a modal dialog
// opened later always comes over it.
inline constexpr Qt::WindowFlags ToolWindowFlags = Qt::Tool;

enum class ToolCorner { TopRight, BottomRight };

// The width the window needs for its whole caption beside the title bar's buttons.
int CaptionWidth(const QWidget& window);

// Where a tool window's frame goes (its top left corner, as QWidget::move takes it for a
// window): the frame, the client size with the frame's extents around it (the title bar in
// the top one), inside the part of the area on its screen at the corner, a small margin in.
// A frame larger than that room starts at the room's top left corner; whatever its size it is
// kept on the screen, its title bar never above the screen's top. Without a screen, the area
// alone is the room.
QPoint ToolWindowPlace(const QRect& area, const std::optional<QRect>& screen, QSize client,
                       const QMargins& frame, ToolCorner corner);

// Widens the window to its caption, then places it by ToolWindowPlace on the area's rectangle
// on the screen and the screen's available geometry, with the frame the window manager gave
// the window or, before it has one, a title bar of the style's height.
void PlaceToolWindow(QWidget& window, const QWidget& area, ToolCorner corner);

} // namespace platform::qt
