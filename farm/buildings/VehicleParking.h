#pragma once
// A parking spot: ParkVehicle turns the hero to a fixed yaw (level) and moves it to the spot,
// both over one duration with one ease; the callback runs when the move completes.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "engine/tween/Ease.h"
#include "farm/buildings/IVehicleParking.h"

#include <memory>

namespace engine {
class Transform;
}

namespace game {

class IHeroPlacement;

class VehicleParking : public engine::Component, public engine::di::IInjectable, public IVehicleParking {
public:
    using Interfaces = engine::di::Interfaces<IVehicleParking>;

    void Configure(engine::Ref<engine::Transform> heroPosition, float tweenTargetAngle, float tweenDuration,
                   engine::tween::EEase tweenEase);
    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<IHeroPlacement> hero) { _hero = std::move(hero); }

    void ParkVehicle(std::function<void()> callback) override;

private:
    engine::Ref<engine::Transform> _heroPosition;
    float _tweenTargetAngle = 0.0f;
    float _tweenDuration = 0.5f;
    engine::tween::EEase _tweenEase = engine::tween::EEase::OutQuad;
    std::shared_ptr<IHeroPlacement> _hero;
};

}  // namespace game
