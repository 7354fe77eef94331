#pragma once
// Switches the hero's bodies with the saved active avatar and answers questions about the active
// one. Gathering radius and forced collection are applied to every mower view (mower and driver
// alike), so a boost survives an avatar change.

#include "hero/avatars/IHeroAvatar.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCommand.h"

#include <memory>
#include <vector>

namespace game {

class GameProfile;
class HeroAvatarView;
class HeroHayTrigger;
class MowerAvatarView;

class HeroAvatar final : public engine::Component, public IHeroAvatar {
public:
    using Interfaces = engine::di::Interfaces<IHeroAvatar>;

    HeroAvatar() = default;
    // Views default to every HeroAvatarView under this object (inactive ones too).
    void Construct(std::shared_ptr<GameProfile> gameProfile, std::vector<HeroAvatarView*> avatars = {});
    void Begin();

    engine::rx::Observable<Hay*> OnHayCollected() const override { return _onHayCollected.AsObservable(); }
    glm::vec3 MoneyBillboardsSpawnPos() const override;
    glm::vec3 MoneyBillboardsSpawnOffset() const override;
    float HayTriggerRadius() const override;
    bool ForceCollectState() const override;
    void SetHayTriggerRadius(float value) override;
    void SetForceCollectState(bool state) override;
    std::optional<glm::vec3> GetBoostEffectOffset(EAvatar avatar) const override;
    std::optional<glm::vec3> GetSmokeEffectOffset(EAvatar avatar) const override;
    IFarmerBackpack* GetFarmerBackpack() const override;
    IFarmerMoneyLoader* GetFarmerMoneyLoader() const override;

    HeroAvatarView* GetAvatar(EAvatar avatar) const;

protected:
    void Start() override { Begin(); }
    void OnDestroy() override;

private:
    void SetUp(EAvatar avatar);
    HeroAvatarView* Active() const;

    std::shared_ptr<GameProfile> _gameProfile;
    std::vector<HeroAvatarView*> _avatars;
    // The triggers subscribed to so far, and the one whose hay is passed on.
    std::vector<engine::Ref<HeroHayTrigger>> _heardTriggers;
    HeroHayTrigger* _collectingTrigger = nullptr;
    engine::rx::CompositeDisposable _avatarDisposables;
    engine::rx::CompositeDisposable _lifetime;
    engine::rx::ReactiveCommand<Hay*> _onHayCollected;
    bool _begun = false;
};

}  // namespace game
