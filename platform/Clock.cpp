/*
 * Holds the process-wide clock pointer and a manual clock whose time moves only in Advance.
 * Started timers wait in due_, sorted by due time and then by start order; Advance takes them from
 * the front and runs their handlers through RunCommand. A timer is in due_ exactly while its
 * active_ is true, so the two must change together.
 */
#include "Clock.h"

#include "Command.h"

#include <algorithm>

namespace platform {

namespace {

Clock* installed = nullptr;

} // namespace

Clock* InstallClock(Clock* clock) {
    Clock* previous = installed;
    installed = clock;
    return previous;
}

Clock& CurrentClock() {
    if (installed) return *installed;
    // Built with false so that it does not install itself; installed stays null and a later
    // InstallClock still returns nullptr as the previous clock.
    static ManualClock still(false);
    return still;
}

class ManualClock::ManualTimer : public Timer {
public:
    ManualTimer(ManualClock& clock, TimerKind kind, std::function<void()> onTimeout)
        : clock_(clock), kind_(kind), onTimeout_(std::move(onTimeout)) {}
    ~ManualTimer() override { Stop(); }

    void Start(int intervalMs) override {
        // Removes the old entry first: Schedule overwrites key_, the only way to find that entry
        // again.
        Stop();
        interval_ = std::max(intervalMs, 0);
        clock_.Schedule(this, clock_.now_ + interval_);
    }
    void Stop() override {
        if (active_) clock_.Unschedule(this);
    }
    bool IsActive() const override { return active_; }
    int Interval() const override { return interval_; }

    ManualClock& clock_;
    TimerKind kind_;
    std::function<void()> onTimeout_;
    int interval_ = 0;
    bool active_ = false;
    Key key_{};
};

ManualClock::ManualClock() : ManualClock(true) {}

ManualClock::ManualClock(bool install) : installed_(install) {
    if (installed_) previous_ = InstallClock(this);
}

ManualClock::~ManualClock() {
    // With active_ cleared, a later Stop no longer reaches into due_.
    for (auto& [key, timer] : due_) timer->active_ = false;
    due_.clear();
    // Clocks that install themselves must be destroyed in reverse order, or a stale pointer is put
    // back.
    if (installed_) InstallClock(previous_);
}

std::unique_ptr<Timer> ManualClock::CreateTimer(TimerKind kind, std::function<void()> onTimeout) {
    return std::make_unique<ManualTimer>(*this, kind, std::move(onTimeout));
}

void ManualClock::Schedule(ManualTimer* timer, std::int64_t at) {
    timer->key_ = Key{at, nextOrder_++};
    timer->active_ = true;
    due_.emplace(timer->key_, timer);
}

void ManualClock::Unschedule(ManualTimer* timer) {
    due_.erase(timer->key_);
    timer->active_ = false;
}

void ManualClock::Advance(std::int64_t ms) {
    const std::int64_t target = now_ + std::max<std::int64_t>(ms, 0);
    while (!due_.empty() && due_.begin()->first.at <= target) {
        ManualTimer* timer = due_.begin()->second;
        Unschedule(timer);
        now_ = std::max(now_, timer->key_.at);
        // A repeating timer of interval 0 fires once per millisecond, so time still moves.
        if (timer->kind_ == TimerKind::Repeating)
            Schedule(timer, now_ + std::max(timer->interval_, 1));
        // The handler may destroy the timer: run a copy.
        const std::function<void()> handler = timer->onTimeout_;
        if (handler) RunCommand(handler);
    }
    now_ = target;
}

} // namespace platform
