#pragma once
// An animal building in the employees' work search: once bought it asks for crude up to its
// capacity (crude already flying in from the farmer is not subtracted) unless an employee has
// claimed it, and gives out its products.

#include "core/config/FarmBuildingConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "farm/buildings/IBuildingDemand.h"
#include "farm/buildings/IFarmDemandBase.h"

#include <memory>

namespace game {

class BuildingProfile;
class GameProfile;
class IBuildingBase;
class IBuyableBuilding;
class IFarmProduceController;
struct FarmConfig;

class FarmDemandBase : public engine::Component,
                       public engine::di::IInjectable,
                       public IBuildingDemand,
                       public IFarmDemandBase {
public:
    using Interfaces = engine::di::Interfaces<IBuildingDemand, IFarmDemandBase>;

    void Configure(engine::Ref<engine::Transform> interactPoint) { _interactPoint = interactPoint; }

    struct Collaborators {
        std::shared_ptr<GameProfile> gameProfile;
        std::shared_ptr<const FarmConfig> farmConfig;
        std::shared_ptr<IBuyableBuilding> buyableBuilding;
        std::shared_ptr<IBuildingBase> buildingBase;
        std::shared_ptr<IFarmProduceController> farmProduceController;
    };
    void Inject(engine::di::Resolver& resolver) override;
    void Construct(Collaborators services);

    // IBuildingDemand
    EBuilding Type() const override;
    EGoods Product() const override { return _config.ProductType; }
    engine::Transform& InteractPoint() const override;
    int ProductAmount() const override;
    EGoods GetDemand(int& amount) const override;
    Goods* UnloadProduct() override;
    void LoadCrude(Goods& goods) override;

    // IFarmDemandBase
    bool CanLoad() const override;
    bool IsOccupied() const override { return _isOccupied; }
    void SetOccupiedState(bool state) override { _isOccupied = state; }

private:
    BuildingProfile& Profile() const;
    int CrudeCapacity() const;

    engine::Ref<engine::Transform> _interactPoint;
    Collaborators _s;
    FarmBuildingConfig _config;
    bool _isOccupied = false;
};

}  // namespace game
