#pragma once
// How employees find work: a building says what crude it wants and how much, and which product
// it gives out. Implemented by the animal buildings, the hayloft and the market.

#include "core/config/EBuilding.h"
#include "core/config/EGoods.h"

namespace engine {
class Transform;
}

namespace game {

class Goods;

class IBuildingDemand {
public:
    virtual ~IBuildingDemand() = default;

    virtual EBuilding Type() const = 0;
    // None when the building gives nothing out.
    virtual EGoods Product() const = 0;
    // Where a carrier stands to give or take goods.
    virtual engine::Transform& InteractPoint() const = 0;
    virtual int ProductAmount() const = 0;
    // The crude wanted and how many; None with 0 when nothing is wanted.
    virtual EGoods GetDemand(int& amount) const = 0;
    // One product, or null when none can be taken.
    virtual Goods* UnloadProduct() = 0;
    // One crude goods into the building at once (no flight).
    virtual void LoadCrude(Goods& goods) = 0;
};

}  // namespace game
