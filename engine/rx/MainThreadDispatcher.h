#pragma once
// Hands work from any thread to the main thread: Post is thread-safe, Drain runs the queued actions
// in the order posted, in frame stage 4. Used by outside-service stand-ins whose completions
// arrive on their own threads.

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::rx {

class MainThreadDispatcher {
public:
    // The constructing thread is taken as the main thread.
    MainThreadDispatcher();

    // --- Any thread
    void Post(std::function<void()> action);
    bool IsMainThread() const { return std::this_thread::get_id() == _mainThread; }
    std::size_t PendingCount() const;

    // --- Main thread (stage 4)
    // Runs what was queued before the call; actions posted while it runs wait for the next frame.
    // An action that throws is logged and the rest still run.
    void Drain();

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _queue;
    std::vector<std::function<void()>> _running;
    std::thread::id _mainThread;
    bool _draining = false;
};

}  // namespace engine::rx
