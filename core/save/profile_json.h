#pragma once
// The JSON texts of the profile's structured keys, as stored under "GameProfile_<part>":
// compact JSON, an observable as {"value":x}, enumerations as their numbers, maps as
// {"Keys":[...],"Values":[...]}. Readers match members by name, ignore unknown ones and leave a
// missing member at the new part's value; any other damage throws (std::exception) so the
// caller can drop just that part. docs/save-format.md shows every shape.

#include "core/config/EBuilding.h"
#include "core/config/EGoods.h"
#include "core/config/EGrass.h"
#include "core/config/EUpgrade.h"
#include "engine/rx/ReactiveProperty.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class BuildingProfile;
class LevelProfile;
class OfferProfile;
class ShopProfile;
struct AnaliticsProfile;
struct TutorialProfile;

namespace profile_json {

using IntProperty = std::shared_ptr<engine::rx::ReactiveProperty<int>>;

std::string WriteLevels(const std::vector<std::shared_ptr<LevelProfile>>& levels);
// The same text into out (cleared first; its storage is kept).
void WriteLevels(const std::vector<std::shared_ptr<LevelProfile>>& levels, std::string& out);
// Entries come back without progress; index 0 is the null placeholder.
std::vector<std::shared_ptr<LevelProfile>> ReadLevels(std::string_view text);

std::string WriteUpgrades(const std::map<EUpgrade, IntProperty>& upgrades);
void WriteUpgrades(const std::map<EUpgrade, IntProperty>& upgrades, std::string& out);
std::map<EUpgrade, IntProperty> ReadUpgrades(std::string_view text);

std::string WriteBuildings(const std::map<EBuilding, std::shared_ptr<BuildingProfile>>& buildings);
void WriteBuildings(const std::map<EBuilding, std::shared_ptr<BuildingProfile>>& buildings, std::string& out);
std::map<EBuilding, std::shared_ptr<BuildingProfile>> ReadBuildings(std::string_view text);

std::string WriteMarketContent(const std::map<EGoods, IntProperty>& content);
void WriteMarketContent(const std::map<EGoods, IntProperty>& content, std::string& out);
std::map<EGoods, IntProperty> ReadMarketContent(std::string_view text);

std::string WriteGoodsCounts(const std::map<EGoods, int>& content);
void WriteGoodsCounts(const std::map<EGoods, int>& content, std::string& out);
std::map<EGoods, int> ReadGoodsCounts(std::string_view text);

std::string WriteSpawnedHays(const std::map<EGrass, int>& hays);
void WriteSpawnedHays(const std::map<EGrass, int>& hays, std::string& out);
std::map<EGrass, int> ReadSpawnedHays(std::string_view text);

std::string WriteTutorial(const TutorialProfile& tutorial);
void WriteTutorial(const TutorialProfile& tutorial, std::string& out);
std::shared_ptr<TutorialProfile> ReadTutorial(std::string_view text);

std::string WriteAnalytics(const AnaliticsProfile& analytics);
void WriteAnalytics(const AnaliticsProfile& analytics, std::string& out);
std::shared_ptr<AnaliticsProfile> ReadAnalytics(std::string_view text);

// The offer and shop writers run the part's write hook first; the readers run its read hook.
std::string WriteOffer(OfferProfile& offer);
void WriteOffer(OfferProfile& offer, std::string& out);
std::shared_ptr<OfferProfile> ReadOffer(std::string_view text);

std::string WriteShop(ShopProfile& shop);
void WriteShop(ShopProfile& shop, std::string& out);
std::shared_ptr<ShopProfile> ReadShop(std::string_view text);

}  // namespace profile_json
}  // namespace game
