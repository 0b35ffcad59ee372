#pragma once
// The wrapper every user command runs in.
//
// Menu commands, buttons, keys and timers run their handler through RunCommand. A failing
// file operation (IoError) or any other exception ends the command and is shown in the error
// box; nothing propagates into the window system's event loop.

#include <exception>
#include <functional>
#include <string>

namespace platform {

class IoError;

// Runs a command. Returns true when it ended normally, false when it ended by an error that
// has been shown to the user.
bool RunCommand(const std::function<void()>& command);

// The Italian texts of the error box.
std::string ErrorText(const IoError& error);
std::string ErrorText(const std::exception& error);
std::string UnknownErrorText();

} // namespace platform
