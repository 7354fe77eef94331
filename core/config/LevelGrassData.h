#pragma once
// One grass type of an island: how hard it is to cut, what its hay earns, and how many cells of
// it the generator lays out.

#include "core/config/EGrass.h"

namespace engine {
class RecordReader;
}

namespace game {

struct LevelGrassData {
    EGrass Color = EGrass::None;
    int Hardness = 0;
    float HayValue = 0;
    int Square = 0;  // generator input: target cell count
    bool operator==(const LevelGrassData&) const = default;
};

void ReadFields(engine::RecordReader& r, LevelGrassData& d);

}  // namespace game
