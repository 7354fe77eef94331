#pragma once
// One area of a grass layout: which of the level's grass entries (1-based), the island side it
// grows from, and the weight on that entry's target area.

#include "core/config/EDir.h"

namespace engine {
class RecordReader;
}

namespace game {

struct GrassAreaInput {
    int Type = 0;
    EDir Dir = EDir::None;
    float Weight = 0;
};

void ReadFields(engine::RecordReader& r, GrassAreaInput& a);

}  // namespace game
