/*
 * Drives the SDK's start-up on the fixture's frame pump and checks what a caller can observe:
 * progress values and their frames, module order, event handlers, log lines and locator bindings.
 * Test modules are added as installers before Initialize() and write their steps to a shared
 * journal, while the fixture's own handlers record progress and the frame of completion. Much
 * depends on when a handler is added, because start-up takes some handler lists at fixed moments.
 * The later tests cover the singleton, its scene object and reachability, which work without a
 * full start-up.
 */
#include "sdk/core/QuorlaneBootstrap.h"
#include "sdk/core/app/IInternetReachabilityService.h"
#include "sdk/core/app/IWebPresenter.h"
#include "sdk/core/data/DefaultDataServiceMigrator.h"
#include "sdk/core/data/IDataSaver.h"
#include "sdk/core/localization/ILocalizationManager.h"
#include "sdk/core/startup/IInitObserver.h"
#include "sdk/core/startup/IModulesInitializer.h"
#include "sdk/core/userid/IUserIdStorage.h"
#include "sdk/core/userid/IUserIdStorageSetter.h"
#include "sdk/core/utils/IRoutineRunner.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/sdk/core/TestModules.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <cstdlib>
#include <string>

namespace sdk {
namespace {

using engine::LogLevel;
using testing::ModuleBehaviour;
using testing::TestModule;

// Based on SdkFixture and not QuorlaneFixture, so the singleton does not exist yet when a test
// begins. The tests on first creation and on missing bindings rely on that.
class QuorlaneStartupTests : public testing::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        // Subscribed after the base SetUp, which resets the SDK, and before any Initialize(),
        // whose first progress values arrive inside the call itself.
        Quorlane::InitializationProgress().Add([this](float p) {
            progress.push_back(p);
            progressFrames.push_back(Frame());
        });
        Quorlane::OnInitialized().Add([this] {
            initializedFrame = Frame();
            // Records that IsInitialized() is already true while the handlers run, so a handler
            // may rely on it.
            wasInitializedInHandler = Quorlane::IsInitialized();
        });
    }

    uint64_t Frame() { return pump.GetTime().FrameCount(); }
    // The frame limit turns a start-up that hangs into a failed check instead of an endless loop.
    bool PumpUntilInitialized(int maxFrames = 200) {
        return pump.PumpUntil([] { return Quorlane::IsInitialized(); }, maxFrames);
    }
    // N makes each TestModule<N> a separate C++ type, so a test that adds several modules gives
    // each its own number. The place in the start-up order comes from the ModuleType, not from N.
    template <int N>
    void AddModule(ModuleType type, int frames, ModuleBehaviour behaviour = ModuleBehaviour::Frames) {
        Quorlane::ServiceLocator().AddInstaller(std::make_shared<TestModule<N>>(type, journal, frames, behaviour));
    }

    std::vector<float> progress;
    std::vector<uint64_t> progressFrames;
    // -1 means that OnInitialized has not fired. The field is signed for that reason, hence the
    // cast where it is compared with a frame number.
    int64_t initializedFrame = -1;
    bool wasInitializedInHandler = false;
    testing::ModuleJournal journal;
};

TEST_F(QuorlaneStartupTests, WithNoModulesProgressIsTenthThenOneTwiceAndInitializedTwoFramesLater) {
    const uint64_t start = Frame();
    Quorlane::Initialize();
    // The empty modules routine runs to its end at once; its 1.0 comes with the installers' 0.1.
    EXPECT_EQ(progress, (std::vector<float>{0.1f, 1.0f}));
    // Progress has reached 1.0, but that does not mean the SDK is ready: two more frames pass
    // first.
    EXPECT_FALSE(Quorlane::IsInitialized());
    pump.Pump(1);
    EXPECT_FALSE(Quorlane::IsInitialized());
    pump.Pump(1);
    EXPECT_TRUE(Quorlane::IsInitialized());
    EXPECT_EQ(progress, (std::vector<float>{0.1f, 1.0f, 1.0f}));
    // If start is 7, then 0.1 and the first 1.0 fall in frame 7, and the last 1.0 comes in frame 9
    // together with OnInitialized.
    EXPECT_EQ(progressFrames, (std::vector<uint64_t>{start, start, start + 2}));
    EXPECT_EQ(initializedFrame, static_cast<int64_t>(start + 2));
    EXPECT_TRUE(wasInitializedInHandler);
    EXPECT_FLOAT_EQ(Quorlane::CurrentInitializationProgress(), 1.0f);
}

TEST_F(QuorlaneStartupTests, OneModuleMovesProgressToOneBeforeTheFinalSteps) {
    AddModule<1>(ModuleType::Analytics, 3);
    Quorlane::Initialize();
    ASSERT_TRUE(PumpUntilInitialized());
    // One 1.0 more than without modules: the single module takes the whole step from 0.1 to 1.0,
    // and the two closing values follow.
    EXPECT_EQ(progress, (std::vector<float>{0.1f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(journal.events, (std::vector<std::string>{"install Analytics", "init Analytics", "post Analytics"}));
}

TEST_F(QuorlaneStartupTests, SeveralModulesReportEvenStepsInTypeOrder) {
    // Added out of order and with different lengths on purpose: Analytics needs no frames and
    // still has to wait for PrivacyPolicy, so neither the order of adding nor the speed decides.
    AddModule<1>(ModuleType::Advertising, 1);
    AddModule<2>(ModuleType::PrivacyPolicy, 2);
    AddModule<3>(ModuleType::Analytics, 0);
    std::vector<ModuleType> reported;
    Quorlane::ModuleInitialized().Add([&](ModuleType m) { reported.push_back(m); });
    Quorlane::Initialize();
    ASSERT_TRUE(PumpUntilInitialized());
    // An ASSERT, because the loop below indexes six expected values and a seventh progress value
    // would read past their end.
    ASSERT_EQ(progress.size(), 6u);
    // The 0.9 left after the installers' 0.1 is split among three modules, 0.3 each: 0.4, 0.7,
    // 1.0. Two closing 1.0 values follow. The sums are not exact in float, hence the tolerance.
    const float expected[] = {0.1f, 0.4f, 0.7f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < progress.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-6f) << i;
    EXPECT_EQ(reported,
              (std::vector<ModuleType>{ModuleType::PrivacyPolicy, ModuleType::Analytics, ModuleType::Advertising}));
    EXPECT_EQ(journal.events[3], "init PrivacyPolicy");  // after the three installs
}

TEST_F(QuorlaneStartupTests, InvokeAfterInitializeBeforeStartUpRunsOnceInOrderWithTheOtherHandlers) {
    std::vector<std::string> calls;
    Quorlane::OnInitialized().Add([&] { calls.push_back("first"); });
    // Before start-up the action takes its place among the OnInitialized handlers, so it runs
    // between the two added around it.
    Quorlane::InvokeAfterInitialize([&] { calls.push_back("action"); });
    Quorlane::OnInitialized().Add([&] { calls.push_back("last"); });
    Quorlane::Initialize();
    ASSERT_TRUE(PumpUntilInitialized());
    // Extra frames after completion, so that a second run of the action would show up in the list.
    pump.Pump(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "action", "last"}));
}

TEST_F(QuorlaneStartupTests, InvokeAfterInitializeAfterStartUpRunsBeforeItReturns) {
    Quorlane::Initialize();
    ASSERT_TRUE(PumpUntilInitialized());
    bool ran = false;
    // Nothing is pumped afterwards, so the action must run inside this call.
    Quorlane::InvokeAfterInitialize([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(QuorlaneStartupTests, HandlerAddedToOnInitializedAfterStartUpIsNeverCalled) {
    Quorlane::Initialize();
    ASSERT_TRUE(PumpUntilInitialized());
    bool called = false;
    // OnInitialized is raised once per start-up and not replayed for latecomers. Code that may
    // come late needs InvokeAfterInitialize, which runs at once in that state.
    Quorlane::OnInitialized().Add([&] { called = true; });
    // A repeated call only logs the warning; it must not raise OnInitialized for the new handler.
    Quorlane::Initialize();
    pump.Pump(5);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Quorlane:W: Quorlane already initialized"));
}

TEST_F(QuorlaneStartupTests, ModuleInitializedHandlersAreTakenWhenTheModulesStart) {
    AddModule<1>(ModuleType::Analytics, 2);
    AddModule<2>(ModuleType::RemoteConfig, 2);
    int early = 0, late = 0;
    Quorlane::ModuleInitialized().Add([&](ModuleType) { ++early; });
    Quorlane::Initialize();
    // Both modules still need two frames here, so neither has finished. The late handler is missed
    // all the same, because the list was taken inside Initialize().
    Quorlane::ModuleInitialized().Add([&](ModuleType) { ++late; });
    ASSERT_TRUE(PumpUntilInitialized());
    EXPECT_EQ(early, 2);
    EXPECT_EQ(late, 0);
}

TEST_F(QuorlaneStartupTests, SecondStartWhileRunningWarnsAndRepeatsNothing) {
    AddModule<1>(ModuleType::Analytics, 5);
    int started = 0;
    Quorlane::OnInitializationStarted().Add([&] { ++started; });
    Quorlane::Initialize();
    // One frame leaves the five-frame module running, so the next call meets a start-up in
    // progress and gets a different warning from the one given after completion.
    pump.Pump(1);
    Quorlane::Initialize();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Quorlane initialization has already begun"));
    ASSERT_TRUE(PumpUntilInitialized());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(std::count(journal.events.begin(), journal.events.end(), "init Analytics"), 1);
    // The list of start handlers is empty after start-up, so the handler added above is no longer
    // held.
    EXPECT_EQ(Quorlane::OnInitializationStarted().Count(), 0u);
}

TEST_F(QuorlaneStartupTests, ThrowingModuleDoesNotStopStartUp) {
    // PrivacyPolicy comes before Analytics in type order, so "post Analytics" in the journal
    // proves that start-up went on past the exception.
    AddModule<1>(ModuleType::PrivacyPolicy, 1, ModuleBehaviour::Throw);
    AddModule<2>(ModuleType::Analytics, 1);
    Quorlane::Initialize();
    ASSERT_TRUE(PumpUntilInitialized());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PrivacyPolicy module initialization failed"));
    EXPECT_NE(std::find(journal.events.begin(), journal.events.end(), "post Analytics"), journal.events.end());
}

TEST_F(QuorlaneStartupTests, StuckModuleIsSkippedAfterTheDeadlineAndOnInitializedStillFires) {
    AddModule<1>(ModuleType::RemoteConfig, 0, ModuleBehaviour::Never);
    Quorlane::Initialize();
    // Brackets the deadline: at 14 seconds the stuck module still holds start-up, and after 2 more
    // it must have been given up, with at most five frames to finish.
    pump.PumpSeconds(14.0);
    EXPECT_FALSE(Quorlane::IsInitialized());
    pump.PumpSeconds(2.0);
    EXPECT_TRUE(PumpUntilInitialized(5));
    EXPECT_GE(initializedFrame, 0);
}

TEST_F(QuorlaneStartupTests, InitializeEnumeratorRunsTheSameStartUpForTheCaller) {
    // The caller's own runner drives the routine here, in place of Initialize().
    pump.App().Routines().Start(Quorlane::InitializeEnumerator());
    ASSERT_TRUE(PumpUntilInitialized());
    EXPECT_EQ(progress.front(), 0.1f);
}

TEST_F(QuorlaneStartupTests, StartUpBindsDataSaverMigratorAndWebPresenterWhenMissing) {
    auto& locator = Quorlane::ServiceLocator();
    EXPECT_FALSE(locator.IsBound<IDataSaver>());
    Quorlane::Initialize();
    // No frame is pumped before these lookups, so the defaults have to be bound within
    // Initialize() itself.
    EXPECT_NE(locator.Resolve<IDataSaver>(), nullptr);
    EXPECT_NE(locator.Resolve<IDataServiceMigration>(), nullptr);
    EXPECT_NE(Quorlane::WebPresenter(), nullptr);
}

TEST_F(QuorlaneStartupTests, ObserverPublishesTheCoreModuleTime) {
    std::vector<std::string> modules;
    // IInitObserver is bound only once the instance exists, so the singleton is made before the
    // lookup. The handler must then be in place before Initialize().
    Quorlane::Instance();
    auto observer = Quorlane::ServiceLocator().Resolve<IInitObserver>();
    ASSERT_NE(observer, nullptr);
    observer->OnInitDataReady().Add([&](const IQuorlaneInitInfo& info) {
        for (const auto& [type, module] : info.ModuleInfos()) modules.push_back(module.Name);
    });
    AddModule<1>(ModuleType::Analytics, 1);
    Quorlane::Initialize();
    ASSERT_TRUE(PumpUntilInitialized());
    // CoreModule is listed although no test module was added for it, and it comes ahead of the
    // added one.
    EXPECT_EQ(modules, (std::vector<std::string>{"CoreModule", "AnalyticsModule"}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Start QuorlaneSDK initialization"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Analytics Module Initialization"));
}

TEST_F(QuorlaneStartupTests, LocatorFirstHasTheCoreBindingsButNoInstance) {
    auto& locator = Quorlane::ServiceLocator();
    EXPECT_NE(locator.Resolve<ILogger>(), nullptr);
    EXPECT_EQ(locator.Resolve<ILogger>().get(), &Quorlane::Logger());
    EXPECT_NE(locator.Resolve<IModulesInitializer>(), nullptr);
    EXPECT_NE(locator.Resolve<ILocalizationManager>(), nullptr);
    EXPECT_NE(locator.Resolve<IUserIdStorage>(), nullptr);
    EXPECT_EQ(locator.Resolve<IUserIdStorage>(), Quorlane::UserIdStorage());
    EXPECT_NE(locator.Resolve<IUserIdStorageSetter>(), nullptr);
    // These two bindings arrive with the instance, while the ones above exist as soon as the
    // locator does. An earlier call to Instance() in this test would make both checks fail.
    EXPECT_FALSE(locator.IsBound<IInitObserver>());
    EXPECT_FALSE(locator.IsBound<Quorlane>());
    int created = 0;
    Quorlane::OnInstanceCreated().Add([&] { ++created; });
    // The first call creates the instance and raises OnInstanceCreated; the second returns the
    // existing one, so the count stays at 1.
    Quorlane::Instance();
    Quorlane::Instance();
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(locator.IsBound<IInitObserver>());
    EXPECT_EQ(locator.Resolve<Quorlane>().get(), &Quorlane::Instance());
    EXPECT_NE(locator.Resolve<IRoutineRunner>(), nullptr);
}

TEST_F(QuorlaneStartupTests, DestroyedSdkObjectIsRecreatedAndItsServicesKeepWorking) {
    Quorlane::Instance();
    engine::GameObject* first = Quorlane::SdkObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Quorlane");
    auto reachability = Quorlane::ServiceLocator().Resolve<IInternetReachabilityService>();
    std::vector<engine::ENetworkReachability> changes;
    reachability->InternetReachabilityChanged().Add([&](engine::ENetworkReachability r) { changes.push_back(r); });

    // The first pointer must not be used after this. The second is checked for null and not
    // compared with it, since a new object may get the old address.
    first->Destroy();
    pump.Pump(1);
    engine::GameObject* second = Quorlane::SdkObject();
    ASSERT_NE(second, nullptr);
    // The locator still gives the same service, so the handler added before the destruction stays
    // subscribed and hears the change below.
    EXPECT_EQ(Quorlane::ServiceLocator().Resolve<IInternetReachabilityService>(), reachability);
    network.SetReachability(engine::ENetworkReachability::NotReachable);
    pump.Pump(1);
    EXPECT_EQ(changes, std::vector<engine::ENetworkReachability>{engine::ENetworkReachability::NotReachable});
}

TEST_F(QuorlaneStartupTests, WithoutANetworkHandedInTheEnginesStandInDecidesReachability) {
    struct Case {
        const char* offline;
        engine::ENetworkReachability expected;
    };
    for (Case c : {Case{"1", engine::ENetworkReachability::NotReachable},
                   Case{nullptr, engine::ENetworkReachability::ReachableViaLocalAreaNetwork}}) {
        const char* old = std::getenv("MOWLAND_OFFLINE");
        // Copied because setenv and unsetenv may invalidate the text getenv returned. After that,
        // old is only tested for null, to tell an unset variable from an empty one.
        const std::string saved = old ? old : "";
        if (c.offline)
            setenv("MOWLAND_OFFLINE", c.offline, 1);
        else
            unsetenv("MOWLAND_OFFLINE");
        // The fixture has already configured an SDK with its own network, so it is dropped and
        // rebuilt with Network left unset. The variable is changed before this, so the new SDK
        // sees the case's value from the start.
        Quorlane::ResetForTests();
        QuorlaneEnvironment env;
        env.Application = &pump.App();
        env.Prefs = &prefs;
        env.AppEvents = &appEvents;
        Quorlane::Configure(env);
        Quorlane::Instance();
        pump.Pump(1);
        auto reachability = Quorlane::ServiceLocator().Resolve<IInternetReachabilityService>();
        EXPECT_EQ(reachability->InternetReachability(), c.expected) << (c.offline ? c.offline : "unset");
        // Restored inside the loop, so each case starts from the original environment. The check
        // above is an EXPECT, so a failure still reaches this point.
        if (old)
            setenv("MOWLAND_OFFLINE", saved.c_str(), 1);
        else
            unsetenv("MOWLAND_OFFLINE");
    }
}

TEST_F(QuorlaneStartupTests, SdkObjectLivesInItsOwnSceneAndLeavesTheActiveSceneAlone) {
    engine::Scene& game = pump.TestScene("Splash");
    Quorlane::Instance();
    // Compares addresses: creating the SDK object must not make its own scene the active one.
    EXPECT_EQ(pump.App().Scenes().ActiveScene(), &game);
    EXPECT_EQ(Quorlane::SdkObject()->GetScene().Name(), "Quorlane");
}

TEST_F(QuorlaneStartupTests, BootstrapInTheSplashStartsTheSdk) {
    engine::Scene& splash = pump.TestScene("Splash");
    // Adding the component does not finish start-up on the spot. The test never calls Initialize()
    // itself, so completion within ten frames has to come from the bootstrap.
    splash.CreateGameObject("Bootstrap").AddComponent<QuorlaneBootstrap>();
    EXPECT_FALSE(Quorlane::IsInitialized());
    EXPECT_TRUE(PumpUntilInitialized(10));
    EXPECT_FLOAT_EQ(Quorlane::CurrentInitializationProgress(), 1.0f);
}

}  // namespace
}  // namespace sdk
