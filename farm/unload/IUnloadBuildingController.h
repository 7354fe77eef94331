#pragma once
// Selling hay at the unload building: visit events and the reward multiplier.

#include "engine/rx/ReactiveCommand.h"

namespace game {

class IUnloadBuildingController {
public:
    virtual ~IUnloadBuildingController() = default;

    // A visit with hay in the trunk starts.
    virtual engine::rx::ReactiveCommand<>& OnHeroStartUpload() = 0;
    // The trunk has been emptied in the building.
    virtual engine::rx::ReactiveCommand<>& OnUploadEnd() = 0;
    // Multiplier = remote UnloadRewardMultiplier x value.
    virtual void SetRewardMultiplier(float value) = 0;
    virtual void ResetRewardMultiplier() = 0;
    // Crude (hay waiting for the press) grows by amount.
    virtual void LoadCrude(int amount) = 0;
};

}  // namespace game
