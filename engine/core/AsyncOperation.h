#pragma once
// Progress of an asynchronous scene load or unload. Held by shared_ptr: the caller may keep it,
// poll it or just subscribe to completion. Completion happens in the frame's scene stage.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    explicit AsyncOperation(std::string sceneName) : _sceneName(std::move(sceneName)) {}

    const std::string& SceneName() const { return _sceneName; }
    // 0..1; exactly 1 once done.
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    // Done without doing its work (unknown scene, nothing to unload); logged when it happened.
    bool Failed() const { return _failed; }

    // Called once when the operation completes (at once if it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    // Driven by the SceneManager.
    void SetProgress(float progress);
    void Complete(bool failed = false);

private:
    std::string _sceneName;
    float _progress = 0.0f;
    bool _done = false;
    bool _failed = false;
    std::vector<std::function<void(AsyncOperation&)>> _callbacks;
};

}  // namespace engine
