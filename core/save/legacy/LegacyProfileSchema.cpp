/*
 * Converts between the object tree of the old serialized save file and a GameProfile, and decides
 * which class names such a file may contain. Reading starts at the root object, follows references
 * by id and checks kinds, class names and number ranges on the way; a mismatch throws WrongShape,
 * which ProfileFromTree turns into an error text and a null result. Writing goes the other way:
 * Builder numbers objects as it creates them and fills one shared tree, root first. Both
 * directions must agree on member names and on how enumerations, lists, dictionaries and
 * observable values are laid out as objects.
 */
#include "core/save/legacy/LegacyProfileSchema.h"

#include "core/profile/GameProfile.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

namespace game::legacy {

namespace {

// --- Class names

constexpr std::string_view kProfileClasses[] = {"GameProfile",     "LevelProfile",     "BuildingProfile",
                                                "TutorialProfile", "AnaliticsProfile", "OfferProfile",
                                                "ShopProfile",     "SkinPurchasedPair"};
// These are compared with the short name, so an enumeration is recognised in whatever namespace it
// stands. A new enumeration in the profile needs an entry here and the same text in the Reader and
// Builder calls that use it.
constexpr std::string_view kEnumerations[] = {"EUpgrade", "EBuilding", "EGoods",      "EGrass",        "ESkin",
                                              "EAvatar",  "EBoost",    "EIapProduct", "EMetaTutorStep"};
// The trailing dot is part of the prefix, so that KindOfBase can search for a further dot right
// after it.
constexpr std::string_view kGenericNamespace = "System.Collections.Generic.";
// Type arguments may also be the runtime's plain value types.
constexpr std::string_view kSystemValues[] = {"System.Boolean", "System.Byte",   "System.SByte",  "System.Char",
                                              "System.Int16",   "System.UInt16", "System.Int32",  "System.UInt32",
                                              "System.Int64",   "System.UInt64", "System.Single", "System.Double",
                                              "System.String"};

// None means the name is refused. A kind can cover several classes: the eight profile classes are
// all Profile, so code that needs a particular one must compare the short name as well, as ClassOf
// does.
enum class Kind { None, Profile, Enumeration, List, Dictionary, HashSet, Pair, Comparer, Property, Collection };

// The size test has to come first: for a shorter s the unsigned subtraction would wrap and substr
// would throw.
bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

template <std::size_t N>
bool OneOf(std::string_view s, const std::string_view (&list)[N]) {
    return std::find(std::begin(list), std::end(list), s) != std::end(list);
}

// "Game.Profiles.OfferProfile" gives "OfferProfile", and a nested "Outer+EBoost" gives "EBoost".
// Type arguments must be cut off beforehand, or the last dot found would be one inside an argument
// or its library version.
std::string_view ShortName(std::string_view base) {
    const std::size_t cut = base.find_last_of(".+");
    return cut == std::string_view::npos ? base : base.substr(cut + 1);
}

// Expects the name without its type arguments. Game classes and observable wrappers are judged by
// short name alone, while the containers must also stand in the generic collections namespace,
// which is why that test sits between the two groups.
Kind KindOfBase(std::string_view base) {
    const std::string_view shortName = ShortName(base);
    if (OneOf(shortName, kProfileClasses)) return Kind::Profile;
    if (OneOf(shortName, kEnumerations)) return Kind::Enumeration;
    // The suffix match takes the generic "ReactiveProperty`1" as well as named variants without
    // type arguments, such as "IntReactiveProperty".
    if (EndsWith(shortName, "ReactiveProperty") || EndsWith(shortName, "ReactiveProperty`1")) return Kind::Property;
    if (EndsWith(shortName, "ReactiveCollection") || EndsWith(shortName, "ReactiveCollection`1"))
        return Kind::Collection;
    // The second condition refuses deeper namespaces: "System.Collections.Generic.Sub.List`1" has
    // another dot after the prefix and gives None, although its short name would match below.
    if (base.substr(0, kGenericNamespace.size()) != kGenericNamespace ||
        base.find('.', kGenericNamespace.size()) != std::string_view::npos)
        return Kind::None;
    if (shortName == "List`1") return Kind::List;
    if (shortName == "Dictionary`2") return Kind::Dictionary;
    if (shortName == "HashSet`1") return Kind::HashSet;
    if (shortName == "KeyValuePair`2") return Kind::Pair;
    // Comparers come in several classes with this ending, for example "EnumEqualityComparer`1",
    // the one Builder writes.
    if (EndsWith(shortName, "EqualityComparer`1")) return Kind::Comparer;
    return Kind::None;
}

// "Base" or "Base[[Argument, Library],[Argument, Library]]", every part on the list.
class NameCheck {
public:
    // Keeps a view and no copy, so the text must outlive the check.
    explicit NameCheck(std::string_view s) : _s(s) {}

    // The name must be used up to its end. "GameProfile]" parses as a good type that stops at
    // index 11 of 12, and is refused here for the leftover bracket.
    bool Check() { return Type(0, false) && _i == _s.size(); }

private:
    bool At(char c) const { return _i < _s.size() && _s[_i] == c; }

    // Reads one type at _i and leaves _i behind it. For
    // "System.Collections.Generic.List`1[[Game.EBoost, Lib]]" the base ends at the first bracket,
    // the second bracket opens an argument, the recursive call takes "Game.EBoost", the library is
    // skipped, and the two closing brackets end argument and list. The plain system values pass
    // only with argument set, so "System.Int32" is good inside a list but not as a class of its
    // own.
    bool Type(int depth, bool argument) {
        // Depths 0 to 8 are accepted; the limit keeps a deeply nested name from exhausting the
        // stack.
        if (depth > 8) return false;
        const std::size_t start = _i;
        while (_i < _s.size() && _s[_i] != '[' && _s[_i] != ']' && _s[_i] != ',') ++_i;
        const std::string_view base = _s.substr(start, _i - start);
        if (KindOfBase(base) == Kind::None && !(argument && OneOf(base, kSystemValues))) return false;
        if (!At('[')) return true;
        ++_i;
        for (;;) {
            if (!At('[')) return false;
            ++_i;
            if (!Type(depth + 1, true)) return false;
            // The library text may hold commas itself, as in "Lib, Version=1", so the skip runs to
            // the next bracket and doesn't stop at a comma.
            if (At(',')) {
                while (_i < _s.size() && _s[_i] != ']' && _s[_i] != '[') ++_i;  // the library
            }
            if (!At(']')) return false;
            ++_i;
            // A comma after a closed argument promises another one, so the loop goes back to
            // demand its opening bracket. "[[A, L],]" therefore fails.
            if (At(',')) {
                ++_i;
                continue;
            }
            if (!At(']')) return false;
            ++_i;
            return true;
        }
    }

    std::string_view _s;
    std::size_t _i = 0;
};

// Looks at the outer class only: a list of anything is List. A name without a bracket is used
// whole, because find then returns npos and substr takes the full length.
Kind KindOfClass(std::string_view name) {
    const std::size_t bracket = name.find('[');
    return KindOfBase(name.substr(0, bracket));
}

// --- Reading

class WrongShape : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "<X>k__BackingField" is the member X.
std::string_view MemberName(std::string_view recorded) {
    constexpr std::string_view suffix = ">k__BackingField";
    // The suffix has 16 characters, so "<Offer>k__BackingField" with its 22 gives substr(1, 5),
    // "Offer". The size test demands at least one character between the angle brackets; shorter
    // names are returned as they are.
    if (recorded.size() > suffix.size() + 1 && recorded.front() == '<' && EndsWith(recorded, suffix))
        return recorded.substr(1, recorded.size() - suffix.size() - 1);
    return recorded;
}

using IntProperty = engine::rx::ReactiveProperty<int>;
using BoolProperty = engine::rx::ReactiveProperty<bool>;

// Builds the profile by walking the tree from its root. The Value and Object pointers passed
// between the methods point into the tree, so it must outlive the reader and stay unchanged.
// Missing members keep the profile's own values, whereas a member of the wrong shape throws and
// ends the whole read.
class Reader {
public:
    explicit Reader(const Tree& tree) : _tree(tree) {}

    std::shared_ptr<GameProfile> Profile() {
        const Object& root = _tree.objects.at(_tree.root);
        // The kind alone isn't enough here: a file whose root is, say, a ShopProfile is of kind
        // Profile too, so the short name is compared as well.
        if (root.kind != Object::Kind::Class || KindOfClass(root.name) != Kind::Profile ||
            ShortName(root.name.substr(0, root.name.find('['))) != "GameProfile")
            throw WrongShape(fmt::format("the file holds {}, not a game profile",
                                         root.kind == Object::Kind::Class ? root.name : std::string("no class")));
        return ReadGameProfile(root);
    }

private:
    // The text is the subject followed by the complaint, for example "UsedSkin is null", so
    // callers pass the two halves of a sentence. Being noreturn, it lets callers use a pointer
    // after their null check without an else.
    [[noreturn]] static void Fail(std::string_view what, std::string_view why) {
        throw WrongShape(fmt::format("{} {}", what, why));
    }

    // The object a value refers to; null for a null value.
    const Object* Target(const Value& v, std::string_view what) {
        if (v.kind == Value::Kind::Null) return nullptr;
        if (v.kind != Value::Kind::Reference) Fail(what, "is a plain value where an object belongs");
        // Shared objects are read once per use: the budget keeps a graph of many paths finite.
        if (++_visits > 1u << 20) Fail(what, "takes more reading than any profile needs");
        // An id the tree lacks makes at throw std::out_of_range, which ProfileFromTree reports as
        // a missing object.
        return &_tree.objects.at(v.id);
    }

    // Null passes through as null and the caller decides what that means; a wrong class throws.
    // shortName narrows a kind with several classes: where EGoods is expected, an EBoost object is
    // also an Enumeration but still fails.
    const Object* ClassOf(const Value& v, Kind kind, std::string_view what, std::string_view shortName = {}) {
        const Object* o = Target(v, what);
        if (!o) return nullptr;
        if (o->kind != Object::Kind::Class || KindOfClass(o->name) != kind ||
            (!shortName.empty() && ShortName(o->name.substr(0, o->name.find('['))) != shortName))
            Fail(what, fmt::format("holds {}", o->kind == Object::Kind::Class ? o->name : std::string("no class")));
        return o;
    }

    // Finds a member by its plain name, whether the file recorded it as a field or as a property's
    // backing field. The first match wins. The search stops at the shorter of the two arrays, so a
    // name without a value counts as absent, which is null here and not an error.
    static const Value* Member(const Object& o, std::string_view name) {
        for (std::size_t i = 0; i < o.memberNames.size() && i < o.values.size(); ++i)
            if (MemberName(o.memberNames[i]) == name) return &o.values[i];
        return nullptr;
    }

    // Takes a whole number of whatever width the file used and checks it against the caller's
    // range, both ends included. Booleans, characters and reals are refused, not converted.
    static std::int64_t Integer(const Value& v, std::int64_t min, std::int64_t max, std::string_view what) {
        bool integral = false;
        if (v.kind == Value::Kind::Primitive) switch (v.type) {
                case PrimitiveType::Byte:
                case PrimitiveType::SByte:
                case PrimitiveType::Int16:
                case PrimitiveType::UInt16:
                case PrimitiveType::Int32:
                case PrimitiveType::UInt32:
                case PrimitiveType::Int64:
                    integral = true;
                    break;
                case PrimitiveType::UInt64:
                    // Large unsigned values appear as negative numbers in the signed field, so
                    // those above INT64_MAX are refused before the range test could mistake them
                    // for small ones.
                    integral = v.integer >= 0;
                    break;
                default:
                    break;
            }
        if (!integral) Fail(what, "is not a whole number");
        if (v.integer < min || v.integer > max) Fail(what, fmt::format("holds {}, out of range", v.integer));
        return v.integer;
    }

    // The range makes the cast lossless: 3000000000 stored as a 64-bit number fails and doesn't
    // wrap to a negative int.
    static int Int(const Value& v, std::string_view what) {
        return static_cast<int>(Integer(v, INT_MIN, INT_MAX, what));
    }

    static bool Bool(const Value& v, std::string_view what) {
        if (v.kind != Value::Kind::Primitive || v.type != PrimitiveType::Boolean) Fail(what, "is not a boolean");
        return v.integer != 0;
    }

    // Either floating type is accepted, and a double is narrowed to float. Whole numbers are
    // refused, so an integer in a real member fails the read.
    static float Real(const Value& v, std::string_view what) {
        if (v.kind != Value::Kind::Primitive || (v.type != PrimitiveType::Single && v.type != PrimitiveType::Double))
            Fail(what, "is not a number");
        return static_cast<float>(v.real);
    }

    // An enumeration is stored as a small object with the single member "value__", not as a bare
    // number. type must be its short name, so that a number from another enumeration can't slip in
    // under this member.
    int Enumeration(const Value& v, std::string_view type, std::string_view what) {
        const Object* o = ClassOf(v, Kind::Enumeration, what, type);
        // Unlike lists and parts, an enumeration has no null state, so a null reference here is
        // damage and not absence.
        if (!o) Fail(what, "is null");
        const Value* value = Member(*o, "value__");
        if (!value) Fail(what, "has no value");
        return Int(*value, what);
    }

    // E and type must name the same enumeration; the compiler can't check that the text fits the
    // template argument.
    template <typename E>
    E Enum(const Value& v, std::string_view type, std::string_view what) {
        return static_cast<E>(Enumeration(v, type, what));
    }

    // The observable wrapper's "value"; nothing for a null wrapper.
    const Value* Observable(const Value& v, std::string_view what) {
        const Object* o = ClassOf(v, Kind::Property, what);
        if (!o) return nullptr;
        const Value* value = Member(*o, "value");
        // A wrapper that lacks its value is damage and throws, unlike a null wrapper, for which
        // Property keeps the target's value and NewProperty gives a null pointer.
        if (!value) Fail(what, "has no value");
        return value;
    }

    // Null stands for a null array. List then allows a size of 0 only, and Dictionary and HashSet
    // take it as empty.
    const Object* Array(const Value& v, std::string_view what) {
        const Object* o = Target(v, what);
        if (o && o->kind != Object::Kind::Array) Fail(what, "is not an array");
        return o;
    }

    // A list's elements; nothing for a null list.
    std::optional<std::vector<const Value*>> List(const Value& v, std::string_view what) {
        const Object* o = ClassOf(v, Kind::List, what);
        if (!o) return std::nullopt;
        const Value* items = Member(*o, "_items");
        const Value* size = Member(*o, "_size");
        if (!items || !size) Fail(what, "lacks its items or size");
        const Object* array = Array(*items, what);
        // The array may be longer than the list, because it also holds the spare capacity: four
        // items with a size of 3 give the first three elements. A size of 5 would be out of range
        // and throws, so the loop below can't run past the array. With a null array the upper
        // bound is 0, and the loop never touches the pointer.
        const std::int64_t count = Integer(*size, 0, array ? static_cast<std::int64_t>(array->values.size()) : 0, what);
        std::vector<const Value*> out;
        for (std::int64_t i = 0; i < count; ++i) out.push_back(&array->values[static_cast<std::size_t>(i)]);
        return out;
    }

    // A dictionary's pairs (key, value) in stored order; nothing for a null dictionary.
    std::optional<std::vector<std::pair<const Value*, const Value*>>> Dictionary(const Value& v,
                                                                                 std::string_view what) {
        const Object* o = ClassOf(v, Kind::Dictionary, what);
        if (!o) return std::nullopt;
        std::vector<std::pair<const Value*, const Value*>> out;
        const Value* pairs = Member(*o, "KeyValuePairs");  // absent while the dictionary is empty
        const Object* array = pairs ? Array(*pairs, what) : nullptr;
        if (!array) return out;
        for (const Value& element : array->values) {
            const Object* pair = ClassOf(element, Kind::Pair, what);
            // Pairs are value types and can't be null in a sound file. The value inside a pair may
            // well be null, which is left to the caller.
            if (!pair) Fail(what, "holds a null pair");
            const Value* key = Member(*pair, "key");
            const Value* value = Member(*pair, "value");
            if (!key || !value) Fail(what, "holds a pair without key or value");
            out.emplace_back(key, value);
        }
        return out;
    }

    // Works like Dictionary, with "Elements" in place of the pairs: null set gives nothing, a set
    // without elements gives an empty vector. The elements are returned unread, for the caller to
    // convert.
    std::optional<std::vector<const Value*>> HashSet(const Value& v, std::string_view what) {
        const Object* o = ClassOf(v, Kind::HashSet, what);
        if (!o) return std::nullopt;
        std::vector<const Value*> out;
        const Value* elements = Member(*o, "Elements");  // absent while the set is empty
        if (const Object* array = elements ? Array(*elements, what) : nullptr)
            for (const Value& element : array->values) out.push_back(&element);
        return out;
    }

    // Keeps a null list apart from an empty one. BoughtProducts depends on that, since it stores
    // the optional as it comes.
    template <typename E>
    std::optional<std::vector<E>> EnumList(const Value& v, std::string_view type, std::string_view what) {
        auto items = List(v, what);
        if (!items) return std::nullopt;
        std::vector<E> out;
        for (const Value* item : *items) out.push_back(Enum<E>(*item, type, what));
        return out;
    }

    // Members of a part, each applied when the file has it.
    template <typename F>
    void With(const Object& o, std::string_view name, F&& apply) {
        // An absent member simply skips the call, which is how files with fewer members than the
        // profile stay readable.
        if (const Value* v = Member(o, name)) apply(*v);
    }

    // The target keeps its present value in two cases: the member is absent, or its wrapper is
    // null. Otherwise read converts the inner value, and the existing property object is updated
    // in place and not replaced.
    template <typename T, typename F>
    void Property(const Object& o, std::string_view name, engine::rx::ReactiveProperty<T>& target, F&& read) {
        With(o, name, [&](const Value& v) {
            if (const Value* inner = Observable(v, name)) target.SetValue(read(*inner));
        });
    }

    // For places where the profile holds pointers to properties, as in its lists and maps. There a
    // null wrapper has a counterpart, the null pointer, and is kept as such.
    template <typename T, typename F>
    std::shared_ptr<engine::rx::ReactiveProperty<T>> NewProperty(const Value& v, std::string_view what, F&& read) {
        const Value* inner = Observable(v, what);
        if (!inner) return nullptr;
        return std::make_shared<engine::rx::ReactiveProperty<T>>(read(*inner));
    }

    std::shared_ptr<GameProfile> ReadGameProfile(const Object& root) {
        auto p = std::make_shared<GameProfile>();
        // Parts the file lacks stay absent: the builder makes them as an old profile needs.
        p->Tutorial = nullptr;
        p->Analitics = nullptr;
        p->Offer = nullptr;
        p->Shop = nullptr;
        // Shared by many members, so its error text can't name the member at fault; readers of a
        // single member pass their own name instead.
        auto readInt = [](const Value& v) { return Int(v, "an integer value"); };
        Property(root, "LevelNumber", p->LevelNumber, readInt);
        Property(root, "MaxLevelReached", p->MaxLevelReached, readInt);
        // This balance is 64 bits wide. readInt would refuse an amount above 2147483647 and lose
        // the whole profile over it.
        Property(root, "SoftCurrency", p->SoftCurrency,
                 [](const Value& v) { return Integer(v, INT64_MIN, INT64_MAX, "SoftCurrency"); });
        Property(root, "HardCurrency", p->HardCurrency, readInt);
        // A null element is stored as a null pointer and not dropped, so that the later islands
        // keep their positions.
        With(root, "IslandsProgress", [&](const Value& v) {
            if (auto items = List(v, "IslandsProgress"))
                for (const Value* item : *items)
                    p->IslandsProgress.push_back(NewProperty<int>(*item, "IslandsProgress", readInt));
        });
        With(root, "Levels", [&](const Value& v) {
            // The position in this list is the island's number, so each stored element must yield
            // one entry here, in the same order.
            auto items = List(v, "Levels");
            if (!items) return;
            for (const Value* item : *items) {
                auto level = ReadLevel(*item);
                // Element 0 is the placeholder; a missing island would be taken for one later.
                if (!level && !p->Levels.empty()) {
                    // The size before the push is the index of the missing entry: with the
                    // placeholder and two islands already read, it is 3 and the text names island
                    // 3.
                    engine::Log::Warning("The old save file has no entry for island {}; it starts locked",
                                         p->Levels.size());
                    level = std::make_shared<LevelProfile>(false);
                    // Matches what ReadLevel does for a level that is present, so both kinds of
                    // entry look alike to later code.
                    level->Progress = nullptr;
                }
                p->Levels.push_back(std::move(level));
            }
        });
        // A key whose property is null stays in the map with a null pointer, as in MarketContent
        // below and unlike Buildings, which drops such entries. A repeated key takes its last
        // value.
        With(root, "Upgrades", [&](const Value& v) {
            if (auto pairs = Dictionary(v, "Upgrades"))
                for (auto [key, value] : *pairs)
                    p->Upgrades[Enum<EUpgrade>(*key, "EUpgrade", "Upgrades")] =
                        NewProperty<int>(*value, "Upgrades", readInt);
        });
        // A null reference and an absent member end the same way for these parts: the pointer is
        // null.
        With(root, "Tutorial", [&](const Value& v) { p->Tutorial = ReadTutorial(v); });
        With(root, "Analitics", [&](const Value& v) { p->Analitics = ReadAnalytics(v); });
        Property(root, "UpgradeCycle", p->UpgradeCycle, readInt);
        Property(root, "UsedSkin", p->UsedSkin, [&](const Value& v) { return Enum<ESkin>(v, "ESkin", "UsedSkin"); });
        With(root, "Offer", [&](const Value& v) { p->Offer = ReadOffer(v); });
        With(root, "Shop", [&](const Value& v) { p->Shop = ReadShop(v); });
        With(root, "StartAvatar", [&](const Value& v) { p->StartAvatar = Enum<EAvatar>(v, "EAvatar", "StartAvatar"); });
        // Member compares exact text, so the unusual spelling has to stay as it is, here and in
        // Builder; a corrected one would no longer find the stored member.
        Property(root, "AcitveAvatar", p->AcitveAvatar,
                 [&](const Value& v) { return Enum<EAvatar>(v, "EAvatar", "AcitveAvatar"); });
        With(root, "Buildings", [&](const Value& v) {
            if (auto pairs = Dictionary(v, "Buildings"))
                for (auto [key, value] : *pairs) {
                    // The key is converted before the building is looked at, so a damaged key
                    // fails the read even when its building is null.
                    const auto type = Enum<EBuilding>(*key, "EBuilding", "Buildings");
                    // A null entry would be taken for a building that exists: the repair adds it anew.
                    if (auto building = ReadBuilding(*value)) p->Buildings[type] = std::move(building);
                }
        });
        With(root, "MarketContent", [&](const Value& v) {
            if (auto pairs = Dictionary(v, "MarketContent"))
                for (auto [key, value] : *pairs)
                    p->MarketContent[Enum<EGoods>(*key, "EGoods", "MarketContent")] =
                        NewProperty<int>(*value, "MarketContent", readInt);
        });
        // The counts in this map and in SpawnedHays are plain integers, not observable ones. A
        // null value is therefore an error here, while MarketContent accepts it.
        With(root, "FarmerBackpackContent", [&](const Value& v) {
            if (auto pairs = Dictionary(v, "FarmerBackpackContent"))
                for (auto [key, value] : *pairs)
                    p->FarmerBackpackContent[Enum<EGoods>(*key, "EGoods", "FarmerBackpackContent")] =
                        Int(*value, "FarmerBackpackContent");
        });
        With(root, "SpawnedHays", [&](const Value& v) {
            if (auto pairs = Dictionary(v, "SpawnedHays"))
                for (auto [key, value] : *pairs)
                    p->SpawnedHays[Enum<EGrass>(*key, "EGrass", "SpawnedHays")] = Int(*value, "SpawnedHays");
        });
        With(root, "SavedLevel", [&](const Value& v) { p->SavedLevel = Int(v, "SavedLevel"); });
        Property(root, "WorldNumber", p->WorldNumber, readInt);
        // As for a stored profile: numbers counted from 1 below it take their first value.
        if (p->LevelNumber.Value() < 1) {
            // The message must come before SetValue, or it would report the replacement and not
            // the stored number. A stored 0 or -3 both end as 1.
            engine::Log::Warning("The old save file holds level {}; using 1", p->LevelNumber.Value());
            p->LevelNumber.SetValue(1);
        }
        if (p->WorldNumber.Value() < 1) {
            engine::Log::Warning("The old save file holds world {}; using 1", p->WorldNumber.Value());
            p->WorldNumber.SetValue(1);
        }
        return p;
    }

    // Null is returned for a null entry, and ReadGameProfile decides by position whether that is
    // the placeholder or a missing island.
    std::shared_ptr<LevelProfile> ReadLevel(const Value& v) {
        const Object* o = ClassOf(v, Kind::Profile, "Levels", "LevelProfile");
        if (!o) return nullptr;
        auto level = std::make_shared<LevelProfile>(false);
        level->Progress = nullptr;  // not stored
        Property(*o, "Unlocked", level->Unlocked, [](const Value& x) { return Bool(x, "Unlocked"); });
        Property(*o, "Stars", level->Stars, [](const Value& x) { return Int(x, "Stars"); });
        return level;
    }

    // Null tells the caller to leave the building out of the map. Members the file lacks keep the
    // values the constructor gave them.
    std::shared_ptr<BuildingProfile> ReadBuilding(const Value& v) {
        const Object* o = ClassOf(v, Kind::Profile, "Buildings", "BuildingProfile");
        if (!o) return nullptr;
        auto b = std::make_shared<BuildingProfile>(false);
        Property(*o, "IsBought", b->IsBought, [](const Value& x) { return Bool(x, "IsBought"); });
        Property(*o, "RemainToBuy", b->RemainToBuy, [](const Value& x) { return Int(x, "RemainToBuy"); });
        Property(*o, "CrudeAmount", b->CrudeAmount, [](const Value& x) { return Int(x, "CrudeAmount"); });
        Property(*o, "ProductAmount", b->ProductAmount, [](const Value& x) { return Int(x, "ProductAmount"); });
        return b;
    }

    // The members are plain values, read directly without an observable wrapper. As in Member's
    // other uses, the names must match the recorded spelling exactly, including
    // "IdBoughtFirstUpgrade".
    std::shared_ptr<TutorialProfile> ReadTutorial(const Value& v) {
        const Object* o = ClassOf(v, Kind::Profile, "Tutorial", "TutorialProfile");
        if (!o) return nullptr;
        auto t = std::make_shared<TutorialProfile>();
        With(*o, "ToUploadCount", [&](const Value& x) { t->ToUploadCount = Int(x, "ToUploadCount"); });
        With(*o, "IdBoughtFirstUpgrade",
             [&](const Value& x) { t->IdBoughtFirstUpgrade = Bool(x, "IdBoughtFirstUpgrade"); });
        With(*o, "IsFirstTravelComplete",
             [&](const Value& x) { t->IsFirstTravelComplete = Bool(x, "IsFirstTravelComplete"); });
        With(*o, "IsMoved", [&](const Value& x) { t->IsMoved = Bool(x, "IsMoved"); });
        With(*o, "IsFirstMowed", [&](const Value& x) { t->IsFirstMowed = Bool(x, "IsFirstMowed"); });
        With(*o, "IsFirstBoostersSpawned",
             [&](const Value& x) { t->IsFirstBoostersSpawned = Bool(x, "IsFirstBoostersSpawned"); });
        With(*o, "MetaTutorStep",
             [&](const Value& x) { t->MetaTutorStep = Enum<EMetaTutorStep>(x, "EMetaTutorStep", "MetaTutorStep"); });
        return t;
    }

    std::shared_ptr<AnaliticsProfile> ReadAnalytics(const Value& v) {
        const Object* o = ClassOf(v, Kind::Profile, "Analitics", "AnaliticsProfile");
        if (!o) return nullptr;
        auto a = std::make_shared<AnaliticsProfile>();
        // Each row ties a stored name to the field it fills. The pointers lead into the object
        // held by a, which lives until the loops are done. A new flag or counter needs a row here
        // and an Add in Builder::Analytics.
        const std::pair<std::string_view, bool*> flags[] = {{"IsMowed", &a->IsMowed},
                                                            {"IsMowedYellowGrass", &a->IsMowedYellowGrass},
                                                            {"IsFirstOpenUpgrade", &a->IsFirstOpenUpgrade},
                                                            {"IsFirstOpenMap", &a->IsFirstOpenMap},
                                                            {"IsFirstTravel", &a->IsFirstTravel},
                                                            {"IsBoughtFirstUpgrade", &a->IsBoughtFirstUpgrade},
                                                            {"IsFirstUsedUnload", &a->IsFirstUsedUnload},
                                                            {"IsGetFirstFreeTrolley", &a->IsGetFirstFreeTrolley},
                                                            {"IsFirstRunApp", &a->IsFirstRunApp}};
        // The name serves twice, to find the member and to label an error, so a failure names the
        // exact flag.
        for (const auto& flag : flags)
            With(*o, flag.first, [&](const Value& x) { *flag.second = Bool(x, flag.first); });
        const std::pair<std::string_view, int*> counters[] = {{"UseUnloadCounter", &a->UseUnloadCounter},
                                                              {"GoodsSoldCounter", &a->GoodsSoldCounter},
                                                              {"UseUpgradeCounter", &a->UseUpgradeCounter},
                                                              {"PaidTotalCents", &a->PaidTotalCents},
                                                              {"StartedLevelNumber", &a->StartedLevelNumber}};
        for (const auto& counter : counters)
            With(*o, counter.first, [&](const Value& x) { *counter.second = Int(x, counter.first); });
        // Read apart from the tables because it is a real number, for which Int would fail.
        With(*o, "LevelTimeSeconds", [&](const Value& x) { a->LevelTimeSeconds = Real(x, "LevelTimeSeconds"); });
        return a;
    }

    std::shared_ptr<OfferProfile> ReadOffer(const Value& v) {
        const Object* o = ClassOf(v, Kind::Profile, "Offer", "OfferProfile");
        if (!o) return nullptr;
        auto offer = std::make_shared<OfferProfile>();
        // Cleared first, so that a collection exists afterwards only if the file holds one.
        // Without this line, a file with a null or absent "Boosts" would keep whatever
        // OfferProfile starts with.
        offer->Boosts = nullptr;
        With(*o, "_boosts", [&](const Value& x) {
            if (auto boosts = EnumList<EBoost>(x, "EBoost", "_boosts")) offer->StoredBoosts() = std::move(*boosts);
        });
        // The observable collection is stored two levels deep: the wrapper object, then its member
        // "value", which is an ordinary list of enumerations. "_boosts" above is that kind of list
        // without the wrapper, and the two are read independently.
        With(*o, "Boosts", [&](const Value& x) {
            const Object* collection = ClassOf(x, Kind::Collection, "Boosts");
            if (!collection) return;
            const Value* items = Member(*collection, "value");
            if (!items) Fail("Boosts", "has no value");
            // Created before the list is read, so a wrapper around a null list gives an empty
            // collection and not a null one.
            offer->Boosts = std::make_shared<engine::rx::ReactiveCollection<EBoost>>();
            if (auto boosts = EnumList<EBoost>(*items, "EBoost", "Boosts"))
                for (EBoost boost : *boosts) offer->Boosts->Add(boost);
        });
        auto readBool = [](const Value& x) { return Bool(x, "an offer flag"); };
        With(*o, "NoAdsProduct",
             [&](const Value& x) { offer->NoAdsProduct = NewProperty<bool>(x, "NoAdsProduct", readBool); });
        With(*o, "FreeTrolleyProduct",
             [&](const Value& x) { offer->FreeTrolleyProduct = NewProperty<bool>(x, "FreeTrolleyProduct", readBool); });
        With(*o, "CyberOfferProduct",
             [&](const Value& x) { offer->CyberOfferProduct = NewProperty<bool>(x, "CyberOfferProduct", readBool); });
        With(*o, "BoughtProducts", [&](const Value& x) {
            // Assigned without a test, because null and empty differ: a null list leaves the
            // optional empty, while an empty list gives an empty vector.
            offer->BoughtProducts = EnumList<EIapProduct>(x, "EIapProduct", "BoughtProducts");
        });
        With(*o, "Purchased", [&](const Value& x) {
            if (auto elements = HashSet(x, "Purchased"))
                for (const Value* e : *elements) offer->Purchased.insert(Enum<EBoost>(*e, "EBoost", "Purchased"));
        });
        With(*o, "NoAds", [&](const Value& x) { offer->NoAds = Bool(x, "NoAds"); });
        With(*o, "FreeTrolley", [&](const Value& x) { offer->FreeTrolley = Bool(x, "FreeTrolley"); });
        With(*o, "CyberOffer", [&](const Value& x) { offer->CyberOffer = Bool(x, "CyberOffer"); });
        return offer;
    }

    std::shared_ptr<ShopProfile> ReadShop(const Value& v) {
        const Object* o = ClassOf(v, Kind::Profile, "Shop", "ShopProfile");
        if (!o) return nullptr;
        auto shop = std::make_shared<ShopProfile>();
        With(*o, "SkinPurchased", [&](const Value& x) {
            auto pairs = Dictionary(x, "SkinPurchased");
            if (!pairs) return;
            // Once the file has this dictionary, it replaces the starting content completely, so a
            // skin missing from it isn't left over from the defaults. With a null dictionary the
            // return above keeps the defaults.
            shop->SkinPurchased.clear();
            for (auto [key, value] : *pairs)
                shop->SkinPurchased[Enum<ESkin>(*key, "ESkin", "SkinPurchased")] = Bool(*value, "SkinPurchased");
        });
        With(*o, "TempSkin", [&](const Value& x) { shop->TempSkin = Enum<ESkin>(x, "ESkin", "TempSkin"); });
        With(*o, "_skinsInfo", [&](const Value& x) {
            auto items = List(x, "_skinsInfo");
            if (!items) return;
            for (const Value* item : *items) {
                const Object* pair = ClassOf(*item, Kind::Profile, "_skinsInfo", "SkinPurchasedPair");
                // A null pair costs only itself, and the remaining skins are still read.
                if (!pair) continue;
                SkinPurchasedPair stored;
                With(*pair, "Skin", [&](const Value& s) { stored.Skin = Enum<ESkin>(s, "ESkin", "_skinsInfo"); });
                With(*pair, "IsPurchased", [&](const Value& b) { stored.IsPurchased = Bool(b, "_skinsInfo"); });
                shop->StoredSkinsInfo().push_back(stored);
            }
        });
        return shop;
    }

    // A reference, so a Reader must not outlive the tree it was made for.
    const Tree& _tree;
    // Counts the references followed during the entire read, not per member, so one Reader should
    // serve one profile.
    std::size_t _visits = 0;
};

// --- Writing

constexpr const char* kGameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// An empty TypeRef library stands for this one. It is spelled out only inside type arguments, by
// Qualified.
constexpr const char* kCoreLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// Used for HashSet`1, the one container here that doesn't belong to the core library.
constexpr const char* kSystemCoreLibrary =
    "System.Core, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// A type as the serializer names it: its name, its library (empty for the core library) and,
// for a primitive, its primitive type.
struct TypeRef {
    std::string name;
    std::string library;
    bool primitive = false;
    PrimitiveType type = PrimitiveType::Int32;

    // Gives one bracketed type argument, such as "[System.Int32, mscorlib, ...]". A generic name
    // puts further brackets around these, and the result is the form NameCheck parses.
    std::string Qualified() const {
        return "[" + name + ", " + (library.empty() ? std::string(kCoreLibrary) : library) + "]";
    }
    // Describes a member of this type for the tree. The primitive test has to come first:
    // primitives have an empty library as well and would otherwise be described as system classes.
    MemberType Member() const {
        MemberType t;
        if (primitive) {
            t.kind = BinaryType::Primitive;
            t.primitive = type;
        } else if (library.empty()) {
            t.kind = BinaryType::SystemClass;
            t.className = name;
        } else {
            t.kind = BinaryType::Class;
            t.className = name;
            t.library = library;
        }
        return t;
    }
};

TypeRef PrimitiveRef(const char* name, PrimitiveType type) {
    return {name, "", true, type};
}
TypeRef GameRef(std::string name) {
    return {std::move(name), kGameLibrary};
}
// base must carry its argument count. Generic("List`1", {kInt}) gives
// "System.Collections.Generic.List`1[[System.Int32, mscorlib, ...]]", with the arguments joined by
// commas without spaces, since NameCheck expects the bracket right after the comma.
TypeRef Generic(const char* base, std::initializer_list<TypeRef> arguments, std::string library = "") {
    std::string name = std::string(kGenericNamespace) + base + "[";
    bool first = true;
    for (const TypeRef& a : arguments) {
        if (!first) name += ",";
        first = false;
        name += a.Qualified();
    }
    return {name + "]", std::move(library)};
}
// The wrapper's name is qualified by the game's library, while its argument brings its own: for
// kInt the core library, for an enumeration the game's.
TypeRef PropertyRef(const TypeRef& t) {
    return GameRef("UniRx.ReactiveProperty`1[" + t.Qualified() + "]");
}

// These hold strings and are built during program start, so TreeFromProfile can't be called from
// another source file's static initializers, which may run earlier.
const TypeRef kInt = PrimitiveRef("System.Int32", PrimitiveType::Int32);
const TypeRef kLong = PrimitiveRef("System.Int64", PrimitiveType::Int64);
const TypeRef kBool = PrimitiveRef("System.Boolean", PrimitiveType::Boolean);
const TypeRef kFloat = PrimitiveRef("System.Single", PrimitiveType::Single);

// Enumerations are written under "Game." and the profile classes under "Game.Profiles.". Reader
// drops the namespace, so a wrong prefix would go unnoticed when this code reads its own output.
TypeRef EnumRef(const char* name) {
    return GameRef(std::string("Game.") + name);
}
TypeRef PartRef(const char* name) {
    return GameRef(std::string("Game.Profiles.") + name);
}

// Turns a profile into a flat set of objects that refer to one another by id. Child objects enter
// the tree as they are created, and the returned Value is just the reference to store in the
// parent. One Builder makes one tree, because Build moves it out at the end.
class Builder {
public:
    Tree Build(const GameProfile& p) {
        _tree.root = 1;
        _next = 1;
        // This must be the first object created: it takes id 1, which was set as the root above.
        ClassBuilder root = Class(PartRef("GameProfile"), false);
        root.Add("LevelNumber", PropertyRef(kInt), IntProperty(p.LevelNumber.Value()));
        root.Add("MaxLevelReached", PropertyRef(kInt), IntProperty(p.MaxLevelReached.Value()));
        root.Add("SoftCurrency", PropertyRef(kLong),
                 Property(kLong, Value::Int(PrimitiveType::Int64, p.SoftCurrency.Value())));
        root.Add("HardCurrency", PropertyRef(kInt), IntProperty(p.HardCurrency.Value()));
        // Null pointers are written as null references, here and in the lists and maps below, so
        // positions and keys survive and Reader gets back the same nulls.
        std::vector<Value> islands;
        for (const auto& stars : p.IslandsProgress)
            islands.push_back(stars ? IntProperty(stars->Value()) : Value::Null());
        root.Add("IslandsProgress", ListRef(PropertyRef(kInt)), List(PropertyRef(kInt), islands));
        std::vector<Value> levels;
        for (const auto& level : p.Levels) levels.push_back(level ? Level(*level) : Value::Null());
        root.Add("Levels", ListRef(PartRef("LevelProfile")), List(PartRef("LevelProfile"), levels));
        std::vector<std::pair<Value, Value>> upgrades;
        for (const auto& [type, level] : p.Upgrades)
            upgrades.emplace_back(Enum("EUpgrade", static_cast<int>(type)),
                                  level ? IntProperty(level->Value()) : Value::Null());
        root.Add("Upgrades", DictionaryRef(EnumRef("EUpgrade"), PropertyRef(kInt)),
                 Dictionary(EnumRef("EUpgrade"), PropertyRef(kInt), upgrades));
        // A part the profile lacks is still written as a member, with a null value. Reader treats
        // that like an absent member.
        root.Add("Tutorial", PartRef("TutorialProfile"), p.Tutorial ? Tutorial(*p.Tutorial) : Value::Null());
        root.Add("Analitics", PartRef("AnaliticsProfile"), p.Analitics ? Analytics(*p.Analitics) : Value::Null());
        root.Add("UpgradeCycle", PropertyRef(kInt), IntProperty(p.UpgradeCycle.Value()));
        root.Add("UsedSkin", PropertyRef(EnumRef("ESkin")),
                 Property(EnumRef("ESkin"), Enum("ESkin", static_cast<int>(p.UsedSkin.Value()))));
        root.Add("Offer", PartRef("OfferProfile"), p.Offer ? Offer(*p.Offer) : Value::Null());
        root.Add("Shop", PartRef("ShopProfile"), p.Shop ? Shop(*p.Shop) : Value::Null());
        root.Add("StartAvatar", EnumRef("EAvatar"), Enum("EAvatar", static_cast<int>(p.StartAvatar)));
        root.Add("AcitveAvatar", PropertyRef(EnumRef("EAvatar")),
                 Property(EnumRef("EAvatar"), Enum("EAvatar", static_cast<int>(p.AcitveAvatar.Value()))));
        std::vector<std::pair<Value, Value>> buildings;
        for (const auto& [type, building] : p.Buildings)
            buildings.emplace_back(Enum("EBuilding", static_cast<int>(type)),
                                   building ? Building(*building) : Value::Null());
        root.Add("Buildings", DictionaryRef(EnumRef("EBuilding"), PartRef("BuildingProfile")),
                 Dictionary(EnumRef("EBuilding"), PartRef("BuildingProfile"), buildings));
        std::vector<std::pair<Value, Value>> market;
        for (const auto& [type, count] : p.MarketContent)
            market.emplace_back(Enum("EGoods", static_cast<int>(type)),
                                count ? IntProperty(count->Value()) : Value::Null());
        root.Add("MarketContent", DictionaryRef(EnumRef("EGoods"), PropertyRef(kInt)),
                 Dictionary(EnumRef("EGoods"), PropertyRef(kInt), market));
        // Plain integers without a wrapper, to match the Int calls in Reader for this map and for
        // the next one.
        std::vector<std::pair<Value, Value>> backpack;
        for (const auto& [type, count] : p.FarmerBackpackContent)
            backpack.emplace_back(Enum("EGoods", static_cast<int>(type)), Value::Int(PrimitiveType::Int32, count));
        root.Add("FarmerBackpackContent", DictionaryRef(EnumRef("EGoods"), kInt),
                 Dictionary(EnumRef("EGoods"), kInt, backpack));
        std::vector<std::pair<Value, Value>> hays;
        for (const auto& [type, count] : p.SpawnedHays)
            hays.emplace_back(Enum("EGrass", static_cast<int>(type)), Value::Int(PrimitiveType::Int32, count));
        root.Add("SpawnedHays", DictionaryRef(EnumRef("EGrass"), kInt), Dictionary(EnumRef("EGrass"), kInt, hays));
        root.Add("SavedLevel", kInt, Value::Int(PrimitiveType::Int32, p.SavedLevel));
        root.Add("WorldNumber", PropertyRef(kInt), IntProperty(p.WorldNumber.Value()));
        // _tree is a member, so without the move the whole tree would be copied.
        return std::move(_tree);
    }

private:
    class ClassBuilder {
    public:
        // Keeps a reference to an object in the tree while nested calls insert more objects. The
        // tree's container must therefore keep references valid on insertion, as std::map does; a
        // vector of objects would leave this one dangling.
        ClassBuilder(Object& o, Value ref) : _o(o), _ref(ref) {}
        // Names, types and values are parallel arrays, and Member pairs them by index, so they
        // have to grow together. The value must be of the given type, which isn't checked here.
        ClassBuilder& Add(std::string name, const TypeRef& type, Value value) {
            _o.memberNames.push_back(std::move(name));
            _o.memberTypes.push_back(type.Member());
            _o.values.push_back(std::move(value));
            return *this;
        }
        Value Ref() const { return _ref; }

    private:
        Object& _o;
        Value _ref;
    };

    // With _next at 5, an inlined object gets -5 and the next ordinary one 6. The counter is
    // shared with Array, so arrays and classes can't collide either.
    ClassBuilder Class(const TypeRef& type, bool inlined) {
        // Value types go inline under negative ids; no two objects share an id's magnitude, as
        // the old serializer's reader expects.
        const std::int32_t id = inlined ? -(_next++) : _next++;
        Object& o = _tree.objects[id];
        o.kind = Object::Kind::Class;
        o.name = type.name;
        // The core library is stored as an empty name even when a TypeRef spells it out, so there
        // is one form for it in the tree.
        o.library = type.library == kCoreLibrary ? "" : type.library;
        o.inlined = inlined;
        return ClassBuilder(o, Value::Ref(id));
    }

    // The elements must have been created already; this stores their references or plain values.
    // The array is an object with an id of its own, and its holder refers to it by the returned
    // Value.
    Value Array(const TypeRef& element, std::vector<Value> values) {
        const std::int32_t id = _next++;
        Object& o = _tree.objects[id];
        o.kind = Object::Kind::Array;
        o.elementType = element.Member();
        if (o.elementType.kind == BinaryType::Primitive) o.elementType.kind = BinaryType::Primitive;
        o.values = std::move(values);
        return Value::Ref(id);
    }

    // The type "X[]", which belongs to the library of its element. An array of primitives is
    // itself no primitive, so the flag stays false and the empty library marks it as a system
    // type.
    static TypeRef ArrayRef(const TypeRef& element) {
        TypeRef t;
        if (element.primitive) {
            t.primitive = false;
            t.name = element.name + "[]";
            return t;
        }
        t.name = element.name + "[]";
        t.library = element.library;
        return t;
    }

    // Primitive arrays have a member type of their own that names the element's primitive type;
    // other arrays are described like a class called "X[]".
    static MemberType ArrayMember(const TypeRef& element) {
        MemberType t;
        if (element.primitive) {
            t.kind = BinaryType::PrimitiveArray;
            t.primitive = element.type;
            return t;
        }
        return ArrayRef(element).Member();
    }

    // Creates a new inline object at each call, as value types have no shared identity. For EGoods
    // with value 3 this is an object "Game.EGoods" whose "value__" is 3, the form Enumeration
    // reads back.
    Value Enum(const char* type, int value) {
        ClassBuilder e = Class(EnumRef(type), true);
        e.Add("value__", kInt, Value::Int(PrimitiveType::Int32, value));
        return e.Ref();
    }

    // type is the type of the inner value, not of the wrapper, and must agree with value. The
    // member name "value" is what Observable looks for.
    Value Property(const TypeRef& type, Value value) {
        ClassBuilder c = Class(PropertyRef(type), false);
        c.Add("value", type, std::move(value));
        return c.Ref();
    }
    // Inside Builder this name hides the alias for the property class declared further up.
    Value IntProperty(int value) { return Property(kInt, Value::Int(PrimitiveType::Int32, value)); }
    Value BoolProperty(bool value) { return Property(kBool, Value::Int(PrimitiveType::Boolean, value)); }

    static TypeRef ListRef(const TypeRef& element) { return Generic("List`1", {element}); }

    Value List(const TypeRef& element, std::vector<Value> items) {
        // Taken before the items are moved into the array, after which the vector's size could no
        // longer be relied on.
        const auto size = static_cast<int>(items.size());
        ClassBuilder list = Class(ListRef(element), false);
        // The reference is taken before Array inserts another object and used afterwards, so it
        // needs the same stable references as ClassBuilder.
        Object& holder = _tree.objects[list.Ref().id];
        const Value array = Array(element, std::move(items));
        holder.memberNames = {"_items", "_size", "_version"};
        holder.memberTypes = {ArrayMember(element), kInt.Member(), kInt.Member()};
        // The array is cut to fit, without spare capacity, so "_size" equals its length and passes
        // the range check in Reader::List. "_version" gets the same number; Reader doesn't look at
        // it.
        holder.values = {array, Value::Int(PrimitiveType::Int32, size), Value::Int(PrimitiveType::Int32, size)};
        return list.Ref();
    }

    // type must be the name of E, as with Reader::EnumList, its counterpart.
    template <typename E>
    Value EnumList(const char* type, const std::vector<E>& values) {
        std::vector<Value> items;
        for (E v : values) items.push_back(Enum(type, static_cast<int>(v)));
        return List(EnumRef(type), std::move(items));
    }

    static TypeRef DictionaryRef(const TypeRef& key, const TypeRef& value) {
        return Generic("Dictionary`2", {key, value});
    }

    // The smallest prime that is at least count and at least 3, found by trial division: 2 gives
    // 3, 4 gives 5, and 8 gives 11, since 9 and 10 have divisors.
    static int HashSize(std::size_t count) {
        std::size_t n = std::max<std::size_t>(count, 3);
        for (;; ++n) {
            bool prime = n > 1;
            for (std::size_t d = 2; d * d <= n && prime; ++d) prime = n % d != 0;
            if (prime) return static_cast<int>(n);
        }
    }

    // An object without members: its class name, with the key type as argument, is the entire
    // content. Each dictionary and set gets its own.
    Value Comparer(const TypeRef& key) {
        ClassBuilder c = Class(Generic("EnumEqualityComparer`1", {key}), false);
        return c.Ref();
    }

    // Keys and values arrive already built, and their order is kept in the stored array.
    // Reader::Dictionary uses "KeyValuePairs" alone; the members before it complete the layout of
    // the stored class.
    Value Dictionary(const TypeRef& key, const TypeRef& value, const std::vector<std::pair<Value, Value>>& entries) {
        ClassBuilder dict = Class(DictionaryRef(key, value), false);
        const TypeRef pairType = Generic("KeyValuePair`2", {key, value});
        dict.Add("Version", kInt, Value::Int(PrimitiveType::Int32, static_cast<int>(entries.size())));
        const TypeRef comparerType = Generic("EnumEqualityComparer`1", {key});
        dict.Add("Comparer", comparerType, Comparer(key));
        dict.Add("HashSize", kInt, Value::Int(PrimitiveType::Int32, entries.empty() ? 0 : HashSize(entries.size())));
        if (entries.empty()) return dict.Ref();  // as the serializer leaves an empty dictionary
        std::vector<Value> pairs;
        for (const auto& [k, v] : entries) {
            // Pairs are value types and so are written inline, like enumerations. A fresh object
            // is needed per entry, because the array refers to each by id.
            ClassBuilder pair = Class(pairType, true);
            pair.Add("key", key, k);
            pair.Add("value", value, v);
            pairs.push_back(pair.Ref());
        }
        const Value array = Array(pairType, std::move(pairs));
        dict.Add("KeyValuePairs", ArrayRef(pairType), array);
        return dict.Ref();
    }

    // Progress isn't written, and ReadLevel sets it to null, so it doesn't survive a round trip
    // through this format.
    Value Level(const LevelProfile& level) {
        ClassBuilder c = Class(PartRef("LevelProfile"), false);
        c.Add("Unlocked", PropertyRef(kBool), BoolProperty(level.Unlocked.Value()));
        c.Add("Stars", PropertyRef(kInt), IntProperty(level.Stars.Value()));
        return c.Ref();
    }

    Value Building(const BuildingProfile& b) {
        ClassBuilder c = Class(PartRef("BuildingProfile"), false);
        c.Add("IsBought", PropertyRef(kBool), BoolProperty(b.IsBought.Value()));
        c.Add("RemainToBuy", PropertyRef(kInt), IntProperty(b.RemainToBuy.Value()));
        c.Add("CrudeAmount", PropertyRef(kInt), IntProperty(b.CrudeAmount.Value()));
        c.Add("ProductAmount", PropertyRef(kInt), IntProperty(b.ProductAmount.Value()));
        return c.Ref();
    }

    // A boolean travels as an integer of type Boolean, 0 or 1; Reader::Bool checks the type and
    // takes a nonzero number as true.
    static Value B(bool v) { return Value::Int(PrimitiveType::Boolean, v); }
    static Value I(int v) { return Value::Int(PrimitiveType::Int32, v); }

    Value Tutorial(const TutorialProfile& t) {
        ClassBuilder c = Class(PartRef("TutorialProfile"), false);
        c.Add("ToUploadCount", kInt, I(t.ToUploadCount));
        c.Add("IdBoughtFirstUpgrade", kBool, B(t.IdBoughtFirstUpgrade));
        c.Add("IsFirstTravelComplete", kBool, B(t.IsFirstTravelComplete));
        c.Add("IsMoved", kBool, B(t.IsMoved));
        c.Add("IsFirstMowed", kBool, B(t.IsFirstMowed));
        c.Add("IsFirstBoostersSpawned", kBool, B(t.IsFirstBoostersSpawned));
        c.Add("MetaTutorStep", EnumRef("EMetaTutorStep"), Enum("EMetaTutorStep", static_cast<int>(t.MetaTutorStep)));
        return c.Ref();
    }

    // The order here differs from the tables in ReadAnalytics. That is harmless for reading, which
    // finds members by name, but name and type must match on both sides.
    Value Analytics(const AnaliticsProfile& a) {
        ClassBuilder c = Class(PartRef("AnaliticsProfile"), false);
        c.Add("IsMowed", kBool, B(a.IsMowed));
        c.Add("IsMowedYellowGrass", kBool, B(a.IsMowedYellowGrass));
        c.Add("UseUnloadCounter", kInt, I(a.UseUnloadCounter));
        c.Add("IsFirstOpenUpgrade", kBool, B(a.IsFirstOpenUpgrade));
        c.Add("IsFirstOpenMap", kBool, B(a.IsFirstOpenMap));
        c.Add("IsFirstTravel", kBool, B(a.IsFirstTravel));
        c.Add("IsBoughtFirstUpgrade", kBool, B(a.IsBoughtFirstUpgrade));
        c.Add("IsFirstUsedUnload", kBool, B(a.IsFirstUsedUnload));
        c.Add("IsGetFirstFreeTrolley", kBool, B(a.IsGetFirstFreeTrolley));
        c.Add("GoodsSoldCounter", kInt, I(a.GoodsSoldCounter));
        c.Add("UseUpgradeCounter", kInt, I(a.UseUpgradeCounter));
        c.Add("IsFirstRunApp", kBool, B(a.IsFirstRunApp));
        c.Add("PaidTotalCents", kInt, I(a.PaidTotalCents));
        c.Add("StartedLevelNumber", kInt, I(a.StartedLevelNumber));
        c.Add("LevelTimeSeconds", kFloat, Value::Real(PrimitiveType::Single, a.LevelTimeSeconds));
        return c.Ref();
    }

    Value Offer(const OfferProfile& o) {
        ClassBuilder c = Class(PartRef("OfferProfile"), false);
        const TypeRef boost = EnumRef("EBoost");
        c.Add("_boosts", ListRef(boost), EnumList("EBoost", o.StoredBoosts()));
        const TypeRef collection = GameRef("UniRx.ReactiveCollection`1[" + boost.Qualified() + "]");
        Value boosts = Value::Null();
        // A null collection is written as null and an empty one as a wrapper around an empty list,
        // so Reader can restore the difference.
        if (o.Boosts) {
            ClassBuilder holder = Class(collection, false);
            holder.Add("value", ListRef(boost), EnumList("EBoost", o.Boosts->Items()));
            boosts = holder.Ref();
        }
        c.Add("Boosts", collection, boosts);
        // These flags are pointers that may be null, and null is written as such: "no property"
        // isn't the same as a property holding false.
        auto flag = [&](const std::shared_ptr<engine::rx::ReactiveProperty<bool>>& p) {
            return p ? BoolProperty(p->Value()) : Value::Null();
        };
        c.Add("NoAdsProduct", PropertyRef(kBool), flag(o.NoAdsProduct));
        c.Add("FreeTrolleyProduct", PropertyRef(kBool), flag(o.FreeTrolleyProduct));
        c.Add("CyberOfferProduct", PropertyRef(kBool), flag(o.CyberOfferProduct));
        c.Add("BoughtProducts", ListRef(EnumRef("EIapProduct")),
              o.BoughtProducts ? EnumList("EIapProduct", *o.BoughtProducts) : Value::Null());
        const TypeRef setType = Generic("HashSet`1", {boost}, kSystemCoreLibrary);
        // The set's object is created, filled and then added to the offer further down; the
        // offer's own members keep their order regardless of the ids taken in between.
        ClassBuilder set = Class(setType, false);
        set.Add("Version", kInt, I(static_cast<int>(o.Purchased.size())));
        set.Add("Comparer", Generic("EnumEqualityComparer`1", {boost}), Comparer(boost));
        set.Add("Capacity", kInt, I(static_cast<int>(o.Purchased.size())));
        // Left out for an empty set, as the pairs are for an empty dictionary. Reader::HashSet
        // takes the absence as no elements.
        if (!o.Purchased.empty()) {
            std::vector<Value> elements;
            for (EBoost b : o.Purchased) elements.push_back(Enum("EBoost", static_cast<int>(b)));
            set.Add("Elements", ArrayRef(boost), Array(boost, std::move(elements)));
        }
        c.Add("Purchased", setType, set.Ref());
        c.Add("NoAds", kBool, B(o.NoAds));
        c.Add("FreeTrolley", kBool, B(o.FreeTrolley));
        c.Add("CyberOffer", kBool, B(o.CyberOffer));
        return c.Ref();
    }

    Value Shop(const ShopProfile& s) {
        ClassBuilder c = Class(PartRef("ShopProfile"), false);
        const TypeRef skin = EnumRef("ESkin");
        // The values are plain booleans here, unlike the observable flags of the offer, and
        // ReadShop reads them directly with Bool.
        std::vector<std::pair<Value, Value>> owned;
        for (const auto& [type, bought] : s.SkinPurchased)
            owned.emplace_back(Enum("ESkin", static_cast<int>(type)), B(bought));
        c.Add("SkinPurchased", DictionaryRef(skin, kBool), Dictionary(skin, kBool, owned));
        c.Add("TempSkin", skin, Enum("ESkin", static_cast<int>(s.TempSkin)));
        const TypeRef pairType = PartRef("SkinPurchasedPair");
        std::vector<Value> pairs;
        for (const SkinPurchasedPair& pair : s.StoredSkinsInfo()) {
            // Written inline as a value type, so unlike the profile classes it gets a negative id.
            // Its enumeration is created while this object is still being filled and becomes a
            // further inline object.
            ClassBuilder stored = Class(pairType, true);
            stored.Add("Skin", skin, Enum("ESkin", static_cast<int>(pair.Skin)));
            stored.Add("IsPurchased", kBool, B(pair.IsPurchased));
            pairs.push_back(stored.Ref());
        }
        c.Add("_skinsInfo", ListRef(pairType), List(pairType, std::move(pairs)));
        return c.Ref();
    }

    Tree _tree;
    // The next free id. It starts above 0 because the sign marks inline objects, and 0 has no
    // negative form.
    std::int32_t _next = 1;
};

}  // namespace

// Checks the name with all its type arguments. An array name such as "Game.EBoost[]" fails, since
// a bracket must open an argument list, and so does a bare "System.Int32".
bool IsAllowedClassName(std::string_view className) {
    return NameCheck(className).Check();
}

// Gives a complete profile or null with error set; on success error is left untouched. Because a
// wrong shape anywhere ends the read, a half-filled profile doesn't reach the caller.
std::shared_ptr<GameProfile> ProfileFromTree(const Tree& tree, std::string& error) {
    try {
        return Reader(tree).Profile();
    } catch (const WrongShape& e) {
        error = e.what();
    } catch (const std::out_of_range&) {
        // Comes from the lookups by id, for the root or for a reference, when the tree has no
        // object under that number.
        error = "the file refers to an object it lacks";
    }
    return nullptr;
}

// Uses a fresh Builder per call, so ids start at 1 again and equal profiles give equal trees.
Tree TreeFromProfile(const GameProfile& profile) {
    return Builder().Build(profile);
}

}  // namespace game::legacy
