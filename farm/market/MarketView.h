/*
 * Hands out the transform at which the market's money appears, held through a Ref and looked up
 * again on each call.
 */
#pragma once
// The market's own scene points.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/di/Interfaces.h"
#include "farm/market/IMarketView.h"

namespace game {

class MarketView : public engine::Component, public IMarketView {
public:
    using Interfaces = engine::di::Interfaces<IMarketView>;

    explicit MarketView(engine::Transform* moneySpawnPoint) : _moneySpawnPoint(moneySpawnPoint) {}
    // Falls back to the view's own transform when the Ref gives null, so callers get a usable
    // reference either way.
    engine::Transform& MoneySpawnPoint() override {
        engine::Transform* point = _moneySpawnPoint.Get();
        return point ? *point : GetTransform();
    }

private:
    engine::Ref<engine::Transform> _moneySpawnPoint;
};

}  // namespace game
