#pragma once
// F1 in a window of its own (a dialog, a tool window) opens that window's help topic, as its
// help button does. The frame's child windows take F1 from the frame's "?" menu instead.

#include <string>

class QWidget;

namespace platform::qt {

// F1 anywhere in finestra, whichever of its controls has the focus, opens help context
// `contesto`, at its section `sezione` when one is given. The key is the window's own: a tool
// window's F1 does not reach the frame's menu, and a dialog opened over the window takes F1 for its
// own topic.
void TastoAiuto(QWidget& finestra, int contesto, std::string sezione = {});

} // namespace platform::qt
