#pragma once
// Which goods of a carried tower sit on which layer, and where within it.

#include "core/config/EGoods.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"

#include <vector>

namespace game {

class Goods;

class IProductStackCollection {
public:
    virtual ~IProductStackCollection() = default;

    virtual int Count() const = 0;
    virtual int GetGoodsCount(EGoods type) const = 0;
    virtual const engine::rx::ReadOnlyReactiveProperty<int>& LayersCount() const = 0;
    virtual engine::rx::ReactiveCommand<>& OnRebuild() = 0;
    // The goods whose base lies on layer `index`; `type` is the layer's type where it has one.
    virtual std::vector<Goods*> GetLayerContent(int index, EGoods& type) const = 0;
    // False (and nothing added) when the goods finds no place.
    virtual bool Push(Goods& goods) = 0;
    virtual Goods* Pop() = 0;
    virtual Goods* Pop(EGoods type) = 0;
    virtual void Clear() = 0;
};

}  // namespace game
