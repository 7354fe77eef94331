#pragma once
// Finds an employee's work: the first building of FarmConfig.EmployeePriority that wants goods
// whose one source has stock, up to EmployeeCapacity of them. A farm building is claimed by one
// employee at a time, the market per goods type; other targets are never claimed and never take
// goods. Goods are taken one per tick while the backpack has room.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "farm/employees/IEmployeeDemand.h"

#include "core/config/EBuilding.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine::di {
class Resolver;
}

namespace game {

class IBuildingDemand;
class IFarmerBackpack;
class IGcUpgrade;
struct FarmConfig;

// How a target is claimed and whether it takes goods now.
struct DemandClaims {
    std::function<bool(IBuildingDemand&, EGoods)> isClaimed;
    std::function<void(IBuildingDemand&, bool, EGoods)> setClaim;
    std::function<bool(IBuildingDemand&, EGoods)> canLoad;
    // Through the buildings' own claim interfaces (farm buildings and the market).
    static DemandClaims OfBuildings();
};

class EmployeeDemand final : public IEmployeeDemand, public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IEmployeeDemand, engine::di::IInitializable, engine::rx::IDisposable>;

    struct Collaborators {
        std::vector<std::shared_ptr<IBuildingDemand>> platformBuildings;
        std::shared_ptr<const FarmConfig> farmConfig;
        std::shared_ptr<IFarmerBackpack> backpack;
        std::shared_ptr<IGcUpgrade> upgrade;
        DemandClaims claims;
    };

    explicit EmployeeDemand(engine::di::Resolver& resolver);
    explicit EmployeeDemand(Collaborators services);

    bool SearchTarget(EGoods& goods) override;
    bool CanExecuteDemand(EGoods goods) override;
    bool TryGetDemandProduct(int& remaining) override;
    bool TakeEnded() const override { return _takeEnded; }
    bool TryReturnDemandCrude(int& remaining) override;
    void ReleaseClaim() override;
    glm::vec3 CrudePosition() const override { return _crudePosition; }
    glm::vec3 DemanderPosition() const override { return _demanderPosition; }

    void Initialize() override;
    void Dispose() override { _subscriptions.Dispose(); }

    int CurrentDemandCount() const { return _currentDemandCount; }
    IBuildingDemand* Target() const { return _target; }
    IBuildingDemand* Source() const { return _crudeBuilding; }

private:
    void ReadCapacity();

    Collaborators _s;
    std::map<EBuilding, IBuildingDemand*> _buldings;
    IBuildingDemand* _target = nullptr;
    IBuildingDemand* _crudeBuilding = nullptr;
    EGoods _goods = EGoods::None;
    bool _claimed = false;
    bool _takeEnded = false;
    int _currentDemandCount = 0;
    int _backpackCapacity = 0;
    glm::vec3 _crudePosition{0.0f};
    glm::vec3 _demanderPosition{0.0f};
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game
