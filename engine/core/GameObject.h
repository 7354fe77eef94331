#pragma once
// An object in a scene: a name, an active flag, a Transform and the components attached to it.
// Its Scene owns it; it owns its components. Destroy is deferred to the end of the frame, and
// destroying an object destroys its children too.

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Ref.h"
#include "engine/core/RefTarget.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;

class GameObject : public RefTarget {
public:
    // Creates a root object in the current Application's active scene (throws std::logic_error
    // when there is none). Scene::CreateGameObject picks the scene explicitly.
    static GameObject& Create(std::string name = "GameObject");
    // A new child of this object, in this object's scene.
    GameObject& CreateChild(std::string name = "GameObject");

    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer) {
        if (layer != _layer) ++LayerChanges();
        _layer = layer;
    }
    // How many times any object changed its layer (main thread), so a reader can tell nothing did.
    static uint64_t& LayerChanges() {
        static uint64_t changes = 0;
        return changes;
    }

    Transform& GetTransform() const { return *_transform; }
    Scene& GetScene() const { return *_scene; }

    // Activity. ActiveInHierarchy needs this object and every parent active, and the scene loaded
    // (objects of a scene still being built stay asleep until the load completes).
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Deferred destroy (end of frame) of this object, its children and their components.
    void Destroy();
    bool IsPendingDestroy() const { return _pendingDestroy; }
    bool HaltsRoutines() const override { return RefsCleared() || _pendingDestroy || !_activeInHierarchy; }

    // Components. AddComponent constructs T(args...) and, if the object is active in the
    // hierarchy, runs Awake and OnEnable before returning.
    template <typename T, typename... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "T must derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // Components pending destroy are still returned until the end of the frame, as they still exist.
    template <typename T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object then its descendants depth-first; inactive objects only on request.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](const GameObject& go) {
            for (auto& c : go._components)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    // Searches this object then its ancestors.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = _transform; t; t = t->Parent()) {
            const GameObject& go = t->GetGameObject();
            if (!includeInactive && !go.ActiveInHierarchy()) continue;
            if (auto* c = go.GetComponent<T>()) return c;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const Transform* t = _transform; t; t = t->Parent()) {
            const GameObject& go = t->GetGameObject();
            if (!includeInactive && !go.ActiveInHierarchy()) continue;
            for (auto& c : go._components)
                if (auto* x = ComponentCast<T>(c.get())) out.push_back(x);
        }
        return out;
    }
    size_t ComponentCount() const { return _components.size(); }
    Component* GetComponentAt(size_t i) const { return i < _components.size() ? _components[i].get() : nullptr; }

    // First descendant (not this object) with this name, depth-first.
    GameObject* FindInChildren(std::string_view name, bool includeInactive = false) const;

private:
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class Component;

    GameObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    // fn(const GameObject&) returns false to stop; skips inactive objects (and their subtrees)
    // unless includeInactive.
    template <typename F>
    bool VisitHierarchy(bool includeInactive, F&& fn) const {
        if (!includeInactive && !_activeInHierarchy) return true;
        if (!fn(*this)) return false;
        for (Transform* child : _transform->Children())
            if (!child->GetGameObject().VisitHierarchy(includeInactive, fn)) return false;
        return true;
    }
    // Recomputes the cached activity of this subtree, running OnEnable/OnDisable (and the first
    // Awake) where it changed.
    void RefreshActivity();
    bool ParentChainActive() const;
    void SetSceneRecursive(Scene& scene);
    void RemoveDestroyedComponents();
    // End-of-frame destroy of this subtree: OnDisable everywhere first, then OnDestroy; marks dead.
    void DisableSubtree();
    void DestroySubtree();

    Scene* _scene;
    std::string _name;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _pendingDestroy = false;
    bool _dead = false;               // callbacks done, deleted by the scene's next flush
    Transform* _transform = nullptr;  // always _components[0]
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace engine
