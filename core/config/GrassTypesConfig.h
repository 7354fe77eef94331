#pragma once
// Grass hardness rules and the per-type look of every grass type on the islands.

#include "core/config/EGrass.h"
#include "core/config/GrassTypeData.h"

#include <map>

namespace game {

struct GrassTypesConfig {
    float MinSpeedDebuff = 0;  // carried; nothing reads it
    float StruggleRatio = 0;
    int EraseCountToDebuff = 0;
    float DelayBetweenErase = 0;
    std::map<EGrass, GrassTypeData> Types;
};

}  // namespace game
