#pragma once
// A loaded (or loading) set of GameObjects. The SceneManager creates and removes scenes; a scene
// owns every GameObject in it. Several scenes live at once (additive loading).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application;
class GameObject;
class SceneManager;
class Transform;

class Scene {
public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    // False while the load is running and from the moment an unload begins.
    bool IsLoaded() const { return _loaded; }
    // Objects wake (Awake/OnEnable) once the scene is activated at load completion.
    bool IsActivated() const { return _activated; }
    SceneManager& Manager() const { return *_manager; }
    Application& GetApplication() const;

    // New object in this scene, a root unless a parent is given (the parent's scene wins).
    GameObject& CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Root objects in order.
    const std::vector<GameObject*>& RootGameObjects() const { return _roots; }
    size_t ObjectCount() const { return _objects.size(); }

    // First object with this name anywhere in the scene, depth-first from the roots.
    GameObject* Find(std::string_view name, bool includeInactive = false) const;
    std::vector<GameObject*> FindAll(std::string_view name, bool includeInactive = false) const;

    // For scene builders that spread their work: each step added runs in a later frame's
    // scene-operation stage; the load completes after the last one. Progress counts steps.
    void AddBuildStep(std::function<void(Scene&)> step);

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;

    Scene(SceneManager& manager, std::string name);

    // Ownership moves between scenes when an object is parented across them.
    void AddObject(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> TakeObject(GameObject& object);
    void AddRoot(GameObject& object, size_t index = static_cast<size_t>(-1));
    void RemoveRoot(GameObject& object);
    // Wakes every active object (load completion) / marks the scene gone (unload begins).
    void Activate();
    // Destroy flush, in two halves so the manager can drop dead components from its lists
    // between them: callbacks for objects pending destroy, then deletion of the dead ones.
    void RunDestroyCallbacks();
    void DeleteDead();
    void MarkAllForDestroy();

    SceneManager* _manager;
    std::string _name;
    bool _loaded = false;
    bool _activated = false;
    bool _unloading = false;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    std::vector<std::function<void(Scene&)>> _buildSteps;
    size_t _buildStepsDone = 0;
};

}  // namespace engine
