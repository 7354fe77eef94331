#pragma once
// One row of an upgrade screen as its controller drives it: the bonus and price texts, the bar of
// the level within the cycle, and which of buy, free-for-an-ad or max it offers.

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace game {

class IUiUpgradeElementView {
public:
    virtual ~IUiUpgradeElementView() = default;

    virtual engine::rx::Observable<engine::rx::Unit> OnBuy() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnFree() const = 0;
    virtual void SetPrice(int price) = 0;
    virtual void SetBonusValue(int value) = 0;
    virtual void SetFillAmount(float amount) = 0;
    virtual void SetActive(bool active) = 0;
    virtual void SetAdButtonActive(bool available) = 0;
    virtual bool IsAdButtonActive() const = 0;
    virtual void SetSoftCcyIconActive(bool active) = 0;
    virtual void SetHardCcyIconActive(bool active) = 0;
    virtual void SetFreeUpgradeButtonActive(bool active) = 0;
    virtual void SetBuyButtonActive(bool active) = 0;
    virtual void SetUpgradeButtonActive(bool active) = 0;
    virtual void SetMaxUpgradeBlockActive(bool active) = 0;
    virtual void SetMaxProgressSpriteActive(bool active) = 0;
};

}  // namespace game
