#pragma once
// Worker threads kept for the life of their owner (a drawing view), lent to one piece of work at
// a time: the work is a function that each worker asked for runs until it finds nothing more to
// do. Idle workers sleep; no thread is created or ended per painting.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::qt {

class PainterPool {
public:
    explicit PainterPool(int threads);
    ~PainterPool();
    PainterPool(const PainterPool&) = delete;
    PainterPool& operator=(const PainterPool&) = delete;

    int Threads() const { return static_cast<int>(threads_.size()); }

    // Up to n sleeping workers run `work` (which must stay valid until Release). Only one piece
    // of work at a time: asking with another function first releases the last one.
    void Ask(const std::function<void()>* work, int n);
    // Takes back the workers lent to `work`: pending asks are dropped and the call returns when
    // no worker runs it any more.
    void Release(const std::function<void()>* work);

    // The cores this process may run on: the bands of a painting.
    static int FreeCores();

private:
    void Worker();

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    const std::function<void()>* work_ = nullptr;
    int asked_ = 0;
    int running_ = 0;
    bool closing_ = false;
};

} // namespace platform::qt
