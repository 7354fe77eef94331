#pragma once
// The standalone farmer character: a root-motion walker with a stacked backpack. It stands
// inactive in the platform scene; its own test scene walks it by joystick.

#include "core/config/EGoods.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace game {

class Goods;

class IFarmerFacade {
public:
    virtual ~IFarmerFacade() = default;

    virtual engine::Transform& Transform() = 0;
    virtual void SetActive(bool state) = 0;
    // Moves to (position.x, current height, position.z) with `rotation` first.
    virtual void SetActive(bool state, glm::vec3 position, glm::quat rotation) = 0;
    virtual void LoadGoods(Goods& goods) = 0;
    virtual int FreeBackpackSpace() const = 0;
    virtual int GoodsCount() const = 0;
    virtual bool HasGoods(EGoods type) const = 0;
    virtual Goods* UnloadGoods(EGoods type) = 0;
    virtual Goods* UnloadGoods() = 0;
};

}  // namespace game
