/*
 * Starts a rotation and a move on the hero's transform side by side and reports back from the move
 * alone. Construct must have supplied the hero first, as ParkVehicle uses it unchecked.
 */
#include "farm/buildings/VehicleParking.h"

#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/tween/Tweens.h"
#include "hero/facade/IHeroPlacement.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void VehicleParking::Configure(engine::Ref<engine::Transform> heroPosition, float tweenTargetAngle, float tweenDuration,
                               engine::tween::EEase tweenEase) {
    _heroPosition = heroPosition;
    _tweenTargetAngle = tweenTargetAngle;
    _tweenDuration = tweenDuration;
    _tweenEase = tweenEase;
}

void VehicleParking::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.Resolve<IHeroPlacement>());
}

void VehicleParking::ParkVehicle(std::function<void()> callback) {
    engine::Transform& hero = _hero->Transform();
    glm::quat yaw = glm::angleAxis(glm::radians(_tweenTargetAngle), glm::vec3(0, 1, 0));
    engine::tween::DoRotate(hero, yaw, _tweenDuration)->SetEase(_tweenEase);
    engine::Transform* spot = _heroPosition.Get();
    // Read once when parking starts, so a spot that moves later is not followed. Without a spot
    // the component's own position serves.
    glm::vec3 target = spot ? spot->Position() : GetTransform().Position();
    auto move = engine::tween::DoMove(hero, target, _tweenDuration);
    move->SetEase(_tweenEase).OnComplete([callback = std::move(callback)] {
        // Calling an empty std::function throws, so parking without a callback depends on this
        // check.
        if (callback) callback();
    });
}

}  // namespace game
