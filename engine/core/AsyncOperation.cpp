/*
 * Tracks one scene operation and tells its listeners when it ends; the first Complete call settles
 * the result and later ones change nothing.
 */
#include "engine/core/AsyncOperation.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (_done) {
        callback(*this);
        return;
    }
    _callbacks.push_back(std::move(callback));
}

void AsyncOperation::SetProgress(float progress) {
    if (_done) return;
    _progress = std::clamp(progress, 0.0f, 1.0f);
}

void AsyncOperation::Complete(bool failed) {
    if (_done) return;
    _done = true;
    _failed = failed;
    _progress = 1.0f;
    // The list is emptied before the calls. A callback that subscribes again finds the operation
    // done and is called at once, without touching the list being walked.
    auto callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (auto& cb : callbacks) {
        // One faulty listener must not keep the others from hearing about the scene.
        try {
            cb(*this);
        } catch (const std::exception& e) {
            Log::Error("Scene operation '{}' completion callback threw: {}", _sceneName, e.what());
        }
    }
}

}  // namespace engine
