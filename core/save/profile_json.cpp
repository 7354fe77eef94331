/*
 * Converts the structured parts of a profile to compact JSON texts and back. Writing goes straight
 * from the live objects through one Writer into the caller's string; reading parses the whole text
 * into a tree and copies members by name into freshly made objects. The maps share WriteWrapper
 * and ReadWrapper and differ in how a single value is written or read, so a writer and its reader
 * must agree on that shape. Offers and shops also run their own hooks, before writing and after
 * reading.
 */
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

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace game::profile_json {

namespace {

// Members keep their declared order in the text.
using Json = nlohmann::ordered_json;

// Malformed or empty text already throws inside parse(). The object check is separate because
// find() on a non-object just returns end(), so a text such as [1] would otherwise read as a part
// with every member missing.
Json Parse(std::string_view text) {
    Json json = Json::parse(text);
    if (!json.is_object()) throw std::runtime_error("the stored text is not a JSON object");
    return json;
}

// These numbers are the stored form, so renumbering an enumeration changes what existing saves
// mean.
template <typename E>
int Number(E value) {
    return static_cast<int>(value);
}

// Floats go out in their shortest form ("0.1", not 0.10000000149011612).
double ShortFloat(float value) {
    char text[64];
    // One char is held back for the terminator that strtod needs; out points just past the last
    // char written.
    const auto written = fmt::format_to_n(text, sizeof text - 1, "{}", value);
    *written.out = '\0';
    // The result is the double nearest to the short text, so Writer::Double prints that same short
    // text again. A NaN or infinity survives the trip and is handled there.
    return std::strtod(text, nullptr);
}

// Compact JSON appended to a reused text, byte for byte as nlohmann's dump() writes it, so a
// save builds its parts without a document tree.
class Writer {
public:
    // Clearing here means one Writer per text: a second one on the same string would erase what
    // the first wrote. Nested values therefore receive the existing Writer by reference.
    explicit Writer(std::string& out) : _out(out) { _out.clear(); }

    // '{' or '['.
    void Open(char bracket) {
        Separate();
        _out += bracket;
        // The first child of the new bracket must not get a comma.
        _comma = false;
    }
    // No Separate() here, so a closing bracket never gets a comma before it. The closed container
    // then counts as a finished value, and a following sibling does get one.
    void Close(char bracket) {
        _out += bracket;
        _comma = true;
    }
    // Member names are the format's own: plain ASCII, nothing to escape.
    void Name(std::string_view name) {
        Separate();
        _out += '"';
        _out += name;
        _out += "\":";
        // The value after the colon belongs to this name, so its own Separate() must add nothing;
        // that call then sets the flag again for the next name.
        _comma = false;
    }
    void Int(std::int64_t value) {
        Separate();
        // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars cannot
        // run out of room.
        char text[24];
        const char* end = std::to_chars(text, text + sizeof text, value).ptr;
        _out.append(text, static_cast<std::size_t>(end - text));
    }
    void Bool(bool value) {
        Separate();
        _out += value ? "true" : "false";
    }
    void Double(double value) {
        Separate();
        // JSON has no NaN or infinity; null is what dump() writes for them too.
        if (!std::isfinite(value)) {
            _out += "null";
            return;
        }
        char text[64];
        // This is the routine dump() itself uses, which keeps the text identical: 2 becomes 2.0,
        // not 2. It sits in the library's detail namespace, so recheck it when the library is
        // upgraded.
        const char* end = nlohmann::detail::to_chars(text, text + sizeof text, value);
        _out.append(text, static_cast<std::size_t>(end - text));
    }
    void Member(std::string_view name, int value) {
        Name(name);
        Int(value);
    }
    // A bool matches this overload exactly, so a flag goes out as true or false and not as 1 or 0.
    void Member(std::string_view name, bool value) {
        Name(name);
        Bool(value);
    }
    // {"value":x}
    void Observable(int value) {
        // After Name("Stars"), Observable(3) appends {"value":3} and leaves the comma flag set for
        // the next member.
        Open('{');
        Member("value", value);
        Close('}');
    }
    void Observable(bool value) {
        Open('{');
        Member("value", value);
        Close('}');
    }

private:
    // Called before every name, value and opening bracket. For [1,2] the bracket clears the flag,
    // 1 goes out bare and sets it, and 2 finds it set and puts the comma first.
    void Separate() {
        if (_comma) _out += ',';
        _comma = true;
    }

    // The caller's string, not owned; it must outlive the Writer.
    std::string& _out;
    // True when a finished value precedes the current position. One flag is enough for any nesting
    // depth, because Open clears it for the inner level and Close sets it for the outer one.
    bool _comma = false;
};

// The pointer refers into the parsed tree and is valid only while that tree lives. A member that
// is present but holds JSON null still gives a pointer, not nullptr.
const Json* Member(const Json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// A missing member leaves target untouched, so the defaults of the new object show through. A
// present one must convert: a string where a number belongs throws.
template <typename T>
void Read(const Json& object, const char* name, T& target) {
    if (const Json* member = Member(object, name)) target = member->get<T>();
}

// The counterpart of Number(): the value is read as an int and cast back to the enumeration.
template <typename E>
void ReadEnum(const Json& object, const char* name, E& target) {
    if (const Json* member = Member(object, name)) target = static_cast<E>(member->get<int>());
}

// An observable's object; a missing "value" keeps the property's current value.
template <typename T>
T ObservableValue(const Json& json, T fallback) {
    // Without this check a bare number, as in "Stars":3, would have no "value" to find and would
    // quietly read as the fallback.
    if (!json.is_object()) throw std::runtime_error("an observable value is not an object");
    auto it = json.find("value");
    return it == json.end() ? fallback : it->template get<T>();
}

// For a property held directly in the part: its present value serves as the fallback, so {} sets
// it to what it already was.
template <typename T>
void ReadObservable(const Json& object, const char* name, engine::rx::ReactiveProperty<T>& target) {
    if (const Json* member = Member(object, name)) target.SetValue(ObservableValue<T>(*member, target.Value()));
}

// For a property behind a pointer that may be null. A missing member leaves the pointer as it is,
// null included, which matches a writer that leaves out null properties.
template <typename T>
void ReadObservable(const Json& object, const char* name, std::shared_ptr<engine::rx::ReactiveProperty<T>>& target) {
    const Json* member = Member(object, name);
    if (!member) return;
    T value = ObservableValue<T>(*member, target ? target->Value() : T{});
    if (target) {
        // An existing property is updated in place, so others sharing the pointer see the value; a
        // new one is made only when there was none.
        target->SetValue(value);
    } else {
        target = std::make_shared<engine::rx::ReactiveProperty<T>>(value);
    }
}

// A map wrapper's two arrays; a missing array reads as empty.
template <typename K, typename V, typename F>
SerializableDictionary<K, V> ReadWrapper(const Json& json, F readValue) {
    SerializableDictionary<K, V> wrapper;
    // get_ref throws when the member is not an array. Iterating the value directly would treat a
    // lone number as a list of one and hide the damage.
    if (const Json* keys = Member(json, "Keys"))
        for (const Json& key : keys->get_ref<const Json::array_t&>())
            wrapper.Keys.push_back(static_cast<K>(key.get<int>()));
    // Values are matched to keys by position, so both arrays are read in text order; the two
    // lengths are not compared here.
    if (const Json* values = Member(json, "Values"))
        for (const Json& value : values->get_ref<const Json::array_t&>()) wrapper.Values.push_back(readValue(value));
    return wrapper;
}

// A map as its two parallel arrays.
template <typename Map, typename F>
void WriteWrapper(std::string& out, const Map& map, F writeValue) {
    // Two passes over the same std::map visit the entries in the same key order, so the n-th value
    // belongs to the n-th key. With observable values, {1:5, 3:0} becomes
    // {"Keys":[1,3],"Values":[{"value":5},{"value":0}]}. writeValue must write exactly one value
    // for each entry, even a null one, or the arrays fall out of step.
    Writer w(out);
    w.Open('{');
    w.Name("Keys");
    w.Open('[');
    for (const auto& entry : map) w.Int(Number(entry.first));
    w.Close(']');
    w.Name("Values");
    w.Open('[');
    for (const auto& entry : map) writeValue(w, entry.second);
    w.Close(']');
    w.Close('}');
}

int ReadPlainInt(const Json& json) {
    return json.get<int>();
}

// An object without "value" counts as 0, since no property exists yet to supply a fallback.
int ReadObservableInt(const Json& json) {
    return ObservableValue<int>(json, 0);
}

}  // namespace

// --- Levels

void WriteLevels(const std::vector<std::shared_ptr<LevelProfile>>& levels, std::string& out) {
    // A level is identified by its position alone, so a null entry must still be written to keep
    // the later ones in place.
    Writer w(out);
    w.Open('{');
    w.Name("Items");
    w.Open('[');
    for (const auto& level : levels) {
        w.Open('{');
        // The placeholder at index 0 goes out as a locked entry without stars.
        w.Name("Unlocked");
        w.Observable(level ? level->Unlocked.Value() : false);
        w.Name("Stars");
        w.Observable(level ? level->Stars.Value() : 0);
        w.Close('}');
    }
    w.Close(']');
    w.Close('}');
}

std::vector<std::shared_ptr<LevelProfile>> ReadLevels(std::string_view text) {
    Json json = Parse(text);
    SerializableList<std::shared_ptr<LevelProfile>> wrapper;
    if (const Json* items = Member(json, "Items")) {
        for (const Json& item : items->get_ref<const Json::array_t&>()) {
            // A non-object entry would otherwise pass as a level with both members missing.
            if (!item.is_object()) throw std::runtime_error("a level entry is not an object");
            // Starts from a level built with false; the members found in the text then overwrite
            // its properties.
            auto level = std::make_shared<LevelProfile>(false);
            ReadObservable(item, "Unlocked", level->Unlocked);
            ReadObservable(item, "Stars", level->Stars);
            level->Progress = nullptr;  // not stored: made when the island becomes current
            wrapper.Items.push_back(std::move(level));
        }
    }
    // Whatever the text holds at index 0 is dropped, though it had to parse like the others. An
    // empty list stays empty and gains no placeholder.
    if (!wrapper.Items.empty()) wrapper.Items[0] = nullptr;
    // A member of a local is not moved implicitly on return, so without std::move the vector would
    // be copied.
    return std::move(wrapper.Items);
}

// --- Maps

void WriteUpgrades(const std::map<EUpgrade, IntProperty>& upgrades, std::string& out) {
    // A null property is written as {"value":0} and not skipped, which keeps both arrays the same
    // length.
    WriteWrapper(out, upgrades, [](Writer& w, const IntProperty& value) { w.Observable(value ? value->Value() : 0); });
}

std::map<EUpgrade, IntProperty> ReadUpgrades(std::string_view text) {
    // The values are collected as plain ints first; ToReactiveDictionary turns them into the map
    // of properties.
    return ReadWrapper<EUpgrade, int>(Parse(text), ReadObservableInt).ToReactiveDictionary();
}

void WriteBuildings(const std::map<EBuilding, std::shared_ptr<BuildingProfile>>& buildings, std::string& out) {
    // Each value is a whole object of four observables, written through the same Writer so commas
    // between buildings come out right.
    WriteWrapper(out, buildings, [](Writer& w, const std::shared_ptr<BuildingProfile>& building) {
        w.Open('{');
        // A missing entry goes out as a building not bought.
        w.Name("IsBought");
        w.Observable(building ? building->IsBought.Value() : false);
        w.Name("RemainToBuy");
        w.Observable(building ? building->RemainToBuy.Value() : 0);
        w.Name("CrudeAmount");
        w.Observable(building ? building->CrudeAmount.Value() : 0);
        w.Name("ProductAmount");
        w.Observable(building ? building->ProductAmount.Value() : 0);
        w.Close('}');
    });
}

std::map<EBuilding, std::shared_ptr<BuildingProfile>> ReadBuildings(std::string_view text) {
    auto wrapper = ReadWrapper<EBuilding, std::shared_ptr<BuildingProfile>>(Parse(text), [](const Json& json) {
        // Same reason as for levels: a bare number would otherwise give a building made only of
        // defaults.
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

void WriteMarketContent(const std::map<EGoods, IntProperty>& content, std::string& out) {
    // Unlike upgrades, these properties are stored as bare numbers: "Values":[7], not
    // "Values":[{"value":7}]. The reader must use ReadPlainInt to match, because each of the two
    // int readers throws on the other's shape.
    WriteWrapper(out, content, [](Writer& w, const IntProperty& value) { w.Int(value ? value->Value() : 0); });
}

std::map<EGoods, IntProperty> ReadMarketContent(std::string_view text) {
    return ReadWrapper<EGoods, int>(Parse(text), ReadPlainInt).ToReactiveDictionary();
}

void WriteGoodsCounts(const std::map<EGoods, int>& content, std::string& out) {
    WriteWrapper(out, content, [](Writer& w, int value) { w.Int(value); });
}

std::map<EGoods, int> ReadGoodsCounts(std::string_view text) {
    // The text has the same shape as the market content, but the result holds plain ints, hence
    // ToDictionary.
    return ReadWrapper<EGoods, int>(Parse(text), ReadPlainInt).ToDictionary();
}

void WriteSpawnedHays(const std::map<EGrass, int>& hays, std::string& out) {
    WriteWrapper(out, hays, [](Writer& w, int value) { w.Int(value); });
}

std::map<EGrass, int> ReadSpawnedHays(std::string_view text) {
    return ReadWrapper<EGrass, int>(Parse(text), ReadPlainInt).ToDictionary();
}

// --- Parts

void WriteTutorial(const TutorialProfile& t, std::string& out) {
    // The names here and in ReadTutorial must stay the same. A name changed on one side only
    // raises no error: the reader finds nothing and keeps the default.
    Writer w(out);
    w.Open('{');
    w.Member("ToUploadCount", t.ToUploadCount);
    w.Member("IdBoughtFirstUpgrade", t.IdBoughtFirstUpgrade);
    w.Member("IsFirstTravelComplete", t.IsFirstTravelComplete);
    w.Member("IsMoved", t.IsMoved);
    w.Member("IsFirstMowed", t.IsFirstMowed);
    w.Member("IsFirstBoostersSpawned", t.IsFirstBoostersSpawned);
    w.Member("MetaTutorStep", Number(t.MetaTutorStep));
    w.Close('}');
}

std::shared_ptr<TutorialProfile> ReadTutorial(std::string_view text) {
    Json json = Parse(text);
    // The new part supplies the values for members the text lacks, as with a save written before a
    // member existed.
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

void WriteAnalytics(const AnaliticsProfile& a, std::string& out) {
    Writer w(out);
    w.Open('{');
    w.Member("IsMowed", a.IsMowed);
    w.Member("IsMowedYellowGrass", a.IsMowedYellowGrass);
    w.Member("UseUnloadCounter", a.UseUnloadCounter);
    w.Member("IsFirstOpenUpgrade", a.IsFirstOpenUpgrade);
    w.Member("IsFirstOpenMap", a.IsFirstOpenMap);
    w.Member("IsFirstTravel", a.IsFirstTravel);
    w.Member("IsBoughtFirstUpgrade", a.IsBoughtFirstUpgrade);
    w.Member("IsFirstUsedUnload", a.IsFirstUsedUnload);
    w.Member("IsGetFirstFreeTrolley", a.IsGetFirstFreeTrolley);
    w.Member("GoodsSoldCounter", a.GoodsSoldCounter);
    w.Member("UseUpgradeCounter", a.UseUpgradeCounter);
    w.Member("IsFirstRunApp", a.IsFirstRunApp);
    w.Member("PaidTotalCents", a.PaidTotalCents);
    w.Member("StartedLevelNumber", a.StartedLevelNumber);
    // Member() has no overload for floating-point values, so the name and the number are written
    // separately.
    w.Name("LevelTimeSeconds");
    w.Double(ShortFloat(a.LevelTimeSeconds));
    w.Close('}');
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

void WriteOffer(OfferProfile& offer, std::string& out) {
    // The hook must come before StoredBoosts() is read, so that the list written is the one it
    // leaves. It is also why a writer takes the part by non-const reference.
    offer.OnBeforeSerialize();
    Writer w(out);
    w.Open('{');
    w.Name("_boosts");
    w.Open('[');
    for (EBoost boost : offer.StoredBoosts()) w.Int(Number(boost));
    w.Close(']');
    // A null property leaves out the whole member, so the reader keeps the new offer's own pointer
    // instead of inventing a false.
    auto product = [&w](const char* name, const std::shared_ptr<engine::rx::ReactiveProperty<bool>>& property) {
        if (!property) return;
        w.Name(name);
        w.Observable(property->Value());
    };
    product("NoAdsProduct", offer.NoAdsProduct);
    product("FreeTrolleyProduct", offer.FreeTrolleyProduct);
    product("CyberOfferProduct", offer.CyberOfferProduct);
    w.Name("BoughtProducts");
    w.Open('[');
    // An unset list and an empty one both go out as [], so an unset list comes back as set but
    // empty.
    if (offer.BoughtProducts)
        for (EIapProduct bought : *offer.BoughtProducts) w.Int(Number(bought));
    w.Close(']');
    w.Member("NoAds", offer.NoAds);
    w.Member("FreeTrolley", offer.FreeTrolley);
    w.Member("CyberOffer", offer.CyberOffer);
    w.Close('}');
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
        // The list is set even when the array is empty; without the member it stays as the new
        // offer has it.
        offer->BoughtProducts.emplace();
        for (const Json& product : bought->get_ref<const Json::array_t&>())
            offer->BoughtProducts->push_back(static_cast<EIapProduct>(product.get<int>()));
    }
    Read(json, "NoAds", offer->NoAds);
    Read(json, "FreeTrolley", offer->FreeTrolley);
    Read(json, "CyberOffer", offer->CyberOffer);
    // Runs last, once the stored boosts and all other members are in place for it to work from.
    offer->OnAfterDeserialize();
    return offer;
}

void WriteShop(ShopProfile& shop, std::string& out) {
    // As with the offer, the hook runs before the stored skins are read below.
    shop.OnBeforeSerialize();
    Writer w(out);
    w.Open('{');
    w.Member("TempSkin", Number(shop.TempSkin));
    w.Name("_skinsInfo");
    w.Open('[');
    for (const SkinPurchasedPair& pair : shop.StoredSkinsInfo()) {
        w.Open('{');
        w.Member("Skin", Number(pair.Skin));
        w.Member("IsPurchased", pair.IsPurchased);
        w.Close('}');
    }
    w.Close(']');
    w.Close('}');
}

std::shared_ptr<ShopProfile> ReadShop(std::string_view text) {
    Json json = Parse(text);
    auto shop = std::make_shared<ShopProfile>();
    ReadEnum(json, "TempSkin", shop->TempSkin);
    const Json* skins = Member(json, "_skinsInfo");
    // Only a missing member takes the else branch. An empty array lands here, adds no pairs, and
    // so does not fall back to the new part's ownership.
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
    // Needed on both paths, and only after the stored list has been filled by the loop or by the
    // write hook.
    shop->OnAfterDeserialize();
    return shop;
}

// --- The same texts as new strings

std::string WriteLevels(const std::vector<std::shared_ptr<LevelProfile>>& levels) {
    // These forms start from a new string on each call, so repeated saves reuse storage only
    // through the two-argument forms.
    std::string text;
    WriteLevels(levels, text);
    return text;
}

std::string WriteUpgrades(const std::map<EUpgrade, IntProperty>& upgrades) {
    std::string text;
    WriteUpgrades(upgrades, text);
    return text;
}

std::string WriteBuildings(const std::map<EBuilding, std::shared_ptr<BuildingProfile>>& buildings) {
    std::string text;
    WriteBuildings(buildings, text);
    return text;
}

std::string WriteMarketContent(const std::map<EGoods, IntProperty>& content) {
    std::string text;
    WriteMarketContent(content, text);
    return text;
}

std::string WriteGoodsCounts(const std::map<EGoods, int>& content) {
    std::string text;
    WriteGoodsCounts(content, text);
    return text;
}

std::string WriteSpawnedHays(const std::map<EGrass, int>& hays) {
    std::string text;
    WriteSpawnedHays(hays, text);
    return text;
}

std::string WriteTutorial(const TutorialProfile& tutorial) {
    std::string text;
    WriteTutorial(tutorial, text);
    return text;
}

std::string WriteAnalytics(const AnaliticsProfile& analytics) {
    std::string text;
    WriteAnalytics(analytics, text);
    return text;
}

std::string WriteOffer(OfferProfile& offer) {
    std::string text;
    // The two-argument form already runs the write hook; calling it here as well would run it
    // twice.
    WriteOffer(offer, text);
    return text;
}

std::string WriteShop(ShopProfile& shop) {
    std::string text;
    // The write hook runs inside this call, as for the offer.
    WriteShop(shop, text);
    return text;
}

}  // namespace game::profile_json
