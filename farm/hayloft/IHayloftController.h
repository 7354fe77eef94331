#pragma once
// The hayloft's store of hay goods: saved amount, fullness, and the three ways hay moves.

#include "engine/rx/ReactiveProperty.h"

#include <functional>

namespace game {

class Goods;

class IHayloftController {
public:
    virtual ~IHayloftController() = default;

    virtual engine::rx::ReactiveProperty<int>& ProductAmount() = 0;
    virtual const engine::rx::ReadOnlyReactiveProperty<bool>& IsFull() const = 0;
    // One hay goods off the pile (the saved amount drops); null when the hayloft is empty.
    virtual Goods* UnloadProduct() = 0;
    // False (nothing taken, no callback) when the hayloft is at or above capacity.
    virtual bool LoadVisual(Goods& goods, std::function<void()> callback) = 0;
    virtual void Load(int count) = 0;
};

}  // namespace game
