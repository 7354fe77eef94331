/*
 * Keeps a scene's objects in two lists: `_objects` owns them, while `_roots` points to those
 * without a parent and sets the order for searches and waking. Destruction takes two calls in a
 * fixed order, RunDestroyCallbacks and then DeleteDead. Between them the caller must drop its raw
 * pointers to destroyed components, because DeleteDead frees them.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace engine {

Scene::Scene(SceneManager& manager, std::string name) : _manager(&manager), _name(std::move(name)) {}

Scene::~Scene() = default;

Application& Scene::GetApplication() const {
    return _manager->GetApplication();
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    Scene& target = parent ? parent->GetGameObject().GetScene() : *this;
    auto owned = std::unique_ptr<GameObject>(new GameObject(target, std::move(name)));
    GameObject& go = *owned;
    target._objects.push_back(std::move(owned));
    if (parent) {
        go._transform->_parent = parent;
        go._transform->Touch();
        parent->_children.push_back(go._transform);
    } else {
        target._roots.push_back(&go);
    }
    go.RefreshActivity();
    return go;
}

GameObject* Scene::Find(std::string_view name, bool includeInactive) const {
    // Objects of a scene still loading are asleep, not inactive: builders can find them.
    const bool all = includeInactive || !_activated;
    GameObject* found = nullptr;
    for (GameObject* root : _roots) {
        root->VisitHierarchy(all, [&](const GameObject& go) {
            if (go.Name() == name) found = const_cast<GameObject*>(&go);
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

std::vector<GameObject*> Scene::FindAll(std::string_view name, bool includeInactive) const {
    std::vector<GameObject*> out;
    const bool all = includeInactive || !_activated;
    for (GameObject* root : _roots)
        root->VisitHierarchy(all, [&](const GameObject& go) {
            if (go.Name() == name) out.push_back(const_cast<GameObject*>(&go));
            return true;
        });
    return out;
}

void Scene::AddBuildStep(std::function<void(Scene&)> step) {
    // An empty function is dropped here: calling it later would throw and fail the load.
    if (step) _buildSteps.push_back(std::move(step));
}

void Scene::AddObject(std::unique_ptr<GameObject> object) {
    _objects.push_back(std::move(object));
}

// Null when this scene does not own the object. `_roots` is left as it is, so a root needs
// RemoveRoot as well.
std::unique_ptr<GameObject> Scene::TakeObject(GameObject& object) {
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](auto& p) { return p.get() == &object; });
    if (it == _objects.end()) return nullptr;
    auto owned = std::move(*it);
    _objects.erase(it);
    return owned;
}

void Scene::AddRoot(GameObject& object, size_t index) {
    // The index is capped at the end, so the default, the largest size_t, appends: with 3 roots it
    // becomes 3.
    _roots.insert(_roots.begin() + static_cast<std::ptrdiff_t>(std::min(index, _roots.size())), &object);
}

void Scene::RemoveRoot(GameObject& object) {
    std::erase(_roots, &object);
}

void Scene::Activate() {
    if (_activated) return;
    _activated = true;
    // Waking can run code that adds roots; an index stays valid when the vector grows, and the
    // added roots are reached too.
    for (size_t i = 0; i < _roots.size(); ++i) _roots[i]->RefreshActivity();
}

void Scene::MarkAllForDestroy() {
    for (auto& go : _objects) go->_pendingDestroy = true;
}

void Scene::RunDestroyCallbacks() {
    // The topmost pending objects, gathered before callbacks run because those may add to
    // `_objects`. With A over B over C and both A and C pending, C finds A above it, so A alone is
    // listed and its subtree calls cover C.
    std::vector<GameObject*> tops;
    for (auto& owned : _objects) {
        GameObject* go = owned.get();
        if (!go->_pendingDestroy || go->_dead) continue;
        bool ancestorPending = false;
        for (Transform* p = go->_transform->Parent(); p; p = p->Parent())
            if (p->GetGameObject()._pendingDestroy) {
                ancestorPending = true;
                break;
            }
        if (!ancestorPending) tops.push_back(go);
    }
    for (GameObject* top : tops) {
        top->DisableSubtree();
        top->DestroySubtree();
        top->_transform->DetachFromParent();
    }
}

void Scene::DeleteDead() {
    // Something made during OnDestroy under a dying parent is not left dangling: it goes next pass.
    for (auto& owned : _objects) {
        GameObject* go = owned.get();
        Transform* parent = go->_transform->Parent();
        if (go->_dead || !parent || !parent->GetGameObject()._dead) continue;
        Log::Warning("'{}' was created under '{}' while it was being destroyed; destroying it too", go->Name(),
                     parent->GetGameObject().Name());
        // Takes this subtree's count off the old ancestors before the link to them is cut.
        if (go->_transform->_watchedBelow) parent->AddWatchedUp(-go->_transform->_watchedBelow);
        go->_transform->_parent = nullptr;
        go->_transform->Touch();
        _roots.push_back(go);
        go->Destroy();
    }
    // Deletion waits for the loop above, which reads `_dead` through parent pointers and cuts the
    // survivors' links to dying parents.
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& go) { return go->_dead; });
    for (auto& go : _objects) go->RemoveDestroyedComponents();
}

}  // namespace engine
