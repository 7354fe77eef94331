#pragma once
// The HUD's boost items as their controller drives them: one item per boost, showing its timer,
// or an ad button that grants the boost, or neither for an endless boost.

#include "core/config/ConfigTypes.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

#include <string>

namespace game {

class INetButton;

class IUiBoostItemView {
public:
    virtual ~IUiBoostItemView() = default;

    virtual engine::rx::Observable<engine::rx::Unit> OnAdsClick() const = 0;
    virtual INetButton* AdsButton() = 0;
    virtual void SetAdsIcon(const SpriteName& sprite) = 0;
    virtual void SetTimerIcon(const SpriteName& sprite) = 0;
    // On: the timer shows and the ad part hides; off: the reverse.
    virtual void SetTimerState(bool on) = 0;
    // Neither timer nor ad part (an endless boost).
    virtual void HideTimerAndAds() = 0;
    virtual void SetTimerText(const std::string& text) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;

    // The player has seen this boost on this island.
    bool IsActivated = false;
};

class IHudBoostView {
public:
    virtual ~IHudBoostView() = default;

    // A new item made from the template under the items' container.
    virtual IUiBoostItemView& CreateItem(const TemplateName& itemTemplate) = 0;
    virtual void PlayRechargeEffect() = 0;
};

}  // namespace game
