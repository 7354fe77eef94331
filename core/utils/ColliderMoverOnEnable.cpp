/*
 * OnEnable captures both ends of the slide by value and hands the tween a callback that writes the
 * collider's centre; the stored handle lets the next enable or the destruction stop it.
 */
#include "core/utils/ColliderMoverOnEnable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"

#include <glm/common.hpp>

namespace game {

void ColliderMoverOnEnable::OnEnable() {
    auto* collider = GetGameObject().GetComponent<engine::BoxCollider>();
    if (!collider) {
        engine::Log::Warning("ColliderMoverOnEnable: no box collider on {}", GetGameObject().Name());
        return;
    }
    // Two slides at once would fight over the centre.
    if (_tween) _tween->Kill();
    const glm::vec3 from = collider->Center();
    const glm::vec3 to = _targetPosition;
    // Get() is tested on every step because the slide can outlast the collider, and then the step
    // does nothing.
    engine::Ref<engine::BoxCollider> target(collider);
    _tween = engine::tween::DoValue(0.0f, 1.0f, _tweenDuration, [target, from, to](float t) {
        if (engine::BoxCollider* c = target.Get()) c->SetCenter(glm::mix(from, to, t));
    });
}

void ColliderMoverOnEnable::OnDestroy() {
    if (_tween) _tween->Kill();
    _tween.reset();
}

}  // namespace game
