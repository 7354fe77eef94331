#pragma once
// Launches freshly cut hay and freezes it once it rests: a parallel job that applies the launch
// impulse once, counts down MaxJumpDuration, and when the hay is slow, low and past that time
// records the removal of its physics and jump components in the end-of-simulation buffer.

#include "engine/ecs/SystemBase.h"

namespace game {

class HayJumpSystem final : public engine::ecs::SystemBase {
public:
    static constexpr float SPEED_EPSILON = 0.05f;
    static constexpr float MIN_PHYSICS_TOP_POSITION = 0.4f;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    bool RunsAsJob() const override { return true; }

private:
    engine::ecs::EntityQuery* _query = nullptr;
};

}  // namespace game
