#pragma once
// The clock on QTimer: timeouts come from the Qt event loop.

#include "platform/Clock.h"

namespace platform::qt {

class QtClock : public Clock {
public:
    std::unique_ptr<Timer> CreateTimer(TimerKind kind, std::function<void()> onTimeout) override;
};

} // namespace platform::qt
