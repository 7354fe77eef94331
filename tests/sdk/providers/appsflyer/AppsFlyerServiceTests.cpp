// The provider service: installation initialises the stand-in SDK with the consent inputs, the
// start starts it, events reach it as text maps (cached until then), and the user id is watched.

#include "sdk/providers/appsflyer/AppsFlyerAnalyticsService.h"
#include "sdk/providers/appsflyer/AppsFlyerListener.h"
#include "sdk/providers/appsflyer/AppsFlyerSettings.h"

#include "sdk/analytics/ServiceResponseAnalytics.h"
#include "sdk/analytics/UserAnalytics.h"

#include "sdk/services/consent/IConsentManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include "tests/sdk/providers/appsflyer/AppsFlyerFixture.h"
#include "tests/support/fakes/FakeConsentManager.h"

#include <gtest/gtest.h>

namespace sdk {
namespace {

// Adds nothing to the fixture, which supplies the log, the frame pump and the Install, Start and
// Service helpers; the subclass only gives these tests their suite name.
class AppsFlyerService : public testing::AppsFlyerFixture {};

// Install alone brings the SDK to one init call and no start call. With no consent manager bound,
// the service still hands over a consent record: it says that GDPR does not apply and leaves the
// three answers unset.
TEST_F(AppsFlyerService, InstallationInitialisesTheSdkWithTheDevKeyAndNoConsentManagerMeansNotSubjectToGdpr) {
    WriteAppsFlyerSettings("secret-key-123");
    Install();
    const auto& record = AppsFlyer::Record();
    EXPECT_EQ(record.initCalls, 1);
    EXPECT_EQ(record.devKey, "secret-key-123");
    EXPECT_EQ(record.appId, "id42");
    EXPECT_EQ(record.startCalls, 0);
    EXPECT_FALSE(record.tcfDataCollection);
    ASSERT_TRUE(record.consent.has_value());
    EXPECT_FALSE(record.consent->subjectToGdpr);
    // An unset optional is not the same as false: no answer is passed on, rather than a refusal.
    EXPECT_FALSE(record.consent->dataUsage.has_value());
    EXPECT_FALSE(record.consent->adsPersonalization.has_value());
    EXPECT_FALSE(record.consent->adStorage.has_value());
    EXPECT_NE(AppsFlyer::CallbackObject(), nullptr);
    EXPECT_TRUE(log.Contains("[AppsFlyer] PreInitialize AppsFlyer"));
    EXPECT_TRUE(log.Contains("MainAppsFlyerModule install"));
    // The key is a secret.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("secret-key-123"), std::string::npos) << line.text;
}

// Covers both sides of the cache. An event sent between Install and Initialize is held and leaves
// during Initialize, and one sent afterwards leaves at once.
TEST_F(AppsFlyerService, EventsWaitUntilTheStartThenLeaveAsTextMaps) {
    Install();
    Service()->SendEvent("early", MakeProperties({{"n", 1.5}, {"none", nullptr}, {"flag", true}}), false);
    EXPECT_TRUE(AppsFlyer::Record().events.empty());
    Service()->Initialize(false);
    ASSERT_EQ(AppsFlyer::Record().startCalls, 1);
    ASSERT_EQ(AppsFlyer::Record().events.size(), 1u);
    const auto& event = AppsFlyer::Record().events[0];
    EXPECT_EQ(event.name, "early");
    // Every value becomes text: the number 1.5 gives "1.5", true gives "True" with a capital, and
    // null keeps its key with an empty string. The map sorts by key, so the order in which the
    // properties were given does not matter here.
    EXPECT_EQ(event.values, (std::map<std::string, std::string>{{"flag", "True"}, {"n", "1.5"}, {"none", ""}}));
    // Null properties are allowed and arrive as an empty map, so the event still counts.
    Service()->SendEvent("later", nullptr, false);
    ASSERT_EQ(AppsFlyer::Record().events.size(), 2u);
    EXPECT_TRUE(AppsFlyer::Record().events[1].values.empty());
}

TEST_F(AppsFlyerService, TheStartedProviderIsOneOfTheAnalyticsProviders) {
    Start();
    EXPECT_TRUE(log.Contains("[Initialization] Analytics services:  AppsFlyer"));
    EXPECT_EQ(AppsFlyer::Record().startCalls, 1);
    EXPECT_TRUE(Service()->IsInitialized());
    EXPECT_TRUE(log.Contains("[AppsFlyer] Initialize AppsFlyer (StartSdk)"));
}

}  // namespace
}  // namespace sdk

namespace sdk {
namespace {

// Keeps a copy of each response, so a test can look at them after the call that delivered them has
// returned.
class RecordingResponses final : public IServiceResponseAnalyticsService {
public:
    void SendResponseFromService(const ServiceResponseData& data) override { received.push_back(data); }
    std::vector<ServiceResponseData> received;
};

TEST_F(AppsFlyerService, WithAConsentManagerTheSdkReadsTheConsentStringsAndGetsNoConsentData) {
    // The manager has to be bound before Install, because the consent inputs are chosen while
    // installing. With it bound, data collection from the consent strings is on and no consent
    // record is set, the reverse of the case without a manager.
    Quorlane::ServiceLocator().Bind<IConsentManager>().FromInstance(
        std::make_shared<sdk::testing::FakeConsentManager>());
    Install();
    EXPECT_TRUE(AppsFlyer::Record().tcfDataCollection);
    EXPECT_FALSE(AppsFlyer::Record().consent.has_value());
}

// The id is polled, so the test moves time past the 30 second period and counts the change events.
// UserInfo takes the new id once, and later polls that read the same id raise nothing.
TEST_F(AppsFlyerService, AChangedUserIdReachesUserInfoWithinThirtySecondsAndAnUnchangedOneIsNotPassedAgain) {
    AppsFlyer::SetAppsFlyerId("first");
    Start();
    auto userInfo = Quorlane::ServiceLocator().Resolve<UserInfo>();
    ASSERT_NE(userInfo, nullptr);
    EXPECT_EQ(userInfo->AppsFlyerID(), "first");
    std::vector<std::string> changes;
    // Subscribed after the start, so the list holds only changes that come later than the first
    // id.
    userInfo->AppsFlyerIDChanged().Add([&](const std::string& id) { changes.push_back(id); });

    // 31 s is enough for one poll, which finds "first" again and must stay silent.
    pump.PumpSeconds(31.0);
    EXPECT_TRUE(changes.empty());
    AppsFlyer::SetAppsFlyerId("second");
    // 29 s and 2 s add up to 31 s, so at least one poll falls after the id was changed.
    pump.PumpSeconds(29.0);
    pump.PumpSeconds(2.0);
    EXPECT_EQ(userInfo->AppsFlyerID(), "second");
    // Another 61 s span two more polls of the unchanged "second"; the list must still hold it just
    // once.
    pump.PumpSeconds(61.0);
    EXPECT_EQ(changes, (std::vector<std::string>{"second"}));
}

// Runs the same start twice, with the switch off and then on. The SDK answers the start with code
// 500 in both rounds, and only the second round may pass it on.
TEST_F(AppsFlyerService, TheStartResponseReachesTheServiceResponseAnalyticsOnlyWhenSwitchedOn) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        // Both rounds share one test body, so the configuration, the SDK record and the static
        // events are set up afresh. Without that, the second round would begin with the state of
        // the first.
        ConfigureSdk();
        AppsFlyer::ResetForTests();
        AppsFlyerEvents::ResetForTests();
        WriteAppsFlyerSettings("k", false, on);
        Start();
        // A new recorder for each round keeps the responses of one round out of the other.
        auto responses = std::make_shared<RecordingResponses>();
        Quorlane::ServiceLocator().Bind<IServiceResponseAnalyticsService>().FromInstance(responses);
        pump.Pump(2);  // the listener subscribes when its component starts
        AppsFlyer::RespondToStart(500, "server down");
        if (on) {
            ASSERT_EQ(responses->received.size(), 1u);
            // The forwarded record carries the provider name, the name of the call, the code and
            // the message unchanged.
            EXPECT_EQ(responses->received[0], (ServiceResponseData{"AppsFlyer", "Start", 500, "server down"}));
        } else {
            EXPECT_TRUE(responses->received.empty());
        }
    }
}

// The first listener set wins. A later one is refused with a warning, and its events go nowhere,
// while those of the first still come through the static events.
TEST_F(AppsFlyerService, ASecondListenerLeavesTheFirstAttached) {
    Install();
    auto first = Quorlane::ServiceLocator().Resolve<IAppsFlyerListener>();
    ASSERT_NE(first, nullptr);
    auto second = AppsFlyerListenerFactory().CreateListener();
    AppsFlyerEvents::SetListener(second);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "AppsFlyerEvents: AppsFlyerListener is already set. Setting ignored"));
    std::vector<std::string> links;
    AppsFlyerEvents::CrossPromoLinkGenerated().Add([&](const std::string& link) { links.push_back(link); });
    // The ignored listener raises its event first; its link must be absent from the result below.
    second->CrossPromoLinkGenerated().Invoke("https://second");
    first->CrossPromoLinkGenerated().Invoke("https://first");
    // A link of blanks alone counts as empty: it is logged as a warning and not forwarded, so
    // links keeps one entry.
    first->CrossPromoLinkGenerated().Invoke("  ");
    EXPECT_EQ(links, (std::vector<std::string>{"https://first"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AppsFlyerEvents: Empty CrossPromo link generated: "));
}

// Follows the listener component from its place in the scene, under the AnalyticsManager object,
// through a forwarded callback to its destruction.
TEST_F(AppsFlyerService, TheListenerMovesUnderTheAnalyticsObjectAtStartAndForwardsTheSdkCallbacks) {
    Start();
    auto listener = Quorlane::ServiceLocator().Resolve<IAppsFlyerListener>();
    ASSERT_NE(listener, nullptr);
    ASSERT_NE(listener->Component(), nullptr);
    auto& object = listener->Component()->GetGameObject();
    EXPECT_EQ(object.Name(), "AppsFlyerListener");
    ASSERT_NE(object.GetTransform().Parent(), nullptr);
    EXPECT_EQ(object.GetTransform().Parent()->GetGameObject().Name(), "AnalyticsManager");
    std::vector<std::string> failures;
    AppsFlyerEvents::ConversionDataFail().Add([&](const std::string& e) { failures.push_back(e); });
    // The failure enters at the SDK end and has to come out of the static event as well as in the
    // log.
    AppsFlyer::DeliverConversionDataFailure("no network");
    EXPECT_EQ(failures, (std::vector<std::string>{"no network"}));
    EXPECT_TRUE(log.Contains("AppsFlyerEvents: Conversion data error: no network"));

    // A destroyed listener is dropped by the SDK and answers no component.
    object.Destroy();
    // One frame is pumped between Destroy and the checks, so that the destruction can take effect.
    // The object reference must not be used from here on.
    pump.Pump(1);
    EXPECT_EQ(listener->Component(), nullptr);
    EXPECT_EQ(AppsFlyer::CallbackObject(), nullptr);
    // Nothing is expected of this call but that it returns: with no callback object left, the deep
    // link has no receiver.
    AppsFlyer::DeliverDeepLink(DeepLinkEventsArgs{});
}

// Each case feeds one status and error into the events class and checks the log level and text.
// The level depends on more than the status: an ERROR caused by TIMEOUT is logged as Info, one
// caused by HTTP_STATUS_CODE as Error. A status outside the enum, 7 here, is an Error that prints
// the number.
TEST_F(AppsFlyerService, DeepLinkStatusesAreLoggedAtTheirLevels) {
    struct Case {
        DeepLinkStatus status;
        DeepLinkError error;
        engine::LogLevel level;
        std::string text;
    };
    for (const Case& c : {Case{DeepLinkStatus::FOUND, DeepLinkError::UNEXPECTED, engine::LogLevel::Info,
                               "AppsFlyerEvents: Deep link received"},
                          Case{DeepLinkStatus::NOT_FOUND, DeepLinkError::UNEXPECTED, engine::LogLevel::Info,
                               "AppsFlyerEvents: Deep link not found"},
                          Case{DeepLinkStatus::ERROR, DeepLinkError::HTTP_STATUS_CODE, engine::LogLevel::Error,
                               "AppsFlyerEvents: Deep link error: HTTP_STATUS_CODE"},
                          Case{DeepLinkStatus::ERROR, DeepLinkError::TIMEOUT, engine::LogLevel::Info,
                               "AppsFlyerEvents: Deep link error: TIMEOUT"},
                          Case{static_cast<DeepLinkStatus>(7), DeepLinkError::UNEXPECTED, engine::LogLevel::Error,
                               "AppsFlyerEvents: Unknown deep link status: 7"}}) {
        SCOPED_TRACE(c.text);
        // Cleared in each round, so a line left by an earlier case cannot satisfy this one.
        log.Clear();
        int raised = 0;
        const auto id = AppsFlyerEvents::DeepLinkReceived().Add([&](const DeepLinkEventsArgs&) { ++raised; });
        DeepLinkEventsArgs args;
        args.status = c.status;
        args.error = c.error;
        AppsFlyerEvents::OnDeepLinkReceived(args);
        // The handler holds a reference to raised, which ends with this round. If it stayed
        // subscribed, the next round would write through a dead reference.
        AppsFlyerEvents::DeepLinkReceived().Remove(id);
        EXPECT_TRUE(log.Contains(c.level, c.text));
        // Subscribers hear about every status in the table, the failures and the unknown one
        // included.
        EXPECT_EQ(raised, 1);
    }
}

// Each of the two events calls its handlers once and then forgets them. That is why the init event
// is empty after the start, and why raising the start event a second time leaves the counter at 1.
TEST_F(AppsFlyerService, InitAndStartEventsFireOnce) {
    int init = 0, start = 0;
    AppsFlyerEvents::SdkInitCalled().Add([&] { ++init; });
    AppsFlyerEvents::SdkStartCalled().Add([&] { ++start; });
    Start();
    EXPECT_EQ(init, 1);
    EXPECT_EQ(start, 1);
    EXPECT_TRUE(AppsFlyerEvents::SdkInitCalled().Empty());
    AppsFlyerEvents::RaiseSdkStartCalled();
    EXPECT_EQ(start, 1);
}

}  // namespace
}  // namespace sdk

namespace sdk {
namespace {

// Stands for a factory that is bound but yields null, which is a different case from having no
// factory bound.
class NoListenerFactory final : public IAppsFlyerListenerFactory {
public:
    std::shared_ptr<IAppsFlyerListener> CreateListener() override { return nullptr; }
};

// A missing listener costs only the callbacks: the error is logged, the SDK gets no callback
// object, and the start goes through.
TEST_F(AppsFlyerService, AFactoryThatMakesNoListenerIsNamedAndTheSdkStillStarts) {
    AnalyticsModuleConfiguration::Configure();
    AppsFlyerConfiguration::Configure();
    // The binding is replaced after the configuration and before Initialize, so that the
    // installation finds this factory.
    Quorlane::ServiceLocator().Bind<IAppsFlyerListenerFactory>().FromInstance(std::make_shared<NoListenerFactory>());
    Quorlane::Initialize();
    // The wait has a limit, so a start that never finishes fails the test here instead of hanging
    // it.
    ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 300));
    // The message holds the full type name of the factory, so renaming NoListenerFactory or moving
    // it to another namespace changes the expected text.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "AppsFlyerListener must be non-null. Not valid factory was provided: "
                             "sdk::(anonymous namespace)::NoListenerFactory"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "AppsFlyerEvents: AppsFlyerListener cannot be null"));
    EXPECT_EQ(AppsFlyer::CallbackObject(), nullptr);
    EXPECT_EQ(AppsFlyer::Record().startCalls, 1);
    EXPECT_TRUE(Service()->IsInitialized());
}

// Running the installers is enough here, with no full start: the fallback is taken during
// installation, and a callback object shows that the default factory made a listener.
TEST_F(AppsFlyerService, WithoutAFactoryTheDefaultOneIsUsed) {
    AnalyticsModuleConfiguration::Configure();
    AppsFlyerConfiguration::Configure();
    Quorlane::ServiceLocator().UnBind<IAppsFlyerListenerFactory>();
    Quorlane::ServiceLocator().ProcessInstallers();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "AppsFlyerListenerFactory must be non-null. Default factory will be used."));
    EXPECT_NE(AppsFlyer::CallbackObject(), nullptr);
}

}  // namespace
}  // namespace sdk
