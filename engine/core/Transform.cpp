/*
 * Keeps a pose relative to a parent and derives world values on demand by walking up the parent
 * links, with nothing cached. Setters that take world values convert them into the parent's space
 * first. Pose and parent changes go through Touch, which stamps the transform, marks the chain
 * above it and tells watchers here and below. Parent links, child lists, scene root lists and
 * watch counts describe one tree, so SetParent updates them together and in a fixed order.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace engine {

namespace {
// A zero divisor gives 0 on that axis rather than infinity or NaN: (6, 5, 4) by (2, 0, 4) is (3,
// 0, 1).
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 r;
    for (int i = 0; i < 3; ++i) r[i] = b[i] != 0.0f ? a[i] / b[i] : 0.0f;
    return r;
}
uint64_t g_changes = 0;  // main thread only, like every transform change
}  // namespace

void Transform::Touch() {
    // Only this transform is stamped; descendants notice because WorldChangeStamp takes the
    // highest stamp up their chain. Counting before storing keeps the first stamp above the
    // initial 0.
    _changed = ++g_changes;
    MarkChangedBelow();
    if (_watchedBelow) TellWatchers();
}

void Transform::TellWatchers() {
    if (_watcher && !_movedUntold) {
        // Set before the call, so a WatchAgain made inside Moved stays in effect.
        _movedUntold = true;
        _watcher->Moved(*this);
    }
    // Subtrees with no watched transform are skipped. Moved must not alter a child list being
    // walked here.
    for (Transform* child : _children)
        if (child->_watchedBelow) child->TellWatchers();
}

void Transform::AddWatchedUp(int64_t count) {
    for (Transform* t = this; t; t = t->_parent) t->_watchedBelow += count;
}

bool Transform::Watch(TransformWatcher& watcher) {
    // Watching again with the same watcher succeeds without being counted twice, and does not
    // re-arm it.
    if (_watcher) return _watcher == &watcher;
    _watcher = &watcher;
    _movedUntold = false;
    AddWatchedUp(1);
    return true;
}

void Transform::Unwatch(const TransformWatcher& watcher) {
    if (_watcher != &watcher) return;
    _watcher = nullptr;
    _movedUntold = false;
    AddWatchedUp(-1);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    Touch();
}
void Transform::SetLocalRotation(const glm::quat& r) {
    // Turning vectors by a quaternion assumes unit length.
    _localRotation = glm::normalize(r);
    Touch();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    Touch();
}
glm::vec3 Transform::LocalEulerAngles() const {
    return glm::degrees(glm::eulerAngles(_localRotation));
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(glm::quat(glm::radians(degrees)));
}

glm::vec3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}
glm::quat Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}
glm::vec3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const glm::vec3& p) {
    // With a root parent, unrotated at (10, 0, 0) and scaled by 2, a world x of 14 is stored as 2.
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetRotation(const glm::quat& r) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    SetPosition(p);
    SetRotation(r);
}

glm::vec3 Transform::EulerAngles() const {
    return glm::degrees(glm::eulerAngles(Rotation()));
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(glm::quat(glm::radians(degrees)));
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    return _parent ? _parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    glm::vec3 local = _localRotation * (_localScale * p) + _localPosition;
    return _parent ? _parent->TransformPoint(local) : local;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    glm::vec3 inParent = _parent ? _parent->InverseTransformPoint(p) : p;
    // Undoes TransformPoint in reverse: the outermost parent first, then move, rotation and scale.
    // With no parent or rotation, position x 1 and scale 2, 7 goes back to 3.
    return SafeDivide(glm::inverse(_localRotation) * (inParent - _localPosition), _localScale);
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return Rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(Rotation()) * d;
}

glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    glm::vec3 local = _localRotation * (_localScale * v);
    return _parent ? _parent->TransformVector(local) : local;
}

void Transform::Translate(const glm::vec3& delta, bool inWorldSpace) {
    SetPosition(Position() + (inWorldSpace ? delta : Rotation() * delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool inWorldSpace) {
    glm::quat q(glm::radians(eulerDegrees));
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (inWorldSpace)
        SetRotation(q * Rotation());
    else
        SetLocalRotation(_localRotation * q);
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 dir = worldTarget - Position();
    // Closer than about 1e-6 units there is no usable direction to normalize, so the rotation
    // stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // Looking straight along the up axis: any perpendicular up will do.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f)
        up = std::abs(dir.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    // The left-handed form points +Z at the target, matching Forward().
    SetRotation(glm::quatLookAtLH(dir, up));
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return true;
    GameObject& self = GetGameObject();
    // A cycle would make the walks up the parent links endless.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Cannot parent '{}' under '{}': it is that object or one of its children", self.Name(),
                   parent->GetGameObject().Name());
        return false;
    }
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();

    // Comes before the scene changes, because a root must be removed from the root list of the
    // scene it is leaving.
    DetachFromParent();
    Scene& from = self.GetScene();
    Scene& to = parent ? parent->GetGameObject().GetScene() : from;
    if (&to != &from) {
        // Move ownership of the whole subtree to the new scene.
        std::vector<GameObject*> subtree;
        self.VisitHierarchy(true, [&](const GameObject& go) {
            subtree.push_back(const_cast<GameObject*>(&go));
            return true;
        });
        for (GameObject* go : subtree) to.AddObject(from.TakeObject(*go));
        self.SetSceneRecursive(to);
    }
    _parent = parent;
    // Detaching took this subtree's count from the old parents; the new ones gain it, so changes
    // above still reach its watchers.
    if (_watchedBelow && parent) parent->AddWatchedUp(_watchedBelow);
    Touch();
    if (parent)
        parent->_children.push_back(this);
    else
        to.AddRoot(self);

    if (worldPositionStays) {
        if (parent) {
            _localPosition = parent->InverseTransformPoint(worldPos);
            _localRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRot);
            // Undoes only the per-axis scale product; an axis on which the parent's scale is 0
            // becomes 0.
            _localScale = SafeDivide(worldScale, parent->LossyScale());
        } else {
            _localPosition = worldPos;
            _localRotation = worldRot;
            _localScale = worldScale;
        }
        // The local pose changed after the previous stamp, so anyone who read that stamp needs a
        // new one.
        Touch();
    }
    self.RefreshActivity();
    return true;
}

void Transform::DetachFromParent() {
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        // Must run while the parent link is still there.
        if (_watchedBelow) _parent->AddWatchedUp(-_watchedBelow);
        _parent = nullptr;
        Touch();
    } else {
        GetGameObject().GetScene().RemoveRoot(GetGameObject());
    }
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

size_t Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = _parent ? &_parent->_children : nullptr;
    if (list) return static_cast<size_t>(std::find(list->begin(), list->end(), this) - list->begin());
    const auto& roots = GetGameObject().GetScene().RootGameObjects();
    return static_cast<size_t>(std::find(roots.begin(), roots.end(), &GetGameObject()) - roots.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    if (_parent) {
        auto& list = _parent->_children;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        // The index counts places after removal and is capped at the end: in A, B, C, moving A to
        // 2 gives B, C, A.
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), this);
    } else {
        Scene& scene = GetGameObject().GetScene();
        scene.RemoveRoot(GetGameObject());
        scene.AddRoot(GetGameObject(), index);
    }
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" is read as "a/b".
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : current->_children)
            if (child->GetGameObject().Name() == part) {
                // The first child of that name wins; a later namesake is not tried if the rest of
                // the path fails.
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    // A path without names, such as "" or "/", finds nothing rather than this transform.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

}  // namespace engine
