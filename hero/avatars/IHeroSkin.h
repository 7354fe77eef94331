#pragma once
// The vehicle skin shown on the hero: previewed in the shop, back to the saved one after.

#include "core/config/ConfigTypes.h"
#include "core/config/ESkin.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class IHeroSkin {
public:
    virtual ~IHeroSkin() = default;

    virtual void SetActive(ESkin type) = 0;
    virtual void SetUsed() = 0;
    virtual void SetMainColor(const Color& color) = 0;
    virtual engine::MeshRenderer* ActiveMeshRenderer() const = 0;
};

}  // namespace game
