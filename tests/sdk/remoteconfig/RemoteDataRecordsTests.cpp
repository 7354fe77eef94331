// Remote data records: installation from "RemoteDataTypes", the fill from the defaults and the
// refill through the facade, permanence, and the settings appliers.

#include "sdk/remoteconfig/QuorlaneRemoteConfig.h"
#include "sdk/remoteconfig/RemoteConfigSettingsApplier.h"
#include "sdk/remoteconfig/RemoteDataFiller.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/settings/AdvertisingSettings.h"
#include "sdk/core/utils/RemoteDataRecords.h"
#include "sdk/core/utils/RemoteDataRegistry.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/fakes/ScriptedRemoteConfigBackend.h"

#include <stdexcept>

namespace sdk {
namespace {

// Takes remote data records through installation by type name, the refill when the facade starts,
// and the refills that follow a backend status report. Two sample records declare their fields in
// a table, and the fixture registers both before each test. Start installs the records from a
// defaults map and only then initialises the facade, so tests that use it see records already
// refilled once, while tests that call InstallRecords directly see the installed state alone. The
// later tests cover the settings appliers and the keys of the SDK's own records.
enum class Gear { Off = 0, Disabled = 1, Fast = 2 };

}  // namespace
}  // namespace sdk

// A specialisation must stand in a namespace that encloses the template, so the sdk namespaces
// close before it and reopen after it. It comes ahead of SampleRecord, whose field table uses
// Gear.
template <>
struct engine::EnumNames<sdk::Gear> {
    // Remote text is matched against these names, so "Disabled" gives Gear::Disabled. A text found
    // in no entry ends as Off, the member with value zero.
    static constexpr engine::EnumEntry<sdk::Gear> Entries[] = {
        {sdk::Gear::Off, "Off"}, {sdk::Gear::Disabled, "Disabled"}, {sdk::Gear::Fast, "Fast"}};
};

namespace sdk {
namespace {

// Every kind of field, one under its own name (a key override without a key).
class SampleRecord final : public AbstractRemoteData<SampleRecord> {
public:
    // The starting values differ from what their types default to (empty text, zero, false), so a
    // test can tell a field that was left alone from one that was reset.
    std::string Name = "start";
    std::int32_t Count = 7;
    std::int64_t Big = 9;
    bool On = true;
    float Scale = 1.5f;
    double Precise = 2.5;
    // Starts on a member other than the zero one, which keeps "value kept" and "unknown text
    // became Off" apart in the tests.
    Gear Mode = Gear::Fast;
    // Left out of the field table on purpose of the check that a fill does not touch undeclared
    // members.
    std::vector<int> NotFilled{1, 2};

    // Ties each field's name and member to the remote key it is read from. The last entry gives no
    // key, so Mode is looked up under "Mode" itself.
    static RemoteFields DeclareFields() {
        return RemoteFieldTable<SampleRecord>()
            .Add("Name", &SampleRecord::Name, "name")
            .Add("Count", &SampleRecord::Count, "count")
            .Add("Big", &SampleRecord::Big, "big")
            .Add("On", &SampleRecord::On, "on")
            .Add("Scale", &SampleRecord::Scale, "scale")
            .Add("Precise", &SampleRecord::Precise, "precise")
            .Add("Mode", &SampleRecord::Mode);
    }
};

class FollowingRecord final : public AbstractRemoteData<FollowingRecord> {
public:
    // Lets the record follow later status reports. SampleRecord does not set this and behaves as
    // permanent.
    static constexpr bool IsPermanentRecord = false;
    std::int32_t Count = 0;
    static RemoteFields DeclareFields() {
        return RemoteFieldTable<FollowingRecord>().Add("Count", &FollowingRecord::Count, "count");
    }
};

}  // namespace
}  // namespace sdk

// Written at global scope after both classes are complete. The qualified name works although the
// records sit in an unnamed namespace, because its members are visible through sdk.
QUORLANE_TYPE(sdk::SampleRecord, sdk::IRemoteConfigData);
QUORLANE_TYPE(sdk::FollowingRecord, sdk::IRemoteConfigData);

namespace sdk {
namespace {

using S = RemoteConfigStatus;
using Values = std::map<std::string, ConfigValue>;

// Wraps plain texts as config values, so numbers, flags and enumeration members all reach the
// records as text to be parsed.
Values V(std::initializer_list<std::pair<const std::string, std::string>> pairs) {
    Values out;
    // emplace leaves an existing key alone, so of two pairs with the same key the first one wins.
    for (const auto& [k, v] : pairs) out.emplace(k, ConfigValue(v));
    return out;
}

class FixedDefaults final : public IRemoteConfigDefaults {
public:
    // Start fills this before the facade exists. GetDefaults hands out a copy, so later changes
    // here do not alter a map already taken.
    Values values;
    Values GetDefaults() const override { return values; }
};

class RemoteDataRecordsTests : public testing::QuorlaneFixture {
protected:
    // The base fixture is set up first, then both record types are registered, since installation
    // and the type list work from registered names.
    void SetUp() override {
        QuorlaneFixture::SetUp();
        RemoteDataRegistry::Register<SampleRecord>();
        RemoteDataRegistry::Register<FollowingRecord>();
    }
    IServiceLocator& Locator() { return Quorlane::ServiceLocator(); }

    // The module's installation and the facade's start-up on a scripted backend.
    void Start(const Values& defaultValues) {
        // The facade gets the same values that the installation below uses, so both fills of a
        // record work from one source.
        defaults->values = defaultValues;
        Locator().Bind<IRemoteConfigService>().FromInstance(backend);
        // The filler has to be bound before the facade initialises, because the facade's start
        // already refills the records.
        Locator().Bind<IRemoteDataFiller>().FromInstance(
            std::make_shared<RemoteDataFiller>(Locator(), Quorlane::Logger()));
        // Creates and binds both records and gives them their first fill, which leaves fields
        // without a matching key at their constructor values.
        RemoteDataFiller::InstallRecords({"SampleRecord", "FollowingRecord"}, Locator(), Quorlane::Logger(),
                                         defaultValues);
        sample = Locator().Resolve<SampleRecord>();
        following = Locator().Resolve<FollowingRecord>();
        // Subscribed after the installation and before the facade starts, so the count leaves out
        // the installation fill and takes in the start-up refill.
        sample->Updated().Add([this] { ++sampleUpdates; });
        config = std::make_shared<QuorlaneRemoteConfig>(Locator(), Quorlane::Logger(), defaults);
        Locator().Bind<IRemoteConfig>().FromInstance(config);
        // Runs the start-up refill, so sampleUpdates is 1 when Start returns.
        config->Initialize();
    }

    std::shared_ptr<testing::ScriptedRemoteConfigBackend> backend =
        std::make_shared<testing::ScriptedRemoteConfigBackend>();
    std::shared_ptr<FixedDefaults> defaults = std::make_shared<FixedDefaults>();
    std::shared_ptr<QuorlaneRemoteConfig> config;
    std::shared_ptr<SampleRecord> sample;
    std::shared_ptr<FollowingRecord> following;
    int sampleUpdates = 0;
};

TEST_F(RemoteDataRecordsTests, InstallationBindsEachNamedRecordAndFillsItFromTheDefaults) {
    // The texts cover the awkward forms: "5000000000" is too large for 32 bits, "0,25" has a
    // decimal comma and "1e3" an exponent. "Mode" is the field's own name used as key.
    const Values values = V({{"name", "hay"},
                             {"count", "3"},
                             {"big", "5000000000"},
                             {"on", "false"},
                             {"scale", "0,25"},
                             {"precise", "1e3"},
                             {"Mode", "Disabled"}});
    // No filler, backend or facade is bound here, so every value checked below comes from the
    // installation itself.
    const auto records = RemoteDataFiller::InstallRecords({"SampleRecord"}, Locator(), Quorlane::Logger(), values);
    ASSERT_EQ(records.size(), 1u);
    auto record = Locator().Resolve<SampleRecord>();
    ASSERT_TRUE(record);
    // The returned list and the locator must share one object. With two, a refill could update an
    // instance that nobody reads.
    EXPECT_EQ(records[0].get(), record.get());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Bind SampleRecord"));
    EXPECT_EQ(record->Name, "hay");
    EXPECT_EQ(record->Count, 3);
    EXPECT_EQ(record->Big, 5000000000LL);
    EXPECT_FALSE(record->On);
    EXPECT_FLOAT_EQ(record->Scale, 0.25f);
    EXPECT_DOUBLE_EQ(record->Precise, 1000.0);
    EXPECT_EQ(record->Mode, Gear::Disabled) << "a field without a key override reads its own name";
    // The undeclared member still holds its constructor value after a fill that changed all the
    // declared ones.
    EXPECT_EQ(record->NotFilled, (std::vector<int>{1, 2}));
}

// Installation skips a missing key, whereas the refill through the facade resets most kinds of
// field. InstallRecords is therefore called without Start, whose refill would wipe "start" and the
// true flag.
TEST_F(RemoteDataRecordsTests, AKeyTheDefaultsLackKeepsTheConstructorValueAtInstallation) {
    RemoteDataFiller::InstallRecords({"SampleRecord"}, Locator(), Quorlane::Logger(), V({{"count", "4"}}));
    auto record = Locator().Resolve<SampleRecord>();
    EXPECT_EQ(record->Count, 4);
    EXPECT_EQ(record->Name, "start");
    EXPECT_TRUE(record->On);
    EXPECT_EQ(record->Mode, Gear::Fast);
}

TEST_F(RemoteDataRecordsTests, AnEnumerationTextNamingNoMemberTakesTheZeroValueAtInstallationAndRefill) {
    // Start runs both the installation and the start-up refill, and Mode goes from Fast to Off on
    // the unknown text.
    Start(V({{"Mode", "Sideways"}}));
    EXPECT_EQ(sample->Mode, Gear::Off);
    // Puts a non-zero member back, so the Off seen after the report can only come from that
    // refill.
    sample->Mode = Gear::Fast;
    backend->Report(S::Remotes, V({{"Mode", "AlsoNothing"}}));
    EXPECT_EQ(sample->Mode, Gear::Off);
}

TEST_F(RemoteDataRecordsTests, AtTheRefillAKeyNobodyKnowsBecomesTheTypesDefaultButAnEnumerationKeepsItsValue) {
    // Installation leaves Name at "start" and On at true, since only count is given. The start-up
    // refill then asks the facade for every key, and the unknown ones come back as empty text,
    // false and zero.
    Start(V({{"count", "4"}}));
    EXPECT_EQ(sample->Count, 4);
    EXPECT_EQ(sample->Name, "");
    EXPECT_FALSE(sample->On);
    EXPECT_FLOAT_EQ(sample->Scale, 0.0f);
    // The enumeration is the exception: its failed read is logged as an error and the old member
    // stays.
    EXPECT_EQ(sample->Mode, Gear::Fast);
    // The double space belongs to the expected text, here and in the warning below.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error during SampleRecord update  on field Mode"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "on  was not in bool type using direct from service"));
}

TEST_F(RemoteDataRecordsTests, TheRefillReadsEveryKindThroughTheFacade) {
    // With no defaults the start-up refill leaves the scalar fields at their types' defaults, so
    // the values checked below come from the report.
    Start(V({}));
    // This is the first report after the start, which a permanent record still accepts. "-3"
    // checks the sign, "7000000000" the 64-bit path and "2,5" the decimal comma.
    backend->Report(S::Remotes, V({{"name", "hay"},
                                   {"count", "-3"},
                                   {"big", "7000000000"},
                                   {"on", "true"},
                                   {"scale", "2,5"},
                                   {"precise", "2.25"},
                                   {"Mode", "Disabled"}}));
    EXPECT_EQ(sample->Name, "hay");
    EXPECT_EQ(sample->Count, -3);
    EXPECT_EQ(sample->Big, 7000000000LL);
    EXPECT_TRUE(sample->On);
    EXPECT_FLOAT_EQ(sample->Scale, 2.5f);
    EXPECT_DOUBLE_EQ(sample->Precise, 2.25);
    EXPECT_EQ(sample->Mode, Gear::Disabled);
}

// The start-up fill does not use up a permanent record's one change. Its count goes 1 at the
// start, 2 at the first report, and stays 2 when the second report brings 3.
TEST_F(RemoteDataRecordsTests, APermanentRecordKeepsTheFirstStatusChangeAndAnUpdatableOneFollows) {
    Start(V({{"count", "1"}}));
    EXPECT_EQ(sampleUpdates, 1) << "filled from the cache at the facade's start";
    backend->Report(S::Remotes, V({{"count", "2"}}));
    EXPECT_EQ(sample->Count, 2);
    EXPECT_EQ(following->Count, 2);
    // Only the non-permanent record takes this report, so sampleUpdates also stops at 2: one for
    // the start and one for the first report.
    backend->Report(S::Remotes, V({{"count", "3"}}));
    EXPECT_EQ(sample->Count, 2);
    EXPECT_EQ(following->Count, 3);
    EXPECT_EQ(sampleUpdates, 2);
}

TEST_F(RemoteDataRecordsTests, TheTypesTextIsSplitAtLineEndsAndUnknownNamesAreDroppedSilently) {
    // Both carriage return and line feed end a name, and empty pieces are dropped, so the run of
    // line ends between B and C adds no entries.
    EXPECT_EQ(RemoteDataRegistry::SplitTypeNames("A\r\nB\n\n\rC"), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(RemoteDataRegistry::SplitTypeNames("").empty());
    // The known names keep the order they have in the text, and the trailing line end adds
    // nothing.
    EXPECT_EQ(RemoteDataRegistry::RemoteDataTypes("SampleRecord\r\nNoSuchRecord\nFollowingRecord\n"),
              (std::vector<std::string>{"SampleRecord", "FollowingRecord"}));
    // The list drops an unknown name without a trace, while InstallRecords throws when it is
    // handed one.
    EXPECT_FALSE(log.Contains("NoSuchRecord"));
}

TEST_F(RemoteDataRecordsTests, AMissingTypesResourceGivesNoRecords) {
    EXPECT_TRUE(RemoteDataRegistry::RemoteDataTypes().empty()) << "the fixture's assets folder has no resources";
}

// Catches the exception by hand because the test compares the whole message, which must carry the
// offending name.
TEST_F(RemoteDataRecordsTests, ANameThatIsNoRecordStopsTheInstallation) {
    try {
        RemoteDataFiller::InstallRecords({"NoSuchRecord"}, Locator(), Quorlane::Logger(), {});
        FAIL() << "installation went on";
    } catch (const RemoteDataInstallError& e) {
        EXPECT_STREQ(e.what(), "NoSuchRecord is not a subclass of AbstractRemoteData<T>");
    }
}

// Appliers

class CountingApplier final : public IRemoteConfigSettingsApplier {
public:
    // The flag decides whether the applier throws, so one class serves for both the broken and the
    // working case.
    explicit CountingApplier(bool fail) : _fail(fail) {}
    int calls = 0;
    void ApplyCurrentPlatformOverrides() override {
        // Counted before the throw, so a failing call still shows as one call.
        ++calls;
        if (_fail) throw std::runtime_error("broken");
    }

private:
    bool _fail;
};

TEST_F(RemoteDataRecordsTests, AFailingApplierIsLoggedAndTheOthersStillRun) {
    auto broken = std::make_shared<CountingApplier>(true);
    auto fine = std::make_shared<CountingApplier>(false);
    // The broken applier is added first, so a run that stopped at the exception would leave the
    // second one at zero calls.
    Locator().Bind<IRemoteConfigSettingsApplier>().AddInstance(broken).AddInstance(fine);
    // A null argument runs nothing. The call without an argument below is the one that reaches the
    // bound appliers.
    RemoteConfigSettingsApplierRunner::ApplyAll(nullptr);
    EXPECT_EQ(broken->calls, 0);
    RemoteConfigSettingsApplierRunner::ApplyAll();
    EXPECT_EQ(broken->calls, 1);
    EXPECT_EQ(fine->calls, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[RemoteConfigSettingsApplier] ApplyCurrentPlatformOverrides failed: broken"));
}

TEST_F(RemoteDataRecordsTests, TheAdvertisingApplierWritesBothAndroidSwitchesOnlyWhenTheAssetExists) {
    // Done before the start so that the advertising applier is in place when the first report
    // arrives.
    RemoteConfigApplier::Configure();
    Start(V({{"RvIntSwap", "false"}, {"RvSwapDestroy", "true"}}));
    // Without the asset the report must not bring a settings instance into being as a side effect.
    backend->Report(S::Remotes, V({{"RvIntSwap", "false"}, {"RvSwapDestroy", "false"}}));
    EXPECT_FALSE(AdvertisingSettings::DoesInstanceExist());

    WriteAsset("Advertising", "AdvertisingSettings", "{}");
    ASSERT_TRUE(AdvertisingSettings::DoesInstanceExist());
    // The first report made after the asset appeared is enough to write both switches. "TRUE" in
    // capitals counts as true.
    backend->Report(S::Remotes, V({{"RvIntSwap", "false"}, {"RvSwapDestroy", "TRUE"}}));
    const auto& settings = AdvertisingSettings::Instance();
    // Android turns false from the remote value while iOS keeps its true, which shows that the two
    // sides are stored apart.
    EXPECT_FALSE(settings.IsRewardedInterstitialReplaceEnabled.Android());
    EXPECT_TRUE(settings.IsRewardedInterstitialReplaceEnabled.Ios()) << "only the Android value is remote";
    EXPECT_TRUE(settings.IsRewardedDestroyOnRevenueReplaceEnabled.Android());
}

TEST_F(RemoteDataRecordsTests, AppliersRunBeforeEachRefillButNotAtTheFacadesStart) {
    auto applier = std::make_shared<CountingApplier>(false);
    Locator().Bind<IRemoteConfigSettingsApplier>().AddInstance(applier);
    // The start refills the record, yet the appliers wait for a status report, hence zero calls
    // here.
    Start(V({{"count", "1"}}));
    EXPECT_EQ(applier->calls, 0);
    backend->Report(S::Remotes, V({{"count", "2"}}));
    // A Cached status with unchanged values still runs the appliers, which brings the count to
    // two.
    backend->Report(S::Cached, V({{"count", "2"}}));
    EXPECT_EQ(applier->calls, 2);
}

// The SDK's own records, by their shipped keys and defaults.
TEST_F(RemoteDataRecordsTests, TheSdkRecordsReadTheirKeysWithTheirConstructorDefaults) {
    // Built directly, with no installation, so the values seen are the constructor's own.
    FilterData filters;
    EXPECT_EQ(filters.AppMetricaAnalyticsFilter, "{\"BlockedEvents\":[\"\"]}");
    // Checks only the tail of the text: the blocked list must end with remote_config_update.
    EXPECT_NE(filters.VantricAnalyticsFilter.find("\"remote_config_update\"]}"), std::string::npos);
    EXPECT_FALSE(filters.IsPermanent());
    EXPECT_FALSE(AbTestData().IsPermanent());
    // An empty field table means the filler has nothing to write here, so the tests in this record
    // have to be set by other code.
    EXPECT_TRUE(AbTestData().Fields().empty());
    RemoteRateUsConfig rateUs;
    EXPECT_TRUE(rateUs.IsPermanent());
    std::vector<std::string> keys;
    for (const auto& f : rateUs.Fields()) keys.push_back(f.Key());
    // The comparison covers order as well as content, so moving a field in the table shows up
    // here.
    EXPECT_EQ(keys, (std::vector<std::string>{"rateus_show_lvl", "rateus_use_native"}));
    // The list is reused, and without this the two rate-us keys would precede the filter keys.
    keys.clear();
    for (const auto& f : filters.Fields()) keys.push_back(f.Key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"AMEventsFilter", "AFEventsFilter", "FBSEventsFilter", "VantricEventsFilter"}));
}

}  // namespace
}  // namespace sdk
