#pragma once
// A visual last-in-first-out pile of goods standing in or beside a building (also one
// compartment of a stacked backpack). Goods in flight towards it are not counted until they land.

#include "core/config/EGoods.h"

#include <functional>

namespace game {

class Goods;

class IFarmStackFacade {
public:
    virtual ~IFarmStackFacade() = default;

    virtual int Count() const = 0;
    virtual EGoods Type() const = 0;
    virtual float Height() const = 0;
    // Immediate: a new goods of the pile's type, or the given one, stands at once.
    virtual void Push() = 0;
    virtual void Push(Goods& goods) = 0;
    // The goods jumps to the next free slot; `callback` runs after it has landed and been counted.
    virtual void PushVisual(Goods& goods) = 0;
    virtual void PushVisual(Goods& goods, std::function<void()> callback) = 0;
    // The newest standing goods (it stays where it stood), or null.
    virtual Goods* Pop() = 0;
    // Every standing goods back to the pool, newest first; flying ones still land and count.
    virtual void ResetStack() = 0;
};

}  // namespace game
