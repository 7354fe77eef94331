#include "core/save/profile_json.h"

#include "core/profile/AnaliticsProfile.h"
#include "core/profile/BuildingProfile.h"
#include "core/profile/LevelProfile.h"
#include "core/profile/OfferProfile.h"
#include "core/profile/ShopProfile.h"
#include "core/profile/TutorialProfile.h"
#include "core/save/SerializableDictionary.h"
#include "core/save/SerializableList.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace game::profile_json {

namespace {

// Members keep their declared order in the text.
using Json = nlohmann::ordered_json;

Json Parse(std::string_view text) {
    Json json = Json::parse(text);
    if (!json.is_object()) throw std::runtime_error("the stored text is not a JSON object");
    return json;
}

template <typename E>
int Number(E value) {
    return static_cast<int>(value);
}

// Floats go out in their shortest form ("0.1", not 0.10000000149011612).
double ShortFloat(float value) {
    return std::stod(fmt::format("{}", value));
}

template <typename T>
Json Observable(const engine::rx::ReactiveProperty<T>& property) {
    Json json = Json::object();
    json["value"] = property.Value();
    return json;
}

template <typename T>
Json Observable(const std::shared_ptr<engine::rx::ReactiveProperty<T>>& property) {
    return Observable(*property);
}

const Json* Member(const Json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

template <typename T>
void Read(const Json& object, const char* name, T& target) {
    if (const Json* member = Member(object, name)) target = member->get<T>();
}

template <typename E>
void ReadEnum(const Json& object, const char* name, E& target) {
    if (const Json* member = Member(object, name)) target = static_cast<E>(member->get<int>());
}

// An observable's object; a missing "value" keeps the property's current value.
template <typename T>
T ObservableValue(const Json& json, T fallback) {
    if (!json.is_object()) throw std::runtime_error("an observable value is not an object");
    auto it = json.find("value");
    return it == json.end() ? fallback : it->template get<T>();
}

template <typename T>
void ReadObservable(const Json& object, const char* name, engine::rx::ReactiveProperty<T>& target) {
    if (const Json* member = Member(object, name)) target.SetValue(ObservableValue<T>(*member, target.Value()));
}

template <typename T>
void ReadObservable(const Json& object, const char* name, std::shared_ptr<engine::rx::ReactiveProperty<T>>& target) {
    const Json* member = Member(object, name);
    if (!member) return;
    T value = ObservableValue<T>(*member, target ? target->Value() : T{});
    if (target) {
        target->SetValue(value);
    } else {
        target = std::make_shared<engine::rx::ReactiveProperty<T>>(value);
    }
}

// A map wrapper's two arrays; a missing array reads as empty.
template <typename K, typename V, typename F>
SerializableDictionary<K, V> ReadWrapper(const Json& json, F readValue) {
    SerializableDictionary<K, V> wrapper;
    if (const Json* keys = Member(json, "Keys"))
        for (const Json& key : keys->get_ref<const Json::array_t&>())
            wrapper.Keys.push_back(static_cast<K>(key.get<int>()));
    if (const Json* values = Member(json, "Values"))
        for (const Json& value : values->get_ref<const Json::array_t&>()) wrapper.Values.push_back(readValue(value));
    return wrapper;
}

template <typename K, typename V, typename F>
Json WriteWrapper(const SerializableDictionary<K, V>& wrapper, F writeValue) {
    Json keys = Json::array();
    Json values = Json::array();
    for (const K& key : wrapper.Keys) keys.push_back(Number(key));
    for (const V& value : wrapper.Values) values.push_back(writeValue(value));
    Json json = Json::object();
    json["Keys"] = std::move(keys);
    json["Values"] = std::move(values);
    return json;
}

Json PlainInt(int value) {
    return value;
}

int ReadPlainInt(const Json& json) {
    return json.get<int>();
}

Json ObservableInt(int value) {
    Json json = Json::object();
    json["value"] = value;
    return json;
}

int ReadObservableInt(const Json& json) {
    return ObservableValue<int>(json, 0);
}

}  // namespace

// --- Levels

std::string WriteLevels(const std::vector<std::shared_ptr<LevelProfile>>& levels) {
    SerializableList<std::shared_ptr<LevelProfile>> wrapper(levels);
    Json items = Json::array();
    for (const auto& level : wrapper.Items) {
        Json item = Json::object();
        // The placeholder at index 0 goes out as a locked entry without stars.
        item["Unlocked"] = Json{{"value", level ? level->Unlocked.Value() : false}};
        item["Stars"] = Json{{"value", level ? level->Stars.Value() : 0}};
        items.push_back(std::move(item));
    }
    Json json = Json::object();
    json["Items"] = std::move(items);
    return json.dump();
}

std::vector<std::shared_ptr<LevelProfile>> ReadLevels(std::string_view text) {
    Json json = Parse(text);
    SerializableList<std::shared_ptr<LevelProfile>> wrapper;
    if (const Json* items = Member(json, "Items")) {
        for (const Json& item : items->get_ref<const Json::array_t&>()) {
            if (!item.is_object()) throw std::runtime_error("a level entry is not an object");
            auto level = std::make_shared<LevelProfile>(false);
            ReadObservable(item, "Unlocked", level->Unlocked);
            ReadObservable(item, "Stars", level->Stars);
            level->Progress = nullptr;  // not stored: made when the island becomes current
            wrapper.Items.push_back(std::move(level));
        }
    }
    if (!wrapper.Items.empty()) wrapper.Items[0] = nullptr;
    return std::move(wrapper.Items);
}

// --- Maps

std::string WriteUpgrades(const std::map<EUpgrade, IntProperty>& upgrades) {
    return WriteWrapper(SerializableDictionary<EUpgrade, int>(upgrades), ObservableInt).dump();
}

std::map<EUpgrade, IntProperty> ReadUpgrades(std::string_view text) {
    return ReadWrapper<EUpgrade, int>(Parse(text), ReadObservableInt).ToReactiveDictionary();
}

std::string WriteBuildings(const std::map<EBuilding, std::shared_ptr<BuildingProfile>>& buildings) {
    SerializableDictionary<EBuilding, std::shared_ptr<BuildingProfile>> wrapper(buildings);
    return WriteWrapper(wrapper,
                        [](const std::shared_ptr<BuildingProfile>& building) {
                            Json json = Json::object();
                            BuildingProfile fallback(false);
                            const BuildingProfile& b = building ? *building : fallback;
                            json["IsBought"] = Observable(b.IsBought);
                            json["RemainToBuy"] = Observable(b.RemainToBuy);
                            json["CrudeAmount"] = Observable(b.CrudeAmount);
                            json["ProductAmount"] = Observable(b.ProductAmount);
                            return json;
                        })
        .dump();
}

std::map<EBuilding, std::shared_ptr<BuildingProfile>> ReadBuildings(std::string_view text) {
    auto wrapper = ReadWrapper<EBuilding, std::shared_ptr<BuildingProfile>>(Parse(text), [](const Json& json) {
        if (!json.is_object()) throw std::runtime_error("a building entry is not an object");
        auto building = std::make_shared<BuildingProfile>(false);
        ReadObservable(json, "IsBought", building->IsBought);
        ReadObservable(json, "RemainToBuy", building->RemainToBuy);
        ReadObservable(json, "CrudeAmount", building->CrudeAmount);
        ReadObservable(json, "ProductAmount", building->ProductAmount);
        return building;
    });
    return wrapper.ToDictionary();
}

std::string WriteMarketContent(const std::map<EGoods, IntProperty>& content) {
    return WriteWrapper(SerializableDictionary<EGoods, int>(content), PlainInt).dump();
}

std::map<EGoods, IntProperty> ReadMarketContent(std::string_view text) {
    return ReadWrapper<EGoods, int>(Parse(text), ReadPlainInt).ToReactiveDictionary();
}

std::string WriteGoodsCounts(const std::map<EGoods, int>& content) {
    return WriteWrapper(SerializableDictionary<EGoods, int>(content), PlainInt).dump();
}

std::map<EGoods, int> ReadGoodsCounts(std::string_view text) {
    return ReadWrapper<EGoods, int>(Parse(text), ReadPlainInt).ToDictionary();
}

std::string WriteSpawnedHays(const std::map<EGrass, int>& hays) {
    return WriteWrapper(SerializableDictionary<EGrass, int>(hays), PlainInt).dump();
}

std::map<EGrass, int> ReadSpawnedHays(std::string_view text) {
    return ReadWrapper<EGrass, int>(Parse(text), ReadPlainInt).ToDictionary();
}

// --- Parts

std::string WriteTutorial(const TutorialProfile& t) {
    Json json = Json::object();
    json["ToUploadCount"] = t.ToUploadCount;
    json["IdBoughtFirstUpgrade"] = t.IdBoughtFirstUpgrade;
    json["IsFirstTravelComplete"] = t.IsFirstTravelComplete;
    json["IsMoved"] = t.IsMoved;
    json["IsFirstMowed"] = t.IsFirstMowed;
    json["IsFirstBoostersSpawned"] = t.IsFirstBoostersSpawned;
    json["MetaTutorStep"] = Number(t.MetaTutorStep);
    return json.dump();
}

std::shared_ptr<TutorialProfile> ReadTutorial(std::string_view text) {
    Json json = Parse(text);
    auto t = std::make_shared<TutorialProfile>();
    Read(json, "ToUploadCount", t->ToUploadCount);
    Read(json, "IdBoughtFirstUpgrade", t->IdBoughtFirstUpgrade);
    Read(json, "IsFirstTravelComplete", t->IsFirstTravelComplete);
    Read(json, "IsMoved", t->IsMoved);
    Read(json, "IsFirstMowed", t->IsFirstMowed);
    Read(json, "IsFirstBoostersSpawned", t->IsFirstBoostersSpawned);
    ReadEnum(json, "MetaTutorStep", t->MetaTutorStep);
    return t;
}

std::string WriteAnalytics(const AnaliticsProfile& a) {
    Json json = Json::object();
    json["IsMowed"] = a.IsMowed;
    json["IsMowedYellowGrass"] = a.IsMowedYellowGrass;
    json["UseUnloadCounter"] = a.UseUnloadCounter;
    json["IsFirstOpenUpgrade"] = a.IsFirstOpenUpgrade;
    json["IsFirstOpenMap"] = a.IsFirstOpenMap;
    json["IsFirstTravel"] = a.IsFirstTravel;
    json["IsBoughtFirstUpgrade"] = a.IsBoughtFirstUpgrade;
    json["IsFirstUsedUnload"] = a.IsFirstUsedUnload;
    json["IsGetFirstFreeTrolley"] = a.IsGetFirstFreeTrolley;
    json["GoodsSoldCounter"] = a.GoodsSoldCounter;
    json["UseUpgradeCounter"] = a.UseUpgradeCounter;
    json["IsFirstRunApp"] = a.IsFirstRunApp;
    json["PaidTotalCents"] = a.PaidTotalCents;
    json["StartedLevelNumber"] = a.StartedLevelNumber;
    json["LevelTimeSeconds"] = ShortFloat(a.LevelTimeSeconds);
    return json.dump();
}

std::shared_ptr<AnaliticsProfile> ReadAnalytics(std::string_view text) {
    Json json = Parse(text);
    auto a = std::make_shared<AnaliticsProfile>();
    Read(json, "IsMowed", a->IsMowed);
    Read(json, "IsMowedYellowGrass", a->IsMowedYellowGrass);
    Read(json, "UseUnloadCounter", a->UseUnloadCounter);
    Read(json, "IsFirstOpenUpgrade", a->IsFirstOpenUpgrade);
    Read(json, "IsFirstOpenMap", a->IsFirstOpenMap);
    Read(json, "IsFirstTravel", a->IsFirstTravel);
    Read(json, "IsBoughtFirstUpgrade", a->IsBoughtFirstUpgrade);
    Read(json, "IsFirstUsedUnload", a->IsFirstUsedUnload);
    Read(json, "IsGetFirstFreeTrolley", a->IsGetFirstFreeTrolley);
    Read(json, "GoodsSoldCounter", a->GoodsSoldCounter);
    Read(json, "UseUpgradeCounter", a->UseUpgradeCounter);
    Read(json, "IsFirstRunApp", a->IsFirstRunApp);
    Read(json, "PaidTotalCents", a->PaidTotalCents);
    Read(json, "StartedLevelNumber", a->StartedLevelNumber);
    Read(json, "LevelTimeSeconds", a->LevelTimeSeconds);
    return a;
}

std::string WriteOffer(OfferProfile& offer) {
    offer.OnBeforeSerialize();
    Json json = Json::object();
    Json boosts = Json::array();
    for (EBoost boost : offer.StoredBoosts()) boosts.push_back(Number(boost));
    json["_boosts"] = std::move(boosts);
    if (offer.NoAdsProduct) json["NoAdsProduct"] = Observable(offer.NoAdsProduct);
    if (offer.FreeTrolleyProduct) json["FreeTrolleyProduct"] = Observable(offer.FreeTrolleyProduct);
    if (offer.CyberOfferProduct) json["CyberOfferProduct"] = Observable(offer.CyberOfferProduct);
    Json bought = Json::array();
    if (offer.BoughtProducts)
        for (EIapProduct product : *offer.BoughtProducts) bought.push_back(Number(product));
    json["BoughtProducts"] = std::move(bought);
    json["NoAds"] = offer.NoAds;
    json["FreeTrolley"] = offer.FreeTrolley;
    json["CyberOffer"] = offer.CyberOffer;
    return json.dump();
}

std::shared_ptr<OfferProfile> ReadOffer(std::string_view text) {
    Json json = Parse(text);
    auto offer = std::make_shared<OfferProfile>();
    if (const Json* boosts = Member(json, "_boosts"))
        for (const Json& boost : boosts->get_ref<const Json::array_t&>())
            offer->StoredBoosts().push_back(static_cast<EBoost>(boost.get<int>()));
    ReadObservable(json, "NoAdsProduct", offer->NoAdsProduct);
    ReadObservable(json, "FreeTrolleyProduct", offer->FreeTrolleyProduct);
    ReadObservable(json, "CyberOfferProduct", offer->CyberOfferProduct);
    if (const Json* bought = Member(json, "BoughtProducts")) {
        offer->BoughtProducts.emplace();
        for (const Json& product : bought->get_ref<const Json::array_t&>())
            offer->BoughtProducts->push_back(static_cast<EIapProduct>(product.get<int>()));
    }
    Read(json, "NoAds", offer->NoAds);
    Read(json, "FreeTrolley", offer->FreeTrolley);
    Read(json, "CyberOffer", offer->CyberOffer);
    offer->OnAfterDeserialize();
    return offer;
}

std::string WriteShop(ShopProfile& shop) {
    shop.OnBeforeSerialize();
    Json json = Json::object();
    json["TempSkin"] = Number(shop.TempSkin);
    Json skins = Json::array();
    for (const SkinPurchasedPair& pair : shop.StoredSkinsInfo()) {
        Json item = Json::object();
        item["Skin"] = Number(pair.Skin);
        item["IsPurchased"] = pair.IsPurchased;
        skins.push_back(std::move(item));
    }
    json["_skinsInfo"] = std::move(skins);
    return json.dump();
}

std::shared_ptr<ShopProfile> ReadShop(std::string_view text) {
    Json json = Parse(text);
    auto shop = std::make_shared<ShopProfile>();
    ReadEnum(json, "TempSkin", shop->TempSkin);
    const Json* skins = Member(json, "_skinsInfo");
    if (skins) {
        for (const Json& item : skins->get_ref<const Json::array_t&>()) {
            if (!item.is_object()) throw std::runtime_error("a skin entry is not an object");
            SkinPurchasedPair pair;
            ReadEnum(item, "Skin", pair.Skin);
            Read(item, "IsPurchased", pair.IsPurchased);
            shop->StoredSkinsInfo().push_back(pair);
        }
    } else {
        // A text without the member keeps a new part's ownership.
        shop->OnBeforeSerialize();
    }
    shop->OnAfterDeserialize();
    return shop;
}

}  // namespace game::profile_json
