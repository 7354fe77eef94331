#pragma once
// Freezes restored hay (dropped from half a unit, no impulse) once it rests: the same parallel
// job as the jump system's without the launch, on StaticSpawnedHayComponent.

#include "engine/ecs/SystemBase.h"

namespace game {

class HayStaticSystem final : public engine::ecs::SystemBase {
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
