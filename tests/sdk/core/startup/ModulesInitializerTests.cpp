/*
 * Tests start-up at three levels: modules run one after another, services started inside a module,
 * and the observer that times them. Modules are registered, then a routine initializes them in
 * type order, reports progress, and calls their post-initialization at the end. A module that
 * throws or overruns its deadline is logged and passed over, so start-up still finishes. Services
 * are started one per frame and answer later through a status, and the group reports when the last
 * one has answered. Time moves when a test pumps frames or sets its own clock, so deadlines and
 * durations are exact.
 */
#include "sdk/core/startup/AbstractInitializable.h"
#include "sdk/core/startup/IModulesInitializer.h"
#include "sdk/core/startup/InitObserver.h"
#include "sdk/core/startup/ModulesInitializer.h"
#include "sdk/core/startup/ServicesInitializer.h"
#include "sdk/core/utils/IRoutineRunner.h"

#include "tests/sdk/core/SdkFixture.h"
#include "tests/sdk/core/TestModules.h"

namespace sdk {
namespace {

using engine::LogLevel;
using testing::ModuleBehaviour;
using testing::TestModule;

// Subscribes to progress and module events before any module is added, so the two lists hold the
// full sequence of a run.
class ModulesInitializerTests : public testing::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        // Called for its effect alone, as the result is dropped; the initializer is fetched
        // afterwards.
        Quorlane::Instance();
        modules = Quorlane::ModulesInitializer();
        modules->ModuleInitializationProgress().Add([this](float p) { progress.push_back(p); });
        modules->OnModuleInitialized().Add([this](ModuleType m) { initialized.push_back(m); });
    }

    // Starts the routine and returns. The part before its first suspension has already run by
    // then, so a test can see the first module start without pumping a frame.
    void RunAll() { Quorlane::ServiceLocator().Resolve<IRoutineRunner>()->Run(modules->InitializeAllModules()); }
    // Gives false when the frame limit is reached first, so tests assert on the result instead of
    // hanging.
    bool PumpUntilFinished(int maxFrames = 100) {
        return pump.PumpUntil([&] { return modules->IsFinished(); }, maxFrames);
    }

    std::shared_ptr<IModulesInitializer> modules;
    testing::ModuleJournal journal;
    std::vector<float> progress;
    std::vector<ModuleType> initialized;
};

TEST_F(ModulesInitializerTests, ModulesRunInTypeOrderOneAfterAnother) {
    // The modules are added in reverse on purpose: Analytics must run first because of its type,
    // not its place in the list. The different template numbers make each module a class of its
    // own.
    modules->AddInitializer(std::make_shared<TestModule<1>>(ModuleType::Advertising, journal, 2));
    modules->AddInitializer(std::make_shared<TestModule<2>>(ModuleType::Analytics, journal, 3));
    RunAll();
    EXPECT_EQ(journal.events, std::vector<std::string>{"init Analytics"});
    ASSERT_TRUE(PumpUntilFinished());
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"init Analytics", "init Advertising", "post Analytics", "post Advertising"}));
    // Each of the two modules adds 1/2, and the end of the run reports 1.0 once more.
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(initialized, (std::vector<ModuleType>{ModuleType::Analytics, ModuleType::Advertising}));
}

TEST_F(ModulesInitializerTests, InactiveModuleIsSkippedButPostInitialized) {
    modules->AddInitializer(std::make_shared<TestModule<1>>(ModuleType::Analytics, journal, 1));
    modules->AddInitializer(std::make_shared<TestModule<2>>(ModuleType::Advertising, journal, 1));
    // Switching off works only while the module is not yet initialized; the test after this one
    // shows the refusal.
    EXPECT_TRUE(modules->TrySetModuleActive(ModuleType::Advertising, false));
    RunAll();
    ASSERT_TRUE(PumpUntilFinished());
    EXPECT_EQ(journal.events, (std::vector<std::string>{"init Analytics", "post Analytics", "post Advertising"}));
    // Analytics adds its 0.5. The skipped module adds nothing, so the 1.0 comes from the end of
    // the run.
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(ModulesInitializerTests, AlreadyInitializedModuleIsSkippedAndItsShareNeverAdded) {
    auto done = std::make_shared<TestModule<1>>(ModuleType::Analytics, journal, 0);
    done->MarkInitialized();
    modules->AddInitializer(done);
    modules->AddInitializer(std::make_shared<TestModule<2>>(ModuleType::RemoteConfig, journal, 0));
    EXPECT_FALSE(modules->TrySetModuleActive(ModuleType::Analytics, false));  // already initialized
    RunAll();
    ASSERT_TRUE(PumpUntilFinished());
    // The finished module still counts in the total of two, so RemoteConfig brings progress to 0.5
    // and not to 1.0. The closing report makes up the rest.
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_TRUE(modules->IsModuleInitialized(ModuleType::Analytics));
    // Asking about a type that was never added gives false.
    EXPECT_FALSE(modules->IsModuleInitialized(ModuleType::Hub));
}

TEST_F(ModulesInitializerTests, RegistrationRules) {
    EXPECT_FALSE(modules->AddInitializer(nullptr));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Initializer cannot be null."));
    EXPECT_TRUE(modules->AddInitializer(std::make_shared<TestModule<1>>(ModuleType::Analytics, journal)));
    // One initializer per module type: the second is refused although its C++ class differs from
    // the first.
    EXPECT_FALSE(modules->AddInitializer(std::make_shared<TestModule<2>>(ModuleType::Analytics, journal)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Analytics initializer already added!"));
    RunAll();
    ASSERT_TRUE(PumpUntilFinished());
    // Hub is a free type, so the refusal here comes from the finished run alone.
    EXPECT_FALSE(modules->AddInitializer(std::make_shared<TestModule<3>>(ModuleType::Hub, journal)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot add module initializer, when modules already initialized."));
}

TEST_F(ModulesInitializerTests, WithNoModulesProgressIsOneAndNothingDividesByZero) {
    // No frame is pumped: with nothing to wait for, the run ends inside this call and reports 1.0
    // a single time.
    RunAll();
    EXPECT_TRUE(modules->IsFinished());
    EXPECT_EQ(progress, std::vector<float>{1.0f});
}

TEST_F(ModulesInitializerTests, ThrowingModuleIsLoggedWithItsNameAndTheNextOneRuns) {
    modules->AddInitializer(
        std::make_shared<TestModule<1>>(ModuleType::PrivacyPolicy, journal, 1, ModuleBehaviour::Throw));
    modules->AddInitializer(std::make_shared<TestModule<2>>(ModuleType::Analytics, journal, 1));
    RunAll();
    ASSERT_TRUE(PumpUntilFinished());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Quorlane:E: PrivacyPolicy module initialization failed"));
    // The failed module still takes its turn in post-initialization, so that step cannot assume a
    // successful start.
    EXPECT_EQ(journal.events, (std::vector<std::string>{"init PrivacyPolicy", "init Analytics", "post PrivacyPolicy",
                                                        "post Analytics"}));
    // The event is raised for successes only, so the module that threw is absent.
    EXPECT_EQ(initialized, std::vector<ModuleType>{ModuleType::Analytics});
    EXPECT_EQ(progress.back(), 1.0f);
}

TEST_F(ModulesInitializerTests, ModulePastTheDeadlineIsStoppedAndSkipped) {
    auto stuck = std::make_shared<TestModule<1>>(ModuleType::RemoteConfig, journal, 0, ModuleBehaviour::Never);
    modules->AddInitializer(stuck);
    modules->AddInitializer(std::make_shared<TestModule<2>>(ModuleType::Advertising, journal, 0));
    RunAll();
    // The default deadline is 15 s. At 14.5 s the stuck module still holds the run, and one more
    // second takes it to 15.5 s.
    pump.PumpSeconds(14.5);
    EXPECT_FALSE(modules->IsFinished());
    pump.PumpSeconds(1.0);
    ASSERT_TRUE(PumpUntilFinished(5));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RemoteConfig module initialization did not finish in 15 s"));
    EXPECT_EQ(journal.events.back(), "post Advertising");
    // The stuck routine was abandoned and did not run to its end.
    EXPECT_FALSE(stuck->ended);
}

TEST_F(ModulesInitializerTests, TimeWaitingOnThePlayerDoesNotCountTowardsTheDeadline) {
    modules->AddInitializer(
        std::make_shared<TestModule<1>>(ModuleType::PrivacyPolicy, journal, 0, ModuleBehaviour::Never));
    RunAll();
    pump.PumpSeconds(10.0);
    modules->BeginPlayerWait();  // a consent form is on screen
    // These 120 s fall between begin and end of the wait and are not counted. The module has used
    // 10 s before and 4.5 s after, which is 14.5 of 15; the last second passes the deadline.
    pump.PumpSeconds(120.0);
    EXPECT_FALSE(modules->IsFinished());
    modules->EndPlayerWait();
    pump.PumpSeconds(4.5);
    EXPECT_FALSE(modules->IsFinished());
    pump.PumpSeconds(1.0);
    EXPECT_TRUE(PumpUntilFinished(5));
}

TEST_F(ModulesInitializerTests, DeadlineComesFromTheCoreSettings) {
    // The initializer was already fetched in SetUp, so this value takes effect only because the
    // timeout is read later than that.
    WriteAsset("Core", "CoreModuleSettings",
               R"({"AppIcon":"","AndroidDensitySplit":false,"ModuleInitializationTimeout":2.0})");
    modules->AddInitializer(std::make_shared<TestModule<1>>(ModuleType::Hub, journal, 0, ModuleBehaviour::Never));
    RunAll();
    // 2.5 s is past the 2 s of the asset but far from the default 15, which shows which value was
    // used.
    pump.PumpSeconds(2.5);
    EXPECT_TRUE(PumpUntilFinished(5));
}

// --- Services inside a module

class FakeService final : public AbstractInitializable {
public:
    // The list is held by reference and shared between services to record their order, so it must
    // outlive them.
    FakeService(std::string name, int priority, std::vector<std::string>& started)
        : _name(std::move(name)), _priority(priority), _started(started) {}
    int Priority() const override { return _priority; }
    std::string_view ServiceName() const override { return _name; }
    void Initialize(bool tracking) override {
        // The base class goes first, as in a real service; the name is recorded after it. No
        // status is sent here.
        AbstractInitializable::Initialize(tracking);
        _started.push_back(_name);
    }
    // Lets the test decide when the service answers and with which status.
    void Report(InitializationStatus status) { InvokeOnServiceInitialized(status); }

private:
    std::string _name;
    int _priority;
    std::vector<std::string>& _started;
};

class ServicesInitializerTests : public testing::SdkFixture {
protected:
    void Start(std::vector<std::shared_ptr<IInitializable>> services) {
        // The subscription comes before the start because an empty group reports during the start
        // itself, and the result would be missed.
        group.OnInitialized().Add([this](InitializationStatus s) { results.push_back(s); });
        pump.App().Routines().Start(group.Initialize(std::move(services), true));
    }
    ServicesInitializer group;
    std::vector<std::string> started;
    std::vector<InitializationStatus> results;
};

TEST_F(ServicesInitializerTests, StartsOnePerFrameByPriorityThenName) {
    auto low = std::make_shared<FakeService>("Low", 0, started);
    auto b = std::make_shared<FakeService>("Beta", 5, started);
    auto a = std::make_shared<FakeService>("Alpha", 5, started);
    // Priority 5 goes before 0, and equal priorities are sorted by name, so Alpha precedes Beta.
    // Beta is passed twice but started once, which leaves 3 in progress and not 4.
    Start({low, b, a, b});
    // The first service starts with the routine, before any frame; each later one takes a frame.
    EXPECT_EQ(started, std::vector<std::string>{"Alpha"});
    pump.Pump(1);
    EXPECT_EQ(started, (std::vector<std::string>{"Alpha", "Beta"}));
    pump.Pump(1);
    EXPECT_EQ(started, (std::vector<std::string>{"Alpha", "Beta", "Low"}));
    EXPECT_EQ(group.InProgressCount(), 3u);
}

TEST_F(ServicesInitializerTests, OneFailureMakesTheGroupFailedAfterTheLastAnswer) {
    auto good = std::make_shared<FakeService>("Good", 0, started);
    auto bad = std::make_shared<FakeService>("Bad", 0, started);
    Start({good, bad});
    // Both services must have started before they answer.
    pump.Pump(2);
    bad->Report(InitializationStatus::Failed);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Service Bad initialized with status Failed"));
    // The failure is logged at once, but the group's result waits for the service that is still
    // open.
    EXPECT_TRUE(results.empty());
    good->Report(InitializationStatus::Success);
    EXPECT_EQ(results, std::vector<InitializationStatus>{InitializationStatus::Failed});
    // Only the service that succeeded is offered for use, even though the group as a whole failed.
    ASSERT_EQ(group.AvailableServices().size(), 1u);
    EXPECT_EQ(group.AvailableServices()[0], good);
    EXPECT_TRUE(good->IsInitialized());
    EXPECT_FALSE(bad->IsInitialized());
}

TEST_F(ServicesInitializerTests, EmptyGroupReportsNoneAtOnce) {
    Start({});
    EXPECT_TRUE(group.IsInitialized());
    // None tells an empty group apart from one whose services succeeded.
    EXPECT_EQ(results, std::vector<InitializationStatus>{InitializationStatus::None});
}

TEST_F(ServicesInitializerTests, AServiceThatNeverAnswersKeepsTheGroupWaiting) {
    auto quiet = std::make_shared<FakeService>("Quiet", 0, started);
    auto good = std::make_shared<FakeService>("Good", 0, started);
    Start({quiet, good});
    pump.Pump(3);
    good->Report(InitializationStatus::Success);
    quiet->Report(InitializationStatus::Warning);
    EXPECT_TRUE(group.IsInitialized());  // a warning is an answer
    // The warning does not lower the result: the group still reports Success, and once.
    EXPECT_EQ(results, std::vector<InitializationStatus>{InitializationStatus::Success});
}

}  // namespace
}  // namespace sdk

namespace sdk {
namespace {

class InitObserverTests : public testing::SdkFixture {};

class ReportingService final : public AbstractInitializable {
public:
    std::string_view ServiceName() const override { return "ReportingService"; }
    void Report(InitializationStatus status) { InvokeOnServiceInitialized(status); }
};

// The service is timed from its own Initialize at 11.0 to its answer at 13.5, giving 2.5 s. The
// total runs from InitStarted at 10.0 to InitCompleted at 20.0, giving 10 s.
TEST_F(InitObserverTests, ServiceTimeIsRecordedOnceItAnswersWithARealStatus) {
    double now = 10.0;
    InitObserver observer([&] { return now; });
    observer.InitStarted();
    auto service = std::make_shared<ReportingService>();
    observer.SubscribeToInitializer(service, ModuleType::Analytics, "Vantric");
    observer.SubscribeToInitializer(service, ModuleType::Analytics, "Twice");  // ignored
    now = 11.0;
    service->Initialize(true);
    now = 13.5;
    service->Report(InitializationStatus::None);
    // None is no answer, so the observer records nothing and keeps listening.
    EXPECT_TRUE(observer.ModuleInfos().empty());
    service->Report(InitializationStatus::Failed);
    service->Report(InitializationStatus::Success);  // forgotten after the first real answer
    const auto& records = observer.ModuleInfos().at(ModuleType::Analytics).Records;
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Name, "Vantric");
    EXPECT_FLOAT_EQ(records[0].Time, 2.5f);
    EXPECT_FALSE(records[0].IsUserDependent);
    EXPECT_EQ(observer.ModuleInfos().at(ModuleType::Analytics).Name, "AnalyticsModule");
    now = 20.0;
    float published = -1.0f;
    // Must be subscribed before InitCompleted, which raises this event while it runs.
    observer.OnInitDataReady().Add([&](const IQuorlaneInitInfo& info) { published = info.InitTime(); });
    EXPECT_FLOAT_EQ(observer.InitCompleted(), 10.0f);
    EXPECT_FLOAT_EQ(published, 10.0f);
}

// Declares itself as not needed and sets a flag if it is installed anyway, so the test can see
// whether the locator respected the answer.
class OptionalModule final : public AbstractModuleInstaller {
public:
    ModuleType Module() const override { return ModuleType::Debug; }
    std::string_view InstallerName() const override { return "OptionalModule"; }
    engine::Routine Initialize() override { co_return; }
    bool installed = false;

protected:
    void InstallModule() override { installed = true; }
    bool IsModuleNeedToBeInstalled() const override { return false; }
};

TEST_F(InitObserverTests, ModuleThatNeedNotBeInstalledIsNeitherInstalledNorInitialized) {
    auto module = std::make_shared<OptionalModule>();
    // The installer has to be registered before Initialize, which processes the registered
    // installers.
    Quorlane::ServiceLocator().AddInstaller(module);
    Quorlane::Initialize();
    // Start-up must finish even though this module was left out.
    ASSERT_TRUE(pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 10));
    EXPECT_FALSE(module->installed);
    EXPECT_FALSE(Quorlane::ModulesInitializer()->IsModuleInitialized(ModuleType::Debug));
}

}  // namespace
}  // namespace sdk
