#pragma once
// Tutorial progress of the player, read and set by the tutorial and its hints.

#include "core/config/EMetaTutorStep.h"

namespace game {

struct TutorialProfile {
    int ToUploadCount = 0;
    bool IdBoughtFirstUpgrade = false;
    bool IsFirstTravelComplete = false;
    bool IsMoved = false;
    bool IsFirstMowed = false;
    bool IsFirstBoostersSpawned = false;
    EMetaTutorStep MetaTutorStep = EMetaTutorStep::None;
};

}  // namespace game
