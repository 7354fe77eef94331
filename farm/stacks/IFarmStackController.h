#pragma once
// The counts of a goods pile: goods that stand (Count) and goods flying towards it.

#include <functional>

namespace game {

class Goods;

class IFarmStackController {
public:
    virtual ~IFarmStackController() = default;

    virtual int Count() const = 0;
    virtual int Total() const = 0;
    virtual void Push() = 0;
    virtual void Push(Goods& goods) = 0;
    virtual void PushVisual(Goods& goods, std::function<void()> callback) = 0;
    virtual Goods* Pop() = 0;
    virtual void ResetStack() = 0;
};

}  // namespace game
