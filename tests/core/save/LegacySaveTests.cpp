// The old version's save file: the migration of its profile at start, the strict reader over
// damaged and foreign files, and the writers the game keeps but never calls. The fixtures were
// written by the platform's own serializer (tools/legacy-save).

#include "core/config/FeatureFlagsConfig.h"
#include "core/config/ScenesConfig.h"
#include "core/profile/GameProfile.h"
#include "core/profile/GameProfileBuilder.h"
#include "core/profile/GameProfileManager.h"
#include "core/save/DevicePrefsSaver.h"
#include "core/save/PrefsGameSaver.h"
#include "core/save/legacy/GameSaver.h"
#include "core/save/legacy/SavingSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/MemoryPrefs.h"
#include "sdk/core/Quorlane.h"
#include "tests/support/SourceTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened reads as no bytes and throws nothing, so this check makes a missing
// fixture fail under its own name instead of passing on as an empty save.
Bytes Fixture(const std::string& name) {
    std::ifstream in(mowland::testing::SourceTree() / "tests" / "fixtures" / "legacy-save" / name, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A data folder of its own per test.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the final name over the six X characters in place, so it needs a mutable,
        // null-terminated buffer, and _path is taken from that buffer after the call.
        std::string pattern = (fs::temp_directory_path() / "mowland-legacy-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the whole test run.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// The builder gets this list, and its length decides how many islands a profile has: Islands(5)
// leads to a Levels list of 6, because slot 0 stays empty and island i sits at index i.
std::shared_ptr<ScenesConfig> Islands(int count) {
    auto scenes = std::make_shared<ScenesConfig>();
    for (int i = 1; i <= count; ++i) scenes->Islands.push_back("Island" + std::to_string(i));
    return scenes;
}

// The file source, counting how often the key-value saver asks it.
class CountingSource final : public IGameSaver {
public:
    explicit CountingSource(std::shared_ptr<IGameSaver> inner) : _inner(std::move(inner)) {}
    bool Load(std::shared_ptr<GameProfile>& profile) override {
        ++loads;
        return _inner->Load(profile);
    }
    void Save(const GameProfile& profile) override { _inner->Save(profile); }
    int loads = 0;

private:
    std::shared_ptr<IGameSaver> _inner;
};

class LegacySave : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        sdk::Quorlane::ResetForTests();
    }
    void TearDown() override {
        sdk::Quorlane::ResetForTests();
        engine::Log::SetConsole(true);
    }

    fs::path SaveFile() const { return folder.Path() / "save.dat"; }
    void PutSaveFile(const Bytes& bytes) const { WriteAll(SaveFile(), bytes); }

    // One start of the game: the key-value saver over the store, the file as its fallback, the
    // builder's repair. The manager is kept so that the test can save.
    std::shared_ptr<GameProfile> Start(int islands = 5) {
        // Every call builds a new source, saver and manager over the same store and folder, so a
        // second call in one test acts as a restart: what survives is what was saved. The load
        // counter also starts again at 0.
        source = std::make_shared<CountingSource>(std::make_shared<GameSaver>(folder.Path()));
        saver = std::make_shared<PrefsGameSaver>(std::make_shared<DevicePrefsSaver>(prefs), source);
        manager = std::make_shared<GameProfileManager>(GameProfileManager::Collaborators{
            saver, std::make_shared<GameProfileBuilder>(Islands(islands), std::make_shared<FeatureFlagsConfig>()),
            nullptr, nullptr});
        manager->OnInstantiated();
        return manager->GetGameProfile();
    }

    // The file's profile as read, before any repair.
    std::shared_ptr<GameProfile> Read(const Bytes& bytes) { return SavingSystem::Deserialize(bytes); }

    static int CountLines(const engine::LogCapture& log, std::string_view text) {
        int n = 0;
        for (const auto& line : log.Lines()) n += line.text.find(text) != std::string::npos;
        return n;
    }

    // gtest makes a new fixture object for each test, so the folder and the store start empty. The
    // folder is declared first and therefore destroyed last, after the savers that were given its
    // path.
    TempFolder folder;
    std::shared_ptr<engine::MemoryPrefs> prefs = std::make_shared<engine::MemoryPrefs>();
    std::shared_ptr<CountingSource> source;
    std::shared_ptr<PrefsGameSaver> saver;
    std::shared_ptr<GameProfileManager> manager;
};

// --- Migration at start

TEST_F(LegacySave, StarsPerIslandOfTheOldestFormOpenIslandsOneToThreeAndLeaveTheRestLocked) {
    PutSaveFile(Fixture("oldest.dat"));
    auto p = Start(5);
    // Five islands take six entries, as the island number is the index; the expected arrays below
    // are read at i - 1. Island 3 is open with 0 stars, so a rule that opens islands by their
    // stars alone would leave it locked.
    ASSERT_EQ(p->Levels.size(), 6u);
    const bool unlocked[] = {true, true, true, false, false};
    const int stars[] = {3, 2, 0, 0, 0};
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(p->Levels[i]) << i;
        EXPECT_EQ(p->Levels[i]->Unlocked.Value(), unlocked[i - 1]) << "island " << i;
        EXPECT_EQ(p->Levels[i]->Stars.Value(), stars[i - 1]) << "island " << i;
    }
    EXPECT_EQ(p->LevelNumber.Value(), 3);
    EXPECT_EQ(p->SoftCurrency.Value(), 1200);
    EXPECT_EQ(p->HardCurrency.Value(), 15);
    EXPECT_EQ(p->Upgrades.at(EUpgrade::SawCount)->Value(), 2);
    EXPECT_EQ(p->Upgrades.at(EUpgrade::TrunkSize)->Value(), 0);
    // The old boost set becomes the granted boosts; the old file had no tutorial part.
    ASSERT_TRUE(p->Offer && p->Offer->Boosts);
    EXPECT_EQ(p->Offer->Boosts->Items(), std::vector<EBoost>{EBoost::EndlessTrunk});
    ASSERT_TRUE(p->Tutorial);
    EXPECT_TRUE(p->Tutorial->IsMoved && p->Tutorial->IsFirstMowed && p->Tutorial->IsFirstBoostersSpawned);
    EXPECT_FALSE(p->Offer->NoAdsProduct->Value());
    EXPECT_TRUE(p->Offer->BoughtProducts->empty());
    // A start avatar of None becomes the driver, and the game starts in it.
    EXPECT_EQ(p->StartAvatar, EAvatar::Driver);
    EXPECT_EQ(p->AcitveAvatar.Value(), EAvatar::Driver);
}

TEST_F(LegacySave, TheOldNoAdsFlagGivesTheNoAdsProductAndItsPurchase) {
    PutSaveFile(Fixture("oldest-noads.dat"));
    auto p = Start();
    ASSERT_TRUE(p->Offer->NoAdsProduct);
    EXPECT_TRUE(p->Offer->NoAdsProduct->Value());
    EXPECT_FALSE(p->Offer->CyberOfferProduct->Value());
    EXPECT_EQ(*p->Offer->BoughtProducts, std::vector<EIapProduct>{EIapProduct::NoAds});
}

// Every stored member of the full fixture, as the old game wrote it.
void ExpectFullFixture(const std::shared_ptr<GameProfile>& p) {
    // The ASSERT macros return from the function they stand in, so a failure here skips the
    // remaining checks of this helper, while the calling test goes on with its next statement.
    // They also require the helper to return void.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->LevelNumber.Value(), 13);
    EXPECT_EQ(p->MaxLevelReached.Value(), 14);
    // This is above 2^32: cut to 32 bits it would come back as 705,032,704, so the value shows
    // that the wide number is read in full.
    EXPECT_EQ(p->SoftCurrency.Value(), 5'000'000'000LL);
    EXPECT_EQ(p->HardCurrency.Value(), 275);  // the library's named property: its value is inherited
    ASSERT_EQ(p->IslandsProgress.size(), 1u);
    EXPECT_EQ(p->IslandsProgress[0]->Value(), 1);
    ASSERT_EQ(p->Levels.size(), 11u);
    EXPECT_FALSE(p->Levels[0]);
    for (int i = 1; i <= 10; ++i) {
        ASSERT_TRUE(p->Levels[i]);
        EXPECT_EQ(p->Levels[i]->Unlocked.Value(), i <= 3) << i;
        EXPECT_EQ(p->Levels[i]->Stars.Value(), i <= 3 ? 4 - i : 0) << i;
        EXPECT_FALSE(p->Levels[i]->Progress) << "the mowed share is not stored";
    }
    ASSERT_EQ(p->Upgrades.size(), 3u);
    EXPECT_EQ(p->Upgrades.at(EUpgrade::SawCount)->Value(), 3);
    EXPECT_EQ(p->Upgrades.at(EUpgrade::TrunkSize)->Value(), 7);
    EXPECT_EQ(p->Upgrades.at(EUpgrade::HayloftCapacity)->Value(), 2);
    ASSERT_TRUE(p->Tutorial);
    const TutorialProfile& t = *p->Tutorial;
    EXPECT_EQ(t.ToUploadCount, 4);
    EXPECT_TRUE(t.IdBoughtFirstUpgrade && t.IsFirstTravelComplete && t.IsMoved && t.IsFirstMowed);
    EXPECT_FALSE(t.IsFirstBoostersSpawned);
    EXPECT_EQ(t.MetaTutorStep, EMetaTutorStep::SellEgg);
    ASSERT_TRUE(p->Analitics);
    const AnaliticsProfile& a = *p->Analitics;
    EXPECT_TRUE(a.IsMowed && a.IsMowedYellowGrass && a.IsFirstOpenUpgrade && a.IsFirstTravel &&
                a.IsBoughtFirstUpgrade && a.IsFirstUsedUnload && a.IsGetFirstFreeTrolley && a.IsFirstRunApp);
    EXPECT_FALSE(a.IsFirstOpenMap);
    EXPECT_EQ(a.UseUnloadCounter, 21);
    EXPECT_EQ(a.GoodsSoldCounter, 9);
    EXPECT_EQ(a.UseUpgradeCounter, 17);
    EXPECT_EQ(a.PaidTotalCents, 499);
    EXPECT_EQ(a.StartedLevelNumber, 12);
    EXPECT_FLOAT_EQ(a.LevelTimeSeconds, 93.25f);
    EXPECT_EQ(p->UpgradeCycle.Value(), 2);
    EXPECT_EQ(p->UsedSkin.Value(), ESkin::Skin02);
    ASSERT_TRUE(p->Offer);
    const OfferProfile& o = *p->Offer;
    EXPECT_EQ(o.StoredBoosts(), (std::vector<EBoost>{EBoost::BladeSize, EBoost::GatherArea}));
    ASSERT_TRUE(o.Boosts);
    EXPECT_EQ(o.Boosts->Items(), (std::vector<EBoost>{EBoost::BladeSize, EBoost::GatherArea}));
    ASSERT_TRUE(o.NoAdsProduct && o.FreeTrolleyProduct && o.CyberOfferProduct);
    EXPECT_TRUE(o.NoAdsProduct->Value());
    EXPECT_FALSE(o.FreeTrolleyProduct->Value());
    EXPECT_TRUE(o.CyberOfferProduct->Value());
    ASSERT_TRUE(o.BoughtProducts);
    EXPECT_EQ(*o.BoughtProducts, (std::vector<EIapProduct>{EIapProduct::NoAds, EIapProduct::ShopCyberOffer}));
    EXPECT_EQ(o.Purchased, std::set<EBoost>{EBoost::MaxDamage});
    EXPECT_TRUE(o.NoAds);
    EXPECT_FALSE(o.FreeTrolley);
    EXPECT_TRUE(o.CyberOffer);
    ASSERT_TRUE(p->Shop);
    const ShopProfile& s = *p->Shop;
    // Below, at() throws for an absent key, so the false for Skin01 means an entry stored as not
    // purchased and not a missing one.
    EXPECT_EQ(s.SkinPurchased.size(), 7u);
    EXPECT_TRUE(s.SkinPurchased.at(ESkin::Default));
    EXPECT_TRUE(s.SkinPurchased.at(ESkin::Skin02));
    EXPECT_TRUE(s.SkinPurchased.at(ESkin::Cybertrack));
    EXPECT_FALSE(s.SkinPurchased.at(ESkin::Skin01));
    EXPECT_EQ(s.TempSkin, ESkin::Skin04);  // an auto-property's backing field
    ASSERT_EQ(s.StoredSkinsInfo().size(), 2u);
    EXPECT_EQ(s.StoredSkinsInfo()[1].Skin, ESkin::Skin02);
    EXPECT_TRUE(s.StoredSkinsInfo()[1].IsPurchased);
    EXPECT_EQ(p->StartAvatar, EAvatar::Mower);
    EXPECT_EQ(p->AcitveAvatar.Value(), EAvatar::Farmer);
    ASSERT_EQ(p->Buildings.size(), 2u);
    const BuildingProfile& henhouse = *p->Buildings.at(EBuilding::Henhouse);
    EXPECT_TRUE(henhouse.IsBought.Value());
    EXPECT_EQ(henhouse.CrudeAmount.Value(), 6);
    EXPECT_EQ(henhouse.ProductAmount.Value(), 2);
    const BuildingProfile& barn = *p->Buildings.at(EBuilding::Barn);
    EXPECT_FALSE(barn.IsBought.Value());
    EXPECT_EQ(barn.RemainToBuy.Value(), 1500);
    ASSERT_EQ(p->MarketContent.size(), 2u);
    EXPECT_EQ(p->MarketContent.at(EGoods::Egg)->Value(), 5);
    EXPECT_EQ(p->MarketContent.at(EGoods::Milk)->Value(), 0);
    EXPECT_EQ(p->FarmerBackpackContent, (std::map<EGoods, int>{{EGoods::Hay, 8}, {EGoods::Egg, 1}}));
    EXPECT_EQ(p->SpawnedHays, (std::map<EGrass, int>{{EGrass::Green, 40}, {EGrass::Yellow, 3}}));
    EXPECT_EQ(p->SavedLevel, 13);
    EXPECT_EQ(p->WorldNumber.Value(), 2);
}

TEST_F(LegacySave, AFullProfileCarriesEveryStoredMember) {
    ExpectFullFixture(Read(Fixture("full.dat")));
}

TEST_F(LegacySave, ANewProfileOfTheOldVersionReadsAsItsDefaults) {
    auto p = Read(Fixture("new.dat"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->LevelNumber.Value(), 1);
    EXPECT_TRUE(p->Levels.empty());
    EXPECT_TRUE(p->Upgrades.empty());
    EXPECT_EQ(p->SavedLevel, -1);
    ASSERT_TRUE(p->Offer);
    EXPECT_FALSE(p->Offer->NoAdsProduct) << "a null member stays absent for the repair";
    EXPECT_FALSE(p->Offer->BoughtProducts);
    EXPECT_EQ(p->Shop->SkinPurchased.size(), 7u);
}

TEST_F(LegacySave, AfterTheFirstSaveTheFileIsUnchangedAndTheNextStartReadsTheStore) {
    const Bytes original = Fixture("full.dat");
    PutSaveFile(original);
    engine::LogCapture log;
    auto first = Start(10);
    EXPECT_EQ(first->SoftCurrency.Value(), 5'000'000'000LL);
    // The 42 marks the store's copy. The file still says 5,000,000,000, so this value tells which
    // of the two the second start has read.
    first->SoftCurrency.SetValue(42);
    manager->Save(true);
    EXPECT_TRUE(prefs->HasKey("GameProfile_LevelNumber"));
    EXPECT_EQ(ReadAll(SaveFile()), original);
    EXPECT_EQ(CountLines(log, "old save can be removed"), 1);

    auto second = Start(10);
    EXPECT_EQ(source->loads, 0) << "the store has a profile now";
    EXPECT_EQ(second->SoftCurrency.Value(), 42);
    // Island 2 has 2 stars in the file and was not touched after the first start, so migrated data
    // went to the store along with the changed field.
    EXPECT_EQ(second->Levels[2]->Stars.Value(), 2);
    manager->Save(true);
    EXPECT_EQ(CountLines(log, "old save can be removed"), 1);
    EXPECT_EQ(ReadAll(SaveFile()), original);
}

TEST_F(LegacySave, NoFileGivesANewProfileSilentlyAndTheFirstSaveSaysTheOldSaveCanGo) {
    engine::LogCapture log;
    auto p = Start(4);
    EXPECT_EQ(source->loads, 1);
    EXPECT_EQ(p->LevelNumber.Value(), 1);
    EXPECT_TRUE(p->Levels[1]->Unlocked.Value());
    EXPECT_FALSE(p->Levels[2]->Unlocked.Value());
    for (const auto& line : log.Lines()) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
    manager->Save(true);
    manager->Save(true);
    EXPECT_EQ(CountLines(log, "old save can be removed"), 1);
    EXPECT_FALSE(fs::exists(SaveFile()));
    // The reader itself answers that there was nothing to read.
    std::shared_ptr<GameProfile> none;
    EXPECT_FALSE(GameSaver(SaveFile().parent_path()).Load(none));
    EXPECT_EQ(none, nullptr);
}

// --- Damaged and foreign files

struct Damage {
    const char* name;
    const char* why;  // in the warning
    // A function and not ready bytes: the table is built before main, and a fixture read at that
    // point would run its check outside a test. The test itself calls make().
    std::function<Bytes()> make;
};

// The record of type `type` at the start of the stream's first library, at a known offset.
constexpr std::size_t kFirstRecord = 17;  // after the 17-byte header

// Replaces the bytes from at to at + cut with the given ones, which may be more or fewer, and the
// rest of the stream moves along: five bytes for one shift what follows by four. The replaced
// range must lie inside the fixture.
Bytes Patched(const std::string& fixture, std::size_t at, std::initializer_list<std::uint8_t> with,
              std::size_t cut = 1) {
    Bytes b = Fixture(fixture);
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + cut));
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), with);
    return b;
}

// Offset of the first occurrence of a text in the fixture.
std::size_t Find(const Bytes& b, std::string_view text) {
    // The search compares unsigned bytes with char, so the text should stay within ASCII. Without
    // a match the expectation fails and the result is b.size(), one past the last byte.
    const auto it = std::search(b.begin(), b.end(), text.begin(), text.end());
    EXPECT_NE(it, b.end()) << text;
    return static_cast<std::size_t>(it - b.begin());
}

// A library record is a type byte at 17 and a four-byte id at 18 to 21, so the length of its name
// starts at 22, which is kFirstRecord + 5. That length is stored seven bits at a time, lowest
// first: four groups of 0 and then an 8 give 8 << 28 = 2^31. The offsets in the expected messages
// follow from this layout.
const Damage kDamages[] = {
    {"unlisted_class", "Broken.Payload at", [] { return Fixture("unlisted-class.dat"); }},
    {"another_root", "not a game profile", [] { return Fixture("another-root.dat"); }},
    {"self_reference", "holds itself", [] { return Fixture("self-reference.dat"); }},
    // The first record after the header is the game library's (type 12): give it another type.
    {"unknown_record", "unknown record type 127 at 17", [] { return Patched("oldest.dat", kFirstRecord, {0x7F}); }},
    {"remote_method_call", "remote method call record at 17", [] { return Patched("oldest.dat", kFirstRecord, {21}); }},
    {"text_length_2_pow_31", "a text length at 22 is 2^31 or more",
     [] {
         // The library name's length, 2^31 in 7-bit groups.
         return Patched("oldest.dat", kFirstRecord + 5, {0x80, 0x80, 0x80, 0x80, 0x08});
     }},
    {"member_count_2_pow_31", "a member count -2147483648",
     [] {
         Bytes b = Fixture("oldest.dat");
         // The root class: its name, then its member count.
         const std::string name = "Game.Profiles.Old.GameProfile";
         const std::size_t count = Find(b, name) + name.size();
         // With the lowest byte first, 00 00 00 80 is 0x80000000, which is -2147483648 as a signed
         // 32-bit number. Taken for a size without a look at the sign, it could turn into a huge
         // allocation.
         b[count] = 0x00, b[count + 1] = 0x00, b[count + 2] = 0x00, b[count + 3] = 0x80;
         return b;
     }},
    {"array_length_2_pow_31", "an array length -2147483648",
     [] {
         Bytes b = Fixture("oldest.dat");
         // The first array record: type 7, id, shape 0, rank 1, then the length.
         std::size_t at = 0;
         // A byte of 7 alone may occur elsewhere, so the search also matches shape 0 and the four
         // bytes of rank 1, while the id at at + 1 to at + 4 may be anything. The bound keeps at +
         // 13, the last byte of the length, inside the stream.
         while (at + 14 < b.size() &&
                !(b[at] == 7 && b[at + 5] == 0 && b[at + 6] == 1 && b[at + 7] == 0 && b[at + 8] == 0 && b[at + 9] == 0))
             ++at;
         EXPECT_LT(at + 14, b.size());
         b[at + 10] = 0x00, b[at + 11] = 0x00, b[at + 12] = 0x00, b[at + 13] = 0x80;
         return b;
     }},
    {"wrong_version", "format version 2.0",
     [] {
         Bytes b = Fixture("oldest.dat");
         // The header is a type byte, the root id at 1 to 4, the header id at 5 to 8 and then the
         // major version, so offset 9 is the version's lowest byte.
         b[9] = 2;  // major version
         return b;
     }},
    {"empty", "the stream ends at 0", [] { return Bytes{}; }},
    {"no_header", "does not start with a header", [] { return Bytes{11}; }},
};

// gtest finds PrintTo through the namespace of its argument. Without it, a failing case would be
// shown as the raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class LegacyDamagedFile : public LegacySave, public ::testing::WithParamInterface<Damage> {};

// Each kind of damage must end like a start without a file: one load attempt, a fresh profile,
// whose four islands make 5 entries, and a save that reports the old file as removable. The
// warning is checked for its common opening and for the reason, so the log also has to tell what
// was wrong.
TEST_P(LegacyDamagedFile, GivesAWarningAndANewProfile) {
    PutSaveFile(GetParam().make());
    engine::LogCapture log;
    auto p = Start(4);
    EXPECT_EQ(source->loads, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "old save file")) << GetParam().name;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, GetParam().why)) << GetParam().name;
    EXPECT_EQ(p->LevelNumber.Value(), 1);
    EXPECT_EQ(p->SoftCurrency.Value(), 0);
    EXPECT_EQ(p->Levels.size(), 5u);
    manager->Save(true);
    EXPECT_EQ(CountLines(log, "old save can be removed"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, LegacyDamagedFile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LegacySave, EveryTruncationOfAFixtureIsRefusedWithAWarning) {
    // Every cut of the small file; every seventh of the large one, which repeats its records.
    for (auto [name, step] : {std::pair{"oldest.dat", 1}, std::pair{"full.dat", 7}}) {
        const Bytes whole = Fixture(name);
        engine::LogCapture log;
        int cuts = 0;
        // The cuts are counted along with the size, so they equal the number of reads whatever the
        // step: a 20-byte file at step 7 would give the sizes 0, 7 and 14, and so 3 cuts.
        for (std::size_t size = 0; size < whole.size(); size += step, ++cuts) {
            const std::span<const std::uint8_t> cut(whole.data(), size);
            EXPECT_FALSE(Read(Bytes(cut.begin(), cut.end()))) << name << " cut to " << size;
        }
        // The count is exact: one warning per refused cut, with no silent refusal and no doubled
        // message.
        EXPECT_EQ(CountLines(log, "The old save file is damaged"), cuts) << name;
        EXPECT_TRUE(Read(whole)) << name;
    }
}

TEST_F(LegacySave, AFileOverTheSizeLimitIsNotRead) {
    Bytes big = Fixture("oldest.dat");
    // One byte over 2^20. The zeros come after a complete valid stream, and the reader leaves
    // bytes behind the message end alone, so the size is the one reason to refuse this file.
    big.resize((1u << 20) + 1, 0);
    PutSaveFile(big);
    engine::LogCapture log;
    std::shared_ptr<GameProfile> p;
    EXPECT_FALSE(GameSaver(folder.Path()).Load(p));
    EXPECT_FALSE(p);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "larger than"));
}

TEST_F(LegacySave, APipeOrAFolderInTheFilesPlaceGivesAWarningAndNoWait) {
    // Opening a pipe for reading normally blocks until something opens it for writing, which does
    // not happen here. The loader has to find out the kind of file first, or this test hangs.
    ASSERT_EQ(::mkfifo(SaveFile().c_str(), 0600), 0);
    engine::LogCapture log;
    std::shared_ptr<GameProfile> p;
    EXPECT_FALSE(GameSaver(folder.Path()).Load(p));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is not a file"));
    fs::remove(SaveFile());
    fs::create_directory(SaveFile());
    EXPECT_FALSE(GameSaver(folder.Path()).Load(p));
    EXPECT_FALSE(p);
}

// --- The writers

TEST_F(LegacySave, WhatTheWriterWritesReadsBackAsTheSameProfile) {
    auto read = Read(Fixture("full.dat"));
    ASSERT_TRUE(read);
    const auto bytes = SavingSystem::SerializeToBytes(*read);
    ASSERT_TRUE(bytes);
    auto again = Read(*bytes);
    ExpectFullFixture(again);
    // Written once more, the bytes are the same.
    EXPECT_EQ(SavingSystem::SerializeToBytes(*again), bytes);
}

TEST_F(LegacySave, GameSaverSaveWritesTheFileThatLoadReads) {
    auto p = Start(6);
    p->SoftCurrency.SetValue(777);
    p->Levels[4]->Unlocked.SetValue(true);
    p->Levels[4]->Stars.SetValue(3);
    GameSaver file(folder.Path());
    file.Save(*p);
    std::shared_ptr<GameProfile> back;
    ASSERT_TRUE(file.Load(back));
    EXPECT_EQ(back->SoftCurrency.Value(), 777);
    EXPECT_EQ(back->Levels.size(), 7u);
    EXPECT_TRUE(back->Levels[4]->Unlocked.Value());
    EXPECT_EQ(back->Levels[4]->Stars.Value(), 3);
    EXPECT_FALSE(fs::exists(folder.Path() / "save.dat.tmp"));
}

TEST_F(LegacySave, SaveFileReplacesTheOldFileWholeAndNeedsAFolder) {
    const Bytes first(5000, 0xAB);
    const Bytes second = {1, 2, 3};
    // The folder sub does not exist yet, so missing folders have to be made. The second content is
    // far shorter than the first: written over it in place, it would leave 4,997 old bytes behind
    // the 3 new ones.
    ASSERT_TRUE(SavingSystem::SaveFile(folder.Path() / "sub" / "x.dat", first));
    ASSERT_TRUE(SavingSystem::SaveFile(folder.Path() / "sub" / "x.dat", second));
    EXPECT_EQ(ReadAll(folder.Path() / "sub" / "x.dat"), second);

    engine::LogCapture log;
    EXPECT_FALSE(SavingSystem::SaveFile("x.dat", second));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't get directory from x.dat"));
    EXPECT_FALSE(fs::exists("x.dat"));
}

TEST_F(LegacySave, AFailedSaveFileLeavesTheOldOneAndNoTemporaryFile) {
    // A folder where the file should be: the rename fails, and what was there stays.
    fs::create_directories(folder.Path() / "x.dat" / "kept");
    engine::LogCapture log;
    // A plain file cannot be renamed over a folder, so the failure comes at the last step, when
    // the temporary file has been written and has to be removed again.
    EXPECT_FALSE(SavingSystem::SaveFile(folder.Path() / "x.dat", Bytes{1, 2}));
    EXPECT_TRUE(fs::exists(folder.Path() / "x.dat" / "kept"));
    EXPECT_FALSE(fs::exists(folder.Path() / "x.dat.tmp"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "x.dat"));
}

TEST_F(LegacySave, CreateFileStreamMakesTheFolderAndTheFileAndWritesAtBlockOffsets) {
    const fs::path path = folder.Path() / "deep" / "blocks.dat";
    auto stream = SavingSystem::CreateFileStream(path);
    ASSERT_TRUE(stream);
    // The offset is the block index times the block size, here 2 * 4 = 8. Writing there first
    // leaves bytes 0 to 7 as a gap that reads as zeros, and the later write at 0 fills in just the
    // first of them. The result is 5, seven zeros, 7 and 7.
    EXPECT_TRUE(SavingSystem::TrySaveToStream(*stream, Bytes{7, 7}, 2, 4));
    EXPECT_TRUE(SavingSystem::TrySaveToStream(*stream, Bytes{5}, 0, 4));
    stream->Close();
    EXPECT_EQ(ReadAll(path), (Bytes{5, 0, 0, 0, 0, 0, 0, 0, 7, 7}));

    engine::LogCapture log;
    EXPECT_FALSE(SavingSystem::CreateFileStream("blocks.dat"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't get directory from blocks.dat"));
}

// A stream whose writes fail with a chosen error.
class FailingStream final : public SaveStream {
public:
    // WriteAt hands back the chosen error whatever it is given. The closed case uses error 0, so
    // there the failure has to come from IsOpen.
    explicit FailingStream(int error, bool open = true) : _error(error), _open(open) {}
    bool IsOpen() const override { return _open; }
    int WriteAt(std::uint64_t, std::span<const std::uint8_t>) override { return _error; }
    std::string Name() const override { return "test stream"; }

private:
    int _error;
    bool _open;
};

struct StreamFailure {
    const char* name;
    int error;
    bool open;
    // The level is part of the expectation: a full disk, a full quota and a closed stream are
    // warnings, while an I/O error is logged as an error.
    engine::LogLevel level;
    const char* message;
};

void PrintTo(const StreamFailure& c, std::ostream* os) {
    *os << c.name;
}

class LegacyStreamFailure : public LegacySave, public ::testing::WithParamInterface<StreamFailure> {};

TEST_P(LegacyStreamFailure, AnswersFalse) {
    const StreamFailure& c = GetParam();
    FailingStream stream(c.error, c.open);
    engine::LogCapture log;
    EXPECT_FALSE(SavingSystem::TrySaveToStream(stream, Bytes{1, 2, 3}, 1, 512));
    EXPECT_TRUE(log.Contains(c.level, c.message)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyStreamFailure,
    ::testing::Values(StreamFailure{"disk_full", ENOSPC, true, engine::LogLevel::Warning, "Not enough disk space"},
                      StreamFailure{"quota_full", EDQUOT, true, engine::LogLevel::Warning, "Not enough disk space"},
                      StreamFailure{"io_error", EIO, true, engine::LogLevel::Error, "Can't save"},
                      StreamFailure{"closed", 0, false, engine::LogLevel::Warning, "closed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LegacySave, AFullDeviceAndAnOffsetPastAnyFileAnswerFalse) {
    // This Linux device opens normally and fails writes with ENOSPC, so here the error comes from
    // the system and not from a fake stream.
    auto full = SavingSystem::CreateFileStream("/dev/full");
    ASSERT_TRUE(full);
    engine::LogCapture log;
    EXPECT_FALSE(SavingSystem::TrySaveToStream(*full, Bytes(64, 1), 0, 0));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Not enough disk space"));

    auto stream = SavingSystem::CreateFileStream(folder.Path() / "b.dat");
    ASSERT_TRUE(stream);
    // INT64_MAX / 2 is 2^62 - 1, and four times that is close to 2^64, beyond the largest signed
    // 64-bit file offset. The product has to be checked before it is used; the next line does the
    // same for an offset below 0.
    EXPECT_FALSE(SavingSystem::TrySaveToStream(*stream, Bytes{1}, INT64_MAX / 2, 4));
    EXPECT_FALSE(SavingSystem::TrySaveToStream(*stream, Bytes{1}, -1, 4));
    stream->Close();
    // These arguments would do for an open stream, so the closing alone makes the call fail.
    EXPECT_FALSE(SavingSystem::TrySaveToStream(*stream, Bytes{1}, 0, 4));
}

}  // namespace
}  // namespace game
