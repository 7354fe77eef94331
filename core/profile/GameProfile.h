#pragma once
// The whole saved state of the one player, in observable fields. One live instance exists at a
// time; services change it directly and then ask the profile manager to save. It also owns the
// arithmetic that maps the global island number onto worlds and islands within a world.

#include "core/config/EAvatar.h"
#include "core/config/EBuilding.h"
#include "core/config/EGoods.h"
#include "core/config/EGrass.h"
#include "core/config/ESkin.h"
#include "core/config/EUpgrade.h"
#include "core/profile/AnaliticsProfile.h"
#include "core/profile/BuildingProfile.h"
#include "core/profile/LevelProfile.h"
#include "core/profile/OfferProfile.h"
#include "core/profile/ShopProfile.h"
#include "core/profile/TutorialProfile.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace game {

class GameProfile {
public:
    GameProfile();

    engine::rx::ReactiveProperty<int> LevelNumber;      // global island number, from 1 across worlds
    engine::rx::ReactiveProperty<int> MaxLevelReached;  // never decreases
    engine::rx::ReactiveProperty<std::int64_t> SoftCurrency;
    engine::rx::ReactiveProperty<int> HardCurrency;
    // Stars per island of the oldest profile form; read only when such a profile is converted.
    std::vector<std::shared_ptr<engine::rx::ReactiveProperty<int>>> IslandsProgress;
    // Element 0 is a null placeholder for "no island"; element i is island i of the world.
    std::vector<std::shared_ptr<LevelProfile>> Levels;
    std::map<EUpgrade, std::shared_ptr<engine::rx::ReactiveProperty<int>>> Upgrades;
    std::shared_ptr<TutorialProfile> Tutorial = std::make_shared<TutorialProfile>();
    std::shared_ptr<AnaliticsProfile> Analitics = std::make_shared<AnaliticsProfile>();
    engine::rx::ReactiveProperty<int> UpgradeCycle;
    engine::rx::ReactiveProperty<ESkin> UsedSkin;
    std::shared_ptr<OfferProfile> Offer = std::make_shared<OfferProfile>();
    std::shared_ptr<ShopProfile> Shop = std::make_shared<ShopProfile>();
    EAvatar StartAvatar = EAvatar::Driver;
    engine::rx::ReactiveProperty<EAvatar> AcitveAvatar;
    std::map<EBuilding, std::shared_ptr<BuildingProfile>> Buildings;
    std::map<EGoods, std::shared_ptr<engine::rx::ReactiveProperty<int>>> MarketContent;
    std::map<EGoods, int> FarmerBackpackContent;
    std::map<EGrass, int> SpawnedHays;  // hay in the world or a trunk, per grass type
    int SavedLevel = -1;                // level whose cut mask was last written
    engine::rx::ReactiveProperty<int> WorldNumber;
    engine::rx::ReactiveCommand<void> ProgressReset;  // end of a world reset; not stored

    // World arithmetic. It uses the stored Levels count (islands per world = count - 1) and
    // throws std::logic_error when the profile has no island yet (not repaired).
    int IslandsPerWorld() const;
    int ToLevelInWorld(int levelNumber) const;
    int LevelInWorld() const { return ToLevelInWorld(LevelNumber.Value()); }
    int CurrentWorld() const;
    std::int64_t LevelsOffsetForWorld() const;
    std::shared_ptr<LevelProfile> CurrentLevel() const;
    std::shared_ptr<LevelProfile> MaxReachedLevel() const;

    // Island travel: sets the level, raises the maximum, zeroes the new island's progress and,
    // when the world changes, sets the new world and resets its progress.
    void SetCurrentLevel(int level);
    // A new world starts: islands locked and cleared (island 1 unlocked again), non-farm
    // upgrades and the cycle back to 0, then ProgressReset fires.
    void ResetProgress();

    // The nine farm upgrades keep their levels across a world reset.
    static bool IsFarmUpgrade(EUpgrade upgrade);
};

}  // namespace game
