#pragma once
// The main loop: owns Time, the SceneManager, the RoutineRunner and the PrefabRegistry, and runs
// one frame at a time in a fixed order. Other engine areas plug into the stages with hooks.
//
// Application::Frame(), in this order (the one place it is written down):
//  1 PlatformEvents   hooks: input, focus, quit, resize; the retained UI lays out and hands out
//                     the frame's pointer events.
//  2 FixedSteps       pending Starts; then per fixed step (0..n this frame, from the scaled-time
//                     accumulator): FixedUpdate of components, then the hooks (fixed-tickables,
//                     physics step, trigger and collision callbacks). Time::InFixedStep() is true.
//  3 Update           pending Starts; Update of components; hooks (tickables, ECS systems).
//  4 Scheduler        routines whose frame waits are over; hooks (frame-scheduler timers and
//                     delays, main-thread dispatcher).
//  5 SceneOperations  async scene loads/unloads advance; hooks.
//  6 LateUpdate       LateUpdate of components; hooks (late-tickables, tweens, virtual cameras,
//                     the retained UI's second layout pass).
//  7 Render           hooks (render, UI). They run headless too; the render area draws nothing
//                     then (null device), so UI logic behaves the same in scripted runs.
//  8 EndOfFrame       end-of-frame routines; hooks; deferred destroys (OnDisable, OnDestroy,
//                     Refs go null); quit handlers if Quit() was asked this frame.
// Within a stage, hooks with a negative order run before the built-in work above, the others
// after it; equal orders keep registration order. A hook added while its own stage runs first
// runs in the next frame; a removed one never runs again. A hook that throws is logged.

#include "engine/core/FrameStage.h"
#include "engine/core/HookHandle.h"
#include "engine/core/IClock.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Application {
public:
    // No clock: the real clock. Headless runs pass a FixedStepClock(1/60).
    explicit Application(std::unique_ptr<IClock> clock = nullptr);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The Application engine code reaches when nobody handed it one: the latest constructed
    // that is still alive (tests make their own; MakeCurrent() switches).
    static Application* Current();
    static Application& Require();  // throws std::logic_error when there is none
    void MakeCurrent();

    // What the application owns.
    Time& GetTime() { return _time; }
    SceneManager& Scenes() { return _scenes; }
    RoutineRunner& Routines() { return _routines; }
    PrefabRegistry& Prefabs() { return _prefabs; }
    IClock& Clock() { return *_clock; }

    // Headless: no window, no pacing (the render area checks this to pick its null device).
    bool IsHeadless() const { return _headless; }
    void SetHeadless(bool headless) { _headless = headless; }

    // Stage hooks (see the table above); a hook runs while the returned handle lives.
    HookHandle AddStageHook(FrameStage stage, std::function<void()> fn, int order = 0);
    // Hooks plugged into a stage and not removed, those waiting to join included.
    std::size_t StageHookCount(FrameStage stage) const;

    // One frame.
    void Frame();
    // Frames until Quit() (or maxFrames frames when > 0); paces to Time::TargetFrameRate() unless
    // headless. Returns the number of frames run.
    uint64_t Run(uint64_t maxFrames = 0);
    FrameStage CurrentStage() const { return _stage; }
    bool InFrame() const { return _inFrame; }

    // Quitting: Quit() asks; the frame finishes, quit handlers run once at its end, Run() returns.
    // A handler stays while the returned handle lives.
    void Quit();
    bool IsQuitting() const { return _quitRequested; }
    HookHandle AddQuitHandler(std::function<void()> fn);

private:
    struct Hook {
        uint64_t id;
        int order;
        std::function<void()> fn;
        bool removed = false;
    };
    // Hooks added while a list runs wait in `pending` and join after the stage.
    struct HookList {
        std::vector<std::shared_ptr<Hook>> hooks;
        std::vector<std::shared_ptr<Hook>> pending;
        bool dirty = false;
    };
    struct Shared;  // what hook handles point at, outliving the Application

    void RunHooks(FrameStage stage, bool before);
    void EndHooks(FrameStage stage);
    void RunFixedSteps();
    void FinishQuit();
    void Shutdown();

    std::unique_ptr<IClock> _clock;
    Time _time;
    SceneManager _scenes;
    RoutineRunner _routines;
    PrefabRegistry _prefabs;
    std::shared_ptr<Shared> _shared;
    FrameStage _stage = FrameStage::EndOfFrame;
    bool _inFrame = false;
    bool _headless = false;
    bool _quitRequested = false;
    bool _quitHandled = false;
    uint64_t _nextHookId = 1;
};

}  // namespace engine
