#pragma once
// The scene sequence: splash time, the fixed scenes and the island scenes of a world.
// Loading rejects an empty island list: the island count divides the level number.

#include "core/config/ConfigTypes.h"

#include <vector>

namespace game {

struct ScenesConfig {
    float SplashScreenTime = 0;
    SceneField Splash;
    SceneField Main;
    SceneField Platform;
    std::vector<SceneField> Islands;  // its count is the number of islands in a world
};

}  // namespace game
