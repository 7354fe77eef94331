/*
 * Lets code that works through IBuildingDemand treat the market like other buildings, since the
 * answers on product, demand and loading are constants. The one thing that changes here is the
 * occupancy map, written by SetTypeOccupiedState.
 */
#pragma once
// The market as an IBuildingDemand: it gives nothing, wants nothing, and keeps one claim flag
// per goods type.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/Interfaces.h"
#include "farm/buildings/IBuildingDemand.h"
#include "farm/market/IMarketDemand.h"

#include <map>

namespace game {

class MarketDemand : public engine::Component, public IBuildingDemand, public IMarketDemand {
public:
    using Interfaces = engine::di::Interfaces<IBuildingDemand, IMarketDemand>;

    explicit MarketDemand(engine::Transform* interactPoint);

    EBuilding Type() const override { return EBuilding::Market; }
    EGoods Product() const override { return EGoods::None; }
    engine::Transform& InteractPoint() const override;
    int ProductAmount() const override { return 0; }
    // Writes the amount even though nothing is wanted, so the caller does not read an unset
    // variable.
    EGoods GetDemand(int& amount) const override {
        amount = 0;
        return EGoods::None;
    }
    Goods* UnloadProduct() override { return nullptr; }
    void LoadCrude(Goods&) override {}

    bool IsTypeOccupied(EGoods type) const override;
    // A flag, not a counter: two claims followed by one release leave the type free.
    void SetTypeOccupiedState(bool state, EGoods type) override { _occupied[type] = state; }
    bool CanLoad(EGoods) const override { return false; }

private:
    engine::Ref<engine::Transform> _interactPoint;
    std::map<EGoods, bool> _occupied;
};

}  // namespace game
