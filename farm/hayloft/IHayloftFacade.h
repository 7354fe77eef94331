#pragma once
// The hayloft as the press, the tutorial and the developer tools see it.

#include "engine/rx/ReadOnlyReactiveProperty.h"

#include <functional>

namespace game {

class Goods;

class IHayloftFacade {
public:
    virtual ~IHayloftFacade() = default;

    virtual const engine::rx::ReadOnlyReactiveProperty<bool>& IsFull() const = 0;
    // Below capacity the goods flies onto the pile and `callback` runs once it is counted; at or
    // above capacity nothing is taken and false comes back, so the caller keeps the goods.
    virtual bool LoadVisual(Goods& goods, std::function<void()> callback) = 0;
    // `delta` hay goods at once, with no capacity test.
    virtual void Load(int delta) = 0;
};

}  // namespace game
