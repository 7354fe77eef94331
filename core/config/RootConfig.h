/*
 * Ties the separate configuration records into one object that owns a default-built instance of
 * each. The loader reads one JSON file into each record through these pointers, then checks that
 * records which refer to each other agree. Because it writes into the existing objects and does
 * not replace them, anyone already holding a record's pointer sees the loaded values. Copying a
 * RootConfig copies the pointers only, so both copies share the same records.
 */
#pragma once
// The root of all designer tuning: one shared instance of every configuration record, loaded
// from assets/config/ at start-up and bound in the project context for the whole run.
// Records are shared (the container hands out the same objects) and read-only in play,
// except for the developer tools' edits.

#include "core/config/AdsConfig.h"
#include "core/config/BoostsConfig.h"
#include "core/config/DestructiblesConfig.h"
#include "core/config/EditorConfig.h"
#include "core/config/EmployeeConfig.h"
#include "core/config/FarmConfig.h"
#include "core/config/FeatureFlagsConfig.h"
#include "core/config/GameplayConfig.h"
#include "core/config/GenerationConfig.h"
#include "core/config/GoodsConfig.h"
#include "core/config/GrassConfig.h"
#include "core/config/GrassTypesConfig.h"
#include "core/config/HayConfig.h"
#include "core/config/HeroConfig.h"
#include "core/config/IapConfig.h"
#include "core/config/LinksConfig.h"
#include "core/config/MapSaverConfig.h"
#include "core/config/MaterialsConfig.h"
#include "core/config/OffersConfig.h"
#include "core/config/PreInitConfig.h"
#include "core/config/PrefabConfig.h"
#include "core/config/RecordConfig.h"
#include "core/config/ScenesConfig.h"
#include "core/config/SecondStarReward.h"
#include "core/config/SkinsConfig.h"
#include "core/config/TapticConfig.h"
#include "core/config/TimingsConfig.h"
#include "core/config/TrolleyConfig.h"
#include "core/config/TutorialConfig.h"
#include "core/config/UiConfig.h"
#include "core/config/UnloadBuildingConfig.h"
#include "core/config/UpgradesConfig.h"

#include <memory>

namespace game {

// Field order is the binding order of the configuration installer.
struct RootConfig {
    // As with every pointer below, this must stay non-null: the loader dereferences it without a
    // check. A new record also needs a LoadFile call in TryLoad and its name in FileNames, or it
    // keeps its defaults.
    std::shared_ptr<HeroConfig> Hero = std::make_shared<HeroConfig>();
    std::shared_ptr<GrassTypesConfig> GrassTypes = std::make_shared<GrassTypesConfig>();
    std::shared_ptr<HayConfig> Hay = std::make_shared<HayConfig>();
    std::shared_ptr<GameplayConfig> Gameplay = std::make_shared<GameplayConfig>();
    // The type is written with its namespace because the member has the same name; inside the
    // struct the bare name would refer to the member. Its Coins list needs one entry more than
    // Scenes has islands.
    std::shared_ptr<game::SecondStarReward> SecondStarReward = std::make_shared<game::SecondStarReward>();
    // After loading, holds an entry for each EUpgrade value named in EnumNames except None.
    std::shared_ptr<UpgradesConfig> Upgrades = std::make_shared<UpgradesConfig>();
    std::shared_ptr<TutorialConfig> Tutorial = std::make_shared<TutorialConfig>();
    // After loading, Boosters has at least one entry for each named EBoost value except None.
    std::shared_ptr<BoostsConfig> Boosts = std::make_shared<BoostsConfig>();
    std::shared_ptr<TrolleyConfig> Trolley = std::make_shared<TrolleyConfig>();
    // The skin named by Default must have an entry in SkinConfigs; loading fails otherwise.
    std::shared_ptr<SkinsConfig> Skins = std::make_shared<SkinsConfig>();
    std::shared_ptr<FarmConfig> Farm = std::make_shared<FarmConfig>();
    // Must cover the goods that Farm's buildings consume and produce.
    std::shared_ptr<GoodsConfig> Goods = std::make_shared<GoodsConfig>();
    std::shared_ptr<EmployeeConfig> Employee = std::make_shared<EmployeeConfig>();
    std::shared_ptr<UnloadBuildingConfig> UnloadBuilding = std::make_shared<UnloadBuildingConfig>();
    // Its file sits in the generation subfolder, unlike the others, which lie directly in the
    // configuration directory.
    std::shared_ptr<GenerationConfig> Generation = std::make_shared<GenerationConfig>();  // island generator
    std::shared_ptr<GrassConfig> Grass = std::make_shared<GrassConfig>();
    std::shared_ptr<DestructiblesConfig> Destructibles = std::make_shared<DestructiblesConfig>();
    std::shared_ptr<TapticConfig> Taptic = std::make_shared<TapticConfig>();
    // The number of islands here sets the minimum length of SecondStarReward's Coins: 10 islands
    // need 11 entries.
    std::shared_ptr<ScenesConfig> Scenes = std::make_shared<ScenesConfig>();
    std::shared_ptr<MaterialsConfig> Materials = std::make_shared<MaterialsConfig>();
    std::shared_ptr<PreInitConfig> PreInit = std::make_shared<PreInitConfig>();
    std::shared_ptr<EditorConfig> Editor = std::make_shared<EditorConfig>();
    std::shared_ptr<TimingsConfig> Timings = std::make_shared<TimingsConfig>();
    std::shared_ptr<AdsConfig> Ads = std::make_shared<AdsConfig>();
    std::shared_ptr<FeatureFlagsConfig> FeatureFlags = std::make_shared<FeatureFlagsConfig>();
    std::shared_ptr<OffersConfig> Offers = std::make_shared<OffersConfig>();
    // Holds both price tables. isNewPrices starts false, so the base table applies until
    // SetPricesAB is called.
    std::shared_ptr<IapConfig> Iap = std::make_shared<IapConfig>();  // bound as IIapConfig
    std::shared_ptr<RecordConfig> Record = std::make_shared<RecordConfig>();
    std::shared_ptr<PrefabConfig> Prefab = std::make_shared<PrefabConfig>();
    std::shared_ptr<MapSaverConfig> MapSaver = std::make_shared<MapSaverConfig>();
    std::shared_ptr<UiConfig> Ui = std::make_shared<UiConfig>();
    std::shared_ptr<LinksConfig> Links = std::make_shared<LinksConfig>();
};

}  // namespace game
