#pragma once
// Position, rotation and scale of a GameObject and its place in the parent/child hierarchy.
// Every GameObject has exactly one, created with it. World values are derived from the parent
// chain (world = parent world * local TRS); rotations are glm::quat, angles in degrees.

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

// Told when a watched transform's world pose or parent may have changed: its own local pose or
// parent, or a parent's. Told once, until it calls Transform::WatchAgain.
class TransformWatcher {
public:
    virtual void Moved(Transform& transform) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform : public Component {
public:
    Transform() = default;

    // Local pose (relative to the parent).
    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // World scale as seen along the local axes; exact without skewed parents.
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& r);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    // Directions of the local axes in world space (forward is +Z, up +Y, right +X).
    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;  // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;  // rotation and scale

    // Moves and turns.
    void Translate(const glm::vec3& delta, bool inWorldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool inWorldSpace = false);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Hierarchy. SetParent(nullptr) makes the object a root of its scene; a parent in another
    // scene moves the object (and its children) into that scene. worldPositionStays keeps the
    // world pose by recomputing the local one. Parenting under oneself or a descendant is refused
    // (logged) and returns false.
    Transform* Parent() const { return _parent; }
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(size_t index) const { return index < _children.size() ? _children[index] : nullptr; }
    const std::vector<Transform*>& Children() const { return _children; }
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    // Child by name, or a path of names "a/b/c"; inactive children are found too.
    Transform* Find(std::string_view path) const;

    // When this transform or a parent last changed its local pose or its parent, as a count of the
    // process's changes: the same stamp means the same world pose, position, rotation and scale.
    uint64_t WorldChangeStamp() const {
        uint64_t stamp = _changed;
        for (const Transform* t = _parent; t; t = t->_parent) stamp = t->_changed > stamp ? t->_changed : stamp;
        return stamp;
    }
    // Set when this transform or one below it changes its local pose or its parent, or its object
    // gains or loses a component; every parent up to the root is set with it. A walker that catches
    // up with a whole subtree (the UI layout) clears it there: still clear means nothing below
    // changed since.
    bool ChangedBelow() const { return _changedBelow; }
    void ClearChangedBelow() { _changedBelow = false; }
    void MarkChangedBelow() {
        for (Transform* t = this; t; t = t->_parent) t->_changedBelow = true;
    }

    // One watcher per transform: false when another one already watches it. The watcher unwatches
    // before the transform goes.
    bool Watch(TransformWatcher& watcher);
    void Unwatch(const TransformWatcher& watcher);
    // Re-arms the watch after a Moved.
    void WatchAgain() { _movedUntold = false; }

private:
    friend class GameObject;
    friend class Scene;

    void DetachFromParent();
    void Touch();
    // Counts of watched transforms kept by every parent, so a change looks down only where one is.
    void AddWatchedUp(int64_t count);
    void TellWatchers();

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    uint64_t _changed = 0;
    bool _changedBelow = true;
    TransformWatcher* _watcher = nullptr;
    bool _movedUntold = false;  // told the watcher, who has not watched again yet
    int64_t _watchedBelow = 0;  // watched transforms here and below
};

}  // namespace engine
