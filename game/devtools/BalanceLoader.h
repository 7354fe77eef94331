#pragma once
// The balance spreadsheet's ranges and what they feed. At start-up, with LoadBalanceAtStart on,
// it reads the upgrade tables, the hero, gameplay, unload-building and trolley settings and,
// with the farmer system, the barn, the henhouse and the goods prices, and writes them into the
// designer records in memory (nothing is saved). The uploads write the upgrade tables and the
// levels' grass back into the spreadsheet; nothing in the game calls them, a developer does.
// When the service can't be asked the load stops with an error line and the records keep what
// they hold.

#include "core/config/EGoods.h"
#include "core/config/EUpgrade.h"
#include "engine/core/Log.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "game/devtools/IGoogleSheetLoader.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::di {
class Resolver;
}

namespace game {

struct FarmConfig;
struct FeatureFlagsConfig;
struct GameplayConfig;
struct GenerationConfig;
struct GoodsConfig;
struct GoogleSheetsConfig;
struct HeroConfig;
struct TrolleyConfig;
struct UnloadBuildingConfig;
struct UpgradesConfig;

class BalanceLoader final : public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable>;

    // The sheet read with the farmer system, and the one read without it (and by the uploads).
    static constexpr const char* FarmerVersionSheet = "v2.0";
    static constexpr const char* FirstVersionSheet = "v1.0";
    static constexpr const char* GrassSheet = "Grass";
    static constexpr int UpgradesStartRow = 14;
    static constexpr int GrassStartRow = 4;

    static constexpr const char* HeroRange = "J3:K4";
    static constexpr const char* GameplayRange = "J6:K7";
    static constexpr const char* BarnRange = "N4:O5";
    static constexpr const char* HenhouseRange = "P4:Q5";
    static constexpr const char* UnloadBuildingRange = "U4:V5";
    static constexpr const char* TrolleyRange = "L3:M3";

    struct Collaborators {
        std::shared_ptr<IGoogleSheetLoader> sheets;
        std::shared_ptr<GoogleSheetsConfig> sheetsConfig;
        std::shared_ptr<FeatureFlagsConfig> flags;
        std::shared_ptr<GenerationConfig> generation;
        std::shared_ptr<UpgradesConfig> upgrades;
        std::shared_ptr<HeroConfig> hero;
        std::shared_ptr<GameplayConfig> gameplay;
        std::shared_ptr<FarmConfig> farm;
        std::shared_ptr<GoodsConfig> goods;
        std::shared_ptr<UnloadBuildingConfig> unloadBuilding;
        std::shared_ptr<TrolleyConfig> trolley;
    };

    explicit BalanceLoader(engine::di::Resolver& resolver);
    explicit BalanceLoader(Collaborators collaborators);

    // The start-up load: five requests one after the other, eight with the farmer system.
    void Initialize() override;

    void LoadUpgrades();
    void LoadHero();
    void LoadGameplay();
    void LoadUnloadBuilding();
    void LoadTrolley();
    void LoadFarm();
    void LoadGoods();
    // One request for the range, whose key-value rows are written into `config`. A range that
    // does not read is logged; what did read is kept. Throws SheetsRequestError.
    template <typename T>
    void LoadSimpleConfig(const std::string& range, T& config) {
        _c.sheets->Load(SpreadsheetId(), {ApplySheet(range)});
        try {
            _c.sheets->PopulateObject(config, 0);
        } catch (const SheetDataError& e) {
            engine::Log::Warning("BalanceLoader: {}", e.what());
        }
        SetDirty(config);
    }

    // Developer uploads; a failed request is logged.
    void UploadGrass();
    void UploadUpgrades();
    void UploadUpgrade(const std::string& sheet, const std::string& column1, const std::string& column2, int startRow,
                       EUpgrade upgrade);

    // The version sheet, "!" and the range.
    std::string ApplySheet(const std::string& range) const;
    std::string GetVersionSheet() const;
    const std::string& SpreadsheetId() const;
    std::vector<std::string> UpgradeRanges() const;
    std::vector<std::string> GoodsRanges() const;

    // The editor's "save this asset" mark; records here are only changed in memory.
    template <typename T>
    void SetDirty(const T&) {}

    static const std::vector<std::pair<std::string, EUpgrade>>& UpgradeRangeTable();
    static const std::vector<std::pair<std::string, EGoods>>& GoodsRangeTable();

private:
    Collaborators _c;
};

}  // namespace game
