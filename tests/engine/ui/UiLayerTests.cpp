/*
 * Runs an ImGui layer with no window and checks how draw callbacks are added, ordered, removed and
 * fed with input. Each test builds its own UiLayer on the shared pump and Input, registers lambdas
 * that count or log their runs, and pumps frames to make them run. A registration lasts as long as
 * its HookHandle, so the handles must be kept in variables. Pointer events are applied to Input
 * before a pump, with BeginFrame between frames, and reach the ImGui widgets in that pump.
 */
#include "engine/ui/UiLayer.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptEvent.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class UiLayerTest : public ::testing::Test {
protected:
    // Only applies the event: the test itself must pump a frame and call BeginFrame before the
    // next one.
    void Pointer(EPointerPhase phase, float x, float y) {
        InputScriptEvent e;
        e.kind = InputScriptEvent::EKind::Pointer;
        e.phase = phase;
        e.position = {x, y};
        input.Apply(e);
    }

    testing::FramePump pump;
    Input input;
};

TEST_F(UiLayerTest, HeadlessRunsCallbacksEveryFrameInOrder) {
    UiLayer ui(pump.App(), input, nullptr);
    std::vector<std::string> calls;
    HookHandle a = ui.AddDrawCallback([&] { calls.push_back("a"); });
    HookHandle b = ui.AddDrawCallback([&] {
        calls.push_back("b");
        // The layer has a display size even without a window; 540 is the width the headless frame
        // uses.
        EXPECT_EQ(ImGui::GetIO().DisplaySize.x, 540.0f);
    });
    pump.Pump(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a", "b"}));
    EXPECT_EQ(ui.FramesRun(), 2u);
}

TEST_F(UiLayerTest, CallbacksAddedOrRemovedDuringAFrameTakeEffectCleanly) {
    UiLayer ui(pump.App(), input, nullptr);
    int late = 0, removedRuns = 0;
    bool added = false;
    // Declared ahead of the first callback, which captures both by reference and uses them while
    // the frame runs.
    HookHandle second, third;
    HookHandle first = ui.AddDrawCallback([&] {
        // Also runs in the second frame, when the handle is already detached, so a repeated Remove
        // must do nothing.
        second.Remove();  // removes the next callback before it runs this frame
        // The flag keeps the second frame from registering again and replacing the handle in
        // third.
        if (!added) third = ui.AddDrawCallback([&] { ++late; });
        added = true;
    });
    second = ui.AddDrawCallback([&] { ++removedRuns; });
    pump.Pump(1);
    EXPECT_EQ(removedRuns, 0);
    EXPECT_EQ(late, 0);  // added during the frame: first runs in the next
    pump.Pump(1);
    EXPECT_EQ(late, 1);
    // The first callback and the late one; the removed one no longer counts.
    EXPECT_EQ(ui.CallbackCount(), 2u);
}

TEST_F(UiLayerTest, DroppingTheHandleUnplugsTheCallback) {
    UiLayer ui(pump.App(), input, nullptr);
    int runs = 0;
    {
        HookHandle h = ui.AddDrawCallback([&] { ++runs; });
        pump.Pump(1);
        EXPECT_EQ(ui.CallbackCount(), 1u);
    }
    // The count drops as the handle leaves its scope, before another frame runs.
    EXPECT_EQ(ui.CallbackCount(), 0u);
    pump.Pump(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(UiLayerTest, ScriptedPointerClicksAnImGuiButton) {
    UiLayer ui(pump.App(), input, nullptr);
    std::vector<uint64_t> clickedOn;
    HookHandle button = ui.AddDrawCallback([&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(300, 200));
        ImGui::Begin("Test", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
        if (ImGui::Button("Go", ImVec2(100, 50))) clickedOn.push_back(pump.GetTime().FrameCount());
        ImGui::End();
    });
    // ImGui finds the hovered window among those submitted in earlier frames, so one frame must
    // draw the window before the press.
    Pointer(EPointerPhase::Move, 50, 30);
    pump.Pump(1);
    input.BeginFrame();
    Pointer(EPointerPhase::Down, 50, 30);
    pump.Pump(1);
    input.BeginFrame();
    Pointer(EPointerPhase::Up, 50, 30);
    pump.Pump(1);
    input.BeginFrame();
    pump.Pump(1);
    // An ImGui button fires on release by default: move is frame 1, down frame 2, up frame 3. The
    // fourth frame shows that the click does not repeat.
    EXPECT_EQ(clickedOn, (std::vector<uint64_t>{3}));
}

TEST_F(UiLayerTest, TapWithinOneFrameStillPressesTheButton) {
    UiLayer ui(pump.App(), input, nullptr);
    int clicks = 0;
    HookHandle button = ui.AddDrawCallback([&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(300, 200));
        ImGui::Begin("Test", nullptr, ImGuiWindowFlags_NoTitleBar);
        if (ImGui::Button("Go", ImVec2(100, 50))) ++clicks;
        ImGui::End();
    });
    Pointer(EPointerPhase::Move, 50, 30);
    pump.Pump(1);
    input.BeginFrame();
    // Both events come before one pump. ImGui needs to see the button held and then let go in
    // separate frames, so the click may take the extra pump below to arrive.
    Pointer(EPointerPhase::Down, 50, 30);
    Pointer(EPointerPhase::Up, 50, 30);
    pump.Pump(1);
    input.BeginFrame();
    pump.Pump(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiLayerTest, MissingFontFallsBackToImGuisOwnWithALogLine) {
    LogCapture log;
    // Silences only the console; the capture still gets the warning.
    Log::SetConsole(false);
    UiLayer::Settings settings;
    settings.fontPath = "/nonexistent/font.ttf";
    UiLayer ui(pump.App(), input, nullptr, settings);
    Log::SetConsole(true);
    EXPECT_FALSE(ui.FontLoaded());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "/nonexistent/font.ttf"));
    // A failed load still leaves a usable font, so drawing goes on.
    ASSERT_NE(ui.BodyFont(), nullptr);
    pump.Pump(1);
    EXPECT_EQ(ui.FramesRun(), 1u);
}

TEST_F(UiLayerTest, LoadsDejaVuWhenInstalled) {
    UiLayer ui(pump.App(), input, nullptr);
    if (!ui.FontLoaded()) GTEST_SKIP() << "DejaVu is not installed here";
    EXPECT_FLOAT_EQ(ui.BodyFont()->FontSize, 20.0f);
    EXPECT_GT(ui.TitleFont()->FontSize, ui.BodyFont()->FontSize);
}

TEST_F(UiLayerTest, StopsWhenDestroyed) {
    // Declared before the handle and the layer, so the counter outlives the lambda that refers to
    // it.
    int runs = 0;
    HookHandle callback;  // outlives the layer: letting go of it later is still safe
    {
        UiLayer ui(pump.App(), input, nullptr);
        callback = ui.AddDrawCallback([&] { ++runs; });
        pump.Pump(1);
    }
    pump.Pump(1);
    EXPECT_EQ(runs, 1);
    // The handle does not learn of the layer's end: IsAttached stays true, and Remove must cope
    // with a layer that no longer exists.
    EXPECT_TRUE(callback.IsAttached());
    callback.Remove();
}

}  // namespace
}  // namespace engine
