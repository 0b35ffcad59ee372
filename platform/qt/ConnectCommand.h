#pragma once
// Connects a signal (a menu action, a button, a short-cut key) to a handler that runs as a
// user command: errors in it are shown by the error box and never reach the event loop.

#include "platform/Command.h"

#include <QObject>

#include <type_traits>
#include <utility>

namespace platform::qt {

// The handler takes the signal's arguments, or none.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection ConnectCommand(const Sender* sender, Signal signal, const QObject* context,
                                       Handler handler) {
    return QObject::connect(sender, signal, context,
                            [handler = std::move(handler)](auto&&... args) mutable -> void {
                                RunCommand([&] {
                                    if constexpr (std::is_invocable_v<Handler&, decltype(args)...>)
                                        handler(std::forward<decltype(args)>(args)...);
                                    else
                                        handler();
                                });
                            });
}

} // namespace platform::qt
