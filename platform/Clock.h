#pragma once
// Timers.
//
// Windows take their timers from the installed clock: the program installs the Qt clock at
// start, tests install a ManualClock and advance it by hand, so nothing waits for real time.
// A timer's handler runs as a user command (see Command.h): an error in it is shown, never
// propagated.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace platform {

enum class TimerKind { Repeating, SingleShot };

class Timer {
public:
    virtual ~Timer() = default;
    // Starts, or restarts, the timer: the first timeout comes intervalMs from now. A negative
    // interval counts as 0.
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    virtual int Interval() const = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // A stopped timer that calls onTimeout at each timeout. Destroying the timer stops it.
    virtual std::unique_ptr<Timer> CreateTimer(TimerKind kind, std::function<void()> onTimeout) = 0;
};

// Installs a clock (nullptr restores the fallback, a ManualClock that nobody advances) and
// returns the one it replaces.
Clock* InstallClock(Clock* clock);
Clock& CurrentClock();

// A clock whose time moves only when Advance is called. Installs itself while it lives; its
// timers must not outlive it.
class ManualClock : public Clock {
public:
    ManualClock();
    explicit ManualClock(bool install);
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    std::unique_ptr<Timer> CreateTimer(TimerKind kind, std::function<void()> onTimeout) override;

    // Moves the time forward, firing every timeout that falls due on the way in time order
    // (timers due at the same time in the order they were started). Handlers may start, stop
    // or destroy timers.
    void Advance(std::int64_t ms);
    std::int64_t Now() const { return now_; }
    // Timers currently running.
    std::size_t ActiveTimers() const { return due_.size(); }

private:
    class ManualTimer;
    friend class ManualTimer;
    struct Key {
        std::int64_t at;
        std::uint64_t order;
        auto operator<=>(const Key&) const = default;
    };
    void Schedule(ManualTimer* timer, std::int64_t at);
    void Unschedule(ManualTimer* timer);

    std::int64_t now_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::map<Key, ManualTimer*> due_;
    bool installed_;
    Clock* previous_ = nullptr;
};

} // namespace platform
