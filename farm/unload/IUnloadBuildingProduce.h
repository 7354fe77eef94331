#pragma once
// The unload building's hay press (only with the farmer system).

#include "engine/rx/ReactiveCommand.h"

namespace game {

class IUnloadBuildingProduce {
public:
    virtual ~IUnloadBuildingProduce() = default;

    // A hay goods item has entered the hayloft.
    virtual engine::rx::ReactiveCommand<>& OnProducedHay() = 0;
};

}  // namespace game
