#pragma once
// A body the physics step moves: velocity, forces, gravity and collisions with the solid colliders
// on the same object. Kinematic bodies follow their transform and push others. Anything set
// before the body joins the world (its first fixed step) is kept and applied then.

#include "engine/core/Component.h"
#include "engine/physics/ForceMode.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class btRigidBody;

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    // Setup.
    float Mass() const { return _mass; }
    void SetMass(float mass);  // values <= 0 are taken as 1e-3
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity) { _useGravity = useGravity; }
    float Drag() const { return _drag; }
    void SetDrag(float drag);  // linear damping 0..1 per second
    // Contact friction of the body's surface (0.4 by default); 0 lets only code slow it down.
    float Friction() const { return _friction; }
    void SetFriction(float friction) { _friction = friction < 0 ? 0 : friction; }
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    // Locks turning about the world axes (a locked axis keeps its angular velocity at 0).
    void SetFreezeRotation(bool x, bool y, bool z);
    glm::bvec3 FreezeRotation() const { return _freezeRotation; }

    // State.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(const glm::vec3& velocity);
    float Speed() const;
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // Teleports at once (transform and body).
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    void MovePosition(const glm::vec3& position) { SetPosition(position); }
    void MoveRotation(const glm::quat& rotation) { SetRotation(rotation); }

    // Applied in the next physics step.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    bool IsInWorld() const { return _body != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _friction = 0.4f;
    glm::bvec3 _freezeRotation{false};
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    glm::vec3 _force{0.0f};    // newtons, this step
    glm::vec3 _impulse{0.0f};  // newton-seconds, this step
    PhysicsWorld* _world = nullptr;
    btRigidBody* _body = nullptr;  // owned by the world
};

}  // namespace engine
