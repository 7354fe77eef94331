/*
 * Fills the designer records from the balance spreadsheet at start-up and writes some of them back
 * when an upload is called. Each read request carries a list of ranges whose answers are fetched
 * by position, so the reads belong right after their own Load call on the shared sheet loader. The
 * range tables set both the request order and the record each answer goes to. A range that does
 * not read costs only its own values, while a failed request ends the whole load in Initialize.
 */
#include "game/devtools/BalanceLoader.h"

#include "core/config/FarmConfig.h"
#include "core/config/FeatureFlagsConfig.h"
#include "core/config/GameplayConfig.h"
#include "core/config/GenerationConfig.h"
#include "core/config/GoodsConfig.h"
#include "core/config/HeroConfig.h"
#include "core/config/TrolleyConfig.h"
#include "core/config/UnloadBuildingConfig.h"
#include "core/config/UpgradesConfig.h"
#include "core/config/config_fields.h"
#include "engine/di/Resolver.h"
#include "engine/text/EnumNames.h"
#include "game/devtools/GoogleSheetsConfig.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

namespace {

// Sheet, first column, first row, last column, last row.
constexpr const char* kRangeFormat = "{0}!{1}{2}:{3}{4}";

std::string UpdateRange(const std::string& sheet, const std::string& column1, const std::string& column2, int startRow,
                        std::size_t rows) {
    return fmt::format(kRangeFormat, sheet, column1, startRow, column2, startRow + static_cast<int>(rows) - 1);
}

}  // namespace

// A pair's position is the index LoadUpgrades reads it by, and UpgradeRanges keeps this order, so
// a pair can be added anywhere. FarmerBackpackCapacity has two ranges; when both read, the later
// one's levels remain.
const std::vector<std::pair<std::string, EUpgrade>>& BalanceLoader::UpgradeRangeTable() {
    static const std::vector<std::pair<std::string, EUpgrade>> table = {
        {"C4:D7", EUpgrade::FarmerProngsCount},
        {"E4:F7", EUpgrade::FarmerSawSpeed},
        {"G4:H9", EUpgrade::FarmerBackpackCapacity},
        {"C13:D54", EUpgrade::SawCount},
        {"E13:F54", EUpgrade::ProngsCount},
        {"G13:H54", EUpgrade::RotationSpeed},
        {"I13:J54", EUpgrade::TrunkSize},
        {"K13:L54", EUpgrade::WheelCount},
        {"N13:O54", EUpgrade::TrolleyCapacity},
        {"P13:Q54", EUpgrade::TrolleySpeed},
        {"S13:T18", EUpgrade::HenhouseCapacity},
        {"U13:V21", EUpgrade::HenhouseChickenAmount},
        {"W13:X18", EUpgrade::BarnCapacity},
        {"Y13:Z17", EUpgrade::BarnCowAmount},
        {"AA13:AB23", EUpgrade::HayloftCapacity},
        {"AC13:AD18", EUpgrade::FarmerBackpackCapacity},
    };
    return table;
}

const std::vector<std::pair<std::string, EGoods>>& BalanceLoader::GoodsRangeTable() {
    static const std::vector<std::pair<std::string, EGoods>> table = {
        {"S4:T4", EGoods::Egg},
        {"S5:T5", EGoods::Milk},
    };
    return table;
}

BalanceLoader::BalanceLoader(engine::di::Resolver& r)
    : BalanceLoader(Collaborators{r.Resolve<IGoogleSheetLoader>(), r.Resolve<GoogleSheetsConfig>(),
                                  r.Resolve<FeatureFlagsConfig>(), r.Resolve<GenerationConfig>(),
                                  r.Resolve<UpgradesConfig>(), r.Resolve<HeroConfig>(), r.Resolve<GameplayConfig>(),
                                  r.Resolve<FarmConfig>(), r.Resolve<GoodsConfig>(), r.Resolve<UnloadBuildingConfig>(),
                                  r.Resolve<TrolleyConfig>()}) {}

// Nulls are refused here, even for the generation record that only UploadGrass uses, so the other
// methods use the collaborators unchecked. The test looks at _c because the parameter has been
// moved from.
BalanceLoader::BalanceLoader(Collaborators collaborators) : _c(std::move(collaborators)) {
    if (!_c.sheets || !_c.sheetsConfig || !_c.flags || !_c.generation || !_c.upgrades || !_c.hero || !_c.gameplay ||
        !_c.farm || !_c.goods || !_c.unloadBuilding || !_c.trolley)
        throw std::invalid_argument("BalanceLoader needs the sheet loader, its settings and every record it feeds");
}

// Records change as each request is answered, with no rollback: if the hero request fails, the
// upgrades already read stay and the later loads are skipped.
void BalanceLoader::Initialize() {
    if (!_c.flags->LoadBalanceAtStart) return;
    try {
        LoadUpgrades();
        LoadHero();
        LoadGameplay();
        LoadUnloadBuilding();
        LoadTrolley();
        if (_c.flags->WithFarmerSystem) LoadFarm();
    } catch (const SheetsRequestError& e) {
        engine::Log::Error(
            "BalanceLoader: the balance spreadsheet could not be read ({}); the rest of the designer "
            "values stay as they are",
            e.what());
    }
}

void BalanceLoader::LoadUpgrades() {
    _c.sheets->Load(SpreadsheetId(), UpgradeRanges());
    const auto& table = UpgradeRangeTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const EUpgrade upgrade = table[i].second;
        try {
            // Read into a local first: if GetList throws, the assignment is not reached and the
            // upgrade keeps its old levels. On success the list is replaced, not merged.
            auto levels = _c.sheets->GetList<UpgradeData>(static_cast<int>(i));
            _c.upgrades->Upgrades[upgrade].Levels = std::move(levels);
        } catch (const SheetValuesMissing& e) {
            engine::Log::Warning("Data not found for \"{0}\" upgrade! \r\n {1}", engine::EnumName(upgrade), e.what());
        } catch (const SheetDataError& e) {
            engine::Log::Warning("BalanceLoader: the levels of \"{0}\" upgrade did not read and stay as they are: {1}",
                                 engine::EnumName(upgrade), e.what());
        }
    }
    SetDirty(*_c.upgrades);
}

void BalanceLoader::LoadHero() {
    LoadSimpleConfig(HeroRange, *_c.hero);
}

void BalanceLoader::LoadGameplay() {
    LoadSimpleConfig(GameplayRange, *_c.gameplay);
}

void BalanceLoader::LoadUnloadBuilding() {
    LoadSimpleConfig(UnloadBuildingRange, *_c.unloadBuilding);
}

void BalanceLoader::LoadTrolley() {
    LoadSimpleConfig(TrolleyRange, *_c.trolley);
}

// The buildings take a request each, since LoadSimpleConfig reads a single range, at index 0, into
// one object.
void BalanceLoader::LoadFarm() {
    LoadSimpleConfig(BarnRange, _c.farm->BuildingConfigs[EBuilding::Barn]);
    LoadSimpleConfig(HenhouseRange, _c.farm->BuildingConfigs[EBuilding::Henhouse]);
    SetDirty(*_c.farm);
    LoadGoods();
}

void BalanceLoader::LoadGoods() {
    _c.sheets->Load(SpreadsheetId(), GoodsRanges());
    const auto& table = GoodsRangeTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const EGoods goods = table[i].second;
        try {
            // Read before the entry is touched, so a failed read leaves the goods as it was.
            const GoodsData read = _c.sheets->Get<GoodsData>(static_cast<int>(i));
            GoodsData& entry = _c.goods->Goods[goods];
            // Only the price comes from the spreadsheet; the name and icon are the asset's.
            entry = GoodsData{entry.Name, entry.Icon, read.Price};
        } catch (const SheetDataError& e) {
            engine::Log::Warning("BalanceLoader: the price of {0} did not read and stays as it is: {1}",
                                 engine::EnumName(goods), e.what());
        }
    }
    SetDirty(*_c.goods);
}

// Writes to the first version's sheet whatever the farmer flag says. The columns match
// UpgradeRangeTable, but those ranges start at row 13 and the writing at row 14, so row 13 is left
// alone.
void BalanceLoader::UploadUpgrades() {
    UploadUpgrade(FirstVersionSheet, "I", "J", UpgradesStartRow, EUpgrade::TrunkSize);
    UploadUpgrade(FirstVersionSheet, "K", "L", UpgradesStartRow, EUpgrade::WheelCount);
    UploadUpgrade(FirstVersionSheet, "N", "O", UpgradesStartRow, EUpgrade::TrolleyCapacity);
    UploadUpgrade(FirstVersionSheet, "P", "Q", UpgradesStartRow, EUpgrade::TrolleySpeed);
}

void BalanceLoader::UploadUpgrade(const std::string& sheet, const std::string& column1, const std::string& column2,
                                  int startRow, EUpgrade upgrade) {
    SheetRows rows;
    // Uses find rather than [] so that uploading an upgrade without an entry does not add one.
    // Value goes to the first column and price to the second.
    if (auto it = _c.upgrades->Upgrades.find(upgrade); it != _c.upgrades->Upgrades.end())
        for (const UpgradeData& level : it->second.Levels) rows.push_back({level.Value, level.Price});
    const std::string range = UpdateRange(sheet, column1, column2, startRow, rows.size());
    // Caught here so that one failed upgrade does not keep UploadUpgrades from sending the rest.
    try {
        _c.sheets->Update(SpreadsheetId(), range, rows);
    } catch (const SheetsRequestError& e) {
        engine::Log::Error("BalanceLoader: the levels of {} were not written to \"{}\": {}", engine::EnumName(upgrade),
                           range, e.what());
    }
}

// Splits the grass into three tables with one row per level and one cell per grass entry. A level
// without grass still adds an empty row to each, which keeps the later levels on their own rows.
void BalanceLoader::UploadGrass() {
    SheetRows hardness, hayValue, square;
    for (const LevelGenConfig& level : _c.generation->Levels) {
        SheetRow& h = hardness.emplace_back();
        SheetRow& v = hayValue.emplace_back();
        SheetRow& s = square.emplace_back();
        for (const LevelGrassData& grass : level.Grass) {
            h.push_back(grass.Hardness);
            v.push_back(grass.HayValue);
            s.push_back(grass.Square);
        }
    }
    const std::size_t levels = _c.generation->Levels.size();
    // Each block is three columns wide, room for three grass entries per level. The pairs match
    // the values array below by index, so reorder both together. Ten levels make the first range
    // "Grass!B4:D13".
    const std::pair<const char*, const char*> columns[] = {{"B", "D"}, {"F", "H"}, {"J", "L"}};
    const SheetRows* values[] = {&hardness, &hayValue, &square};
    for (int i = 0; i < 3; ++i) {
        const std::string range = UpdateRange(GrassSheet, columns[i].first, columns[i].second, GrassStartRow, levels);
        try {
            _c.sheets->Update(SpreadsheetId(), range, *values[i]);
        } catch (const SheetsRequestError& e) {
            engine::Log::Error("BalanceLoader: the grass was not written to \"{}\": {}", range, e.what());
        }
    }
}

// The sheet follows the farmer flag at each call: "C13:D54" becomes "v2.0!C13:D54" with the farmer
// system and "v1.0!C13:D54" without it.
std::string BalanceLoader::ApplySheet(const std::string& range) const {
    return GetVersionSheet() + "!" + range;
}

std::string BalanceLoader::GetVersionSheet() const {
    return _c.flags->WithFarmerSystem ? FarmerVersionSheet : FirstVersionSheet;
}

const std::string& BalanceLoader::SpreadsheetId() const {
    return _c.sheetsConfig->SpreadsheetId;
}

std::vector<std::string> BalanceLoader::UpgradeRanges() const {
    std::vector<std::string> ranges;
    for (const auto& [range, upgrade] : UpgradeRangeTable()) ranges.push_back(ApplySheet(range));
    return ranges;
}

// Must keep the table's order and length: LoadGoods pairs answer i with entry i, so sorting or
// filtering here would put prices on the wrong goods.
std::vector<std::string> BalanceLoader::GoodsRanges() const {
    std::vector<std::string> ranges;
    for (const auto& [range, goods] : GoodsRangeTable()) ranges.push_back(ApplySheet(range));
    return ranges;
}

}  // namespace game
