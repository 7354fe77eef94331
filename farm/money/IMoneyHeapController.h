#pragma once
// The counts of a money heap: packs standing and packs flying towards it.

#include <functional>

namespace game {

class Money;

class IMoneyHeapController {
public:
    virtual ~IMoneyHeapController() = default;

    virtual int Count() const = 0;
    virtual int Total() const = 0;
    virtual void Push() = 0;
    virtual void PushVisual(Money& money, std::function<void()> callback) = 0;
    virtual Money* Pop() = 0;
    virtual void ResetHeap() = 0;
};

}  // namespace game
