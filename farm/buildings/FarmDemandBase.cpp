/*
 * Answers the employees' questions from two sources: the building's profile gives the crude and
 * product counts it reports, while the produce controller gives the capacity and does the actual
 * loading and unloading. Construct has to run before the demand and stock queries, because they
 * use its collaborators without checking them.
 */
#include "farm/buildings/FarmDemandBase.h"

#include "core/config/FarmConfig.h"
#include "core/profile/BuildingProfile.h"
#include "core/profile/GameProfile.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "farm/buildings/IBuildingBase.h"
#include "farm/buildings/IBuyableBuilding.h"
#include "farm/production/FarmProduceController.h"

namespace game {

void FarmDemandBase::Inject(engine::di::Resolver& resolver) {
    Construct(Collaborators{resolver.Resolve<GameProfile>(), resolver.Resolve<FarmConfig>(),
                            resolver.Resolve<IBuyableBuilding>(), resolver.Resolve<IBuildingBase>(),
                            resolver.Resolve<IFarmProduceController>()});
}

void FarmDemandBase::Construct(Collaborators services) {
    _s = std::move(services);
    // Type() reads the building base just stored in _s, so the move has to come first. A type with
    // no config entry leaves _config at its defaults.
    auto it = _s.farmConfig->BuildingConfigs.find(Type());
    if (it != _s.farmConfig->BuildingConfigs.end()) _config = it->second;
}

EBuilding FarmDemandBase::Type() const {
    return _s.buildingBase ? _s.buildingBase->Type() : EBuilding::None;
}

BuildingProfile& FarmDemandBase::Profile() const {
    auto& entry = _s.gameProfile->Buildings[Type()];
    // A type without a profile gets one on first use, so even a const query such as ProductAmount
    // can change the game profile.
    if (!entry) entry = std::make_shared<BuildingProfile>(false);
    return *entry;
}

int FarmDemandBase::CrudeCapacity() const {
    return _s.farmProduceController->CrudeCapacity();
}

engine::Transform& FarmDemandBase::InteractPoint() const {
    if (auto* t = _interactPoint.Get()) return *t;
    return GetTransform();
}

int FarmDemandBase::ProductAmount() const {
    return Profile().ProductAmount.Value();
}

EGoods FarmDemandBase::GetDemand(int& amount) const {
    amount = 0;
    const int crude = Profile().CrudeAmount.Value();
    if (!_s.buyableBuilding->IsBought().Value() || crude >= CrudeCapacity() || _isOccupied) return EGoods::None;
    // With a capacity of 10 and 4 crude held the amount is 6; the check above keeps it at 1 or
    // more.
    amount = CrudeCapacity() - crude;
    return _config.CrudeType;
}

Goods* FarmDemandBase::UnloadProduct() {
    if (_s.farmProduceController->ProductAmount() <= 0) return nullptr;
    return _s.farmProduceController->UnloadProduct();
}

void FarmDemandBase::LoadCrude(Goods& goods) {
    _s.farmProduceController->LoadCrude(&goods);
}

bool FarmDemandBase::CanLoad() const {
    return CrudeCapacity() - Profile().CrudeAmount.Value() > 0;
}

}  // namespace game
