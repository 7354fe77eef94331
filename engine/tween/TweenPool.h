#pragma once
// Tweens, their callbacks and their item lists live in the engine's block pool.

#include "engine/core/BlockPool.h"

namespace engine::tween {
namespace pool = engine::blocks;
}  // namespace engine::tween
