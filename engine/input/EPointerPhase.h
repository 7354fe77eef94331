#pragma once
// What a pointer (mouse or touch) did: the three phases a one-thumb game reads.

namespace engine {

enum class EPointerPhase { Down = 0, Move = 1, Up = 2 };

}  // namespace engine
