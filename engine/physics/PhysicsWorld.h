#pragma once
// The simulated world (on Bullet): steps every fixed step of frame stage 2 (after FixedUpdate and
// the fixed-tickables, as a late hook), then raises trigger and collision events. Colliders and
// bodies join the current world when enabled and leave it when disabled. The composition root
// makes one per Application; tests make their own.
//
// Each step: (1) colliders and bodies added or changed since the last step are (re)built, objects
// moved by code are teleported, kinematic bodies and static colliders follow their transforms;
// (2) one Bullet step with gravity from Physics::Gravity(); (3) dynamic bodies write their pose
// back; (4) overlapping pairs are compared with the last step's: enter, stay (triggers), exit.

#include "engine/core/HookHandle.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/RaycastHit.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>

namespace engine {

class Application;
class Collider;
class Rigidbody;

class PhysicsWorld {
public:
    // Hooks the step into the Application's fixed steps.
    explicit PhysicsWorld(Application& app);
    // Not hooked: the owner calls Step (tests of the world alone).
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The latest constructed world still alive, or null.
    static PhysicsWorld* Current();

    // Which layers touch (the objects' GameObject layers).
    CollisionMatrix& Matrix() { return _matrix; }
    const CollisionMatrix& Matrix() const { return _matrix; }

    void Step(float dt);

    // Closest solid hit along the ray within maxDistance on the layers of the mask; triggers only
    // when asked. The direction need not be unit length (a zero one hits nothing).
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      uint32_t layerMask = 0xFFFFFFFFu, bool hitTriggers = false);

    // Membership (Collider and Rigidbody call these).
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    size_t ObjectCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;
    // A member collider's setup changed (Collider calls it).
    void SetupChanged();
    // Rigidbody teleports go straight to its Bullet body.
    void Teleport(Rigidbody& body);
    static void Regroup(Impl& m, uint64_t stamp);

    CollisionMatrix _matrix;
    std::unique_ptr<Impl> _impl;
    HookHandle _hook;
};

}  // namespace engine
