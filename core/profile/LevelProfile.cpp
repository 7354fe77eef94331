/*
 * Creates and resets an island's entry; a reset reuses an existing progress object, so whoever
 * holds it still sees the live value.
 */
#include "core/profile/LevelProfile.h"

namespace game {

LevelProfile::LevelProfile(bool unlocked)
    : Unlocked(unlocked), Stars(0), Progress(std::make_shared<engine::rx::ReactiveProperty<float>>(0.0f)) {}

void LevelProfile::ResetProgress() {
    if (!Progress) Progress = std::make_shared<engine::rx::ReactiveProperty<float>>(0.0f);
    Progress->SetValue(0.0f);
}

void LevelProfile::Reset() {
    ResetProgress();
    Unlocked.SetValue(false);
    Stars.SetValue(0);
}

}  // namespace game
