#pragma once
// A window maximized while it is being mapped again.

class QWidget;

namespace platform::qt {

// Keeps a window that is to be maximized so through the next time it comes on screen. A change of
// window flags unmaps a shown window, and a window manager still withdrawing it may drop the
// maximized state asked for the new mapping (Qt never learns of it): when the window is
// exposed again without filling the screen's height, it is maximized once more, now as a
// request about a window the manager holds. Only that first exposure counts, so a later
// restore by the user is never undone. Call it on the shown window before the flags change.
void MassimizzaAllaRiesposizione(QWidget& finestra);

} // namespace platform::qt
