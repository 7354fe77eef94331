#include "tests/sdk/providers/applovin/AppLovinFixture.h"

#include "sdk/providers/applovin/AppLovinAbTestHandler.h"
#include "sdk/providers/applovin/IAppLovinAdapters.h"

#include "sdk/analytics/AbTestsAnalytics.h"

#include "sdk/core/logging/LoggingSettings.h"
#include "sdk/core/settings/AdvertisingSettings.h"
#include "sdk/core/userid/IUserIdStorageSetter.h"

#include "tests/support/CaseName.h"

namespace sdk {
namespace {

using Strings = std::vector<std::string>;

class AppLovinMediatorTests : public testing::AppLovinFixture {
protected:
    // Starts the installed mediator by hand, keeping every status it reports.
    void StartMediator() {
        // A failed ASSERT returns from the enclosing function only, so it ends this helper before
        // the null mediator is used, while the calling test goes on. ASSERT also needs a void
        // function, so the helper cannot return the mediator.
        ASSERT_NE(mediator, nullptr);
        // Subscribed before Initialize because a status can be reported during that very call: the
        // offline test finds its Warning as soon as StartMediator returns.
        mediator->OnServiceInitialized().Add(
            [this](IInitializable&, InitializationStatus status) { statuses.push_back(status); });
        mediator->Initialize(false);
    }

    std::vector<InitializationStatus> statuses;
};

// The second argument of WriteSettings is the module switch. Both the fixture's pointer and the
// locator binding are checked, so a mediator that was bound but not picked up by the fixture would
// still fail.
TEST_F(AppLovinMediatorTests, SwitchedOffTheModuleInstallsNothing) {
    WriteSettings("[]", false);
    Install();
    EXPECT_EQ(mediator, nullptr);
    EXPECT_FALSE(Quorlane::ServiceLocator().IsBound<IAdvertisingMediator>());
}

TEST_F(AppLovinMediatorTests, TheShippedSettingsLoadCleanlyAndKeepTheModuleOff) {
    SettingsAssets::SetRoot(testing::ShippedAssetsRoot());
    // The reset has to come after the new root and before Instance(), so that the settings below
    // are read from the shipped assets and not from those the fixture prepared.
    SettingsAssets::ResetAll();
    const auto& settings = AppLovinSdkSettings::Instance();
    // Runs after Instance() because loading is what would log an error. Each offending line is
    // printed as the failure message.
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    EXPECT_FALSE(settings.IsModuleEnabled);
    EXPECT_TRUE(settings.SdkKey.empty()) << "the key is a credential: never shipped";
    // The ad types keep their entries even though the module is off, so switching it on does not
    // leave a type without settings.
    for (AdType type : {AdType::RewardedVideo, AdType::Interstitial, AdType::Banner})
        EXPECT_NE(settings.GetAdModuleSettingsForAdType(type), nullptr) << engine::EnumName(type);
}

TEST_F(AppLovinMediatorTests, TheMediatorOffersOneSourceOfEachKindAndTheDummyAdapter) {
    Install();
    ASSERT_NE(mediator, nullptr);
    EXPECT_EQ(mediator->MediationName(), "AppLovin");
    const auto sources = mediator->SupportedAdsModules();
    // An ASSERT, since the lines below index into the list. The order counts too: it is the order
    // in which the ad units reach the SDK.
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0]->Type(), AdType::RewardedVideo);
    EXPECT_EQ(sources[1]->Type(), AdType::Interstitial);
    EXPECT_EQ(sources[2]->Type(), AdType::Banner);
    ASSERT_EQ(mediator->CustomAdapters().size(), 1u);
    EXPECT_EQ(mediator->CustomAdapters()[0]->AdapterName(), "DummyAmazonAdsAdapter");
    EXPECT_NE(mediator->AbTestHandler(), nullptr);
    StartMediator();
    // Only starting the mediator initializes its adapters, hence the check after StartMediator and
    // not beside the name check.
    EXPECT_TRUE(mediator->CustomAdapters()[0]->IsInitialized());
}

TEST_F(AppLovinMediatorTests, TheAdUnitsGoToTheSdkRewardedThenInterstitialThenBanner) {
    Install();
    StartMediator();
    // The units of all types are flattened into one list, grouped by type and in configured order
    // within a type: two rewarded, two interstitial, one banner.
    EXPECT_EQ(MaxSdk::Record().InitializedAdUnitIds, (Strings{"rew-a", "rew-b", "int-a", "int-b", "ban-a"}));
    EXPECT_EQ(MaxSdk::Record().SdkKey, "test-key");
    EXPECT_FALSE(log.Contains("test-key")) << "the key is never logged";
}

TEST_F(AppLovinMediatorTests, AnAdTypeTheGameDoesNotSupportHasNoUnitsAndNoSource) {
    // Must be written before Install. With 3 as the supported modules the banner drops out,
    // although the AppLovin settings still list ban-a: five units become four and three sources
    // become two.
    WriteAsset("Advertising", "AdvertisingSettings",
               R"({"SupportedAdModules": 3, "IsRewardedInterstitialReplaceEnabled": )"
               R"({"Ios": true, "Android": true, "Web": true}, "IsRewardedDestroyOnRevenueReplaceEnabled": )"
               R"({"Ios": true, "Android": true, "Web": true}})");
    Install();
    StartMediator();
    EXPECT_EQ(MaxSdk::Record().InitializedAdUnitIds, (Strings{"rew-a", "rew-b", "int-a", "int-b"}));
    EXPECT_EQ(mediator->SupportedAdsModules().size(), 2u);
}

// One logging setup and its expected outcome. An empty level means that no override is set, which
// is different from LogLevel::None, an override that silences everything.
struct LoggingCase {
    std::string name;
    std::optional<LogLevel> level;
    bool verbose;
    // GoogleTest finds PrintTo through the argument's type and prints the case name in failure
    // messages instead of the raw bytes of the struct.
    friend void PrintTo(const LoggingCase& c, std::ostream* os) { *os << c.name; }
};

// Adding WithParamInterface to an existing fixture gives parameters to it without repeating its
// helpers. The TEST_F tests of the base stay in their own suite and are not run again for each
// case.
class AppLovinLoggingTests : public AppLovinMediatorTests, public ::testing::WithParamInterface<LoggingCase> {};

TEST_P(AppLovinLoggingTests, VerboseLoggingFollowsTheOutsideSdkSwitchAndOffDisablesAllLogs) {
    LoggingSettings::Instance().SetOverridenLogLevel(&prefs, GetParam().level);
    Install();
    StartMediator();
    EXPECT_EQ(MaxSdk::Record().VerboseLogging, GetParam().verbose);
    const auto& extra = MaxSdk::Record().ExtraParameters;
    if (GetParam().verbose) {
        // In verbose mode the parameter must be absent altogether, not merely set to "false".
        EXPECT_FALSE(extra.contains("disable_all_logs"));
    } else {
        // Asserted first because at() throws when the key is missing. The value is the text
        // "true", not a boolean.
        ASSERT_TRUE(extra.contains("disable_all_logs"));
        EXPECT_EQ(extra.at("disable_all_logs"), "true");
    }
}

// Without an override logging is verbose; Error and None both end with verbose off and all logs
// disabled.
INSTANTIATE_TEST_SUITE_P(Levels, AppLovinLoggingTests,
                         ::testing::Values(LoggingCase{"DebugBuildInfo", std::nullopt, true},
                                           LoggingCase{"Error", LogLevel::Error, false},
                                           LoggingCase{"None", LogLevel::None, false}),
                         [](const auto& info) { return info.param.name; });

// The two vectors hold each value passed to the SDK, in order. An empty vector therefore means
// that the SDK was never told anything, which a single bool could not tell apart from being told
// false.
struct ConsentCase {
    std::string name;
    bool bound;
    bool mutableConsent;
    std::vector<bool> hasUserConsent;
    std::vector<bool> doNotSell;
    friend void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }
};

class AppLovinConsentTests : public AppLovinMediatorTests, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(AppLovinConsentTests, AChoiceThePlayerCannotChangeCountsAsConsentAndNoDoNotSell) {
    const ConsentCase& c = GetParam();
    if (c.bound)
        Quorlane::ServiceLocator().Bind<IConsentManager>().FromInstance(
            std::make_shared<testing::FakeConsentManager>(c.mutableConsent));
    Install();
    StartMediator();
    EXPECT_EQ(MaxSdk::Record().HasUserConsent, c.hasUserConsent);
    EXPECT_EQ(MaxSdk::Record().DoNotSell, c.doNotSell);
}

// Only a bound manager with fixed consent leads to calls: one true for consent and one false for
// do-not-sell. A missing manager is not treated like a fixed one; as with a changeable choice,
// nothing is sent.
INSTANTIATE_TEST_SUITE_P(Consent, AppLovinConsentTests,
                         ::testing::Values(ConsentCase{"NotMutable", true, false, {true}, {false}},
                                           ConsentCase{"Mutable", true, true, {}, {}},
                                           ConsentCase{"NoConsentManager", false, false, {}, {}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AppLovinMediatorTests, TheAdvertisingCustomUserIdGoesToTheSdkNowAndOnEachChange) {
    auto ids = Quorlane::ServiceLocator().Resolve<IUserIdStorageSetter>();
    ASSERT_NE(ids, nullptr);
    // Set before the mediator exists, so user-1 can only arrive through the read at start-up,
    // while user-2 below can only arrive through the change notification. The exact list also
    // rules out sending either one twice.
    ids->SetAdvertisingCustomId("user-1");
    Install();
    StartMediator();
    ids->SetAdvertisingCustomId("user-2");
    EXPECT_EQ(MaxSdk::Record().UserIds, (Strings{"user-1", "user-2"}));
}

TEST_F(AppLovinMediatorTests, WithoutANetworkTheMediatorIsInitializedAtOnceWithAWarning) {
    network.SetReachability(engine::ENetworkReachability::NotReachable);
    pump.Pump(1);
    // Holding the SDK's answer proves that the initialized state below comes from the mediator's
    // own offline path and not from a finished SDK.
    MaxSdk::HoldInitialization(true);
    Install();
    StartMediator();
    EXPECT_TRUE(mediator->IsInitialized());
    EXPECT_EQ(statuses, std::vector<InitializationStatus>{InitializationStatus::Warning});
    // Being offline does not skip the SDK: it is still asked to initialize, exactly once, and may
    // answer later.
    EXPECT_EQ(MaxSdk::Record().InitializeCalls, 1);
    // The SDK's late answer binds the device wrapper but reports nothing more.
    MaxSdk::CompleteInitialization();
    EXPECT_EQ(statuses, std::vector<InitializationStatus>{InitializationStatus::Warning});
    EXPECT_TRUE(Quorlane::ServiceLocator().IsBound<IAdNativeWrapper>());
}

TEST_F(AppLovinMediatorTests, OnlineTheMediatorWaitsForTheSdkThenBindsTheDeviceWrapperAndSucceeds) {
    // The answer is held so that the state before and after it can be compared: no status, no
    // wrapper binding and not initialized until CompleteInitialization.
    MaxSdk::HoldInitialization(true);
    Install();
    StartMediator();
    EXPECT_FALSE(mediator->IsInitialized());
    EXPECT_TRUE(statuses.empty());
    EXPECT_FALSE(Quorlane::ServiceLocator().IsBound<IAdNativeWrapper>());
    MaxSdk::CompleteInitialization();
    EXPECT_TRUE(mediator->IsInitialized());
    EXPECT_EQ(statuses, std::vector<InitializationStatus>{InitializationStatus::Success});
    EXPECT_TRUE(Quorlane::ServiceLocator().IsBound<IAdNativeWrapper>());
}

TEST_F(AppLovinMediatorTests, OfflineAtStartTheSdkStartUpIsNotHeldAndNoSourceJoins) {
    network.SetReachability(engine::ENetworkReachability::NotReachable);
    pump.Pump(1);
    MaxSdk::HoldInitialization(true);
    // Runs the whole start-up instead of StartMediator, so both configurations must be in place
    // before Quorlane::Initialize.
    AdvertisingConfiguration::Configure();
    AppLovinConfiguration::Configure();
    Quorlane::Initialize();
    // The SDK never answers in this test, so the advertising service can only get bound if
    // start-up does not wait for it. The limit of 200 turns a hang into a failure.
    ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::ServiceLocator().IsBound<QuorlaneAdvertising>(); }, 200));
    EXPECT_TRUE(MaxSdk::Record().Loads.empty());
}

// --- A/B test handler

class RecordingAbTests final : public IAbTestsAnalyticsService {
public:
    // Keeps the calls in order, so tests can check both how many reports were made and what each
    // one held.
    void SetAbProperties(const std::string& source, const JsonObject& properties) override {
        calls.emplace_back(source, properties);
    }
    void RemoveAbProperties(const std::vector<std::string>&) override {}
    std::vector<std::pair<std::string, JsonObject>> calls;
};

// The handler is a member, so it is constructed before SetUp binds the analytics service. It
// therefore has to look the service up when it reports, not when it is created.
class AppLovinAbTestHandlerTests : public testing::QuorlaneFixture {
protected:
    void SetUp() override {
        QuorlaneFixture::SetUp();
        Quorlane::ServiceLocator().Bind<IAbTestsAnalyticsService>().FromInstance(analytics);
    }
    // Only the test name varies between cases; the waterfall's own name is fixed because no
    // expectation depends on it.
    static MaxWaterfallInfo Waterfall(std::string testName) { return {"waterfall", std::move(testName)}; }

    std::shared_ptr<RecordingAbTests> analytics = std::make_shared<RecordingAbTests>();
    AppLovinAbTestHandler handler;
};

TEST_F(AppLovinAbTestHandlerTests, ANewTestNameIsKeptAndReportedUnderTheUnitsKey) {
    handler.SetAbTestInfoIfNeeded("unit-1", Waterfall("bidding_floor"));
    ASSERT_EQ(analytics->calls.size(), 1u);
    EXPECT_EQ(analytics->calls[0].first, "AL");
    // The property key is the unit id followed by _TestName, so reports for different units cannot
    // overwrite each other.
    EXPECT_EQ(analytics->calls[0].second, (JsonObject{{"unit-1_TestName", "bidding_floor"}}));
    EXPECT_EQ(handler.TestNames().at("unit-1"), "bidding_floor");
}

TEST_F(AppLovinAbTestHandlerTests, TheSameNameAgainChangesNothing) {
    handler.SetAbTestInfoIfNeeded("unit-1", Waterfall("bidding_floor"));
    handler.SetAbTestInfoIfNeeded("unit-1", Waterfall("bidding_floor"));
    EXPECT_EQ(analytics->calls.size(), 1u);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "Trying to set a different value"));
}

TEST_F(AppLovinAbTestHandlerTests, ADifferentNameIsWarnedAboutAndReplacesTheOldOne) {
    handler.SetAbTestInfoIfNeeded("unit-1", Waterfall("first"));
    // A second unit in between shows that names are kept per unit: changing unit-1 leaves unit-2
    // alone and raises no warning for it.
    handler.SetAbTestInfoIfNeeded("unit-2", Waterfall("other"));
    handler.SetAbTestInfoIfNeeded("unit-1", Waterfall("second"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "[AppLovin][AppLovinAbTestHandler] Trying to set a different value for AdUnitId: unit-1. "
                             "OldValue: first. New Value: second"));
    EXPECT_EQ(handler.TestNames().at("unit-1"), "second");
    EXPECT_EQ(handler.TestNames().at("unit-2"), "other");
    ASSERT_EQ(analytics->calls.size(), 3u);
    // The third report holds only the changed unit, not the whole table of kept names.
    EXPECT_EQ(analytics->calls[2].second, (JsonObject{{"unit-1_TestName", "second"}}));
}

TEST_F(AppLovinAbTestHandlerTests, WithoutTheAbAnalyticsTheNameIsStillKept) {
    // Unbinding leaves the fixture's own pointer alive, so the test can still check that nothing
    // was reported.
    Quorlane::ServiceLocator().UnBind<IAbTestsAnalyticsService>();
    handler.SetAbTestInfoIfNeeded("unit-1", Waterfall("first"));
    EXPECT_EQ(handler.TestNames().at("unit-1"), "first");
    EXPECT_TRUE(analytics->calls.empty());
}

class AppLovinControlNameTests : public AppLovinAbTestHandlerTests,
                                 public ::testing::WithParamInterface<std::string> {};

TEST_P(AppLovinControlNameTests, TheControlGroupIsIgnoredInAnyCase) {
    handler.SetAbTestInfoIfNeeded("unit-1", Waterfall(GetParam()));
    EXPECT_TRUE(analytics->calls.empty());
    EXPECT_TRUE(handler.TestNames().empty());
    // Nor does it replace a kept name.
    handler.SetAbTestInfoIfNeeded("unit-1", Waterfall("real"));
    handler.SetAbTestInfoIfNeeded("unit-1", Waterfall(GetParam()));
    EXPECT_EQ(handler.TestNames().at("unit-1"), "real");
    // Three calls were made but only "real" was reported, so the control name neither reports nor
    // clears what was kept.
    EXPECT_EQ(analytics->calls.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Names, AppLovinControlNameTests, ::testing::Values("control", "CONTROL", "Control", "cOnTrOl"),
                         [](const auto& info) { return engine::testing::CaseName(info.param, info.index); });

// The comparison covers the whole name: a longer word that begins with control and a shortened
// form of it are both reported as tests.
TEST_F(AppLovinAbTestHandlerTests, ANameThatOnlyLooksLikeControlIsATest) {
    handler.SetAbTestInfoIfNeeded("unit-1", Waterfall("controlled"));
    handler.SetAbTestInfoIfNeeded("unit-2", Waterfall("contr"));
    EXPECT_EQ(analytics->calls.size(), 2u);
}

}  // namespace
}  // namespace sdk
