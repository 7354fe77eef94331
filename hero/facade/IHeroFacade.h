#pragma once
// The hero as every other subsystem sees it: its transform, the trunk and its hay, the pick-up
// radius and the force-collect state, skins, the saw discs and boost effects, and the farmer's
// backpack. The hero's facade forwards each call to one collaborator.
//
// The members after the gathering group have harmless defaults so that partial fakes written
// for one subsystem's tests keep compiling; the hero's facade overrides every one.

#include "core/config/ConfigTypes.h"
#include "core/config/EBoost.h"
#include "core/config/EGoods.h"
#include "core/config/EGrass.h"
#include "core/config/ESkin.h"

#include "world/hay/IHayCollector.h"

#include "engine/rx/Observable.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/rx/Unit.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class Goods;
class Hay;
class IFarmerBackpack;
class IFarmerMoneyLoader;

class IHeroFacade : public IHayCollector {
public:
    virtual ~IHeroFacade() = default;

    // Transform, Total, LoadHay and the gathering state: IHayCollector.

    // --- Trunk
    virtual glm::vec3 HayUnloadPos() const { return {}; }
    virtual const engine::rx::ReadOnlyReactiveProperty<int>& Resource() const;
    virtual engine::rx::Observable<engine::rx::Unit> OnUnloadHay() const { return {}; }
    virtual const engine::rx::ReadOnlyReactiveProperty<bool>& IsStruggle() const;
    virtual void AddHays(int /*count*/, bool /*forceIncreaseStackSize*/) {}
    // Call only while Resource > 0.
    virtual Hay* UnloadHay(EGrass& type) {
        type = EGrass::None;
        return nullptr;
    }
    virtual void SetInfiniteTrunkState(bool /*state*/) {}

    // --- Coin labels
    virtual glm::vec3 MoneyBillboardsSpawnPos() const { return {}; }
    virtual glm::vec3 MoneyBillboardsSpawnOffset() const { return {}; }

    // --- Skins
    virtual void SetSkin(ESkin /*type*/) {}
    virtual void SetUsedSkin() {}
    virtual void SetCurrentSkinMainColor(const Color& /*color*/) {}
    virtual engine::MeshRenderer* GetVehicleMeshRenderer() const { return nullptr; }

    // --- Boosts
    virtual void SetHayTriggerRadius(float /*value*/) {}
    virtual void SetForceCollectState(bool /*state*/) {}
    virtual void SetSawDiscScale(const glm::vec3& /*scale*/, float /*animationDuration*/) {}
    virtual void ResetSawDiscScale(float /*animationDuration*/) {}
    virtual void ResetSawDiscScale(const glm::vec3& /*scale*/, float /*animationDuration*/) {}
    virtual void PlayStopBoostFx(bool /*toPlay*/, EBoost /*type*/) {}
    virtual void PlayNextCycleUpgrade() {}

    // --- The root object
    virtual void SetActive(bool /*state*/) {}
    // Keeps the hero's height: only x and z of the position are used.
    virtual void SetActive(bool /*state*/, const glm::vec3& /*posision*/, const glm::quat& /*rotation*/) {}

    // --- Farmer (null unless the farmer avatar is active)
    virtual IFarmerBackpack* FarmerBackpack() const { return nullptr; }
    virtual void LoadGoodsVisual(Goods& /*goods*/) {}
    virtual Goods* UnloadGoods(EGoods /*type*/) { return nullptr; }
    virtual Goods* UnloadGoods() { return nullptr; }
    virtual void Clear() {}
    virtual IFarmerMoneyLoader* FarmerMoneyLoader() const { return nullptr; }
};

}  // namespace game
