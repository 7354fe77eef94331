/*
 * Keeps the global level number, the world and the island within it in step. The arithmetic
 * derives the last two from LevelNumber and the size of Levels, and SetCurrentLevel applies it on
 * a travel. When the derived world differs from the stored one, ResetProgress clears the islands
 * for the new world.
 */
#include "core/profile/GameProfile.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <stdexcept>

namespace game {

GameProfile::GameProfile()
    : LevelNumber(1),
      MaxLevelReached(1),
      SoftCurrency(0),
      HardCurrency(0),
      UpgradeCycle(0),
      UsedSkin(ESkin::None),
      AcitveAvatar(EAvatar::Driver),
      WorldNumber(1) {}

int GameProfile::IslandsPerWorld() const {
    const int islands = static_cast<int>(Levels.size()) - 1;
    // Callers divide by this count, so zero must not get through; an empty list gives -1 and is
    // caught as well.
    if (islands < 1)
        throw std::logic_error("GameProfile has no islands: Levels must hold a placeholder and one island");
    return islands;
}

// In 64 bits: a saved number near the int range must not wrap into a negative index.
int GameProfile::ToLevelInWorld(int levelNumber) const {
    // With 5 islands, level 7 gives (7 - 1) % 5 + 1 = 2. Numbers below 1 count as 1.
    const std::int64_t level = std::max<std::int64_t>(levelNumber, 1);
    return static_cast<int>((level - 1) % IslandsPerWorld()) + 1;
}

int GameProfile::CurrentWorld() const {
    // With 5 islands, level 5 is still world 1 and level 6 is world 2.
    const std::int64_t level = std::max(LevelNumber.Value(), 1);
    return static_cast<int>((level - 1) / IslandsPerWorld() + 1);
}

std::int64_t GameProfile::LevelsOffsetForWorld() const {
    // Levels before the stored world: world 3 with 5 islands gives 10.
    return (static_cast<std::int64_t>(std::max(WorldNumber.Value(), 1)) - 1) * IslandsPerWorld();
}

std::shared_ptr<LevelProfile> GameProfile::CurrentLevel() const {
    return Levels[LevelInWorld()];
}

std::shared_ptr<LevelProfile> GameProfile::MaxReachedLevel() const {
    return Levels[ToLevelInWorld(MaxLevelReached.Value())];
}

void GameProfile::SetCurrentLevel(int level) {
    // Must come first, since CurrentLevel and CurrentWorld read it.
    LevelNumber.SetValue(level);
    MaxLevelReached.SetValue(std::max(MaxLevelReached.Value(), level));
    if (auto current = CurrentLevel()) {
        current->ResetProgress();
    } else {
        engine::Log::Warning("There is level with null profile!");
    }
    const int world = CurrentWorld();
    if (world != WorldNumber.Value()) {
        WorldNumber.SetValue(world);
        ResetProgress();
    }
}

void GameProfile::ResetProgress() {
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        if (i == 0) {
            // Keeps the placeholder slot null even if a profile was stored there.
            Levels[0] = nullptr;
            continue;
        }
        if (!Levels[i]) {
            engine::Log::Warning("There is level with null profile!");
            continue;
        }
        Levels[i]->Reset();
        if (i == 1) Levels[i]->Unlocked.SetValue(true);
    }
    for (auto& [type, level] : Upgrades) {
        if (IsFarmUpgrade(type) || !level) continue;
        level->SetValue(0);
    }
    UpgradeCycle.SetValue(0);
    // Fired last, so listeners see the cleared state.
    ProgressReset.Execute();
}

bool GameProfile::IsFarmUpgrade(EUpgrade upgrade) {
    switch (upgrade) {
        case EUpgrade::FarmerBackpackCapacity:
        case EUpgrade::HenhouseCapacity:
        case EUpgrade::HenhouseChickenAmount:
        case EUpgrade::BarnCapacity:
        case EUpgrade::BarnCowAmount:
        case EUpgrade::EmployeeSpeed:
        case EUpgrade::EmployeeCapacity:
        case EUpgrade::EmployeeCount:
        case EUpgrade::HayloftCapacity:
            return true;
        default:
            return false;
    }
}

}  // namespace game
