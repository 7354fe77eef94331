#pragma once
// The hero's root component and the hero as every other subsystem sees it. No logic of its own:
// each operation forwards to one collaborator of the hero's object context.

#include "hero/facade/IHeroFacade.h"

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

class HeroFacade final : public engine::Component, public IHeroFacade, public engine::di::IInjectable {
public:
    using Interfaces = engine::di::Interfaces<IHeroFacade>;

    struct Collaborators {
        std::shared_ptr<IHeroController> heroController;
        IHayStackFacade* hayStack = nullptr;
        std::vector<ISawDiscScaler*> sawDiscScalers;
        IHeroBoostFx* heroBoostFx = nullptr;
        std::vector<ISawDiscFx*> sawDiscFxs;
        IHeroSkin* heroSkin = nullptr;
        IHeroCommonFx* heroCommonFx = nullptr;
        IHeroAvatar* heroAvatar = nullptr;
    };

    HeroFacade() = default;
    // Wires the whole hero hierarchy to its object context (HeroInstaller::Wire).
    void Inject(engine::di::Resolver& resolver) override;
    void Construct(Collaborators c) { _c = std::move(c); }

    engine::Transform& Transform() const override;
    glm::vec3 HayUnloadPos() const override;
    glm::vec3 MoneyBillboardsSpawnPos() const override;
    glm::vec3 MoneyBillboardsSpawnOffset() const override;
    int Total() const override;
    const engine::rx::ReadOnlyReactiveProperty<int>& Resource() const override;
    engine::rx::Observable<engine::rx::Unit> OnUnloadHay() const override;
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsStruggle() const override;
    void AddHays(int count, bool forceIncreaseStackSize) override;
    Hay* UnloadHay(EGrass& type) override;
    void LoadHay(Hay& hay) override;
    void SetSkin(ESkin type) override;
    void SetUsedSkin() override;
    void SetCurrentSkinMainColor(const Color& color) override;
    engine::MeshRenderer* GetVehicleMeshRenderer() const override;
    bool ForceCollectState() const override;
    float HayTriggerRadius() const override;
    void SetHayTriggerRadius(float value) override;
    void SetForceCollectState(bool state) override;
    void SetInfiniteTrunkState(bool state) override;
    void SetSawDiscScale(const glm::vec3& scale, float animationDuration) override;
    void ResetSawDiscScale(float animationDuration) override;
    void ResetSawDiscScale(const glm::vec3& scale, float animationDuration) override;
    void SetActive(bool state) override;
    void SetActive(bool state, const glm::vec3& posision, const glm::quat& rotation) override;
    void PlayStopBoostFx(bool toPlay, EBoost type) override;
    void PlayNextCycleUpgrade() override;
    IFarmerBackpack* FarmerBackpack() const override;
    IFarmerMoneyLoader* FarmerMoneyLoader() const override;

private:
    Collaborators _c;
};

}  // namespace game
