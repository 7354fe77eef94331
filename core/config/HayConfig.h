#pragma once
// Hay pieces: how much cut area makes one, their jump out behind the hero, pop-in and the
// flight onto the carried stack. JumpTime and JumpHeight also set the world's gravity.

#include "core/config/ConfigTypes.h"

namespace game {

struct HayConfig {
    float GrassCellsIn1hay = 0;
    float CollectBanTime = 0;
    TemplateName Prefab;  // pooled Hay
    float ScaleTweenFrom = 0;
    float ScaleTweenTo = 0;
    float ScaleTweenDuration = 0;
    EaseName ScaleTweenToEase;
    float JumpHeight = 0;
    float JumpTime = 0;
    float JumpHeroBackwardDistance = 0;
    float CollectTweenDuration = 0;
    float CollectTweenHeight = 0;
    float CollectTweenDeltaYMul = 0;
    EaseName CollectTweenEase;
    float MaxJumpDuration = 0;
};

}  // namespace game
