/*
 * Runs one shared function on threads that otherwise sleep on wake_. Ask posts open places in
 * asked_; each Worker turns one into running_ and calls the function unlocked; Release cancels
 * open places and waits on idle_ until running_ is 0. The counters and work_ are guarded by
 * mutex_.
 */
#include "platform/qt/PainterPool.h"

#include <algorithm>

#include <sched.h>

namespace platform::qt {

PainterPool::PainterPool(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back(&PainterPool::Worker, this);
}

PainterPool::~PainterPool() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        asked_ = 0;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int PainterPool::FreeCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    int n = 0;
    if (sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
    if (n <= 0) n = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(n, 1, 64);
}

void PainterPool::Ask(const std::function<void()>* work, int n) {
    if (threads_.empty() || !work || n <= 0) return;
    {
        std::unique_lock lock(mutex_);
        if (work_ != work) {
            // The last work's workers finish it before they take the new one.
            asked_ = 0;
            idle_.wait(lock, [&] { return running_ == 0; });
            work_ = work;
        }
        // The count is replaced, not added to: with 8 threads, 3 of them running, asking for 6
        // leaves 5 places.
        asked_ = std::min(n, Threads() - running_);
        if (asked_ <= 0) {
            asked_ = 0;
            return;
        }
    }
    if (n == 1)
        wake_.notify_one();
    else
        wake_.notify_all();
}

void PainterPool::Release(const std::function<void()>* work) {
    std::unique_lock lock(mutex_);
    if (work_ != work) return;
    asked_ = 0;
    // Calling Release from inside the work would wait for ever, as that worker is still counted in
    // running_.
    idle_.wait(lock, [&] { return running_ == 0; });
    work_ = nullptr;
}

void PainterPool::Worker() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return closing_ || asked_ > 0; });
        if (closing_) return;
        --asked_;
        ++running_;
        const std::function<void()>* work = work_;
        lock.unlock();
        (*work)();
        lock.lock();
        if (--running_ == 0) idle_.notify_all();
    }
}

} // namespace platform::qt
