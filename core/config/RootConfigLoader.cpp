/*
 * Fills a RootConfig from a directory of JSON files and gathers the problems it finds, so that one
 * run can report many. TryLoad works in three stages: it reads each file into its record, then
 * checks references between records, then runs the caller's own checks. The two later stages run
 * only while no new error has been added, since they rely on complete data. LoadRootConfig wraps
 * this for callers who want a finished configuration or an exception.
 */
#include "core/config/RootConfigLoader.h"

#include "core/config/config_fields.h"

#include "engine/serial/Json.h"
#include "engine/text/EnumNames.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace game {

namespace {

// Reads one file into an existing record. Problems go into errors and the function returns
// normally, so the caller carries on with the next file.
template <typename T>
void LoadFile(const std::filesystem::path& dir, const std::string& name, T& out, engine::RecordErrors& errors) {
    const std::filesystem::path path = dir / name;
    const std::string file = path.string();
    nlohmann::json json;
    std::string error;
    // The error text is added as a complete line, without the file and field that the other
    // messages pass separately.
    if (!engine::LoadJsonFile(path, json, error)) {
        errors.AddLine(error);
        return;
    }
    // Valid JSON can still be an array or a bare value, which has no named fields to read. The
    // empty field path marks the whole file as the culprit.
    if (!json.is_object()) {
        errors.Add(file, {}, "expected a JSON object");
        return;
    }
    engine::ReadRecord(json, out, file, errors);
}

// Builds the path the same way LoadFile does, so messages from both name a file identically.
std::string FileOf(const std::filesystem::path& dir, const char* name) {
    return (dir / name).string();
}

// Readers look these entries up directly, so a missing one would fail in play; catch it here.
void CheckReferences(const std::filesystem::path& dir, const RootConfig& c, engine::RecordErrors& errors) {
    // Walks the enum's name table, so an upgrade newly added there becomes required in
    // Upgrades.json without a change here. None is a placeholder and needs no entry.
    for (const auto& entry : engine::EnumNames<EUpgrade>::Entries) {
        if (entry.value == EUpgrade::None) continue;
        if (!c.Upgrades->Upgrades.count(entry.value))
            errors.Add(FileOf(dir, "Upgrades.json"), fmt::format("Upgrades.{}", entry.name), "missing upgrade");
    }
    for (const auto& entry : engine::EnumNames<EBoost>::Entries) {
        if (entry.value == EBoost::None) continue;
        // Boosters is searched by Type because it is a list and not keyed by boost. One match is
        // enough; several entries of the same type pass.
        bool found = false;
        for (const auto& boost : c.Boosts->Boosters) found = found || boost.Type == entry.value;
        if (!found) errors.Add(FileOf(dir, "Boosts.json"), "Boosters", fmt::format("no entry of type {}", entry.name));
    }
    // Only the default skin is required here; other skins without an entry are not reported.
    if (!c.Skins->SkinConfigs.count(c.Skins->Default))
        errors.Add(FileOf(dir, "Skins.json"), "Default",
                   fmt::format("skin {} has no entry in SkinConfigs", engine::EnumName(c.Skins->Default)));
    // Indexed by the island's number within its world (1-based; entry 0 is never read).
    if (c.SecondStarReward->Coins.size() < c.Scenes->Islands.size() + 1)
        errors.Add(FileOf(dir, "SecondStarReward.json"), "Coins",
                   fmt::format("needs {} entries (entry 0 and one per island of Scenes.json), has {}",
                               c.Scenes->Islands.size() + 1, c.SecondStarReward->Coins.size()));
    // A buyer's backpack holds the first farmer backpack capacity; a bigger demand would leave the
    // buyer waiting for goods that never land.
    if (auto capacity = c.Upgrades->Upgrades.find(EUpgrade::FarmerBackpackCapacity);
        capacity != c.Upgrades->Upgrades.end() && !capacity->second.Levels.empty() &&
        c.Farm->MaxGoodsDemand > capacity->second.Levels.front().Value)
        errors.Add(FileOf(dir, "Farm.json"), "MaxGoodsDemand",
                   fmt::format("{} is larger than the first FarmerBackpackCapacity value {} of Upgrades.json",
                               c.Farm->MaxGoodsDemand, capacity->second.Levels.front().Value));
    // Both goods of a building are looked up, with no exemption for None. If both name the same
    // missing goods, the building is reported twice.
    for (const auto& [building, farm] : c.Farm->BuildingConfigs) {
        for (EGoods goods : {farm.CrudeType, farm.ProductType})
            if (!c.Goods->Goods.count(goods))
                errors.Add(FileOf(dir, "Farm.json"), fmt::format("BuildingConfigs.{}", engine::EnumName(building)),
                           fmt::format("goods {} has no entry in Goods.json", engine::EnumName(goods)));
    }
}

}  // namespace

// The exception text holds all messages under one heading, while _lines is filled from the
// separate lines for callers that want them one by one.
ConfigLoadError::ConfigLoadError(const engine::RecordErrors& errors)
    : std::runtime_error("Bad configuration data:\n" + errors.Joined()), _lines(errors.Lines()) {}

// Lists the same names in the same order as the LoadFile calls in TryLoad, but TryLoad does not
// read this list. A file added to one must be added to the other by hand.
const std::vector<std::string>& RootConfigLoader::FileNames() {
    static const std::vector<std::string> names = {"Hero.json",
                                                   "GrassTypes.json",
                                                   "Hay.json",
                                                   "Gameplay.json",
                                                   "SecondStarReward.json",
                                                   "Upgrades.json",
                                                   "Tutorial.json",
                                                   "Boosts.json",
                                                   "Trolley.json",
                                                   "Skins.json",
                                                   "Farm.json",
                                                   "Goods.json",
                                                   "Employee.json",
                                                   "UnloadBuilding.json",
                                                   "generation/Generation.json",
                                                   "Grass.json",
                                                   "Destructibles.json",
                                                   "Taptic.json",
                                                   "Scenes.json",
                                                   "Materials.json",
                                                   "PreInit.json",
                                                   "Editor.json",
                                                   "Timings.json",
                                                   "Ads.json",
                                                   "FeatureFlags.json",
                                                   "Offers.json",
                                                   "Iap.json",
                                                   "Record.json",
                                                   "Prefab.json",
                                                   "MapSaver.json",
                                                   "Ui.json",
                                                   "Links.json"};
    return names;
}

// Returns true only if this call added no errors. On false, c may be partly filled: records whose
// files were read keep their new values.
bool RootConfigLoader::TryLoad(const std::filesystem::path& dir, RootConfig& c, engine::RecordErrors& errors,
                               const std::vector<ConfigCheck>& checks) {
    // The caller's errors may already hold entries, so success is judged by growth and not by
    // emptiness: with 2 errors on entry, ending at 2 is a success and ending at 3 a failure.
    const size_t before = errors.Count();
    LoadFile(dir, "Hero.json", *c.Hero, errors);
    LoadFile(dir, "GrassTypes.json", *c.GrassTypes, errors);
    LoadFile(dir, "Hay.json", *c.Hay, errors);
    LoadFile(dir, "Gameplay.json", *c.Gameplay, errors);
    LoadFile(dir, "SecondStarReward.json", *c.SecondStarReward, errors);
    LoadFile(dir, "Upgrades.json", *c.Upgrades, errors);
    LoadFile(dir, "Tutorial.json", *c.Tutorial, errors);
    LoadFile(dir, "Boosts.json", *c.Boosts, errors);
    LoadFile(dir, "Trolley.json", *c.Trolley, errors);
    LoadFile(dir, "Skins.json", *c.Skins, errors);
    LoadFile(dir, "Farm.json", *c.Farm, errors);
    LoadFile(dir, "Goods.json", *c.Goods, errors);
    LoadFile(dir, "Employee.json", *c.Employee, errors);
    LoadFile(dir, "UnloadBuilding.json", *c.UnloadBuilding, errors);
    LoadFile(dir, "generation/Generation.json", *c.Generation, errors);
    LoadFile(dir, "Grass.json", *c.Grass, errors);
    LoadFile(dir, "Destructibles.json", *c.Destructibles, errors);
    LoadFile(dir, "Taptic.json", *c.Taptic, errors);
    LoadFile(dir, "Scenes.json", *c.Scenes, errors);
    LoadFile(dir, "Materials.json", *c.Materials, errors);
    LoadFile(dir, "PreInit.json", *c.PreInit, errors);
    LoadFile(dir, "Editor.json", *c.Editor, errors);
    LoadFile(dir, "Timings.json", *c.Timings, errors);
    LoadFile(dir, "Ads.json", *c.Ads, errors);
    LoadFile(dir, "FeatureFlags.json", *c.FeatureFlags, errors);
    LoadFile(dir, "Offers.json", *c.Offers, errors);
    LoadFile(dir, "Iap.json", *c.Iap, errors);
    LoadFile(dir, "Record.json", *c.Record, errors);
    LoadFile(dir, "Prefab.json", *c.Prefab, errors);
    LoadFile(dir, "MapSaver.json", *c.MapSaver, errors);
    LoadFile(dir, "Ui.json", *c.Ui, errors);
    LoadFile(dir, "Links.json", *c.Links, errors);
    // Skipped after any failed read, because an unread record is still at its defaults and would
    // cause misleading reports. A broken Upgrades.json, for example, leaves an empty map, and each
    // upgrade would be reported missing as well.
    if (errors.Count() == before) CheckReferences(dir, c, errors);
    // The caller's checks can rely on the references above being sound. The count is tested once
    // before the loop, so a check that adds errors does not stop the ones after it.
    if (errors.Count() == before)
        for (const auto& check : checks) check(dir, c, errors);
    return errors.Count() == before;
}

// Builds a new configuration on each call. Failure throws ConfigLoadError with all the gathered
// messages, so a returned pointer is never null and its data has passed every stage.
std::shared_ptr<RootConfig> LoadRootConfig(const std::filesystem::path& dir, const std::vector<ConfigCheck>& checks) {
    auto config = std::make_shared<RootConfig>();
    engine::RecordErrors errors;
    if (!RootConfigLoader::TryLoad(dir, *config, errors, checks)) throw ConfigLoadError(errors);
    return config;
}

// Gives code outside this file the path form used in the loader's messages, so a ConfigCheck can
// name a file in the same way.
std::string ConfigFileOf(const std::filesystem::path& dir, const std::string& name) {
    return FileOf(dir, name.c_str());
}

}  // namespace game
