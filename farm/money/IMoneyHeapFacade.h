#pragma once
// The market's heap of money packs: last in, first out; packs in flight count once they land.

#include <functional>

namespace game {

class Money;

class IMoneyHeapFacade {
public:
    virtual ~IMoneyHeapFacade() = default;

    virtual int Count() const = 0;
    // A new pack from the pool stands at once.
    virtual void Push() = 0;
    virtual void PushVisual(Money& money, std::function<void()> callback) = 0;
    virtual Money* Pop() = 0;
    virtual void ResetHeap() = 0;
};

}  // namespace game
