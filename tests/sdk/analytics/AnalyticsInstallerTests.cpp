// The provider installer base: the settings check, the provider binding, and the family hooks
// handed each feature service of the manager.

#include "sdk/analytics/AbstractAnalyticsInstaller.h"
#include "sdk/analytics/AnalyticsModule.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/fakes/RecordingAnalytics.h"

#include <gtest/gtest.h>

#include <optional>

namespace sdk {
namespace {

// Reports success from inside its own Initialize, so start-up has no later callback to wait for.
// It records just the event names, in the order they leave the base class; properties and the flag
// are dropped.
class TestProvider final : public AbstractAnalyticsService {
public:
    TestProvider() : AbstractAnalyticsService("GameAnalytics") {}
    // The success report is what opens the provider. Without it the base would keep holding events
    // in its cache and `sent` would stay empty.
    void Initialize(bool tracking) override {
        AbstractAnalyticsService::Initialize(tracking);
        InvokeOnServiceInitialized(InitializationStatus::Success);
    }
    std::vector<std::string> sent;

protected:
    void SendEventToService(const std::string& name, const EventProperties&, bool) override { sent.push_back(name); }
};

}  // namespace
}  // namespace sdk

// The unnamed namespace is closed and reopened around this line so that the registration stands at
// global scope. The class can still be named as sdk::TestProvider, because members of an unnamed
// namespace are visible in the one enclosing it.
QUORLANE_TYPE(sdk::TestProvider, sdk::IAnalytics, sdk::IInitializable);

namespace sdk {
namespace {

// Overrides a single family hook, the tutorial one, which is enough to see whether hooks run at
// all. `enabled` is public so that a test can switch the installer off before handing it to the
// locator.
class TestProviderInstaller final : public AbstractAnalyticsInstaller<TestProvider> {
public:
    std::string_view InstallerName() const override { return "TestProviderInstaller"; }
    bool enabled = true;

protected:
    bool IsEnabled() const override { return enabled; }
    // The recording family is built around Service(), so the provider must exist by the time this
    // hook runs. A tutorial step then travels from the feature service to this instance and on to
    // the provider, where it arrives as "tutorial".
    void InstallTutorialAnalytics(ITutorialAnalyticsService&) override {
        Quorlane::ServiceLocator().Bind<ITutorialAnalytics>().AddInstance(
            std::make_shared<testing::RecordingTutorialAnalytics>(Service()));
    }
};

class AnalyticsInstallerTest : public testing::QuorlaneFixture {
protected:
    void WriteAnalyticsSettings() {
        WriteAsset(
            "Analytics", "AnalyticsSettings",
            R"({"_useLegacyEventSystem": false, "_sendRewardEventsToFirebaseAndAppsflyer": {"Ios": false, "Android": false, "Web": false}})");
    }
};

// No settings asset is written, and that alone keeps the provider out. The error text begins with
// the result of InstallerName().
TEST_F(AnalyticsInstallerTest, WithoutTheAnalyticsSettingsTheProviderIsLeftOut) {
    AnalyticsModuleConfiguration::Configure();
    Quorlane::ServiceLocator().AddInstaller(std::make_shared<TestProviderInstaller>());
    Quorlane::ServiceLocator().ProcessInstallers();
    EXPECT_FALSE(Quorlane::ServiceLocator().IsBound<TestProvider>());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "TestProviderInstaller will not be installed! No analytics module settings!"));
}

// Goes through the whole start-up instead of ProcessInstallers alone, because the provider has to
// be initialized before an event can reach `sent`.
TEST_F(AnalyticsInstallerTest, TheProviderIsBoundAndItsFamiliesReachTheFeatureServices) {
    WriteAsset(
        "Analytics", "AnalyticsSettings",
        R"({"_useLegacyEventSystem": false, "_sendRewardEventsToFirebaseAndAppsflyer": {"Ios": false, "Android": false, "Web": false}})");
    AnalyticsModuleConfiguration::Configure();
    auto installer = std::make_shared<TestProviderInstaller>();
    Quorlane::ServiceLocator().AddInstaller(installer);
    Quorlane::Initialize();
    ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 200));
    ASSERT_NE(installer->Service(), nullptr);
    // The locator and the installer must share one instance. With two, families would feed a
    // provider that start-up had not initialized.
    EXPECT_EQ(Quorlane::ServiceLocator().Resolve<TestProvider>(), installer->Service());
    EXPECT_TRUE(log.Contains("[Initialization] Analytics services:  GameAnalytics"));

    Quorlane::ServiceLocator().Resolve<ITutorialAnalyticsService>()->NotifyTutorialStepCompleted("move", nullptr);
    EXPECT_TRUE(installer->Service()->IsInitialized());
    EXPECT_EQ(installer->Service()->sent, (std::vector<std::string>{"tutorial"}));
}

// The asset is written here so that `enabled` is the one thing left that can keep the provider
// unbound; without the asset the test would pass for the wrong reason.
TEST_F(AnalyticsInstallerTest, ADisabledInstallerDoesNothing) {
    WriteAsset(
        "Analytics", "AnalyticsSettings",
        R"({"_useLegacyEventSystem": false, "_sendRewardEventsToFirebaseAndAppsflyer": {"Ios": false, "Android": false, "Web": false}})");
    auto installer = std::make_shared<TestProviderInstaller>();
    installer->enabled = false;
    Quorlane::ServiceLocator().AddInstaller(installer);
    Quorlane::ServiceLocator().ProcessInstallers();
    EXPECT_FALSE(Quorlane::ServiceLocator().IsBound<TestProvider>());
}

// A provider that registers an ads family per ad type, a replace family and a cross-promotion
// banner family through the base's helpers, as the provider modules do.
class CountingReplaceAnalytics final : public IAdReplaceAnalytics {
public:
    // Counts calls and sends nothing to the provider, so a replacement shows up in `replaced` and
    // not in the list of sent events.
    void SendAdReplaced(const AdReplacementData&) override { ++replaced; }
    int replaced = 0;
};

// Each hook shares its name with the base helper that registers a family. Overriding the hook
// would hide the helper overloads, so the using-declarations bring them back; the argument types
// then decide whether a call means hook or helper.
class AdsProviderInstaller final : public AbstractAnalyticsInstaller<TestProvider> {
public:
    std::string_view InstallerName() const override { return "AdsProviderInstaller"; }
    // The flags record that a hook was entered, which is a different matter from whether its
    // families were accepted: with interstitials alone supported the mediation hook still runs,
    // yet two of its three ad families stay silent.
    bool mediationHookRan = false;
    bool crossPromoHookRan = false;
    std::shared_ptr<CountingReplaceAnalytics> replace = std::make_shared<CountingReplaceAnalytics>();

protected:
    using AbstractAnalyticsInstaller::InstallAnalyticsCrossPromoAds;
    using AbstractAnalyticsInstaller::InstallAnalyticsMediationAds;
    // Offers all three ad types without asking what is supported; the choice is made behind the
    // helper. The replace family is passed without an ad type, and it is reached in every case
    // where this hook runs.
    void InstallAnalyticsMediationAds(IMediationAnalyticsService&) override {
        mediationHookRan = true;
        InstallAnalyticsMediationAds(std::make_shared<testing::RecordingInterstitialAnalytics>(Service()),
                                     AdType::Interstitial);
        InstallAnalyticsMediationAds(std::make_shared<testing::RecordingRewardedAnalytics>(Service()),
                                     AdType::RewardedVideo);
        InstallAnalyticsMediationAds(std::make_shared<testing::RecordingBannerAnalytics>(Service()), AdType::Banner);
        InstallAnalyticsReplaceAds(replace);
    }
    void InstallAnalyticsCrossPromoAds(ICrossPromoAnalyticsService&) override {
        crossPromoHookRan = true;
        InstallAnalyticsCrossPromoAds(std::make_shared<testing::RecordingCrossPromoBannerAnalytics>(Service()),
                                      AdType::Banner);
    }
};

// `supported` is pasted into the JSON without quotes, so it must be the text of a number: "7"
// gives "SupportedAdModules": 7.
std::string AdvertisingAsset(const std::string& supported) {
    return R"({"SupportedAdModules": )" + supported +
           R"(, "IsRewardedInterstitialReplaceEnabled": {"Ios": true, "Android": true, "Web": true},
               "IsRewardedDestroyOnRevenueReplaceEnabled": {"Ios": true, "Android": true, "Web": true}})";
}

// One row of settings with its expected outcome. Optional strings keep a missing asset apart from
// an asset that supports nothing: for cross-promotion, std::nullopt writes no file while "0"
// writes one with an empty set.
struct AdSettingsCase {
    const char* name;
    std::optional<std::string> advertising;  // the asset's supported ad types; none: no asset
    std::optional<std::string> crossPromo;
    bool mediationHook;
    std::vector<std::string> sent;  // after a click of each ad type and a cross-promotion show
};

class AdFamilyInstallTest : public AnalyticsInstallerTest, public ::testing::WithParamInterface<AdSettingsCase> {};

// Writes the assets before configuration and start-up, since the installer decides from them which
// families to register. It then fires the same events in every case, so a difference in `sent`
// comes from the settings alone.
TEST_P(AdFamilyInstallTest, RegistersTheFamiliesOfTheSupportedAdTypes) {
    const AdSettingsCase& c = GetParam();
    WriteAnalyticsSettings();
    if (c.advertising) WriteAsset("Advertising", "AdvertisingSettings", AdvertisingAsset(*c.advertising));
    if (c.crossPromo)
        WriteAsset("CrossPromo", "CrossPromoSettings", R"({"SupportedAdModules": )" + *c.crossPromo + "}");
    AnalyticsModuleConfiguration::Configure();
    auto installer = std::make_shared<AdsProviderInstaller>();
    Quorlane::ServiceLocator().AddInstaller(installer);
    Quorlane::Initialize();
    ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 200));

    EXPECT_EQ(installer->mediationHookRan, c.mediationHook);
    EXPECT_TRUE(installer->crossPromoHookRan) << "the cross-promotion hook does not ask the advertising settings";
    // Comparing the two booleans checks both directions: the error must appear when the mediation
    // hook was skipped and must be absent when it ran.
    EXPECT_EQ(
        log.Contains(engine::LogLevel::Error, "No advertising settings are configured! => Ignore mediation analytics!"),
        !c.mediationHook);
    // Both feature services must resolve even when their settings asset is missing; events sent to
    // them then simply find no family.
    auto mediation = Quorlane::ServiceLocator().Resolve<IMediationAnalyticsService>();
    auto crossPromo = Quorlane::ServiceLocator().Resolve<ICrossPromoAnalyticsService>();
    ASSERT_NE(mediation, nullptr);
    ASSERT_NE(crossPromo, nullptr);
    // The loop order fixes the order of names expected in `sent`: interstitial, rewarded, banner,
    // then the cross-promotion show.
    for (AdType type : {AdType::Interstitial, AdType::RewardedVideo, AdType::Banner}) {
        MediationAdActionParams params;
        params.AdType = type;
        mediation->SendAdClicked(params);
    }
    CrossPromoAdActionParams show;
    show.AdType = AdType::Banner;
    crossPromo->SendAdShow(show);
    mediation->SendAdReplaced({});
    EXPECT_EQ(installer->Service()->sent, c.sent);
    EXPECT_EQ(installer->replace->replaced, c.mediationHook ? 1 : 0);
}

const std::vector<std::string> kAllClicks{"ad_inter_click", "ad_reward_click", "ad_banner_click"};

// The numbers work as sets of ad types: "2" lets interstitials through, "5" rewarded and banner,
// "7" all three. A cross-promotion banner needs support in both assets: with advertising "2" and
// cross-promotion "4" no ad_banner_show_cp is sent, while "5" and "4" send it.
INSTANTIATE_TEST_SUITE_P(
    Settings, AdFamilyInstallTest,
    ::testing::Values(
        AdSettingsCase{"no_advertising_settings", std::nullopt, "4", false, {}},
        AdSettingsCase{"every_type",
                       "7",
                       "4",
                       true,
                       {"ad_inter_click", "ad_reward_click", "ad_banner_click", "ad_banner_show_cp"}},
        AdSettingsCase{"interstitial_only", "2", "4", true, {"ad_inter_click"}},
        AdSettingsCase{
            "rewarded_and_banner", "5", "4", true, {"ad_reward_click", "ad_banner_click", "ad_banner_show_cp"}},
        AdSettingsCase{"no_cross_promo_settings", "7", std::nullopt, true, kAllClicks},
        AdSettingsCase{"cross_promo_without_banner", "7", "0", true, kAllClicks}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sdk
