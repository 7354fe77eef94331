/*
 * Plans a hop from the heights at launch, then drives it with a tween that moves the item towards
 * the live target. The hop and duration stay as planned even if the target climbs meanwhile. The
 * tween holds plain pointers, so the item and alignTo must outlive it.
 */
#include "farm/backpack/BackpackFlight.h"

#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

ArcPlan PlanArc(float startY, float targetY, const ArcTuning& t) {
    ArcPlan plan;
    // From y 1 to y 3 with height 2 the jump is 4 and the climb 6; a top speed of 4 stretches a 1
    // second flight to 1.5.
    plan.jump = std::max(targetY, startY) - startY + t.height;
    const float climb = plan.jump + targetY - startY;
    plan.duration = t.maxSpeed > 0.0f ? std::max(t.duration, climb / t.maxSpeed) : t.duration;
    return plan;
}

std::shared_ptr<engine::tween::Tween> FlyAlongArc(engine::Transform& item, std::function<glm::vec3()> target,
                                                  const ArcTuning& tuning, const engine::Transform* alignTo,
                                                  std::function<void()> onArrive) {
    const glm::vec3 start = item.Position();
    const glm::quat startRotation = item.Rotation();
    const ArcPlan plan = PlanArc(start.y, target().y, tuning);
    engine::Transform* moved = &item;
    auto tween = engine::tween::DoValue(0.0f, 1.0f, plan.duration, [=](float t) {
        const glm::vec3 p = target();
        const float c = std::clamp(t, 0.0f, 1.0f);
        const float u = 2.0f * t - 1.0f;
        // A parabola: zero at t 0 and 1, the full jump at 0.5.
        const float h = (1.0f - u * u) * plan.jump;  // unclamped t: an overshooting ease hops past
        moved->SetPosition(start + (p - start) * c + glm::vec3(0.0f, h, 0.0f));
        if (alignTo) moved->SetRotation(glm::normalize(glm::lerp(startRotation, alignTo->Rotation(), c)));
    });
    if (auto ease = engine::tween::EaseFromName(tuning.ease)) tween->SetEase(*ease);
    if (onArrive) tween->OnComplete(std::move(onArrive));
    return tween;
}

}  // namespace game
