#pragma once
// An animal building's texts: the production timer and the crude counter (amount and maximum).

#include "engine/rx/ReactiveCommand.h"

namespace game {

class IBuildingProductsView {
public:
    virtual ~IBuildingProductsView() = default;

    virtual engine::rx::ReactiveCommand<>& OnLoaded() = 0;
    virtual void SetTimerActive(bool state) = 0;
    virtual void SetTimerValue(int value) = 0;
    virtual void SetCrudeCounterActive(bool state) = 0;
    virtual void SetCrudeAmount(int value) = 0;
    virtual void SetCrudeMax(int value) = 0;
};

}  // namespace game
