#pragma once
// The hero's vehicle looks as the skin shop and the recording aid see them: previewing a skin,
// going back to the saved one, tinting the current one. The hero's facade implements it.

#include "core/config/ConfigTypes.h"
#include "core/config/ESkin.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class IHeroSkins {
public:
    virtual ~IHeroSkins() = default;

    // Shows that skin's vehicle only; the saved used skin is unchanged.
    virtual void SetSkin(ESkin type) = 0;
    // Shows the saved used skin again.
    virtual void SetUsedSkin() = 0;
    virtual void SetCurrentSkinMainColor(const Color& color) = 0;
    virtual engine::MeshRenderer* GetVehicleMeshRenderer() const = 0;
};

}  // namespace game
