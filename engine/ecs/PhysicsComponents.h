#pragma once
// The small entity physics: a dynamic body is the seven components below plus a Translation.
// Removing them (in any order) takes an entity out of the simulation for good.

#include <glm/vec3.hpp>

namespace engine::ecs {

struct PhysicsVelocity {
    glm::vec3 Linear{0.0f};
    glm::vec3 Angular{0.0f};  // radians per second, world axes
};

struct PhysicsMass {
    float InverseMass = 1.0f;  // 0: immovable
};

struct PhysicsDamping {
    float Linear = 0.0f;  // per second
    float Angular = 0.0f;
};

struct PhysicsGravityFactor {
    float Value = 1.0f;
};

// Last step's placement, for drawing between steps.
struct PhysicsGraphicsSmoothing {
    glm::vec3 PreviousPosition{0.0f};
};

struct PhysicsGraphicalInterpolationBuffer {
    glm::vec3 PreviousLinear{0.0f};
};

// A box standing on the ground with its centre HalfHeight above its lowest point.
struct PhysicsCollider {
    float HalfHeight = 0.5f;
    float Friction = 0.5f;     // ground friction coefficient
    float Restitution = 0.0f;  // bounce kept on ground contact
};

}  // namespace engine::ecs
