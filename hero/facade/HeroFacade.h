#pragma once
// The hero's root component and the hero as every other subsystem sees it, one role per user:
// the hay systems, the farm's buildings and unload building, the boosts and the skin shop. No
// logic of its own: each operation forwards to one collaborator of the hero's object context.

#include "hero/facade/IFarmerBackpackController.h"
#include "hero/facade/IHeroBoosts.h"
#include "hero/facade/IHeroFarmer.h"
#include "hero/facade/IHeroPlacement.h"
#include "hero/facade/IHeroSkins.h"
#include "hero/facade/IHeroTrunk.h"
#include "world/hay/IHayCollector.h"

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"

#include <memory>
#include <vector>

namespace game {

class IHayStackFacade;
class IHeroAvatar;
class IHeroBoostFx;
class IHeroCommonFx;
class IHeroController;
class IHeroSkin;
class ISawDiscFx;
class ISawDiscScaler;

class HeroFacade final : public engine::Component,
                         public IHayCollector,
                         public IHeroPlacement,
                         public IHeroTrunk,
                         public IHeroFarmer,
                         public IHeroBoosts,
                         public IHeroSkins,
                         public engine::di::IInjectable {
public:
    using Interfaces =
        engine::di::Interfaces<IHayCollector, IHeroPlacement, IHeroTrunk, IHeroFarmer, IHeroBoosts, IHeroSkins>;

    struct Collaborators {
        std::shared_ptr<IHeroController> heroController;
        IHayStackFacade* hayStack = nullptr;
        std::vector<ISawDiscScaler*> sawDiscScalers;
        IHeroBoostFx* heroBoostFx = nullptr;
        std::vector<ISawDiscFx*> sawDiscFxs;
        IHeroSkin* heroSkin = nullptr;
        IHeroCommonFx* heroCommonFx = nullptr;
        IHeroAvatar* heroAvatar = nullptr;
        IFarmerBackpackController* farmerBackpack = nullptr;
    };

    HeroFacade() = default;
    // Wires the whole hero hierarchy to its object context (HeroInstaller::Wire).
    void Inject(engine::di::Resolver& resolver) override;
    void Construct(Collaborators c) { _c = std::move(c); }

    // --- Where it stands (IHayCollector and IHeroPlacement)
    engine::Transform& Transform() const override;
    void SetActive(bool state) override;
    void SetActive(bool state, const glm::vec3& position, const glm::quat& rotation) override;

    // --- Gathering (IHayCollector)
    int Total() const override;
    void LoadHay(Hay& hay) override;
    bool ForceCollectState() const override;
    float HayTriggerRadius() const override;

    // --- The trunk (IHeroTrunk)
    const engine::rx::ReadOnlyReactiveProperty<int>& Resource() const override;
    glm::vec3 HayUnloadPos() const override;
    engine::rx::Observable<engine::rx::Unit> OnUnloadHay() const override;
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsStruggle() const override;
    void AddHays(int count, bool forceIncreaseStackSize) override;
    Hay* UnloadHay(EGrass& type) override;
    void SetInfiniteTrunkState(bool state) override;
    void RefreshResource() override;
    glm::vec3 MoneyBillboardsSpawnPos() const override;
    glm::vec3 MoneyBillboardsSpawnOffset() const override;

    // --- The farmer (IHeroFarmer)
    IFarmerBackpack* FarmerBackpack() const override;
    IFarmerMoneyLoader* FarmerMoneyLoader() const override;
    void LoadGoodsVisual(Goods& goods) override;
    Goods* UnloadGoods(EGoods type) override;
    Goods* UnloadGoods() override;
    void Clear() override;

    // --- Boosts (IHeroBoosts)
    void SetHayTriggerRadius(float value) override;
    void SetForceCollectState(bool state) override;
    void SetSawDiscScale(const glm::vec3& scale, float animationDuration) override;
    void ResetSawDiscScale(float animationDuration) override;
    void ResetSawDiscScale(const glm::vec3& scale, float animationDuration) override;
    void PlayStopBoostFx(bool toPlay, EBoost type) override;
    void PlayNextCycleUpgrade() override;

    // --- Skins (IHeroSkins)
    void SetSkin(ESkin type) override;
    void SetUsedSkin() override;
    void SetCurrentSkinMainColor(const Color& color) override;
    engine::MeshRenderer* GetVehicleMeshRenderer() const override;

private:
    Collaborators _c;
};

}  // namespace game
