/*
 * Checks the app-level services that the SDK locator provides: relayed focus and pause events, and
 * cached consent values. The first test acts through the fixture's appEvents, the second writes to
 * Quorlane::Prefs and reads back through IAppUtility.
 */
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
    // The repeated value must not reach listeners, so pause holds a single entry.
    appEvents.SetPaused(true);
    EXPECT_EQ(focus, std::vector<bool>{false});
    EXPECT_EQ(pause, std::vector<bool>{true});
    EXPECT_FALSE(events->IsFocused());
    EXPECT_TRUE(events->IsPaused());
}

// Off the device the consent strings live in the SDK's store, where the consent form put them.
TEST_F(AppTests, DefaultAppUtilityReadsTheCachedConsentValuesFromTheSdksStore) {
    auto app = Quorlane::ServiceLocator().Resolve<IAppUtility>();
    ASSERT_NE(app, nullptr);
    // Before anything is stored, missing keys read as an empty string and 0.
    EXPECT_EQ(app->GetCachedStringValue("IABTCF_TCString"), "");
    EXPECT_EQ(app->GetCachedIntValue("IABTCF_gdprApplies"), 0);
    // The utility was resolved before these writes, so it has to read the store at call time.
    Quorlane::Prefs().SetString("IABTCF_TCString", "CQAAAAAQAAAAAAAAAAENAyEgAAAAAAAAAAAAAAAAAAAA");
    Quorlane::Prefs().SetInt("IABTCF_gdprApplies", 1);
    EXPECT_EQ(app->GetCachedStringValue("IABTCF_TCString"), "CQAAAAAQAAAAAAAAAAENAyEgAAAAAAAAAAAAAAAAAAAA");
    EXPECT_EQ(app->GetCachedIntValue("IABTCF_gdprApplies"), 1);
    EXPECT_EQ(app->ApiLevel(), 0);
    // Leaves both keys absent again, as they were at the start.
    Quorlane::Prefs().DeleteKey("IABTCF_TCString");
    Quorlane::Prefs().DeleteKey("IABTCF_gdprApplies");
}

}  // namespace
}  // namespace sdk
