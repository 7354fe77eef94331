#pragma once
// The hero's farmer side as the farm's buildings see it: the backpack and the money loader, both
// null unless the farmer avatar is active, and goods flying into and out of the backpack. The
// hero's facade implements it.

#include "core/config/EGoods.h"

namespace game {

class Goods;
class IFarmerBackpack;
class IFarmerMoneyLoader;

class IHeroFarmer {
public:
    virtual ~IHeroFarmer() = default;

    virtual IFarmerBackpack* FarmerBackpack() const = 0;
    virtual IFarmerMoneyLoader* FarmerMoneyLoader() const = 0;

    // --- Goods transfer
    virtual void LoadGoodsVisual(Goods& goods) = 0;
    // The last goods of `type`, or null when there is none.
    virtual Goods* UnloadGoods(EGoods type) = 0;
    // The next goods whatever its type, or null when the backpack is empty.
    virtual Goods* UnloadGoods() = 0;
    virtual void Clear() = 0;
};

}  // namespace game
