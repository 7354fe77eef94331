#pragma once
// Steps every dynamic entity body once a frame as a parallel job: gravity (the engine's, times
// the body's factor), linear and angular damping, movement, and contact with the flat ground at
// World::GroundHeight (no sinking in, bounce by restitution, sliding stopped by friction).

#include "engine/ecs/SystemBase.h"

namespace engine::ecs {

class PhysicsStepSystem final : public SystemBase {
public:
    // Vertical speeds below this after a ground contact are dropped, so a body comes to rest.
    static constexpr float RestSpeed = 0.2f;
    static constexpr float ContactSlop = 0.01f;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    bool RunsAsJob() const override { return true; }

private:
    EntityQuery* _bodies = nullptr;
};

}  // namespace engine::ecs
