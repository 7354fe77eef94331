/*
 * Changes the profile's active avatar at the bridge line and fits the bridge's walls to it. The
 * two components do not know each other: the switcher writes AcitveAvatar, and BridgeBorders hears
 * the change through its own subscription. StartAvatar remembers what to return to while the
 * farmer is active.
 */
#include "hero/avatars/HeroAvatarFarmerSwitcher.h"

#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Collider.h"
#include "hero/facade/IHeroPlacement.h"

namespace game {

void HeroAvatarFarmerSwitcher::Inject(engine::di::Resolver& resolver) {
    // The level is optional: without one an empty observable is passed, and only the trigger line
    // switches avatars.
    auto level = resolver.TryResolve<IGcLevel>();
    Construct(resolver.Resolve<IHeroPlacement>(), resolver.Resolve<GameProfile>(),
              level ? level->OnTravel() : engine::rx::Observable<int>{});
}

void HeroAvatarFarmerSwitcher::Construct(std::shared_ptr<IHeroPlacement> hero, std::shared_ptr<GameProfile> profile,
                                         engine::rx::Observable<int> onTravel) {
    _hero = std::move(hero);
    _gameProfile = std::move(profile);
    _onTravel = std::move(onTravel);
}

void HeroAvatarFarmerSwitcher::Start() {
    // Without a collider the line does nothing, but travel still gives the avatar back.
    if (auto* collider = GetGameObject().GetComponent<engine::Collider>())
        _subscriptions.Add(collider->OnTriggerExit.Subscribe([this](engine::Collider*) { OnLineLeft(); }));
    _subscriptions.Add(_onTravel.Subscribe([this](int) { SwitchBack(); }));
}

void HeroAvatarFarmerSwitcher::OnDestroy() {
    _subscriptions.Dispose();
}

void HeroAvatarFarmerSwitcher::OnLineLeft() {
    if (!_hero || !_gameProfile) return;
    // With the line at z = 10, a hero at 9.5 becomes the farmer; at exactly 10 it gets its avatar
    // back.
    if (_hero->Transform().Position().z < GetTransform().Position().z)
        SwitchToFarmer();
    else
        SwitchBack();
}

void HeroAvatarFarmerSwitcher::SwitchToFarmer() {
    // Leaving the line twice on the farm side must not store Farmer as the avatar to return to.
    if (!_gameProfile || _gameProfile->AcitveAvatar.Value() == EAvatar::Farmer) return;
    // Stored before the switch, as afterwards the active value is already Farmer.
    _gameProfile->StartAvatar = _gameProfile->AcitveAvatar.Value();
    _gameProfile->AcitveAvatar.SetValue(EAvatar::Farmer);
}

void HeroAvatarFarmerSwitcher::SwitchBack() {
    // Nothing is written when the stored avatar is already active, so repeated travel is harmless.
    if (!_gameProfile || _gameProfile->AcitveAvatar.Value() == _gameProfile->StartAvatar) return;
    _gameProfile->AcitveAvatar.SetValue(_gameProfile->StartAvatar);
}

BridgeBorders::BridgeBorders(float driverWidth, float mowerWidth, engine::Transform* leftCollider,
                             engine::Transform* rightCollider)
    : _driverWidth(driverWidth), _mowerWidth(mowerWidth), _leftCollider(leftCollider), _rightCollider(rightCollider) {}

void BridgeBorders::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.Resolve<GameProfile>());
}

void BridgeBorders::Construct(std::shared_ptr<GameProfile> profile) {
    _gameProfile = std::move(profile);
}

void BridgeBorders::Start() {
    // No Skip here: the current avatar's width is applied on subscribing, not only after the first
    // change.
    if (_gameProfile) _subscriptions.Add(_gameProfile->AcitveAvatar.Subscribe([this](EAvatar a) { Apply(a); }));
}

void BridgeBorders::OnDestroy() {
    _subscriptions.Dispose();
}

void BridgeBorders::Apply(EAvatar avatar) {
    const float w = WidthFor(avatar, _driverWidth, _mowerWidth);
    // The walls sit evenly about the parent's x = 0: a width of 4 puts them at -2 and 2. Their y
    // and z stay as placed.
    for (auto [wall, x] : {std::pair{_leftCollider, -w * 0.5f}, std::pair{_rightCollider, w * 0.5f}}) {
        if (!wall) continue;
        glm::vec3 p = wall->LocalPosition();
        p.x = x;
        wall->SetLocalPosition(p);
    }
}

}  // namespace game
