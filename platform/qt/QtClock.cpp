/*
 * Wraps a QTimer whose timeouts run a handler through RunCommand. The handler may destroy its own
 * timer, so Fire and the destructor share firing_ and alive_ to delay the QTimer's deletion and to
 * stop Fire from touching a destroyed object.
 */
#include "QtClock.h"

#include "platform/Command.h"

#include <QTimer>

#include <algorithm>

namespace platform::qt {

namespace {

class QtTimer : public Timer {
public:
    QtTimer(TimerKind kind, std::function<void()> onTimeout)
        : timer_(new QTimer), onTimeout_(std::move(onTimeout)) {
        timer_->setSingleShot(kind == TimerKind::SingleShot);
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_, &QTimer::timeout, [this] { Fire(); });
    }

    ~QtTimer() override {
        timer_->stop();
        QObject::disconnect(timer_, nullptr, nullptr, nullptr);
        // A handler may destroy its own timer while the QTimer is still emitting.
        if (firing_)
            timer_->deleteLater();
        else
            delete timer_;
        if (alive_) *alive_ = false;
    }

    // A negative interval counts as 0, which fires as soon as the event loop is free.
    void Start(int intervalMs) override { timer_->start(std::max(intervalMs, 0)); }
    void Stop() override { timer_->stop(); }
    bool IsActive() const override { return timer_->isActive(); }
    int Interval() const override { return timer_->interval(); }

private:
    void Fire() {
        // On the stack, so it can still be read after the handler has destroyed this object.
        bool alive = true;
        alive_ = &alive;
        firing_ = true;
        // A copy, because destroying the timer also destroys onTimeout_ while the handler is
        // running.
        const std::function<void()> handler = onTimeout_;
        if (handler) RunCommand(handler);
        if (!alive) return;
        firing_ = false;
        alive_ = nullptr;
    }

    QTimer* timer_;
    std::function<void()> onTimeout_;
    bool firing_ = false;
    bool* alive_ = nullptr;
};

} // namespace

std::unique_ptr<Timer> QtClock::CreateTimer(TimerKind kind, std::function<void()> onTimeout) {
    return std::make_unique<QtTimer>(kind, std::move(onTimeout));
}

} // namespace platform::qt
