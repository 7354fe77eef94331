/*
 * Checks how game events become vibration pulses and how often they may do so. Three streams feed
 * the controller: cutting gives medium pulses and unloading gives light ones, both limited by
 * timers that Tick runs down, while purchases give light pulses without a limit. Each test fills
 * in the config, calls Make to connect the controller, and then raises events and ticks by hand,
 * so time moves by dt per tick. The pulse counters of the Android implementation show the outcome.
 */
#include "hero/taptic/TapticController.h"

#include "hero/taptic/TapticAndroid.h"

#include "engine/core/Log.h"
#include "engine/platform/MemoryPrefs.h"
#include "engine/rx/Subject.h"

#include <gtest/gtest.h>

using namespace game;
using engine::rx::Subject;
using engine::rx::Unit;

namespace {

class TapticControllerTest : public ::testing::Test {
protected:
    TapticConfig config;
    std::shared_ptr<TapticAndroid> taptic = std::make_shared<TapticAndroid>(true);
    Subject<Unit> erased, unloaded, bought;
    std::shared_ptr<engine::MemoryPrefs> prefs = std::make_shared<engine::MemoryPrefs>();
    // Read through a lambda, so it stands for the frame time that each Tick sees.
    float dt = 0.01f;
    std::unique_ptr<TapticController> controller;

    // Kept out of SetUp so that a test can set its limits in config before the controller is
    // created.
    void Make() {
        controller = std::make_unique<TapticController>(
            taptic, config,
            TapticController::Sources{erased.AsObservable(), unloaded.AsObservable(), bought.AsObservable()}, prefs,
            [this] { return dt; });
        controller->Initialize();
    }
    // Runs `seconds` of frames of dt, raising `perFrame` events of the stream each frame.
    void Run(Subject<Unit>& stream, float seconds, int perFrame) {
        // Adding 0.5 rounds to the nearest frame; without it a quotient just under 100 would be
        // cut to 99.
        int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int f = 0; f < frames; ++f) {
            // Events come before the tick, so they meet the timer as the previous frame left it.
            for (int i = 0; i < perFrame; ++i) stream.OnNext();
            controller->Tick();
        }
    }
};

// Ten pulses a second means a gap of 0.1 s, and the ratio of 0.5 shortens some gaps to 0.05 s.
TEST_F(TapticControllerTest, CuttingPulsesAreRateLimitedWithEveryOtherGapShortened) {
    config.GrassEraseMaxTapticInSecond = 10;
    config.ShorterTapticDelayRatio = 0.5f;
    Make();
    erased.OnNext();  // first call: ratio 1, pulses, timer 0.1
    EXPECT_EQ(taptic->MediumCount(), 1);
    EXPECT_FLOAT_EQ(controller->ErasedTimer(), 0.1f);
    erased.OnNext();  // timer still running, flag flips back
    EXPECT_EQ(taptic->MediumCount(), 1);
    // One event per frame of 10 ms for one second: never more often than every 0.05 s.
    Run(erased, 1.0f, 1);
    EXPECT_GE(taptic->MediumCount(), 1 + 6);
    // Even if each gap were the short one, one second would hold 1 / 0.05 = 20 pulses, plus the
    // one from before the run.
    EXPECT_LE(taptic->MediumCount(), 1 + 20);
}

// An event flips the flag even when it gives no pulse. The first leaves it true, so the second,
// arriving with the timer run out, gets 0.1 * 0.5 = 0.05 s.
TEST_F(TapticControllerTest, ShortGapAppliesWhenAnOddEventFindsTheTimerRunOut) {
    config.GrassEraseMaxTapticInSecond = 10;
    config.ShorterTapticDelayRatio = 0.5f;
    Make();
    erased.OnNext();  // pulse with ratio 1 (flag now true)
    controller->Tick();
    // Together with the tick above this makes 11 ticks; the extra one keeps rounding from leaving
    // a rest of the 0.1 s.
    for (int i = 0; i < 10; ++i) controller->Tick();  // 0.11 s: timer run out
    erased.OnNext();                                  // flag true: ratio 0.5
    EXPECT_EQ(taptic->MediumCount(), 2);
    EXPECT_FLOAT_EQ(controller->ErasedTimer(), 0.05f);
}

// Five a second is a gap of 0.2 s, so pulses fall near 0, 0.2, 0.4, 0.6 and 0.8 s. The other
// events of the 300 raised are dropped, not saved for later.
TEST_F(TapticControllerTest, SellingPulsesAtMostFivePerSecond) {
    config.SellBlockMaxTapticInSecond = 5;
    Make();
    Run(unloaded, 1.0f, 3);
    EXPECT_EQ(taptic->LightCount(), 5);
}

// No tick separates the two purchases, so a timer of any length would have swallowed the second.
TEST_F(TapticControllerTest, UpgradesPulseWithoutLimit) {
    Make();
    bought.OnNext();
    bought.OnNext();
    EXPECT_EQ(taptic->LightCount(), 2);
}

// Timers left at 0 mean that an event ignored while switched off does not delay the first pulse
// after switching on.
TEST_F(TapticControllerTest, SwitchedOffNothingPulsesAndTimersDoNotRestart) {
    config.GrassEraseMaxTapticInSecond = 10;
    config.SellBlockMaxTapticInSecond = 5;
    Make();
    controller->SetActive(false);
    erased.OnNext();
    unloaded.OnNext();
    bought.OnNext();
    EXPECT_EQ(taptic->MediumCount() + taptic->LightCount(), 0);
    EXPECT_EQ(controller->ErasedTimer(), 0.0f);
    EXPECT_EQ(controller->UnloadTimer(), 0.0f);
}

TEST_F(TapticControllerTest, SetActiveLogsTheStoredVibroValueAndDoesNotWriteIt) {
    Make();
    prefs->SetInt("Vibro", 1);
    // Starts after Make, so it holds only what the switch itself logs.
    engine::LogCapture log;
    controller->SetActive(false);
    EXPECT_TRUE(log.Contains("Vibro state = False, previous in prefs : 1"));
    // The controller reports the stored 1 but leaves it in place, although it has just been
    // switched off.
    EXPECT_EQ(prefs->GetInt("Vibro", -1), 1);
    EXPECT_FALSE(taptic->IsActive());
}

TEST(TapticAndroidTest, PulsesAreLoggedAtDebugLevelOnlyWhileOn) {
    engine::LogCapture log;
    TapticAndroid taptic(true);
    taptic.Medium();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "medium pulse"));
    taptic.SetActive(false);
    // Drops the medium pulse logged above, which would otherwise match the search for "pulse".
    log.Clear();
    taptic.Light();
    EXPECT_FALSE(log.Contains("pulse"));
}

}  // namespace
