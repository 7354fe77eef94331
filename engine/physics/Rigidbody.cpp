/*
 * Holds a body's settings and keeps them in step with its Bullet body, which exists only part of
 * the time. Setters store the value first and pass it on when a Bullet body or world is present,
 * so they can be called before either exists. Forces and impulses are summed in members here,
 * while velocity changes act at once.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <glm/geometric.hpp>

namespace engine {

namespace {
btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
}  // namespace

Rigidbody::~Rigidbody() {
    if (_world) _world->Remove(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->Add(*this);
    else
        Log::Warning("Rigidbody on '{}' has no physics world to join", GetGameObject().Name());
}

void Rigidbody::OnDisable() {
    if (_world) _world->Remove(*this);
}

void Rigidbody::SetMass(float mass) {
    // Zero, negative and NaN masses all become 0.001, since Bullet reads a mass of 0 as an
    // immovable body.
    _mass = mass > 0.0f ? mass : 1e-3f;
    if (_body && !_isKinematic) {
        btVector3 inertia(0, 0, 0);
        // Inertia scales with mass, so it is worked out again from the shape before both are set
        // together.
        _body->getCollisionShape()->calculateLocalInertia(_mass, inertia);
        _body->setMassProps(_mass, inertia);
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == _isKinematic) return;
    _isKinematic = kinematic;
    if (_world) {  // rebuilt with the new kind in the next step
        // The pointer is copied so that Add does not depend on what Remove leaves in _world.
        PhysicsWorld* world = _world;
        world->Remove(*this);
        world->Add(*this);
    }
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag < 0 ? 0 : (drag > 1 ? 1 : drag);
}
void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = drag < 0 ? 0 : (drag > 1 ? 1 : drag);
}

void Rigidbody::SetFreezeRotation(bool x, bool y, bool z) {
    _freezeRotation = glm::bvec3(x, y, z);
}

glm::vec3 Rigidbody::Velocity() const {
    // The live Bullet value wins, as simulation changes it; the stored one answers only while
    // there is no body.
    return _body ? ToGlm(_body->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    _velocity = velocity;
    if (_body) _body->setLinearVelocity(ToBt(velocity));
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return _body ? ToGlm(_body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    _angularVelocity = velocity;
    if (_body) _body->setAngularVelocity(ToBt(velocity));
}

float Rigidbody::Speed() const {
    return glm::length(Velocity());
}

glm::vec3 Rigidbody::Position() const {
    return GetTransform().Position();
}
glm::quat Rigidbody::Rotation() const {
    return GetTransform().Rotation();
}

void Rigidbody::SetPosition(const glm::vec3& position) {
    GetTransform().SetPosition(position);
    // Teleport is given no pose, so the transform must be written first.
    if (_world) _world->Teleport(*this);
}

void Rigidbody::SetRotation(const glm::quat& rotation) {
    GetTransform().SetRotation(rotation);
    if (_world) _world->Teleport(*this);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (_isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            _force += force;
            break;
        case ForceMode::Acceleration:
            // Scaling by mass makes it a force: mass 2 and acceleration 3 add 6.
            _force += force * _mass;
            break;
        case ForceMode::Impulse:
            _impulse += force;
            break;
        case ForceMode::VelocityChange:
            SetVelocity(Velocity() + force);
            break;
    }
}

}  // namespace engine
