#pragma once
// The booster and trolley popups as their controllers drive them: one of a free group (take) and
// a paid group (rewarded ad, buy for gems) shows; the buy button's price dims when it cannot pay.

#include "core/config/ConfigTypes.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

#include <string>

namespace game {

class AdsButton;
class IUiScreen;

class IUiBoostScreen {
public:
    virtual ~IUiBoostScreen() = default;

    virtual engine::rx::Observable<engine::rx::Unit> OnTake() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnAds() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnBuy() const = 0;
    virtual void SetBoosterIcon(const SpriteName& sprite) = 0;
    virtual void SetBoosterName(const std::string& name) = 0;
    virtual void SetFreeState(bool free) = 0;
    virtual void SetBuyButtonActive(bool on) = 0;
    virtual void SetPrice(int price) = 0;

    virtual IUiScreen& View() = 0;
};

class IUiTrolleyScreen {
public:
    virtual ~IUiTrolleyScreen() = default;

    virtual engine::rx::Observable<engine::rx::Unit> OnTake() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnAds() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnBuy() const = 0;
    virtual AdsButton* AdButton() = 0;
    virtual void SetFreeState(bool free) = 0;
    virtual void SetBuyButtonActive(bool on) = 0;
    virtual void SetPrice(int price) = 0;

    virtual IUiScreen& View() = 0;
};

}  // namespace game
