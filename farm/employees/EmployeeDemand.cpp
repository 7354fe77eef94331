/*
 * Picks a job, claims its target and moves goods one at a time between the buildings and the
 * backpack. SearchTarget fixes the target, source and count; CanExecuteDemand then claims the
 * target and records both positions. TryGetDemandProduct and TryReturnDemandCrude carry the goods,
 * and ReleaseClaim gives the target back. The calls need that order, as each works on members set
 * by the earlier ones.
 */
#include "farm/employees/EmployeeDemand.h"

#include "core/config/EUpgrade.h"
#include "core/config/FarmConfig.h"
#include "core/upgrade/IGcUpgrade.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/text/EnumNames.h"
#include "farm/buildings/IBuildingDemand.h"
#include "farm/buildings/IFarmDemandBase.h"
#include "farm/goods/Goods.h"
#include "farm/market/IMarketDemand.h"
#include "hero/avatars/IFarmerBackpack.h"

#include <algorithm>

namespace game {

DemandClaims DemandClaims::OfBuildings() {
    DemandClaims c;
    c.isClaimed = [](IBuildingDemand& b, EGoods goods) {
        // A farm building has one flag for all its goods, so the goods type matters only to the
        // market.
        if (auto* farm = dynamic_cast<IFarmDemandBase*>(&b)) return farm->IsOccupied();
        if (auto* market = dynamic_cast<IMarketDemand*>(&b)) return market->IsTypeOccupied(goods);
        return false;
    };
    c.setClaim = [](IBuildingDemand& b, bool state, EGoods goods) {
        if (auto* farm = dynamic_cast<IFarmDemandBase*>(&b)) farm->SetOccupiedState(state);
        if (auto* market = dynamic_cast<IMarketDemand*>(&b)) market->SetTypeOccupiedState(state, goods);
    };
    c.canLoad = [](IBuildingDemand& b, EGoods goods) {
        if (auto* farm = dynamic_cast<IFarmDemandBase*>(&b)) return farm->CanLoad();
        if (auto* market = dynamic_cast<IMarketDemand*>(&b)) return market->CanLoad(goods);
        return false;
    };
    return c;
}

EmployeeDemand::EmployeeDemand(engine::di::Resolver& r)
    : EmployeeDemand(Collaborators{r.ResolveAll<IBuildingDemand>(), r.Resolve<FarmConfig>(),
                                   r.Resolve<IFarmerBackpack>(), r.Resolve<IGcUpgrade>(),
                                   DemandClaims::OfBuildings()}) {}

EmployeeDemand::EmployeeDemand(Collaborators services) : _s(std::move(services)) {
    // Only isClaimed is tested, so a caller that passes its own claims must fill in all three
    // functions.
    if (!_s.claims.isClaimed) _s.claims = DemandClaims::OfBuildings();
}

void EmployeeDemand::Initialize() {
    for (const auto& building : _s.platformBuildings) {
        if (!building) continue;
        // emplace keeps the entry already there, so the first building of a type wins. The raw
        // pointers stay valid because _s.platformBuildings shares ownership of the buildings.
        if (!_buldings.emplace(building->Type(), building.get()).second)
            engine::Log::Error("Two demand buildings of type {}: employees use the first",
                               engine::EnumName(building->Type()));
    }
    ReadCapacity();
    if (_s.upgrade)
        _subscriptions.Add(_s.upgrade->OnBuyUpgrade().Subscribe([this](const std::pair<int, EUpgrade>& bought) {
            if (bought.second == EUpgrade::EmployeeCapacity) ReadCapacity();
        }));
}

void EmployeeDemand::ReadCapacity() {
    _backpackCapacity = _s.upgrade ? _s.upgrade->GetUpgradeValue(EUpgrade::EmployeeCapacity) : 0;
}

bool EmployeeDemand::SearchTarget(EGoods& goods) {
    goods = EGoods::None;
    // The config's order is the priority: a building that is absent, wants nothing or has an empty
    // source is passed over and the next one gets its chance.
    for (EBuilding type : _s.farmConfig->EmployeePriority) {
        auto found = _buldings.find(type);
        if (found == _buldings.end()) continue;
        int amount = 0;
        const EGoods wanted = found->second->GetDemand(amount);
        if (wanted == EGoods::None) continue;
        std::vector<IBuildingDemand*> sources;
        for (const auto& [sourceType, building] : _buldings)
            if (building->Product() == wanted) sources.push_back(building);
        // The goods must have exactly one source, or there would be no telling where to send the
        // employee.
        if (sources.size() != 1) {
            engine::Log::Error("{} wants {}, which {} buildings give: one must", engine::EnumName(type),
                               engine::EnumName(wanted), sources.size());
            continue;
        }
        if (sources.front()->ProductAmount() == 0) continue;
        _target = found->second;
        _crudeBuilding = sources.front();
        // Wanting 5 with a capacity of 3 makes a job of 3; wanting 2 makes a job of 2.
        _currentDemandCount = std::min(amount, _backpackCapacity);
        // Left true from the last job, this would end the new take before it began.
        _takeEnded = false;
        goods = wanted;
        return true;
    }
    // Clearing both makes CanExecuteDemand refuse. ReleaseClaim also needs _target, so a held
    // claim must be released before the next search.
    _target = nullptr;
    _crudeBuilding = nullptr;
    return false;
}

bool EmployeeDemand::CanExecuteDemand(EGoods goods) {
    if (!_target || !_crudeBuilding || _s.claims.isClaimed(*_target, goods)) return false;
    _crudePosition = _crudeBuilding->InteractPoint().Position();
    _demanderPosition = _target->InteractPoint().Position();
    // Kept for ReleaseClaim, which must free the same goods type at the market that was claimed
    // here.
    _goods = goods;
    _s.claims.setClaim(*_target, true, goods);
    _claimed = true;
    return true;
}

bool EmployeeDemand::TryGetDemandProduct(int& remaining) {
    remaining = _currentDemandCount;
    if (!_crudeBuilding || _takeEnded) return false;
    // A source that runs dry does not set _takeEnded, so the next tick asks it again.
    if (_currentDemandCount <= 0 || _crudeBuilding->ProductAmount() <= 0) return false;
    // A full backpack ends the take: nothing is taken off the building to be dropped.
    if (_s.backpack->FreeSpace() <= 0) {
        _takeEnded = true;
        return false;
    }
    Goods* goods = _crudeBuilding->UnloadProduct();
    if (!goods) {
        _takeEnded = true;
        return false;
    }
    _s.backpack->LoadGoods(*goods);
    remaining = --_currentDemandCount;
    // The last goods end the take in the same call, so the caller sees TakeEnded without another
    // tick.
    if (_currentDemandCount <= 0) _takeEnded = true;
    return true;
}

bool EmployeeDemand::TryReturnDemandCrude(int& remaining) {
    remaining = _s.backpack->Count();
    if (!_target) {
        engine::Log::Error("Demand building not found!");
        return false;
    }
    // Taken out before the check, because canLoad needs the type of the goods.
    Goods* goods = _s.backpack->UnloadGoods();
    if (!goods) return false;
    if (!_s.claims.canLoad(*_target, goods->Type())) {
        // Not now: it goes back and the next tick tries again.
        _s.backpack->LoadGoods(*goods);
        remaining = _s.backpack->Count();
        return false;
    }
    _target->LoadCrude(*goods);
    remaining = _s.backpack->Count();
    // The target is free for others as soon as the last goods are in.
    if (remaining == 0) ReleaseClaim();
    return true;
}

void EmployeeDemand::ReleaseClaim() {
    // Makes a second release harmless: EmployeeFSM calls this again after TryReturnDemandCrude may
    // have done it.
    if (!_claimed) return;
    _claimed = false;
    if (!_target) {
        engine::Log::Error("Demand building not found!");
        return;
    }
    _s.claims.setClaim(*_target, false, _goods);
}

}  // namespace game
