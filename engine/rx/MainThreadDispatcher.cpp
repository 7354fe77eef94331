/*
 * Collects actions posted from any thread under a mutex and runs them in batches; Drain swaps the
 * queue out and releases the lock before the first action, so an action may itself call Post.
 */
#include "engine/rx/MainThreadDispatcher.h"

#include "engine/core/Log.h"

#include <exception>
#include <utility>

namespace engine::rx {

MainThreadDispatcher::MainThreadDispatcher() : _mainThread(std::this_thread::get_id()) {}

void MainThreadDispatcher::Post(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(action));
}

std::size_t MainThreadDispatcher::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

void MainThreadDispatcher::Drain() {
    // An action that calls Drain again returns here, since a second swap would change the vector
    // being walked.
    if (_draining) return;
    {
        std::lock_guard lock(_mutex);
        if (_queue.empty()) return;
        // The two buffers swap back and forth so a steady stream of posts reuses their storage.
        std::swap(_queue, _running);
    }
    _draining = true;
    for (auto& action : _running) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error("MainThreadDispatcher: a posted action threw: {}", e.what());
        } catch (...) {
            Log::Error("MainThreadDispatcher: a posted action threw an unknown exception");
        }
    }
    _running.clear();
    _draining = false;
}

}  // namespace engine::rx
