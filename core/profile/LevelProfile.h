#pragma once
// One island of the current world in the player's profile: unlocked, stars earned and the
// mowed share. The mowed share is not stored, so an entry read from storage has none until
// its island becomes current or the world is reset.

#include "engine/rx/ReactiveProperty.h"

#include <memory>

namespace game {

class LevelProfile {
public:
    explicit LevelProfile(bool unlocked);

    engine::rx::ReactiveProperty<bool> Unlocked;
    engine::rx::ReactiveProperty<int> Stars;  // 0 to 3
    // Mowed share 0..1; null until ResetProgress creates it.
    std::shared_ptr<engine::rx::ReactiveProperty<float>> Progress;

    // Creates the progress value when it is absent, then sets it to 0.
    void ResetProgress();
    // Progress to 0, then locked, then no stars: observers see the changes in that order.
    void Reset();
    bool IsValid() const { return Progress != nullptr; }
};

}  // namespace game
