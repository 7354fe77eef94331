#pragma once
// The visible side of a goods pile: places goods on their slots, flies them in, takes them off.

#include "core/config/EGoods.h"

#include <functional>

namespace game {

class Goods;

class IFarmStackView {
public:
    virtual ~IFarmStackView() = default;

    virtual EGoods Type() const = 0;
    // A new goods of the pile's type, placed at once.
    virtual void Load() = 0;
    virtual void Load(Goods& goods) = 0;
    // Flies the goods to `slot`; `landed` runs once it stands there.
    virtual void LoadVisual(Goods& goods, int slot, std::function<void()> landed) = 0;
    // The newest standing goods, taken off; null when none stands.
    virtual Goods* Unload() = 0;
    virtual float GetHeight() const = 0;
    virtual void ResetStack() = 0;
};

}  // namespace game
