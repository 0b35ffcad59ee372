#pragma once
// Tool windows (the plan editor's association window and overview, its small option windows):
// they belong to their parent's window, stay above it and below every dialog, and open inside
// the area they serve, never over the frame's menus.

#include <Qt>

class QWidget;

namespace platform::qt {

// A tool window of its parent's window: not kept above other windows, so that a modal dialog
// opened later always comes over it.
inline constexpr Qt::WindowFlags ToolWindowFlags = Qt::Tool;

enum class ToolCorner { TopRight, BottomRight };

// The width the window needs for its whole caption beside the title bar's buttons.
int CaptionWidth(const QWidget& window);

// Widens the window to its caption, then places it inside the area's rectangle on the screen
// at the corner, a small margin in, and keeps it on the area's screen.
void PlaceToolWindow(QWidget& window, const QWidget& area, ToolCorner corner);

} // namespace platform::qt
