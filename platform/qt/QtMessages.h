#pragma once
// The message service on QMessageBox: a modal box over the active window, run through
// RunDialog, with Italian button texts.

#include "platform/Messaggi.h"

#include <QString>

namespace platform::qt {

class QtMessages : public MessageService {
public:
    MessageAnswer Show(const Message& message) override;
};

// A text with "\r\n" or "\r" line breaks turned into "\n".
QString BoxText(const std::string& text);

} // namespace platform::qt
