#pragma once
// Tutorial hint priorities, thresholds and animation timings.

#include "core/config/ConfigTypes.h"
#include "core/config/ETutorialHint.h"

#include <map>
#include <vector>

namespace game {

struct TutorialConfig {
    // A hint shows only when its group is at or before the best group with an active hint.
    std::vector<std::vector<ETutorialHint>> Priorities;
    TemplateName ArrowPrefab;
    float BlinkPeriod = 0;
    float ToMapShowWithLevel = 0;
    float HandDownDuration = 0;
    float PauseAfterDownDuration = 0;
    float FadeElementDuration = 0;
    float PauseBeforRepeatDuration = 0;
    std::map<ETutorialHint, float> CameraHintShowDelay;
    std::map<ETutorialHint, float> CameraHintShowDuration;
    std::map<ETutorialHint, float> CameraHintTransition;
    int ToUploadCounts = 0;
    int ToUpgradeCurrencyAmount = 0;
    int ToMapPointerShowWithLevel = 0;
    int MapScreenBlockWithLevel = 0;
    float HintPointerOffset = 0;
    float PointerAnimationDuration = 0;
    float PointerAnimationScale = 0;
    float PointerAnimationOffset = 0;
    float FingerAnimationDuration = 0;
    float FingerAnimationScale = 0;
    float ButtonAnimationDuration = 0;
    float ButtonAnimationScale = 0;
    int MetaStartFromLevel = 0;
};

}  // namespace game
