#pragma once
// A goods carrier with a capacity: the farmer avatar's swaying tower and the stacked backpacks of
// other carriers. Goods in flight are reserved, not counted; free space is capacity - count -
// reserved. The backpacks themselves come with the farm.

#include "core/config/EGoods.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"

#include <functional>

namespace game {

class Goods;

class IFarmerBackpack {
public:
    virtual ~IFarmerBackpack() = default;

    virtual engine::rx::ReactiveCommand<>& OnStart() = 0;
    virtual const engine::rx::ReadOnlyReactiveProperty<bool>& IsEmpty() const = 0;
    virtual int FreeSpace() const = 0;
    virtual int Count() const = 0;
    // At once when there is room; otherwise the goods stays where it is.
    virtual void LoadGoods(Goods& goods) = 0;
    // Flies in when there is room and calls back on landing; otherwise nothing, no callback.
    virtual void LoadGoodsVisual(Goods& goods, std::function<void()> callback) = 0;
    virtual Goods* UnloadGoods(EGoods type) = 0;
    virtual Goods* UnloadGoods() = 0;
    virtual bool HasGoods(EGoods type) const = 0;
    virtual void Clear() = 0;
};

}  // namespace game
