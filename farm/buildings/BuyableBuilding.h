#pragma once
// Buying a building by standing in its buy zone: after a short start delay the price drains from
// the wallet at a rate fixed when the component starts (the remainder found then drains in
// BuildingBuyDuration seconds), and money packs fly to the building now and then. The remainder
// is saved every paying frame, so a restart resumes from it. A level-locked building takes nothing.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "farm/buildings/IBuyableBuilding.h"
#include "farm/money/Money.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BuildingProfile;
class GameProfile;
class IBuildingBase;
class IGameController;
class IGameProfileManager;
class IHeroPlacement;
class Zone;
struct FarmConfig;

class BuyableBuilding : public engine::Component, public engine::di::IInjectable, public IBuyableBuilding {
public:
    using Interfaces = engine::di::Interfaces<IBuyableBuilding>;

    struct Setup {
        engine::Ref<Zone> buyZone;
        engine::Ref<engine::GameObject> buildingPriceBlock;
        engine::Ref<engine::GameObject> boughtBuildingObjects;
        engine::Ref<engine::Transform> moneyLoadPoint;
        engine::Ref<engine::Transform> moneySpawnVerticalOffsetPoint;
    };
    void Configure(Setup setup) { _setup = std::move(setup); }

    struct Collaborators {
        std::shared_ptr<IBuildingBase> buildingBase;
        std::shared_ptr<const FarmConfig> farmConfig;
        std::shared_ptr<Money::Pool> moneyPool;  // may be null: no packs fly
        std::shared_ptr<IHeroPlacement> hero;
        std::shared_ptr<IGameController> gameController;
        std::shared_ptr<IGameProfileManager> gameProfileManager;
        std::shared_ptr<GameProfile> gameProfile;
    };
    void Inject(engine::di::Resolver& resolver) override;
    void Construct(Collaborators services) { _s = std::move(services); }

    const engine::rx::ReadOnlyReactiveProperty<bool>& IsBought() const override;

    // The remaining price as the sign shows it (a plain integer).
    const std::string& MoneyToBuyText() const { return _moneyToBuy; }
    int Remainder() const { return _buySoftCcyRemainder; }
    float PayAmountBySecond() const { return _payAmountBySecond; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    BuildingProfile& Profile() const;
    void ApplyPurchaseLook();
    void FlyMoneyPack();

    Setup _setup;
    Collaborators _s;
    float _startBuyingTimer = 0.0f;
    int _buySoftCcyRemainder = 0;
    float _payAmountBySecond = 0.0f;
    int _moneyLoadAccumulated = 0;
    std::string _moneyToBuy;
    bool _started = false;
    engine::rx::CompositeDisposable _disposables;
};

}  // namespace game
