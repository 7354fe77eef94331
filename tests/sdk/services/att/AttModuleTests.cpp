/*
 * Tests the Att service at start-up and when it is bound by hand. The first test pumps frames
 * until start-up ends and expects no bound service and no Att report, with or without the
 * configuration hook. The second runs the service's routine directly and then through an
 * installer.
 */
#include "sdk/services/att/AttModule.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/utils/IRoutineRunner.h"

#include "tests/sdk/core/SdkFixture.h"

namespace sdk {
namespace {

class AttModuleTests : public testing::SdkFixture {
protected:
    bool PumpUntilInitialized() {
        return pump.PumpUntil([] { return Quorlane::IsInitialized(); }, 200);
    }
};

TEST_F(AttModuleTests, StartUpLeavesTheServiceUnboundEvenWhenTheModuleIsAdded) {
    for (bool configure : {false, true}) {
        SCOPED_TRACE(configure ? "configured by hand" : "no hook");
        // The test framework has already called SetUp once, so each pass undoes that and starts
        // from a new fixture; the last TearDown is left to the framework.
        TearDown();
        SetUp();
        if (configure) AttModuleConfiguration::Configure(Quorlane::ServiceLocator());
        std::vector<ModuleType> modules;
        Quorlane::ModuleInitialized().Add([&](ModuleType m) { modules.push_back(m); });
        Quorlane::Initialize();
        ASSERT_TRUE(PumpUntilInitialized());
        EXPECT_EQ(Quorlane::ServiceLocator().Resolve<IAttService>(), nullptr);
        EXPECT_EQ(std::count(modules.begin(), modules.end(), ModuleType::Att), 0);
    }
}

TEST_F(AttModuleTests, ABoundServiceAllowsTrackingAndAnswersInTheSameFrame) {
    Quorlane::Instance();
    auto runner = Quorlane::ServiceLocator().Resolve<IRoutineRunner>();
    ASSERT_TRUE(runner);
    AttService service;
    EXPECT_TRUE(service.IsTrackingEnabled());
    EXPECT_FALSE(runner->Run(service.RequestAttAuthorization()).IsRunning());

    // The installer's own step runs the request of a service bound by someone else.
    Quorlane::ServiceLocator().Bind<IAttService>().AsSingleton<AttService>(true);
    auto installer = std::make_shared<AttModuleInstaller>();
    static_cast<IServiceInstaller&>(*installer).Install(Quorlane::ServiceLocator());
    // Install alone does not mark the installer as initialized; its routine has to run and then
    // take one more frame.
    EXPECT_FALSE(installer->IsInitialized());
    runner->Run(installer->Initialize());
    pump.Pump();  // waiting on a routine costs one frame
    EXPECT_TRUE(installer->IsInitialized());
    EXPECT_EQ(installer->Module(), ModuleType::Att);
}

}  // namespace
}  // namespace sdk
