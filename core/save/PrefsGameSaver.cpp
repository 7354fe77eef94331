/*
 * Stores the player's profile and the grass chunks as separate entries of one key-value store. A
 * save writes the plain numbers first, then turns each larger part into text in a shared buffer,
 * and flushes once at the end. A load looks for any profile key and turns to the legacy saver only
 * when there is none; otherwise it reads values and parts one by one, so a damaged entry costs
 * only itself. Chunk and map writes go to the same store and wait for a flush, so a profile save
 * or a map deletion commits them too.
 */
#include "core/save/PrefsGameSaver.h"

#include "core/profile/GameProfile.h"
#include "core/save/IPrefsSaver.h"
#include "core/save/profile_json.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/text/base64.h"
#include "engine/text/text_parse.h"
#include "sdk/core/Quorlane.h"

#include <fmt/format.h>

#include <array>
#include <climits>
#include <cmath>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>

namespace game {

PrefsGameSaver::PrefsGameSaver(engine::di::Resolver& resolver) : PrefsGameSaver(resolver.Resolve<IPrefsSaver>()) {}

// A null `legacy` is accepted: with nothing stored, Load then simply finds no profile.
PrefsGameSaver::PrefsGameSaver(std::shared_ptr<IPrefsSaver> prefs, std::shared_ptr<IGameSaver> legacy)
    : _prefs(std::move(prefs)), _legacy(std::move(legacy)) {
    if (!_prefs) throw std::invalid_argument("PrefsGameSaver needs a key-value store");
}

// --- Profile

namespace {

// Saved data is found again by these texts, so renaming one cuts existing players off from that
// value. A name's position must match its enumerator in Part: Part::SoftCurrency is 2, and entry 2
// here is "SoftCurrency".
constexpr const char* kProfileParts[] = {
    "LevelNumber", "MaxLevelReached", "SoftCurrency", "HardCurrency",  "UpgradeCycle",
    "WorldNumber", "UsedSkin",        "ActiveAvatar", "SavedLevel",    "StartAvatar",
    "Levels",      "Upgrades",        "Buildings",    "MarketContent", "FarmerBackpackContent",
    "SpawnedHays", "Tutorial",        "Analytics",    "Offer",         "Shop"};

// The stored keys, in the order of kProfileParts.
enum class Part {
    LevelNumber,
    MaxLevelReached,
    SoftCurrency,
    HardCurrency,
    UpgradeCycle,
    WorldNumber,
    UsedSkin,
    ActiveAvatar,
    SavedLevel,
    StartAvatar,
    Levels,
    Upgrades,
    Buildings,
    MarketContent,
    FarmerBackpackContent,
    SpawnedHays,
    Tutorial,
    Analytics,
    Offer,
    Shop,
    Count
};
// Catches an entry added to one list only. It compares lengths, not order, so two swapped names
// would still compile and send values to each other's keys.
static_assert(std::size(kProfileParts) == static_cast<std::size_t>(Part::Count));

// Made once, so a save builds no key text.
const std::string& KeyOf(Part part) {
    static const auto keys = [] {
        std::array<std::string, std::size(kProfileParts)> all;
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = PrefsGameSaver::Key(kProfileParts[i]);
        return all;
    }();
    return keys[static_cast<std::size_t>(part)];
}

// The stored part, or a new one made in `fresh` only when there is none (no copy either way).
template <typename T>
T& StoredOrNew(const std::shared_ptr<T>& stored, std::optional<T>& fresh) {
    // The result may refer to the object inside `fresh`, so the caller's optional has to live
    // until the write is done.
    return stored ? *stored : fresh.emplace();
}

}  // namespace

// Every key is written each time; the store itself keeps only what changed. The parts are
// built in one reused text.
void PrefsGameSaver::Save(const GameProfile& p) {
    IPrefsSaver& s = *_prefs;
    s.SetInt(KeyOf(Part::LevelNumber), p.LevelNumber.Value());
    s.SetInt(KeyOf(Part::MaxLevelReached), p.MaxLevelReached.Value());
    // Coins are read back as a 64-bit number, too wide for SetInt, so they go out as decimal text.
    // The longest such number, -9223372036854775808, takes 20 characters and fits; no terminating
    // zero is written, so the length comes from the end pointer.
    char coins[24];
    const auto coinsEnd = fmt::format_to_n(coins, sizeof coins, "{}", p.SoftCurrency.Value()).out;
    s.SetString(KeyOf(Part::SoftCurrency), std::string_view(coins, static_cast<std::size_t>(coinsEnd - coins)));
    s.SetInt(KeyOf(Part::HardCurrency), p.HardCurrency.Value());
    s.SetInt(KeyOf(Part::UpgradeCycle), p.UpgradeCycle.Value());
    s.SetInt(KeyOf(Part::WorldNumber), p.WorldNumber.Value());
    s.SetInt(KeyOf(Part::UsedSkin), static_cast<int>(p.UsedSkin.Value()));
    s.SetInt(KeyOf(Part::ActiveAvatar), static_cast<int>(p.AcitveAvatar.Value()));
    s.SetInt(KeyOf(Part::SavedLevel), p.SavedLevel);
    s.SetInt(KeyOf(Part::StartAvatar), static_cast<int>(p.StartAvatar));

    // Each writer below reuses this one string, so its text has to be stored under its key before
    // the next writer runs; separating a pair would put one part's text under another's key.
    std::string& text = _partText;
    auto part = [&](Part key) { s.SetString(KeyOf(key), text); };
    profile_json::WriteLevels(p.Levels, text);
    part(Part::Levels);
    profile_json::WriteUpgrades(p.Upgrades, text);
    part(Part::Upgrades);
    profile_json::WriteBuildings(p.Buildings, text);
    part(Part::Buildings);
    profile_json::WriteMarketContent(p.MarketContent, text);
    part(Part::MarketContent);
    profile_json::WriteGoodsCounts(p.FarmerBackpackContent, text);
    part(Part::FarmerBackpackContent);
    profile_json::WriteSpawnedHays(p.SpawnedHays, text);
    part(Part::SpawnedHays);
    // A part the repair has not made yet goes out as a new one, so the next load finds it.
    std::optional<TutorialProfile> newTutorial;
    profile_json::WriteTutorial(StoredOrNew(p.Tutorial, newTutorial), text);
    part(Part::Tutorial);
    std::optional<AnaliticsProfile> newAnalytics;
    profile_json::WriteAnalytics(StoredOrNew(p.Analitics, newAnalytics), text);
    part(Part::Analytics);
    std::optional<OfferProfile> newOffer;
    profile_json::WriteOffer(StoredOrNew(p.Offer, newOffer), text);
    part(Part::Offer);
    std::optional<ShopProfile> newShop;
    profile_json::WriteShop(StoredOrNew(p.Shop, newShop), text);
    part(Part::Shop);

    // A flush placed any earlier would leave the keys set after it waiting for the next one.
    s.Save();
    if (_isOldSaveUsed) {
        _isOldSaveUsed = false;
        sdk::Quorlane::Logger().LogInfo("old save can be removed");
    }
}

bool PrefsGameSaver::HasStoredProfile() const {
    if (_prefs->HasKey(LevelNumberKey)) return true;
    // The level row alone can be lost (a damaged row the store dropped): the other keys still
    // say that a profile is there, and it must not be replaced by a new one.
    for (const char* part : kProfileParts)
        if (_prefs->HasKey(Key(part))) return true;
    return false;
}

bool PrefsGameSaver::Load(std::shared_ptr<GameProfile>& profile) {
    profile = std::make_shared<GameProfile>();
    if (!HasStoredProfile()) {
        std::shared_ptr<GameProfile> old;
        // The legacy saver may set the pointer and still answer false, so both are tested. Without
        // a usable old profile the caller gets false and a null pointer, not the empty profile
        // made above.
        const bool found = _legacy && _legacy->Load(old) && old;
        profile = found ? old : nullptr;
        _isOldSaveUsed = true;
        return found;
    }
    if (!_prefs->HasKey(LevelNumberKey))
        engine::Log::Warning("Failed to load Simple variables: {} is missing or unreadable; using 1", LevelNumberKey);
    LoadSimpleValues(*profile);
    LoadAvatarValues(*profile);
    LoadParts(*profile);
    return profile->LevelNumber.Value() > 0;
}

// The store answers the default for a key holding another type, so two different defaults tell
// a stored value apart from a miss.
std::optional<std::int64_t> PrefsGameSaver::StoredInteger(const std::string& key, std::string& held) const {
    // Suppose 7 is stored: the first call answers 7, which cannot be the default. If the key holds
    // text, the calls answer INT_MIN and then INT_MAX, so the search moves on. A stored INT_MIN
    // answers INT_MIN both times and is accepted.
    const int asInt = _prefs->GetInt(key, INT_MIN);
    if (asInt != INT_MIN || _prefs->GetInt(key, INT_MAX) == INT_MIN) return asInt;
    const std::string a = _prefs->GetString(key, "\x01");
    if (a != "\x01" || _prefs->GetString(key, "\x02") == "\x01") {
        // Text that is exactly a whole number (another writer, or a hand edit) is that number.
        std::int64_t v = 0;
        held = fmt::format("the text \"{}\"", a);
        if (engine::TryParseInt64(a, v)) return v;
        return std::nullopt;
    }
    const float f = _prefs->GetFloat(key, 0.5f);
    if (f != 0.5f || _prefs->GetFloat(key, 1.5f) == 0.5f) {
        held = fmt::format("the float {}", f);
        // Only whole floats count: 3.0 gives 3 and 3.5 gives nothing. The limit lies just under
        // the 64-bit maximum of about 9.22e18, since converting a float beyond that maximum would
        // be undefined; the finite test also turns away NaN and infinity.
        if (std::isfinite(f) && std::trunc(f) == f && std::fabs(f) < 9.2e18f) return static_cast<std::int64_t>(f);
        return std::nullopt;
    }
    held = "no value";
    return std::nullopt;
}

int PrefsGameSaver::ReadInt(const char* part, int defaultValue, int minimum, const char* group) const {
    const std::string key = Key(part);
    if (!_prefs->HasKey(key)) return defaultValue;
    std::string held = "an integer";
    const std::optional<std::int64_t> stored = StoredInteger(key, held);
    // The stored number can be wider than an int, since text is parsed as 64-bit: "3000000000"
    // parses but exceeds INT_MAX, 2147483647, so it gives way to the default instead of being cut
    // down by the cast.
    if (!stored || *stored < INT_MIN || *stored > INT_MAX) {
        engine::Log::Warning("Failed to load {}: {} holds {}, not a 32-bit integer; using {}", group, key, held,
                             defaultValue);
        return defaultValue;
    }
    const int value = static_cast<int>(*stored);
    // A value under the minimum takes the default and is not raised to the minimum; for the level
    // number both are 1, so a stored 0 becomes 1.
    if (value < minimum) {
        engine::Log::Warning("Failed to load {}: {} holds {}, below {}; using {}", group, key, value, minimum,
                             defaultValue);
        return defaultValue;
    }
    return value;
}

void PrefsGameSaver::LoadSimpleValues(GameProfile& p) const {
    // Each value on its own: one damaged value takes its default and the rest still load.
    p.LevelNumber.SetValue(ReadInt("LevelNumber", 1, 1));
    p.MaxLevelReached.SetValue(ReadInt("MaxLevelReached", 1, INT_MIN));
    const std::string softKey = Key("SoftCurrency");
    std::int64_t coins = 0;
    if (_prefs->HasKey(softKey)) {
        std::string held = "an integer";
        // Takes the 64-bit result directly, as ReadInt would reject amounts above 2147483647.
        if (const auto stored = StoredInteger(softKey, held)) {
            coins = *stored;
        } else {
            engine::Log::Warning("Failed to load Simple variables: {} holds {}, not a 64-bit integer; using 0", softKey,
                                 held);
        }
    }
    p.SoftCurrency.SetValue(coins);
    p.HardCurrency.SetValue(ReadInt("HardCurrency", 0, INT_MIN));
    p.UpgradeCycle.SetValue(ReadInt("UpgradeCycle", 0, INT_MIN));
    p.WorldNumber.SetValue(ReadInt("WorldNumber", 1, 1));
    p.SavedLevel = ReadInt("SavedLevel", -1, INT_MIN);
}

void PrefsGameSaver::LoadAvatarValues(GameProfile& p) const {
    constexpr const char* group = "UsedSkin";
    p.StartAvatar = static_cast<EAvatar>(ReadInt("StartAvatar", static_cast<int>(EAvatar::Driver), INT_MIN, group));
    p.AcitveAvatar.SetValue(
        static_cast<EAvatar>(ReadInt("ActiveAvatar", static_cast<int>(EAvatar::Driver), INT_MIN, group)));
    p.UsedSkin.SetValue(static_cast<ESkin>(ReadInt("UsedSkin", 0, INT_MIN, group)));
}

void PrefsGameSaver::LoadParts(GameProfile& p) const {
    // Absent or empty: the new profile's value stays. Unreadable: logged, left absent (null or
    // empty) for the builder's repair, and loading goes on.
    auto part = [this](const char* key, const char* name, const std::function<void(const std::string&)>& read,
                       const std::function<void()>& drop) {
        const std::string text = _prefs->GetString(Key(key), "");
        if (text.empty()) return;
        try {
            read(text);
        } catch (const std::exception& e) {
            engine::Log::Warning("Failed to load {}: {}", name, e.what());
            // The readers return a whole value, so a throw comes before the assignment and the
            // member still holds the new profile's default. Dropping it marks the part as absent
            // for the repair.
            drop();
        }
    };
    part(
        "Levels", "Levels profile", [&](const std::string& t) { p.Levels = profile_json::ReadLevels(t); },
        [&] { p.Levels.clear(); });
    part(
        "Upgrades", "Upgrades", [&](const std::string& t) { p.Upgrades = profile_json::ReadUpgrades(t); },
        [&] { p.Upgrades.clear(); });
    part(
        "Buildings", "Buildings", [&](const std::string& t) { p.Buildings = profile_json::ReadBuildings(t); },
        [&] { p.Buildings.clear(); });
    part(
        "MarketContent", "MarketContent",
        [&](const std::string& t) { p.MarketContent = profile_json::ReadMarketContent(t); },
        [&] { p.MarketContent.clear(); });
    part(
        "FarmerBackpackContent", "FarmerBackpackContent",
        [&](const std::string& t) { p.FarmerBackpackContent = profile_json::ReadGoodsCounts(t); },
        [&] { p.FarmerBackpackContent.clear(); });
    part(
        "SpawnedHays", "SpawnedHays", [&](const std::string& t) { p.SpawnedHays = profile_json::ReadSpawnedHays(t); },
        [&] { p.SpawnedHays.clear(); });
    part(
        "Tutorial", "Tutorial profile", [&](const std::string& t) { p.Tutorial = profile_json::ReadTutorial(t); },
        [&] { p.Tutorial = nullptr; });
    part(
        "Analytics", "Analytics profile", [&](const std::string& t) { p.Analitics = profile_json::ReadAnalytics(t); },
        [&] { p.Analitics = nullptr; });
    part(
        "Offer", "Offer profile", [&](const std::string& t) { p.Offer = profile_json::ReadOffer(t); },
        [&] { p.Offer = nullptr; });
    part(
        "Shop", "Shop profile", [&](const std::string& t) { p.Shop = profile_json::ReadShop(t); },
        [&] { p.Shop = nullptr; });
}

// --- Grass chunks

std::string PrefsGameSaver::ChunkKey(glm::ivec2 chunkPos) {
    std::string key;
    ChunkKey(chunkPos, key);
    return key;
}

void PrefsGameSaver::ChunkKey(glm::ivec2 chunkPos, std::string& out) {
    out.clear();
    // The separators keep positions apart: (1, 12) ends in _1_12 and (11, 2) in _11_2, which would
    // both read 112 without them.
    fmt::format_to(std::back_inserter(out), "{0}_{1}_{2}", ChunkKeyPrefix, chunkPos.x, chunkPos.y);
}

bool PrefsGameSaver::HasSave(glm::ivec2 chunkPos) const {
    return _prefs->HasKey(ChunkKey(chunkPos));
}

// The key and text buffers belong to the saver, so calls on one saver must not overlap. The
// chunk's earlier entry is replaced whole.
void PrefsGameSaver::SaveChunk(glm::ivec2 chunkPos, std::span<const std::uint8_t> value) {
    // Key and text are built in kept storage: mowing saves chunks all along.
    ChunkKey(chunkPos, _chunkKey);
    engine::Base64Encode(value, _chunkText);
    _prefs->SetString(_chunkKey, _chunkText);
}

bool PrefsGameSaver::TryLoadChunk(glm::ivec2 chunkPos, std::vector<std::uint8_t>& value) const {
    // Emptied before any check, so that no early return leaves the caller with bytes from an
    // earlier chunk.
    value.clear();
    const std::string key = ChunkKey(chunkPos);
    if (!_prefs->HasKey(key)) return false;
    if (!engine::Base64Decode(_prefs->GetString(key, ""), value)) {
        engine::Log::Warning("{} does not hold Base64 text; the chunk is treated as unsaved", key);
        value.clear();
        return false;
    }
    return true;
}

void PrefsGameSaver::DeleteAllGrassChunks(int width, int height) {
    // Width and height count chunks: 2 by 3 deletes six keys, from (0, 0) to (1, 2). Zero or
    // negative sizes delete nothing, and entries outside the range stay. Unlike DeleteSave, this
    // does not flush.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) _prefs->DeleteKey(ChunkKey({x, y}));
}

// --- Map record

void PrefsGameSaver::SaveMap(const std::string& mapDataString, int width, int height) {
    _prefs->SetString(MapDataKey, mapDataString);
    _prefs->SetInt(MapWidthKey, width);
    _prefs->SetInt(MapHeightKey, height);
}

std::tuple<std::string, int, int> PrefsGameSaver::LoadMap() const {
    return {_prefs->GetString(MapDataKey, ""), _prefs->GetInt(MapWidthKey, 0), _prefs->GetInt(MapHeightKey, 0)};
}

bool PrefsGameSaver::HasMapSave() const {
    // The width alone decides: a record saved with width 0 counts as absent, even if its text is
    // there.
    return _prefs->GetInt(MapWidthKey, 0) > 0;
}

void PrefsGameSaver::DeleteSave() {
    _prefs->DeleteKey(MapDataKey);
    _prefs->DeleteKey(MapWidthKey);
    _prefs->DeleteKey(MapHeightKey);
    _prefs->Save();
}

}  // namespace game
