#pragma once
// The third-star popup: take the gems, or watch a rewarded ad for the multiplied amount.

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace game {

class ITripleGemsPopupView {
public:
    virtual ~ITripleGemsPopupView() = default;

    virtual engine::rx::Observable<engine::rx::Unit> OnAdsClick() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnClose() const = 0;
    // The popup became inactive.
    virtual engine::rx::Observable<engine::rx::Unit> OnDisabled() const = 0;
    virtual void SetActive(bool active) = 0;
    virtual void SetCloseProgress(float value) = 0;
    // Texts "x{0}".
    virtual void SetReward(int amount) = 0;
    virtual void SetTripleReward(int amount) = 0;
    virtual void SetAdButtonActive(bool available) = 0;
};

}  // namespace game
