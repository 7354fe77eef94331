#pragma once
// The level buttons: the next island, the world reset and the shaking notice over the reset.

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace game {

class IHudLevelView {
public:
    virtual ~IHudLevelView() = default;
    virtual engine::rx::Observable<engine::rx::Unit> OnNextLevelClick() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnResetClick() const = 0;
    virtual void SetActive_NextLevelButton(bool state) = 0;
    // Hiding the reset button also turns its notice off.
    virtual void SetActive_ResetButton(bool state) = 0;
    virtual void SetResetNotificationActive(bool state) = 0;
};

}  // namespace game
