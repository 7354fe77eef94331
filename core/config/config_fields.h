/*
 * Declares one ReadFields overload per configuration record type, and the compiler picks among
 * them by the static type of the second argument. They live in namespace game beside the record
 * types, so a template in the engine can find them by argument-dependent lookup without naming the
 * game's types. A record type that gets no overload here has nothing to match when it is read, so
 * a new type needs a declaration as well as a definition.
 */
#pragma once
// The field lists of the configuration records for the strict record reader
// (engine/serial/RecordReader.h). Each record's JSON object holds exactly these fields.

#include "core/config/RootConfig.h"

#include "engine/serial/RecordReader.h"

namespace game {

// Both parameters are non-const references and nothing is returned, so the overload can fill `c`
// in place and errors have to travel through `r`, as CheckRanges does when it calls r.Fail.
void ReadFields(engine::RecordReader& r, HeroConfig& c);
void ReadFields(engine::RecordReader& r, GrassTypeData& c);
void ReadFields(engine::RecordReader& r, GrassTypesConfig& c);
void ReadFields(engine::RecordReader& r, HayConfig& c);
void ReadFields(engine::RecordReader& r, GameplayConfig& c);
void ReadFields(engine::RecordReader& r, SecondStarReward& c);
void ReadFields(engine::RecordReader& r, UpgradeData& c);
void ReadFields(engine::RecordReader& r, UpgradeConfig& c);
void ReadFields(engine::RecordReader& r, UpgradesConfig& c);
void ReadFields(engine::RecordReader& r, TutorialConfig& c);
void ReadFields(engine::RecordReader& r, BoostData& c);
void ReadFields(engine::RecordReader& r, BoostsConfig& c);
void ReadFields(engine::RecordReader& r, TrolleyConfig& c);
void ReadFields(engine::RecordReader& r, SkinConfig& c);
void ReadFields(engine::RecordReader& r, SkinsConfig& c);
void ReadFields(engine::RecordReader& r, FarmBuildingConfig& c);
void ReadFields(engine::RecordReader& r, FarmConfig& c);
void ReadFields(engine::RecordReader& r, GoodsData& c);
void ReadFields(engine::RecordReader& r, GoodsConfig& c);
void ReadFields(engine::RecordReader& r, EmployeeConfig& c);
void ReadFields(engine::RecordReader& r, UnloadBuildingConfig& c);
void ReadFields(engine::RecordReader& r, GrassLOD& c);
// The sample table in config_ranges.h uses this record: Between includes both ends, so with limits
// 1 and 4096 the values 1 and 4096 pass, while 0 and 4097 fail.
void ReadFields(engine::RecordReader& r, GrassConfig& c);
void ReadFields(engine::RecordReader& r, DestructiblesConfig& c);
void ReadFields(engine::RecordReader& r, TapticConfig& c);
void ReadFields(engine::RecordReader& r, ScenesConfig& c);
void ReadFields(engine::RecordReader& r, MaterialsConfig& c);
void ReadFields(engine::RecordReader& r, PreInitConfig& c);
void ReadFields(engine::RecordReader& r, EditorConfig& c);
void ReadFields(engine::RecordReader& r, TimingsConfig& c);
void ReadFields(engine::RecordReader& r, AdsConfig& c);
void ReadFields(engine::RecordReader& r, FeatureFlagsConfig& c);
void ReadFields(engine::RecordReader& r, CurrencyOfferConfig& c);
void ReadFields(engine::RecordReader& r, IapCcyRewardData& c);
void ReadFields(engine::RecordReader& r, PopupOfferCallData& c);
void ReadFields(engine::RecordReader& r, OffersConfig& c);
void ReadFields(engine::RecordReader& r, IapData& c);
void ReadFields(engine::RecordReader& r, IapConfig& c);
void ReadFields(engine::RecordReader& r, RecordConfig& c);
void ReadFields(engine::RecordReader& r, PrefabConfig& c);
void ReadFields(engine::RecordReader& r, MapSaverConfig& c);
void ReadFields(engine::RecordReader& r, UiConfig& c);
void ReadFields(engine::RecordReader& r, LinksConfig& c);

// The easing names data may use: exactly the tween layer's (its ease table).
bool IsKnownEase(const std::string& name);

}  // namespace game
