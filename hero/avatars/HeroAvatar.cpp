/*
 * Keeps one body shown for the profile's active avatar and forwards that body's hay and answers to
 * the rest of the game. Construct must come before Begin, which sets up the current avatar and
 * then follows changes through SetUp. The getters look the active view up afresh on each call, so
 * they need no update on a switch, while the two setters write to every mower view.
 */
#include "hero/avatars/HeroAvatar.h"

#include "core/profile/GameProfile.h"
#include "hero/avatars/FarmerAvatarView.h"
#include "hero/avatars/MowerAvatarView.h"
#include "hero/control/HeroHayTrigger.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace game {

namespace {
// Adds the point's local position to its parent's. Rotation, scale and higher ancestors are not
// counted, so this holds for a point at most one unrotated, unscaled level down.
std::optional<glm::vec3> PointOffset(engine::Transform* point) {
    if (!point) return std::nullopt;
    glm::vec3 offset = point->LocalPosition();
    if (engine::Transform* parent = point->Parent()) offset += parent->LocalPosition();
    return offset;
}
}  // namespace

void HeroAvatar::Construct(std::shared_ptr<GameProfile> gameProfile, std::vector<HeroAvatarView*> avatars) {
    _gameProfile = std::move(gameProfile);
    _avatars = std::move(avatars);
}

// Null when no view has this avatar. The casts in the callers accept that null and lead to their
// fallback values.
HeroAvatarView* HeroAvatar::GetAvatar(EAvatar avatar) const {
    for (HeroAvatarView* view : _avatars)
        if (view->Avatar() == avatar) return view;
    return nullptr;
}

HeroAvatarView* HeroAvatar::Active() const {
    return _gameProfile ? GetAvatar(_gameProfile->AcitveAvatar.Value()) : nullptr;
}

void HeroAvatar::Begin() {
    // Begin can be called directly and again by Start; a second pass would subscribe to the
    // profile twice.
    if (_begun) return;
    _begun = true;
    if (_avatars.empty()) _avatars = GetGameObject().GetComponentsInChildren<HeroAvatarView>(true);
    _heardTriggers.reserve(_avatars.size());
    if (!_gameProfile) return;
    SetUp(_gameProfile->AcitveAvatar.Value());
    // The current avatar was set up just above, so its replay on subscribing is skipped.
    _gameProfile->AcitveAvatar.Skip(1).Subscribe([this](EAvatar a) { SetUp(a); }).AddTo(_lifetime);
}

void HeroAvatar::SetUp(EAvatar avatar) {
    for (HeroAvatarView* view : _avatars) view->SetActive(avatar);
    // Cleared first, so that after a switch to a body without a hay trigger no earlier trigger
    // still passes hay on.
    _collectingTrigger = nullptr;
    if (auto* mower = dynamic_cast<MowerAvatarView*>(GetAvatar(avatar)))
        if (HeroHayTrigger* trigger = mower->GetHeroHayTrigger()) {
            // Each trigger is heard from its first set-up on; only the active avatar's passes hay on.
            auto heard = [trigger](const engine::Ref<HeroHayTrigger>& t) { return t.Get() == trigger; };
            // Going mower, driver, mower comes back to a trigger already listened to. A second
            // subscription would report each piece of hay twice.
            if (std::none_of(_heardTriggers.begin(), _heardTriggers.end(), heard)) {
                _heardTriggers.emplace_back(trigger);
                trigger->OnCollected()
                    .Subscribe([this, trigger](Hay* hay) {
                        // Compared when the hay arrives, not when subscribing, so older
                        // subscriptions can stay in place and keep silent.
                        if (trigger == _collectingTrigger) _onHayCollected.Execute(hay);
                    })
                    .AddTo(_avatarDisposables);
            }
            _collectingTrigger = trigger;
        }
}

void HeroAvatar::OnDestroy() {
    _avatarDisposables.Dispose();
    _lifetime.Dispose();
}

// Without an active view the hero's own position stands in.
glm::vec3 HeroAvatar::MoneyBillboardsSpawnPos() const {
    HeroAvatarView* view = Active();
    return view ? view->MoneyBillboardsSpawnPos() : GetTransform().Position();
}

glm::vec3 HeroAvatar::MoneyBillboardsSpawnOffset() const {
    HeroAvatarView* view = Active();
    return view ? view->MoneyBillboardsSpawnOffset() : glm::vec3(0.0f);
}

// Zero for a body that is not a mower view, such as the farmer.
float HeroAvatar::HayTriggerRadius() const {
    auto* mower = dynamic_cast<MowerAvatarView*>(Active());
    return mower ? mower->HayTriggerRadius() : 0.0f;
}

bool HeroAvatar::ForceCollectState() const {
    auto* mower = dynamic_cast<MowerAvatarView*>(Active());
    return mower && mower->ForceCollectState();
}

// Hidden mower views are written too, so the next one shown already has the value.
void HeroAvatar::SetHayTriggerRadius(float value) {
    for (HeroAvatarView* view : _avatars)
        if (auto* mower = dynamic_cast<MowerAvatarView*>(view)) mower->SetHayTriggerRadius(value);
}

void HeroAvatar::SetForceCollectState(bool state) {
    for (HeroAvatarView* view : _avatars)
        if (auto* mower = dynamic_cast<MowerAvatarView*>(view)) mower->SetForceCollectState(state);
}

// Asks about the given avatar, which need not be the active one. No value means there is no such
// mower view or it has no point.
std::optional<glm::vec3> HeroAvatar::GetBoostEffectOffset(EAvatar avatar) const {
    auto* mower = dynamic_cast<MowerAvatarView*>(GetAvatar(avatar));
    return mower ? PointOffset(mower->BoostEffectPosition()) : std::nullopt;
}

std::optional<glm::vec3> HeroAvatar::GetSmokeEffectOffset(EAvatar avatar) const {
    auto* mower = dynamic_cast<MowerAvatarView*>(GetAvatar(avatar));
    return mower ? PointOffset(mower->SmokeEffectPosition()) : std::nullopt;
}

// Null while another body is active, even if the farmer view already holds its backpack.
IFarmerBackpack* HeroAvatar::GetFarmerBackpack() const {
    auto* farmer = dynamic_cast<FarmerAvatarView*>(Active());
    return farmer ? farmer->FarmerBackpack() : nullptr;
}

IFarmerMoneyLoader* HeroAvatar::GetFarmerMoneyLoader() const {
    auto* farmer = dynamic_cast<FarmerAvatarView*>(Active());
    return farmer ? farmer->FarmerMoneyLoader() : nullptr;
}

}  // namespace game
