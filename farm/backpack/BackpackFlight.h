#pragma once
// The arc goods and money packs fly along into a carrier: one 0-to-1 tween that re-reads the
// target every update (the carrier moves), with a hop above the higher of start and target.

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Transform;
}
namespace engine::tween {
class Tween;
}

namespace game {

struct ArcTuning {
    float height = 0.0f;
    float duration = 0.0f;
    float maxSpeed = 0.0f;
    std::string ease;
};

struct ArcPlan {
    float jump = 0.0f;
    float duration = 0.0f;
};

// jump = max(target, start) - start + height; the flight lasts at least the configured duration,
// longer when the way up and down is too much for the top speed.
ArcPlan PlanArc(float startY, float targetY, const ArcTuning& tuning);

// Flies `item` to target() (world point); `alignTo`, when given, turns it from its own rotation to
// that transform's rotation on the way. `onArrive` runs once at the end.
std::shared_ptr<engine::tween::Tween> FlyAlongArc(engine::Transform& item, std::function<glm::vec3()> target,
                                                  const ArcTuning& tuning, const engine::Transform* alignTo,
                                                  std::function<void()> onArrive);

}  // namespace game
