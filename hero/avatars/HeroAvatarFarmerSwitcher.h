#pragma once
// The line at the bridge's farm end: whenever something leaves its trigger, the hero becomes the
// farmer when it stands on the farm side (smaller z) and gets its stored avatar back otherwise;
// every island travel gives it back too. Only the hero meets the line's layer.

#include "core/config/EAvatar.h"
#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Observable.h"

#include <memory>

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class GameProfile;
class IHeroPlacement;

class HeroAvatarFarmerSwitcher final : public engine::Component, public engine::di::IInjectable {
public:
    HeroAvatarFarmerSwitcher() = default;
    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<IHeroPlacement> hero, std::shared_ptr<GameProfile> profile,
                   engine::rx::Observable<int> onTravel);

    void Start() override;
    void OnDestroy() override;

    // What leaving the trigger does (the collider that left is not examined).
    void OnLineLeft();
    void SwitchToFarmer();
    void SwitchBack();

private:
    std::shared_ptr<IHeroPlacement> _hero;
    std::shared_ptr<GameProfile> _gameProfile;
    engine::rx::Observable<int> _onTravel;
    engine::rx::CompositeDisposable _subscriptions;
};

// The bridge's two side walls stand the active avatar's width apart: the mower's, or the
// driver's for the driver and the farmer.
class BridgeBorders final : public engine::Component, public engine::di::IInjectable {
public:
    BridgeBorders(float driverWidth, float mowerWidth, engine::Transform* leftCollider,
                  engine::Transform* rightCollider);
    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<GameProfile> profile);
    void Start() override;
    void OnDestroy() override;

    static float WidthFor(EAvatar avatar, float driverWidth, float mowerWidth) {
        return avatar == EAvatar::Mower ? mowerWidth : driverWidth;
    }

private:
    void Apply(EAvatar avatar);

    float _driverWidth;
    float _mowerWidth;
    engine::Transform* _leftCollider;
    engine::Transform* _rightCollider;
    std::shared_ptr<GameProfile> _gameProfile;
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game
