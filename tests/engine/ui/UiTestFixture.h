#pragma once
// A headless application with a UiSystem on a 540 x 960 screen (canvas scale 0.5 for the
// 1080 x 1920 reference) and a scripted pointer in window coordinates (y down).

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptEvent.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace engine::ui {

class UiTest : public ::testing::Test {
protected:
    UiTest() : system(pump.App(), &input, nullptr, nullptr) {
        canvas = &UiBuilder::CreateCanvas(pump.TestScene());
        pump.Pump(1);
    }

    RectTransform& Root() { return canvas->Rect(); }

    // One frame in which the pointer does the given phases at window points.
    void Frame(std::initializer_list<std::pair<EPointerPhase, glm::vec2>> events) {
        input.BeginFrame();
        for (const auto& [phase, position] : events) {
            InputScriptEvent e;
            e.kind = InputScriptEvent::EKind::Pointer;
            e.phase = phase;
            e.position = position;
            input.Apply(e);
        }
        pump.Pump(1);
    }
    void Tap(glm::vec2 window) { Frame({{EPointerPhase::Down, window}, {EPointerPhase::Up, window}}); }

    testing::FramePump pump;
    Input input;
    UiSystem system;
    Canvas* canvas = nullptr;
};

}  // namespace engine::ui
