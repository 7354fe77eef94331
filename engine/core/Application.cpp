/*
 * Drives the frame: each stage runs its negative-order hooks, the built-in work, then the other
 * hooks, and closes with EndHooks. Hook lists live in a shared block that handles reach through
 * weak pointers, so a hook can be dropped during a run or after the application is gone. Between
 * the first RunHooks of a stage and its EndHooks the list is frozen, and changes are settled at
 * the end. Quit only sets a flag, which Frame and Run act on.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"
#include "engine/core/RealClock.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace engine {

struct Application::Shared {
    std::array<HookList, kFrameStageCount> stages;
    HookList quit;
    // Set by RunHooks and cleared by EndHooks; while true, new hooks of that stage go to its
    // pending list.
    std::array<bool, kFrameStageCount> running{};
};

namespace {
// Ordered by when each became current, the last being the current one. When that one is destroyed,
// the one before it takes over.
std::vector<Application*>& LiveApplications() {
    static std::vector<Application*> apps;
    return apps;
}

std::unique_ptr<IClock> OrReal(std::unique_ptr<IClock> clock) {
    return clock ? std::move(clock) : std::make_unique<RealClock>();
}

// Stages count from 1 and the arrays from 0. Callers that accept a stage from outside check the
// index before using it.
int StageIndex(FrameStage stage) {
    return static_cast<int>(stage) - 1;
}

template <typename F>
void GuardedHook(const char* what, F&& f) {
    // An exception stops here, so one failing hook neither ends the frame nor keeps the later
    // hooks from their turn.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{} hook threw: {}", what, e.what());
    } catch (...) {
        Log::Error("{} hook threw", what);
    }
}

const char* StageName(FrameStage stage) {
    switch (stage) {
        case FrameStage::PlatformEvents:
            return "Platform-events";
        case FrameStage::FixedSteps:
            return "Fixed-step";
        case FrameStage::Update:
            return "Update";
        case FrameStage::Scheduler:
            return "Scheduler";
        case FrameStage::SceneOperations:
            return "Scene-operation";
        case FrameStage::LateUpdate:
            return "Late-update";
        case FrameStage::Render:
            return "Render";
        case FrameStage::EndOfFrame:
            return "End-of-frame";
    }
    return "Stage";
}

}  // namespace

// Time is built on the clock and the routine runner on Time, so the members must stay declared in
// that order.
Application::Application(std::unique_ptr<IClock> clock)
    : _clock(OrReal(std::move(clock))),
      _time(*_clock),
      _scenes(*this),
      _routines(_time),
      _shared(std::make_shared<Shared>()) {
    LiveApplications().push_back(this);
}

Application::~Application() {
    // The application is still listed during the teardown, so code that runs then can find it
    // through Current().
    Shutdown();
    std::erase(LiveApplications(), this);
}

void Application::Shutdown() {
    _routines.StopAll();
    _scenes.DestroyAllNow();
    // Destroying the scenes can run code that starts routines; this second stop ends those as
    // well.
    _routines.StopAll();
}

Application* Application::Current() {
    auto& apps = LiveApplications();
    return apps.empty() ? nullptr : apps.back();
}

Application& Application::Require() {
    Application* app = Current();
    if (!app) throw std::logic_error("No Application exists");
    return *app;
}

void Application::MakeCurrent() {
    auto& apps = LiveApplications();
    std::erase(apps, this);
    apps.push_back(this);
}

HookHandle Application::AddStageHook(FrameStage stage, std::function<void()> fn, int order) {
    const int index = StageIndex(stage);
    // The empty handle tells the caller that nothing was added.
    if (index < 0 || index >= kFrameStageCount || !fn) return {};
    auto hook = std::make_shared<Hook>(Hook{_nextHookId++, order, std::move(fn)});
    HookList& list = _shared->stages[index];
    if (_shared->running[index]) {
        list.pending.push_back(hook);
    } else {
        // The insertion point is after the hooks of equal order: adding order 0 to -1, 0, 0, 5
        // puts it right before the 5.
        auto at = std::upper_bound(list.hooks.begin(), list.hooks.end(), order,
                                   [](int o, const std::shared_ptr<Hook>& h) { return o < h->order; });
        list.hooks.insert(at, hook);
    }
    // The handle owns neither the lists nor the hook. If either is gone by the time it lets go,
    // there is nothing left to do.
    std::weak_ptr<Shared> weak = _shared;
    std::weak_ptr<Hook> weakHook = hook;
    return HookHandle([weak, weakHook, index] {
        auto shared = weak.lock();
        auto h = weakHook.lock();
        if (!shared || !h) return;
        h->removed = true;  // fn stays until the list is compacted: it may be the one running
        shared->stages[index].dirty = true;
    });
}

std::size_t Application::StageHookCount(FrameStage stage) const {
    const int index = StageIndex(stage);
    if (index < 0 || index >= kFrameStageCount) return 0;
    const HookList& list = _shared->stages[index];
    std::size_t count = 0;
    // A removed hook may still sit in either list until the next EndHooks, so the mark decides,
    // not the list size.
    for (const auto* hooks : {&list.hooks, &list.pending})
        for (const auto& h : *hooks) count += h->removed ? 0 : 1;
    return count;
}

HookHandle Application::AddQuitHandler(std::function<void()> fn) {
    if (!fn) return {};
    auto hook = std::make_shared<Hook>(Hook{_nextHookId++, 0, std::move(fn)});
    _shared->quit.hooks.push_back(hook);
    std::weak_ptr<Hook> weakHook = hook;
    return HookHandle([weakHook] {
        // The mark is enough, as FinishQuit looks at it right before each call.
        if (auto h = weakHook.lock()) h->removed = true;
    });
}

void Application::RunHooks(FrameStage stage, bool before) {
    const int index = StageIndex(stage);
    HookList& list = _shared->stages[index];
    _shared->running[index] = true;
    // `hooks` does not change while it runs: additions wait in `pending`, removals only mark.
    for (size_t i = 0; i < list.hooks.size(); ++i) {
        Hook& h = *list.hooks[i];
        // The mark is read when the hook's turn comes, so a hook removed by an earlier one in the
        // same pass is already skipped.
        if (h.removed || (h.order < 0) != before) continue;
        auto keep = list.hooks[i];  // survives its own removal inside fn
        GuardedHook(StageName(stage), [&] { h.fn(); });
    }
}

void Application::EndHooks(FrameStage stage) {
    const int index = StageIndex(stage);
    HookList& list = _shared->stages[index];
    _shared->running[index] = false;
    // Also clears out hooks that were removed between frames, since their handles set the same
    // flag.
    if (list.dirty) {
        std::erase_if(list.hooks, [](const std::shared_ptr<Hook>& h) { return h->removed; });
        list.dirty = false;
    }
    for (auto& hook : list.pending) {
        // Added and removed within the same stage: it is dropped without ever joining the list.
        if (hook->removed) continue;
        auto at = std::upper_bound(list.hooks.begin(), list.hooks.end(), hook->order,
                                   [](int o, const std::shared_ptr<Hook>& h) { return o < h->order; });
        list.hooks.insert(at, hook);
    }
    list.pending.clear();
}

void Application::RunFixedSteps() {
    // Runs even when no fixed step is due this frame, so new components do not wait for one.
    _scenes.RunPendingStarts();
    const int steps = _time.TakeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        // The list stays frozen across all steps of the frame, as EndHooks follows only after the
        // last. A hook added by another in step 1 of 3 therefore sits out steps 2 and 3 too.
        _time.SetInFixedStep(true);
        RunHooks(FrameStage::FixedSteps, true);
        _scenes.RunCallback(SceneManager::Callback::FixedUpdate);
        RunHooks(FrameStage::FixedSteps, false);
        // Moves on only after the hooks, so the whole step sees one fixed time.
        _time.AdvanceFixedTime();
        _time.SetInFixedStep(false);
    }
}

void Application::Frame() {
    // A nested frame would run the stages again in the middle of one and unfreeze hook lists that
    // are still being walked.
    if (_inFrame) {
        Log::Error("Application::Frame() called during a frame; ignored");
        return;
    }
    _inFrame = true;
    _clock->OnFrameBegin();
    _time.BeginFrame();

    _stage = FrameStage::PlatformEvents;
    // No built-in work belongs to this stage, but both passes are needed to reach hooks of
    // negative and of other orders.
    RunHooks(_stage, true);
    RunHooks(_stage, false);
    EndHooks(_stage);

    _stage = FrameStage::FixedSteps;
    RunFixedSteps();
    EndHooks(_stage);

    _stage = FrameStage::Update;
    RunHooks(_stage, true);
    _scenes.RunPendingStarts();
    _scenes.RunCallback(SceneManager::Callback::Update);
    RunHooks(_stage, false);
    EndHooks(_stage);

    _stage = FrameStage::Scheduler;
    RunHooks(_stage, true);
    _routines.ResumeFrameWaits();
    RunHooks(_stage, false);
    EndHooks(_stage);

    _stage = FrameStage::SceneOperations;
    RunHooks(_stage, true);
    _scenes.AdvanceOperations();
    RunHooks(_stage, false);
    EndHooks(_stage);

    _stage = FrameStage::LateUpdate;
    RunHooks(_stage, true);
    _scenes.RunCallback(SceneManager::Callback::LateUpdate);
    RunHooks(_stage, false);
    EndHooks(_stage);

    _stage = FrameStage::Render;
    RunHooks(_stage, true);
    RunHooks(_stage, false);
    EndHooks(_stage);

    _stage = FrameStage::EndOfFrame;
    RunHooks(_stage, true);
    _routines.ResumeEndOfFrame();
    RunHooks(_stage, false);
    EndHooks(_stage);
    // Comes after the end-of-frame routines and hooks, so these still find the objects destroyed
    // during the frame. Quit handlers run after it and no longer do.
    _scenes.FlushDestroyed();
    if (_quitRequested && !_quitHandled) FinishQuit();

    _inFrame = false;
}

uint64_t Application::Run(uint64_t maxFrames) {
    uint64_t frames = 0;
    while (!_quitRequested) {
        const double frameStart = _clock->Now();
        Frame();
        ++frames;
        if (maxFrames > 0 && frames >= maxFrames) break;
        const int fps = _time.TargetFrameRate();
        if (!_headless && fps > 0 && !_quitRequested) {
            // At 60 fps a frame that took 10 ms leaves about 6.7 ms to sleep. A late frame gives a
            // negative rest, and the lost time is not made up.
            const double remaining = frameStart + 1.0 / fps - _clock->Now();
            if (remaining > 0.0) _clock->SleepFor(remaining);
        }
    }
    // Covers a quit asked for outside a frame. If that was before Run(), no frame runs, yet the
    // handlers still do.
    if (_quitRequested && !_quitHandled) FinishQuit();
    return frames;
}

void Application::Quit() {
    if (!_quitRequested) Log::Info("Quit requested");
    _quitRequested = true;
}

void Application::FinishQuit() {
    _quitHandled = true;
    // The copy shares its hooks with the list: a handler removed by an earlier one is skipped,
    // while one added now is not called.
    auto handlers = _shared->quit.hooks;  // a handler may add or remove others
    for (auto& h : handlers)
        if (!h->removed) GuardedHook("Quit", [&] { h->fn(); });
}

}  // namespace engine
