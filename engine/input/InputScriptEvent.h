#pragma once
// One line of an input script: a pointer phase at a window position, or a key going down or up,
// on a given frame.

#include "engine/input/EPointerPhase.h"

#include <SDL_scancode.h>
#include <glm/vec2.hpp>

#include <cstdint>

namespace engine {

struct InputScriptEvent {
    enum class EKind { Pointer = 0, Key = 1 };

    int64_t frame = 0;
    EKind kind = EKind::Pointer;
    EPointerPhase phase = EPointerPhase::Move;  // pointer events
    glm::vec2 position{0.0f};                   // pointer events, window coordinates
    SDL_Scancode key = SDL_SCANCODE_UNKNOWN;    // key events
    bool down = false;                          // key events
};

}  // namespace engine
