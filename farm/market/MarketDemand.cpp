/*
 * Tracks which goods types are claimed and supplies the point where the market is served.
 */
#include "farm/market/MarketDemand.h"

#include "core/config/EGoods.h"
#include "engine/core/Transform.h"

namespace game {

MarketDemand::MarketDemand(engine::Transform* interactPoint) : _interactPoint(interactPoint) {
    // Each real type starts unclaimed; None gets no entry, so IsTypeOccupied finds nothing and
    // answers false.
    for (const auto& entry : engine::EnumNames<EGoods>::Entries)
        if (entry.value != EGoods::None) _occupied[entry.value] = false;
}

engine::Transform& MarketDemand::InteractPoint() const {
    engine::Transform* point = _interactPoint.Get();
    return point ? *point : const_cast<MarketDemand*>(this)->GetTransform();
}

bool MarketDemand::IsTypeOccupied(EGoods type) const {
    auto it = _occupied.find(type);
    return it != _occupied.end() && it->second;
}

}  // namespace game
