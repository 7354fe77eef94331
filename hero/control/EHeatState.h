#pragma once
// The hero body's blink while it struggles on hard grass.

#include <cstdint>

namespace game {

enum class EHeatState : int32_t {
    None = 0,
    Red = 1,
    White = 2,
};

}  // namespace game
