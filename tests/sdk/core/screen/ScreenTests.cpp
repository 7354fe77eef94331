/*
 * Checks two parts of the screen code without a real screen: a service that compares polled states
 * and raises events for the differences, and the merging of native insets with the engine's safe
 * area.
 */
#include "sdk/core/screen/ScreenOrientationService.h"
#include "sdk/core/screen/ScreenUtility.h"
#include "tests/sdk/core/SdkFixture.h"

namespace sdk {
namespace {

class ScreenTests : public testing::QuorlaneFixture {};

TEST_F(ScreenTests, ScreenServiceRaisesEachChangeAfterTheFrame) {
    ScreenState state;
    ScreenOrientationService screen([&] { return state; });
    std::vector<std::string> events;
    screen.OnOrientationChanged().Add([&](Orientation) { events.push_back("orientation"); });
    screen.OnEngineOrientationChanged().Add([&](ScreenOrientation) { events.push_back("engine"); });
    screen.OnScreenSizeChanged().Add([&](int, int) { events.push_back("size"); });
    screen.AspectChanged().Add([&](float) { events.push_back("aspect"); });
    // Nothing has changed since construction, so this poll must stay silent.
    screen.Poll();
    EXPECT_TRUE(events.empty());
    state = {1920, 1080, ScreenOrientation::LandscapeLeft};
    screen.Poll();
    // The orientation handler was added first, yet "engine" comes first: the order is the
    // service's own.
    EXPECT_EQ(events, (std::vector<std::string>{"engine", "orientation", "size", "aspect"}));
    EXPECT_EQ(screen.CurrentOrientation(), Orientation::Landscape);
}

TEST_F(ScreenTests, NativeSafeAreaSideOfZeroTakesTheEngineInset) {
    const Insets native{0, 5, -1, 7};
    // The engine gives top 1920 - 40 - 1800 = 80 and bottom 40, which replace the native 0 and -1.
    // Right 5 and left 7 are positive and stay.
    const Insets merged = ScreenUtility::MergeWithEngineSafeArea(native, 1080, 1920, 10, 40, 1050, 1800);
    EXPECT_EQ(merged, (Insets{80, 5, 40, 7}));
    EXPECT_EQ(merged.ToString(), "Top: 80, Right: 5, Bottom: 40, Left: 7");
    EXPECT_EQ(ScreenUtility().GetScreenInsets(), Insets::Zero());
}

}  // namespace
}  // namespace sdk
