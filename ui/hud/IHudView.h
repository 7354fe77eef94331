#pragma once
// The HUD root as the world map, the offer store and the developer HUD see it: the whole HUD's
// visibility, the store and no-ad buttons, and the presses of the store and settings buttons.

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace game {

class IHudView {
public:
    virtual ~IHudView() = default;
    // The HUD shows only when asked and the interface is not disabled.
    virtual void SetActive(bool state) = 0;
    virtual void SetOfferShopButtonActive(bool state) = 0;
    // Showing plays the badge's pop-in.
    virtual void SetNoAdOfferButtonActive(bool state) = 0;
    // Hides or shows the whole interface, the joystick and the reward effects with it.
    virtual void SetUiVisibility(bool state) = 0;
    // A press of the store, either wallet or the no-ad badge.
    virtual engine::rx::Observable<engine::rx::Unit> OnOfferShopOpen() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnSettingsClick() const = 0;
};

}  // namespace game
