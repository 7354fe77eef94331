/*
 * Keeps an object's cached activity and its components' callbacks in step with the Transform tree.
 * Activity flows downwards: an object works out its own from its parent's cached flag, then has
 * its children do the same. Destroy only marks the object; the teardown itself is DisableSubtree
 * followed by DestroySubtree, both parent first.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

GameObject& GameObject::Create(std::string name) {
    Scene* scene = Application::Require().Scenes().ActiveScene();
    if (!scene) throw std::logic_error("No active scene to create GameObject '" + name + "' in");
    return scene->CreateGameObject(std::move(name));
}

GameObject& GameObject::CreateChild(std::string name) {
    return _scene->CreateGameObject(std::move(name), _transform);
}

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)) {
    // The Transform goes into the list directly, not through Attach, so it isn't registered with
    // the manager here.
    auto transform = std::make_unique<Transform>();
    _transform = transform.get();
    _transform->_gameObject = this;
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Newest first, the Transform last: a component's destructor may still look at its Transform.
    while (!_components.empty()) _components.pop_back();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActivity();
}

void GameObject::Destroy() {
    if (_pendingDestroy || _dead) return;
    _pendingDestroy = true;
    _scene->Manager().MarkDestroyDue();
}

// The back pointer is set before Register and the callbacks, which may use it. On an inactive
// object the component sleeps until RefreshActivity wakes it.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = this;
    _components.push_back(std::move(component));
    _transform->MarkChangedBelow();
    _scene->Manager().Register(c);
    if (_activeInHierarchy) c.RunAwakeAndEnable();
}

// Looks one level up only, so a parent's flag must be current before its children are refreshed.
bool GameObject::ParentChainActive() const {
    if (Transform* parent = _transform->Parent()) return parent->GetGameObject()._activeInHierarchy;
    return _scene->IsActivated();
}

void GameObject::RefreshActivity() {
    const bool now = !_dead && _activeSelf && ParentChainActive();
    // An unchanged object ends the walk, as its children depend on nothing else here. With a child
    // whose own flag is off, activating the parent leaves the child false and its subtree
    // unvisited.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    if (now)
        for (auto& c : _components) _scene->Manager().Wake(*c);
    // Index loops: callbacks may add components or children; those handle themselves.
    for (size_t i = 0; i < _components.size(); ++i) {
        // Say the first component's Awake calls SetActive(false): the inner call disables what was
        // enabled, and this loop stops before waking the second.
        if (_activeInHierarchy != now) return;  // a callback flipped us back; that call took over
        Component* c = _components[i].get();
        if (now)
            c->RunAwakeAndEnable();
        else
            c->RunDisable();
    }
    for (size_t i = 0; i < _transform->_children.size(); ++i) {
        if (_activeInHierarchy != now) return;
        _transform->_children[i]->GetGameObject().RefreshActivity();
    }
}

void GameObject::SetSceneRecursive(Scene& scene) {
    _scene = &scene;
    for (Transform* child : _transform->_children) child->GetGameObject().SetSceneRecursive(scene);
}

// Goes by _destroyed, which RunDestroy sets; a component merely pending destroy stays.
void GameObject::RemoveDestroyedComponents() {
    if (std::erase_if(_components, [](const std::unique_ptr<Component>& c) { return c->_destroyed; }))
        _transform->MarkChangedBelow();
}

void GameObject::DisableSubtree() {
    // Cleared before the callbacks, so an OnDisable that calls SetEnabled(true) on its component
    // doesn't bring OnEnable back.
    _activeInHierarchy = false;
    for (size_t i = 0; i < _components.size(); ++i) _components[i]->RunDisable();
    for (size_t i = 0; i < _transform->_children.size(); ++i)
        _transform->_children[i]->GetGameObject().DisableSubtree();
}

void GameObject::DestroySubtree() {
    // An object reached twice, once by itself and once through its parent, runs its callbacks a
    // single time.
    if (_dead) return;
    _dead = true;
    _pendingDestroy = true;
    for (size_t i = 0; i < _components.size(); ++i) _components[i]->RunDestroy();
    for (size_t i = 0; i < _transform->_children.size(); ++i)
        _transform->_children[i]->GetGameObject().DestroySubtree();
    ClearRefs();
}

GameObject* GameObject::FindInChildren(std::string_view name, bool includeInactive) const {
    for (Transform* child : _transform->_children) {
        GameObject& go = child->GetGameObject();
        // Skipping the whole subtree loses no active object, since nothing below an inactive one
        // is active.
        if (!includeInactive && !go._activeInHierarchy) continue;
        if (go._name == name) return &go;
        // A child's descendants come before its next sibling, so a match deep under the first
        // child wins over the second child itself.
        if (GameObject* found = go.FindInChildren(name, includeInactive)) return found;
    }
    return nullptr;
}

}  // namespace engine
