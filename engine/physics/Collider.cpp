/*
 * Ties a collider's place in a physics world to being enabled and passes setup edits on to that
 * world. Disabling or destruction leaves the world it joined; Remove clears _world, so a
 * destructor that runs after OnDisable skips the second removal.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::Changed() {
    ++_revision;
    if (_world) _world->SetupChanged();
}

Collider::~Collider() {
    if (_world) _world->Remove(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    // Setting the same value again costs the world no regroup.
    if (trigger == _isTrigger) return;
    _isTrigger = trigger;
    Changed();
}

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    Changed();
}

Rigidbody* Collider::AttachedRigidbody() const {
    return GetGameObject().GetComponent<Rigidbody>();
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->Add(*this);
    else
        Log::Warning("Collider on '{}' has no physics world to join", GetGameObject().Name());
}

void Collider::OnDisable() {
    if (_world) _world->Remove(*this);
}

}  // namespace engine
