#pragma once
// Registered scenes by name, the scenes currently alive, the active scene, and the queue of
// additive asynchronous loads and unloads. Operations run one after another in request order and
// complete in the scene-operation stage (5) of a later frame, never in the frame they were asked.

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application;
class Component;
class GameObject;

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    explicit SceneManager(Application& app);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    Application& GetApplication() const { return _app; }

    // Registration. Registering a name again replaces its builder (logged).
    void RegisterScene(std::string name, SceneBuilder builder);
    bool IsRegistered(std::string_view name) const;

    // Additive loads and unloads. An unknown scene, or an unload of a scene that is not loaded,
    // gives an operation that completes failed in the next scene stage (with an error line).
    // From the moment an unload begins (its request, if the scene is loaded) the scene reports
    // not loaded; its objects go when the operation completes.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    bool HasPendingOperations() const { return !_ops.empty(); }

    // An empty scene, loaded at once (tests, runtime-made scenes). Becomes active if none is.
    Scene& CreateScene(const std::string& name);

    // Lookup: the first live scene with that name (loaded, loading or unloading), else null.
    Scene* GetSceneByName(std::string_view name) const;
    bool IsLoaded(std::string_view name) const;
    size_t SceneCount() const { return _scenes.size(); }
    Scene* GetSceneAt(size_t index) const { return index < _scenes.size() ? _scenes[index].get() : nullptr; }

    // New GameObjects go into the active scene. The first loaded scene becomes active; when the
    // active scene unloads, the first other loaded scene takes over (or none).
    Scene* ActiveScene() const { return _active; }
    bool SetActiveScene(Scene& scene);

    // First active object with this name across loaded scenes.
    GameObject* FindGameObject(std::string_view name) const;

private:
    friend class Application;
    friend class Component;
    friend class GameObject;
    friend class Scene;

    struct Op {
        enum class Kind { Load, Unload } kind;
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        uint64_t requestFrame;
        Scene* scene = nullptr;  // the scene being built (load) or removed (unload)
        bool failed = false;
    };

    // Stage 5.
    void AdvanceOperations();
    // Component registry, in creation order, for the per-frame callbacks.
    void Register(Component& component);
    void QueueStart(Component& component);
    void RunPendingStarts();
    enum class Callback { FixedUpdate, Update, LateUpdate };
    void RunCallback(Callback which);
    // The component may now get callbacks (it started, was enabled or its object became active):
    // back into the lists it left while it could not.
    void Wake(Component& component);
    void AddWoken(size_t list, Component& component);
    // Stage 8: deletes what was destroyed this frame and drops it from the registry.
    void FlushDestroyed();
    void MarkDestroyDue() { _destroyDue = true; }
    void CompactRegistry();
    // Unload completion and shutdown: every object of the scene goes now, then the scene.
    void DestroySceneNow(Scene& scene);
    void PickActiveAfterUnload(Scene& leaving);
    void DestroyAllNow();
    Scene* FindLoaded(std::string_view name) const;

    Application& _app;
    std::map<std::string, SceneBuilder, std::less<>> _builders;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _active = nullptr;
    std::deque<Op> _ops;
    std::vector<Component*> _components;
    // Per callback, in registration order, the components that may get it: not those whose class
    // leaves it to the base (found when the base one runs), nor those that could not get it when
    // last walked (not started, disabled, inactive) until Wake. The same calls, fewer to walk.
    std::array<std::vector<Component*>, 3> _callbackLists;
    // Woken or registered since, in registration order, merged in by the next walk.
    std::array<std::vector<Component*>, 3> _woken;
    std::array<bool, 3> _wokenSorted{true, true, true};
    // Woken during a walk behind its place: listed again after the walk, not called this time.
    std::vector<Component*> _wokenBehind;
    std::vector<Component*> _walkOut;
    unsigned long long _nextOrder = 1;
    int _walking = -1;                   // the list being walked
    unsigned long long _walkCursor = 0;  // the registration order it has reached
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _startBatch;
    bool _destroyDue = false;
};

}  // namespace engine
