#include "sdk/core/app/IAppUtility.h"
#include "sdk/core/app/IEngineEventsDispatcher.h"
#include "tests/sdk/core/SdkFixture.h"

namespace sdk {
namespace {

class AppTests : public testing::QuorlaneFixture {};

TEST_F(AppTests, EventsDispatcherRelaysFocusAndPauseChanges) {
    auto events = Quorlane::ServiceLocator().Resolve<IEngineEventsDispatcher>();
    std::vector<bool> focus, pause;
    events->OnFocus().Add([&](bool f) { focus.push_back(f); });
    events->OnPause().Add([&](bool p) { pause.push_back(p); });
    appEvents.SetFocused(false);
    appEvents.SetPaused(true);
    appEvents.SetPaused(true);
    EXPECT_EQ(focus, std::vector<bool>{false});
    EXPECT_EQ(pause, std::vector<bool>{true});
    EXPECT_FALSE(events->IsFocused());
    EXPECT_TRUE(events->IsPaused());
}

TEST_F(AppTests, DefaultAppUtilityGivesEmptyValues) {
    auto app = Quorlane::ServiceLocator().Resolve<IAppUtility>();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->GetCachedStringValue("IABTCF_TCString"), "");
    EXPECT_EQ(app->ApiLevel(), 0);
}

}  // namespace
}  // namespace sdk
