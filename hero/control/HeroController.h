#pragma once
// The hero's state service: hay in the trunk (reserved while it flies, counted when it lands)
// and when the trunk is full; the grass force of what the saws are cutting against the cutting
// power, and so the struggle; the reaction to avatar changes (boost effect point, the next-cycle
// burst on mower to driver) and the default skin of a first start.

#include "hero/control/IHeroController.h"

#include "core/config/EAvatar.h"
#include "core/config/ESkin.h"

#include "engine/core/LifetimeToken.h"
#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tween/Callback.h"

#include <functional>
#include <map>
#include <memory>

namespace game {

class GameProfile;
class IHeroAvatar;
class IHeroBoostFx;
class IHeroCommonFx;
class IIslandProxy;
class ITimer;
struct FeatureFlagsConfig;
struct GrassTypesConfig;
struct SkinsConfig;

class HeroController final : public IHeroController,
                             public engine::di::IInitializable,
                             public engine::di::ITickable,
                             public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IHeroController, engine::di::IInitializable, engine::di::ITickable,
                                              engine::rx::IDisposable>;

    // The carried hay stack as the controller drives it.
    struct HayStack {
        std::function<void(Hay&, engine::tween::Callback<void()>)> push;  // calls back when the piece lands
        std::function<Hay*(EGrass&)> pop;
        std::function<void()> resetHayStack;
        std::function<void(EGrass)> addSkipedHay;
        std::function<void(bool)> setFullState;
    };
    struct Collaborators {
        std::function<int()> power;      // IGcUpgrade.Power
        std::function<int()> trunkSize;  // IGcUpgrade.GetTrunkSize
        std::function<void(ESkin)> purchaseSkin;
        std::function<float()> grassHardnessMultiplier;                  // remote "grassHrdMpl"
        std::function<float()> firstLevelYellowGrassHardnessMultiplier;  // remote "flygHrdMpl"
        std::function<std::shared_ptr<ITimer>()> newTimer;               // on scaled game time
        // Runs the action one frame later; disposing the handle cancels it.
        std::function<engine::rx::Disposable(std::function<void()>)> nextFrame;
        std::function<float()> deltaTime;  // scaled frame time
        std::shared_ptr<GameProfile> gameProfile;
        std::shared_ptr<IIslandProxy> islandProxy;
        std::shared_ptr<IHeroCommonFx> heroCommonFx;
        std::shared_ptr<IHeroAvatar> heroAvatar;
        std::shared_ptr<IHeroBoostFx> heroBoostFx;
        std::shared_ptr<const SkinsConfig> skinsConfig;
        std::shared_ptr<const GrassTypesConfig> grassTypesConfig;
        std::shared_ptr<const FeatureFlagsConfig> versionConfig;
        HayStack hayStack;
    };

    explicit HeroController(Collaborators collaborators);

    // IHeroController
    int GrassForce() const override { return _grassForce; }
    int Total() const override { return _resource.Value() + _reserved; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsStruggle() const override { return _isStruggle; }
    const engine::rx::ReadOnlyReactiveProperty<int>& Resource() const override { return _resource; }
    void RefreshResource() override { _resource.SetValueAndForceNotify(_resource.Value()); }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsFull() const override { return _isFull; }
    engine::rx::Observable<engine::rx::Unit> OnUnloadHay() const override { return _onUnloadHay.AsObservable(); }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsMaxDamage() const override { return _isMaxDamage; }
    void LoadHay(Hay& hay) override;
    void AddHays(int count, bool forceIncreaseStackSize) override;
    Hay* UnloadHay(EGrass& type) override;
    void SetMaxDamageState(bool toPlay) override { _isMaxDamage.SetValue(toPlay); }

    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    // The rules, in single precision as the game has always computed them.
    // ceil((grassMultiplier * yellowMultiplier) * hardness).
    static int ApplyHardnessMultiplier(int hardness, float grassMultiplier, float yellowMultiplier);
    static bool IsStruggleRule(int power, int grassForce, float struggleRatio);

    // The erase handler (the island hub's ErasedOne calls it).
    void ApplyDebuff(EGrass type);
    int Reserved() const { return _reserved; }

private:
    void ChangeAvatarHandler(EAvatar avatar);
    int HardnessOf(EGrass type) const;
    bool IsFirstLevelYellowGrass(EGrass type) const;
    void UpdateIsFull();

    Collaborators _c;
    engine::rx::CompositeDisposable _lifetimeDisposables;
    engine::rx::CompositeDisposable _avatarDisposables;
    std::map<EGrass, std::shared_ptr<ITimer>> _debuffs;
    float _eraseStateTimer = 0;
    int _eraseToDebuffCounter = 0;
    int _reserved = 0;
    int _grassForce = 0;
    engine::rx::ReactiveProperty<bool> _isStruggle{false};
    engine::rx::ReactiveProperty<int> _resource{0};
    engine::rx::ReactiveProperty<bool> _isFull{false};
    engine::rx::ReactiveCommand<> _onUnloadHay;
    engine::rx::ReactiveProperty<bool> _isMaxDamage{false};
    // Pieces landing after Dispose count nothing.
    engine::LifetimeToken _lifetime;
};

}  // namespace game
