// The old save file's binary object stream: the reader's limits and refusals on hand-made
// streams, the class-name list, and the mapping's refusal of members of the wrong shape.

#include "core/profile/GameProfile.h"
#include "core/save/legacy/LegacyProfileSchema.h"
#include "core/save/legacy/NrbfReader.h"
#include "core/save/legacy/NrbfWriter.h"
#include "engine/core/Log.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace game::legacy {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A stream written byte by byte.
class Stream {
public:
    Stream& U8(int v) {
        b.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    Stream& I32(std::int32_t v) {
        // The lowest byte goes first, so 5 becomes 05 00 00 00. The cast to unsigned comes before
        // the shift, and -1 becomes four FF bytes.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Stream& Text(const std::string& s) {
        // One length byte serves texts of up to 127 bytes; from 128 on the format needs a second
        // one, so names given to this helper must stay short.
        U8(static_cast<int>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // These are 17 bytes: type 0, the root's object id, the header id -1 and version 1.0. The
    // first record therefore stands at 17.
    Stream& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    // A system class with one member of the given binary type (no extra type information).
    Stream& SystemClass(std::int32_t id, const std::string& name, const std::string& member, int binaryType) {
        // The member's value is left to the caller, and with binary type 0 the primitive type byte
        // before it as well. With kProfile, 16 characters long, and a one-letter member the record
        // takes 1 + 4 + 17 + 4 + 2 + 1 = 29 bytes, so what follows it stands at 17 + 29 = 46.
        return U8(4).I32(id).Text(name).I32(1).Text(member).U8(binaryType);
    }
    Stream& End() { return U8(11); }
    Bytes b;
};

// The name check accepts everything, so a refusal here comes from the structure of the stream and
// not from a class name.
bool Reads(const Bytes& bytes, std::string& error) {
    Tree tree;
    return ReadNrbf(
        bytes, [](std::string_view) { return true; }, tree, error);
}

struct Refusal {
    const char* name;
    Bytes bytes;
    const char* why;
};

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class NrbfRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(NrbfRefusal, RejectsTheStreamAndSaysWhy) {
    std::string error;
    EXPECT_FALSE(Reads(GetParam().bytes, error));
    EXPECT_NE(error.find(GetParam().why), std::string::npos) << error;
}

const std::string kProfile = "Game.GameProfile";

// Several cases turn on one number. The repeated id comes at 47, after the first object's one
// value byte at 46. The null run claims 5 slots in an array of 2. The primitive array claims 1000
// elements and the text 127 bytes, though just the end byte follows. In the boolean case the
// primitive type byte takes 46, so the bad value is at 47.
INSTANTIATE_TEST_SUITE_P(
    Cases, NrbfRefusal,
    ::testing::Values(
        Refusal{
            "id_used_twice",
            Stream().Header().SystemClass(1, kProfile, "a", 2).U8(10).SystemClass(1, kProfile, "a", 2).U8(10).End().b,
            "object id 1 at 47 is used twice"},
        Refusal{"reference_to_a_missing_object",
                Stream().Header().SystemClass(1, kProfile, "a", 2).U8(9).I32(99).End().b, "names object 99"},
        Refusal{"no_root", Stream().Header(5).SystemClass(1, kProfile, "a", 2).U8(10).End().b,
                "root object 5 is not in the stream"},
        Refusal{"null_run_past_the_array", Stream().Header().U8(16).I32(1).I32(2).U8(13).U8(5).End().b,
                "runs past the array's end"},
        Refusal{"null_run_for_a_member", Stream().Header().SystemClass(1, kProfile, "a", 2).U8(13).U8(2).End().b,
                "a run of nulls at 46 stands for a member"},
        Refusal{"members_of_an_unknown_class", Stream().Header().U8(1).I32(1).I32(7).End().b,
                "repeats the members of 7"},
        Refusal{"an_undefined_library", Stream().Header().U8(5).I32(1).Text(kProfile).I32(0).I32(3).End().b,
                "names library 3"},
        Refusal{"a_boolean_of_two", Stream().Header().SystemClass(1, kProfile, "a", 0).U8(1).U8(2).End().b,
                "a boolean at 47 is 2"},
        Refusal{"an_unknown_primitive", Stream().Header().SystemClass(1, kProfile, "a", 0).U8(4).End().b,
                "unknown primitive type 4"},
        Refusal{"a_jagged_array", Stream().Header().U8(7).I32(1).U8(1).I32(1).I32(0).U8(2).End().b,
                "not a single-dimensional"},
        Refusal{"a_rank_2_array", Stream().Header().U8(7).I32(1).U8(0).I32(2).I32(0).I32(0).U8(2).End().b, "rank 2"},
        Refusal{"primitives_past_the_end", Stream().Header().U8(15).I32(1).I32(1000).U8(8).End().b,
                "more than the 1 bytes left"},
        Refusal{"a_null_at_the_top", Stream().Header().U8(10).End().b, "holds no object of its own"},
        Refusal{"a_header_inside", Stream().Header().SystemClass(1, kProfile, "a", 2).U8(0).End().b,
                "stands where a value belongs"},
        Refusal{"no_message_end", Stream().Header().SystemClass(1, kProfile, "a", 2).U8(10).b, "the stream ends"},
        Refusal{"a_text_longer_than_the_stream", Stream().Header().U8(6).I32(1).U8(0x7F).End().b,
                "longer than the 1 bytes left"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NrbfReader, BytesAfterTheMessageEndAreLeftAlone) {
    Bytes bytes = Stream().Header().SystemClass(1, kProfile, "a", 2).U8(10).End().b;
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0x00});
    std::string error;
    EXPECT_TRUE(Reads(bytes, error)) << error;
}

TEST(NrbfReader, AStreamOverOneMebibyteIsRefusedUnread) {
    Bytes bytes = Stream().Header().SystemClass(1, kProfile, "a", 2).U8(10).End().b;
    // Zeros extend a valid stream to 1,048,577 bytes. Bytes after the message end are otherwise
    // ignored, so the size alone decides.
    bytes.resize(NrbfLimits::MaxBytes + 1);
    std::string error;
    EXPECT_FALSE(Reads(bytes, error));
    EXPECT_NE(error.find("more than 1048576"), std::string::npos) << error;
}

TEST(NrbfReader, ManyNullsInFewBytesCountAgainstTheSlotLimit) {
    // Two arrays of 2^20 slots each, filled by one null run apiece.
    Stream s;
    // An array record takes 9 bytes and its null run 5, so 14 bytes stand for 1,048,576 slots and
    // the two arrays for 2,097,152. A limit on bytes cannot hold back such growth, hence one on
    // slots. Nothing refers to array 3; it is simply in the stream.
    s.Header().SystemClass(1, kProfile, "a", 2).U8(9).I32(2);
    s.U8(16).I32(2).I32(1 << 20).U8(14).I32(1 << 20);
    s.U8(16).I32(3).I32(1 << 20).U8(14).I32(1 << 20).End();
    std::string error;
    EXPECT_FALSE(Reads(s.b, error));
    EXPECT_NE(error.find("array slots"), std::string::npos) << error;
}

// A chain of objects each holding the next, under the root.
Tree Chain(int length) {
    Tree tree;
    tree.root = 1;
    for (int id = 1; id <= length; ++id) {
        Object& o = tree.objects[id];
        o.name = kProfile;
        o.memberNames = {"next"};
        o.memberTypes = {MemberType{}};
        // The last object holds null, so a chain of a given length has one link fewer than
        // objects.
        o.values = {id < length ? Value::Ref(id + 1) : Value::Null()};
    }
    return tree;
}

TEST(NrbfReader, ObjectsNestAtMostSixtyFourDeep) {
    std::string error;
    Tree tree;
    // 65 objects are 64 links deep, the most that is accepted; one more object is refused.
    EXPECT_TRUE(ReadNrbf(WriteNrbf(Chain(65)), IsAllowedClassName, tree, error)) << error;
    EXPECT_FALSE(ReadNrbf(WriteNrbf(Chain(66)), IsAllowedClassName, tree, error));
    EXPECT_NE(error.find("deeper than 64"), std::string::npos) << error;
}

TEST(NrbfReader, RecordsNestedInlineAtMostSixtyFourDeep) {
    Tree tree = Chain(80);
    // Each object but the root is written inside its holder's record, so the depth builds up while
    // records are still being read. That depth has its own message, apart from the one for the
    // links between objects.
    for (auto& [id, o] : tree.objects) o.inlined = id != 1;
    std::string error;
    Tree read;
    EXPECT_FALSE(ReadNrbf(WriteNrbf(tree), IsAllowedClassName, read, error));
    EXPECT_NE(error.find("nest deeper than 64"), std::string::npos) << error;
}

TEST(NrbfReader, AnObjectThatHoldsItselfThroughOthersIsRefused) {
    Tree tree = Chain(5);
    // This closes the loop 2, 3, 4, 5, 2, which leaves the root outside. Looking for a way back to
    // the root would not find it.
    tree.objects[5].values = {Value::Ref(2)};
    std::string error;
    Tree read;
    EXPECT_FALSE(ReadNrbf(WriteNrbf(tree), IsAllowedClassName, read, error));
    EXPECT_NE(error.find("holds itself"), std::string::npos) << error;
}

TEST(NrbfReader, AnObjectSharedByManyIsReadOnceAndAccepted) {
    // Each of 40 levels holds the next one twice: 2^40 paths, 40 objects.
    Tree tree = Chain(40);
    // Both members name the same next object, which is sharing and not a loop. A walk along every
    // path would not end in reasonable time, so the check has to remember the objects it has
    // finished.
    for (auto& [id, o] : tree.objects) {
        o.memberNames = {"a", "b"};
        o.memberTypes = {MemberType{}, MemberType{}};
        o.values = {id < 40 ? Value::Ref(id + 1) : Value::Null(), id < 40 ? Value::Ref(id + 1) : Value::Null()};
    }
    std::string error;
    Tree read;
    EXPECT_TRUE(ReadNrbf(WriteNrbf(tree), IsAllowedClassName, read, error)) << error;
}

// --- Class names

struct Name {
    const char* text;
    bool allowed;
};

void PrintTo(const Name& n, std::ostream* os) {
    *os << n.text;
}

class LegacyClassName : public ::testing::TestWithParam<Name> {};

TEST_P(LegacyClassName, IsOnTheListOrNot) {
    EXPECT_EQ(IsAllowedClassName(GetParam().text), GetParam().allowed);
}

// The game's own classes pass in different namespaces or in none, while the system collections
// need their exact one: Evil.Collections.Generic.List is refused. Generic arguments are checked
// too, so a list of System.Diagnostics.Process fails although the list itself is allowed.
// System.Int32 passes as an argument but not as a class of its own. Brackets have to close, and
// nothing may follow them.
INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyClassName,
    ::testing::Values(
        Name{"Game.Profiles.GameProfile", true}, Name{"Any.Namespace.LevelProfile", true}, Name{"ShopProfile", true},
        Name{"Game.EUpgrade", true}, Name{"Game.EMetaTutorStep", true}, Name{"UniRx.IntReactiveProperty", true},
        Name{"UniRx.ReactiveProperty`1[[System.Int64, mscorlib, Version=4.0.0.0]]", true},
        Name{"UniRx.ReactiveCollection`1[[Game.EBoost, Assembly-CSharp]]", true},
        Name{"System.Collections.Generic.List`1[[Game.Profiles.LevelProfile, Assembly-CSharp]]", true},
        Name{"System.Collections.Generic.Dictionary`2[[Game.EGoods, A],[UniRx.ReactiveProperty`1[[System.Int32, "
             "mscorlib]], A]]",
             true},
        Name{"System.Collections.Generic.EnumEqualityComparer`1[[Game.ESkin, A]]", true},
        Name{"System.Collections.Generic.HashSet`1[[Game.EBoost, A]]", true},
        Name{"System.Collections.Generic.KeyValuePair`2[[Game.ESkin, A],[System.Boolean, mscorlib]]", true},
        Name{"Game.Profiles.Payload", false}, Name{"System.Windows.Data.ObjectDataProvider", false},
        Name{"System.Int32", false}, Name{"System.Collections.Generic.SortedSet`1[[Game.EBoost, A]]", false},
        Name{"Evil.Collections.Generic.List`1[[Game.EBoost, A]]", false},
        Name{"System.Collections.Generic.Sub.List`1[[Game.EBoost, A]]", false},
        Name{"System.Collections.Generic.List`1[[System.Diagnostics.Process, System]]", false},
        Name{"System.Collections.Generic.List`1[[Game.EBoost, A]", false},
        Name{"System.Collections.Generic.List`1[[Game.EBoost, A]]x", false}, Name{"Game.Profiles.GameProfile[]", false},
        Name{"", false}),
    [](const auto& info) { return engine::testing::CaseName(info.index, info.param.text); });

// A list of a list of ... of boosts, `levels` generic arguments deep.
std::string Nested(int levels) {
    std::string name = "Game.EBoost";
    for (int i = 0; i < levels; ++i) name = "System.Collections.Generic.List`1[[" + name + ", A]]";
    return name;
}

TEST(LegacyClassNames, GenericArgumentsNestAtMostEightDeep) {
    // Eight lists around Game.EBoost are the most that is accepted, and a ninth tips it over.
    EXPECT_TRUE(IsAllowedClassName(Nested(8)));
    EXPECT_FALSE(IsAllowedClassName(Nested(9)));
}

// --- Members of the wrong shape

class LegacyShape : public ::testing::Test {
protected:
    // The tree of a profile, with one object changed by `edit`.
    static std::string Refusal(const std::function<void(Tree&)>& edit) {
        // One island and one upgrade give the tree objects to edit. The edited tree goes through
        // the writer and the reader, and the reader must accept it, so that the error returned is
        // the mapping's own. An edit therefore has to leave a well-formed stream with allowed
        // class names.
        GameProfile profile;
        profile.Levels = {nullptr, std::make_shared<LevelProfile>(true)};
        profile.Upgrades[EUpgrade::SawCount] = std::make_shared<engine::rx::ReactiveProperty<int>>(2);
        Tree tree = TreeFromProfile(profile);
        edit(tree);
        Tree read;
        std::string error;
        EXPECT_TRUE(ReadNrbf(WriteNrbf(tree), IsAllowedClassName, read, error)) << error;
        EXPECT_FALSE(ProfileFromTree(read, error));
        return error;
    }

    // Matches by prefix, because generic names go on with their arguments and assemblies. The
    // result refers into the tree, so a change to it is a change to the tree. Finding nothing
    // throws, so no test can go on with an unedited tree.
    static Object& Named(Tree& tree, std::string_view prefix) {
        for (auto& [id, o] : tree.objects)
            if (o.name.rfind(prefix, 0) == 0) return o;
        throw std::runtime_error("no such object");
    }
};

TEST_F(LegacyShape, AProfileMemberHoldingTextIsRefused) {
    const std::string error = Refusal([](Tree& tree) {
        Object& root = tree.objects.at(tree.root);
        Object& text = tree.objects[9999];
        text.kind = Object::Kind::String;
        text.text = "13";
        MemberType t;
        t.kind = BinaryType::String;
        // The declared type and the value change together, or the class record would no longer
        // describe its data. The text reads as a number, yet the mapping must not convert it.
        root.memberTypes[0] = t;
        root.values[0] = Value::Ref(9999);
    });
    EXPECT_NE(error.find("LevelNumber holds no class"), std::string::npos) << error;
}

TEST_F(LegacyShape, AnUpgradeKeyOfAnotherEnumerationIsRefused) {
    const std::string error = Refusal([](Tree& tree) { Named(tree, "Game.EUpgrade").name = "Game.ESkin"; });
    EXPECT_NE(error.find("Upgrades holds Game.ESkin"), std::string::npos) << error;
}

TEST_F(LegacyShape, AListLongerThanItsItemsIsRefused) {
    const std::string error = Refusal([](Tree& tree) {
        Object& list = Named(tree, "System.Collections.Generic.List`1[[Game.Profiles.LevelProfile");
        // The list's count becomes 3, while the profile above put 2 entries in it: the empty slot
        // 0 and island 1. Relying on the count would read past the items.
        list.values[1] = Value::Int(PrimitiveType::Int32, 3);
    });
    EXPECT_NE(error.find("Levels holds 3, out of range"), std::string::npos) << error;
}

TEST_F(LegacyShape, StarsAsAFloatAreRefused) {
    const std::string error = Refusal([](Tree& tree) {
        for (auto& [id, o] : tree.objects)
            if (o.name.rfind("UniRx.ReactiveProperty`1[[System.Int32", 0) == 0 && o.values[0].integer == 0) {
                // Type and value have to change together here too. The edit reaches each Int32
                // property that holds 0, the island's stars among them, and leaves the upgrade's 2
                // alone.
                o.memberTypes[0].primitive = PrimitiveType::Single;
                o.values[0] = Value::Real(PrimitiveType::Single, 0.5);
            }
    });
    EXPECT_NE(error.find("is not a whole number"), std::string::npos) << error;
}

TEST_F(LegacyShape, AMissingIslandEntryAndLevelsBelowOneAreRepairedWithAWarning) {
    GameProfile profile;
    // Slot 0 belongs to no island and stays empty, while the empty slot 2 is filled with a locked
    // entry for island 2. Unlike a member of the wrong shape, such values do not cost the player
    // the profile: level 0 and world -3 both become 1.
    profile.Levels = {nullptr, std::make_shared<LevelProfile>(true), nullptr};
    profile.LevelNumber.SetValue(0);
    profile.WorldNumber.SetValue(-3);
    Tree read;
    std::string error;
    ASSERT_TRUE(ReadNrbf(WriteNrbf(TreeFromProfile(profile)), IsAllowedClassName, read, error)) << error;
    engine::LogCapture log;
    auto p = ProfileFromTree(read, error);
    ASSERT_TRUE(p) << error;
    ASSERT_EQ(p->Levels.size(), 3u);
    EXPECT_FALSE(p->Levels[0]);
    ASSERT_TRUE(p->Levels[2]);
    EXPECT_FALSE(p->Levels[2]->Unlocked.Value());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no entry for island 2"));
    EXPECT_EQ(p->LevelNumber.Value(), 1);
    EXPECT_EQ(p->WorldNumber.Value(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "holds world -3; using 1"));
}

TEST_F(LegacyShape, ARootOfAnotherProfileClassIsRefused) {
    // ShopProfile is an allowed class name, so the reader takes the stream and the refusal of the
    // root has to come from the mapping.
    const std::string error =
        Refusal([](Tree& tree) { tree.objects.at(tree.root).name = "Game.Profiles.ShopProfile"; });
    EXPECT_NE(error.find("not a game profile"), std::string::npos) << error;
}

}  // namespace
}  // namespace game::legacy
