/*
 * Builds or repairs one profile at a time, held in _profile. NewProduct or SetProduct starts it,
 * the chained steps change that object in place, and GetProfile hands it over. For a loaded
 * profile AddMissing goes before ResetCurrentIslandProgress, whose world arithmetic throws while
 * the island list is empty. Data in older forms is converted along the way, and values already in
 * the current form are kept.
 */
#include "core/profile/GameProfileBuilder.h"

#include "core/config/FeatureFlagsConfig.h"
#include "core/config/ScenesConfig.h"
#include "core/profile/GameProfile.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace game {

namespace {

using IntProperty = engine::rx::ReactiveProperty<int>;
using BoolProperty = engine::rx::ReactiveProperty<bool>;

template <typename T>
bool Contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

GameProfileBuilder::GameProfileBuilder(engine::di::Resolver& resolver)
    : GameProfileBuilder(resolver.Resolve<ScenesConfig>(), resolver.Resolve<FeatureFlagsConfig>()) {}

GameProfileBuilder::GameProfileBuilder(std::shared_ptr<const ScenesConfig> scenes,
                                       std::shared_ptr<const FeatureFlagsConfig> flags)
    : _scenesConfig(std::move(scenes)), _featureFlags(std::move(flags)) {
    if (!_scenesConfig || !_featureFlags)
        throw std::invalid_argument("GameProfileBuilder needs ScenesConfig and FeatureFlagsConfig");
}

GameProfile& GameProfileBuilder::Profile() {
    // Also reached after GetProfile, which leaves the builder empty until the next NewProduct or
    // SetProduct.
    if (!_profile) throw std::logic_error("GameProfileBuilder: no profile is being built");
    return *_profile;
}

int GameProfileBuilder::IslandCount() const {
    return static_cast<int>(_scenesConfig->Islands.size());
}

IGameProfileBuilder& GameProfileBuilder::NewProduct() {
    _profile = std::make_shared<GameProfile>();
    // Both avatar fields get the same value, because OnAfterDeserialize later restores the active
    // avatar from StartAvatar.
    const EAvatar avatar = _featureFlags->WithMowerStart ? EAvatar::Mower : EAvatar::Driver;
    _profile->AcitveAvatar.SetValue(avatar);
    _profile->StartAvatar = avatar;
    return *this;
}

IGameProfileBuilder& GameProfileBuilder::SetProduct(std::shared_ptr<GameProfile> profile) {
    if (!profile) throw std::invalid_argument("GameProfileBuilder::SetProduct needs a profile");
    // The caller's object itself is repaired, not a copy.
    _profile = std::move(profile);
    return *this;
}

IGameProfileBuilder& GameProfileBuilder::ResetCurrentIslandProgress() {
    GameProfile& p = Profile();
    // Older saves kept the in-world island number from world 2 on; a global number there is
    // always above the island count, so any number up to it (the last island included) is old.
    const int islands = static_cast<int>(p.Levels.size()) - 1;
    if (p.WorldNumber.Value() > 1 && p.LevelNumber.Value() <= islands) {
        // With 5 islands, world 3 and saved number 2 the offset is 10 and the global number 12,
        // which maps back to island 2 of world 3. The result is above 5, so the next load leaves
        // it alone.
        const std::int64_t global = p.LevelNumber.Value() + p.LevelsOffsetForWorld();
        if (global > std::numeric_limits<int>::max()) {
            // A world number no play can reach: keep the island, start its world again.
            engine::Log::Warning(
                "GameProfile: world {} with level {} is beyond the level range; using world 1, level {}",
                p.WorldNumber.Value(), p.LevelNumber.Value(), p.LevelNumber.Value());
            // The number is at most the island count, so it already is a valid global number in
            // world 1.
            p.WorldNumber.SetValue(1);
        } else {
            p.LevelNumber.SetValue(static_cast<int>(global));
        }
    }
    // Island progress starts from zero on each load; a null entry is passed over.
    if (auto current = p.CurrentLevel()) current->ResetProgress();
    return *this;
}

// Fills gaps and leaves existing entries as they are, so a second run adds nothing. It serves new
// profiles as well as loaded ones.
IGameProfileBuilder& GameProfileBuilder::AddMissing() {
    GameProfile& p = Profile();
    for (const auto& entry : engine::EnumNames<EUpgrade>::Entries) {
        if (entry.value == EUpgrade::None) continue;
        // operator[] inserts a null pointer for an absent key, so one test covers both a missing
        // entry and one stored as null.
        auto& level = p.Upgrades[entry.value];
        if (!level) level = std::make_shared<IntProperty>(0);
    }
    for (const auto& entry : engine::EnumNames<EBuilding>::Entries) {
        if (entry.value == EBuilding::None) continue;
        auto& building = p.Buildings[entry.value];
        if (!building) building = std::make_shared<BuildingProfile>(false);
    }
    for (const auto& entry : engine::EnumNames<EGoods>::Entries) {
        if (entry.value == EGoods::None) continue;
        auto& goods = p.MarketContent[entry.value];
        if (!goods) goods = std::make_shared<IntProperty>(0);
    }
    // Islands: one entry per island scene after the placeholder; a longer stored list stays.
    while (static_cast<int>(p.Levels.size()) <= IslandCount()) {
        // The size is also the index of the next entry: 0 is the placeholder, and with 5 island
        // scenes the loop stops at size 6.
        const std::size_t n = p.Levels.size();
        if (n == 0) {
            p.Levels.push_back(nullptr);
            continue;
        }
        auto level = std::make_shared<LevelProfile>(n == 1);
        // The oldest form kept only stars per island; an island with an entry there was open.
        if (n - 1 < p.IslandsProgress.size() && p.IslandsProgress[n - 1]) {
            level->Unlocked.SetValue(true);
            level->Stars.SetValue(p.IslandsProgress[n - 1]->Value());
        }
        p.Levels.push_back(std::move(level));
    }
    // try_emplace keeps an amount that is already stored.
    for (const auto& entry : engine::EnumNames<EGoods>::Entries)
        if (entry.value != EGoods::None) p.FarmerBackpackContent.try_emplace(entry.value, 0);

    // Needed here as well as in OnAfterDeserialize, because the offer is dereferenced just below
    // and this step runs earlier.
    if (!p.Offer) p.Offer = std::make_shared<OfferProfile>();
    OfferProfile& offer = *p.Offer;
    // Purchased is copied just when no collection exists; copying on each load would add the same
    // boosts again.
    if (!offer.Boosts) {
        offer.Boosts = std::make_shared<engine::rx::ReactiveCollection<EBoost>>();
        for (EBoost boost : offer.Purchased) offer.Boosts->Add(boost);
    }
    // The plain flags merely seed absent properties. Where a property exists its value wins, and
    // the flag is ignored.
    if (!offer.NoAdsProduct) offer.NoAdsProduct = std::make_shared<BoolProperty>(offer.NoAds);
    if (!offer.FreeTrolleyProduct) offer.FreeTrolleyProduct = std::make_shared<BoolProperty>(offer.FreeTrolley);
    if (!offer.CyberOfferProduct) offer.CyberOfferProduct = std::make_shared<BoolProperty>(offer.CyberOffer);
    // An absent list becomes an empty one before it is dereferenced below.
    if (!offer.BoughtProducts) offer.BoughtProducts.emplace();
    // An owned offer must also appear in the bought list. The Contains test keeps repeated loads
    // from adding it twice.
    if (offer.CyberOfferProduct->Value() && !Contains(*offer.BoughtProducts, EIapProduct::ShopCyberOffer))
        offer.BoughtProducts->push_back(EIapProduct::ShopCyberOffer);
    if (offer.NoAdsProduct->Value() && !Contains(*offer.BoughtProducts, EIapProduct::NoAds))
        offer.BoughtProducts->push_back(EIapProduct::NoAds);
    return *this;
}

// Last repair step for a loaded profile: it replaces absent parts, so that code reading them finds
// an object.
IGameProfileBuilder& GameProfileBuilder::OnAfterDeserialize() {
    GameProfile& p = Profile();
    if (!p.Tutorial) {
        // A profile without a tutorial part predates the first steps' hints: skip them.
        p.Tutorial = std::make_shared<TutorialProfile>();
        p.Tutorial->IsMoved = true;
        p.Tutorial->IsFirstMowed = true;
        p.Tutorial->IsFirstBoostersSpawned = true;
    }
    // The analytics read their part at any time, so an unreadable one starts again from zero.
    if (!p.Analitics) p.Analitics = std::make_shared<AnaliticsProfile>();
    if (!p.Offer) p.Offer = std::make_shared<OfferProfile>();
    if (!p.Shop) p.Shop = std::make_shared<ShopProfile>();
    if (!p.Shop->SkinPurchasedEvent)
        p.Shop->SkinPurchasedEvent = std::make_shared<engine::rx::ReactiveCommand<ESkin>>();
    // Corrected before the copy below, so the active avatar never becomes None here.
    if (p.StartAvatar == EAvatar::None) p.StartAvatar = EAvatar::Driver;
    // A loaded game always starts in the start avatar.
    p.AcitveAvatar.SetValue(p.StartAvatar);
    return *this;
}

std::shared_ptr<GameProfile> GameProfileBuilder::GetProfile() {
    // The move empties _profile, so later steps cannot touch a profile that has been handed over.
    return std::move(_profile);
}

}  // namespace game
