#pragma once
// The visible side of a money heap.

#include <functional>

namespace game {

class Money;

class IMoneyHeapView {
public:
    virtual ~IMoneyHeapView() = default;

    virtual void Load() = 0;
    virtual void LoadVisual(Money& money, int slot, std::function<void()> landed) = 0;
    virtual Money* Unload() = 0;
    virtual void ResetHeap() = 0;
};

}  // namespace game
