/*
 * Builds the engine objects for one run in dependency order, drives them frame by frame and takes
 * them down again. Open checks the input, claims the data folder, picks the windowed or headless
 * clock and device, and hooks the host into the application's frame. During Run the platform hook
 * feeds signals, SDL events and scripted input into the frame, and quit requests travel through
 * _events to the subscription that stops the application. Two more hooks time the frame for the
 * closing log line. When start-up fails, DiscardUnstartedRun undoes what NoteWhatExists found
 * absent before the folder was opened.
 */
#include "app/EngineHost.h"

#include "engine/core/Application.h"
#include "engine/core/FixedStepClock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/LowMemory.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/GlDevice.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiLayer.h"
#include "engine/ui/UiSystem.h"
#include "game/bindings/HeroBindings.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>

#include <time.h>

namespace app {

namespace {
// Sums the time of all threads, so it can exceed the wall time: four threads busy for 5 ms each
// add 20 ms.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}
}  // namespace

EngineHost::EngineHost() = default;

// Users go before what they use. The quit subscription is first because its callback reaches _app
// through this; the camera brain holds the renderer's camera, and the UI system holds the UI
// layer. The GPU info is cleared while _window still tells whether it was set, and the log closes
// last so that teardown can still write to it.
EngineHost::~EngineHost() {
    _quitSubscription.Dispose();
    _cameraBrain.reset();
    _physics.reset();
    _uiSystem.reset();
    _ui.reset();
    _renderer.reset();
    _script.reset();
    _input.reset();
    _app.reset();
    _device.reset();
    if (_window) engine::DeviceProfile::SetGpuInfo({});
    _window.reset();
    engine::AppEvents::RemoveSignalHandlers();
    engine::Log::CloseFile();
}

// Fills the pointers that App(), GetRenderer() and the other reference accessors dereference, so
// those may be called only after this returns true. A failure part way leaves the later pointers
// null, which the destructor accepts.
bool EngineHost::Open(const AppOptions& options, std::string& error) {
    _options = options;
    engine::Log::SetLevel(options.logLevel);
    // Signals from here on are held and become a clean quit at the first frame.
    engine::AppEvents::InstallSignalHandlers();

    // Whatever can be checked before the data folder is touched is checked first: a run that
    // cannot start leaves nothing behind.
    std::optional<engine::InputScript> script;
    if (!options.inputScript.empty()) {
        script = engine::InputScript::Load(options.inputScript, error);
        if (!script) return false;
    }
    // Has to run before _data.Open: afterwards the folder would exist and count as one that was
    // there before, and a failed start would leave it behind.
    NoteWhatExists(options.dataDir);

    if (!_data.Open(options.dataDir, error)) return false;
    // Taken before the log is opened, so a second instance stops here without touching the running
    // one's log.
    if (!_lock.Acquire(_data.Path(), error)) return false;
    const std::string logPath = _data.FilePath("mowland.log").string();
    if (!engine::Log::OpenFile(logPath)) {
        error = "cannot write the log file " + logPath;
        return false;
    }
    engine::Log::Info("Mowland starting: data folder {}", _data.Path().string());

    if (script) {
        engine::Log::Info("Replaying {} scripted input events from {}", script->Events().size(), options.inputScript);
        _script = std::make_unique<engine::InputScriptPlayer>(std::move(*script));
    }
    if (options.seed) engine::Random::Shared().Seed(*options.seed);

    if (options.headless) {
        if (!options.screenshot.empty())
            engine::Log::Warning("--screenshot is ignored in headless runs: nothing is drawn");
        _device = std::make_unique<engine::NullDevice>();
        _app = std::make_unique<engine::Application>(std::make_unique<engine::FixedStepClock>(1.0 / 60.0));
        _app->SetHeadless(true);
    } else {
        engine::WindowSettings window;
        if (options.antialias == AppOptions::Antialias::Msaa) window.samples = 4;
        _window = engine::Window::Open(window, error);
        if (!_window) return false;
        // The analytics device profile reads the GPU from here; headless runs have none.
        engine::DeviceProfile::SetGpuInfo(engine::DeviceProfile::GpuFromGl(
            _window->GlVendor(), _window->GlRenderer(), _window->GlVersionText(), _window->GlMemoryMb()));
        _device = std::make_unique<engine::GlDevice>();
        if (options.fixedStep) {
            _app = std::make_unique<engine::Application>(std::make_unique<engine::FixedStepClock>(1.0 / 60.0));
        } else {
            _app = std::make_unique<engine::Application>();
            // Vsync paces the loop; without it the application does.
            if (!_window->Vsync()) _app->GetTime().SetTargetFrameRate(60);
        }
    }
    _app->MakeCurrent();

    _quitSubscription = _events.OnQuitRequested().Subscribe([this](engine::EQuitReason reason) {
        // Indexed by the enum's numeric value, so the order here must follow EQuitReason. A value
        // past the end logs "unknown".
        static constexpr const char* kReasons[] = {"none", "requested", "window closed", "SIGINT", "SIGTERM", "SIGHUP"};
        const auto index = static_cast<size_t>(reason);
        engine::Log::Info("Quitting: {}", index < std::size(kReasons) ? kReasons[index] : "unknown");
        _app->Quit();
    });

    _input = std::make_unique<engine::Input>();
    _input->SetScripted(_script != nullptr);
    _renderer = std::make_unique<engine::Renderer>(*_app, *_device, _window.get());
    // Run reads LastFrame() only after the loop has ended, so the renderer must be told beforehand
    // to keep it.
    _renderer->SetKeepLastFrame(!options.headless && !options.screenshot.empty());
    // Nothing is shown headless, so the frame is not even prepared; nor before the last frames
    // when only those are drawn.
    _renderer->SetDrawing(!options.headless && options.drawLast == 0);
    // The multisampled window smooths every edge already.
    if (options.antialias) _renderer->ForceEdgeSmoothing(*options.antialias == AppOptions::Antialias::Edges);
    _ui = std::make_unique<engine::UiLayer>(*_app, *_input, _window.get());
    _ui->SetRendering(options.drawLast == 0);
    _uiSystem = std::make_unique<engine::ui::UiSystem>(*_app, _input.get(), _ui.get(), _window.get());
    // Headless runs simulate and follow the hero the same way; only drawing is skipped.
    _physics = std::make_unique<engine::PhysicsWorld>(*_app);
    game::HeroBindings::ApplyCollisionMatrix(_physics->Matrix());
    _cameraBrain = std::make_unique<engine::CameraBrain>(*_app, _renderer->MainCamera());
    _platformEvents = _app->AddStageHook(
        engine::FrameStage::PlatformEvents, [this] { PumpPlatformEvents(); }, -100);
    _busyStart = _app->AddStageHook(
        engine::FrameStage::PlatformEvents,
        [this] {
            _frameStart = std::chrono::steady_clock::now();
            _frameStartCpuMs = ProcessCpuMs();
        },
        -1000);
    _busyEnd = _app->AddStageHook(
        engine::FrameStage::EndOfFrame,
        [this] {
            // The counter keeps growing and the remainder picks the slot: frame 121 has counter
            // 120 and overwrites slot 0.
            const size_t slot = _framesTimed++ % TimedFrames;
            _busyMs[slot] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _frameStart).count();
            _cpuMs[slot] = ProcessCpuMs() - _frameStartCpuMs;
        },
        1000);
    return true;
}

void EngineHost::PumpPlatformEvents() {
    _events.PollSignals();
    // Opens the input's frame before the SDL events and then the script write into it.
    _input->BeginFrame();
    if (_window) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            _ui->ProcessEvent(event);
            _input->HandleEvent(event, _window->Size());
            if (event.type == SDL_QUIT) {
                _events.RequestQuit(engine::EQuitReason::WindowClosed);
            } else if (event.type == SDL_APP_LOWMEMORY) {
                engine::LowMemory::Raise();
            } else if (event.type == SDL_WINDOWEVENT) {
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        _events.SetFocused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        _events.SetFocused(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        _events.SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        _events.SetPaused(false);
                        break;
                    // SDL also sends SDL_QUIT when its last window is closed, so one click can
                    // request the quit twice, with the same reason.
                    case SDL_WINDOWEVENT_CLOSE:
                        _events.RequestQuit(engine::EQuitReason::WindowClosed);
                        break;
                    default:
                        break;
                }
            }
        }
    }
    const uint64_t frame = _app->GetTime().FrameCount();
    // Written as a sum because _options.frames - _options.drawLast would wrap around when drawLast
    // is the larger, as in "--frames 5 --draw-last 60".
    if (_options.drawLast > 0 && !_options.headless && frame + _options.drawLast >= _options.frames) {
        _renderer->SetDrawing(true);
        _ui->SetRendering(true);
    }
    if (_script) _script->Apply(static_cast<int64_t>(frame), *_input);
    // The limit's last frame still runs whole: the quit lands at its end.
    if (_options.frames > 0 && frame >= _options.frames) _events.RequestQuit(engine::EQuitReason::Requested);
}

// Records what is absent now, for DiscardUnstartedRun. For /a/b/c/d where only /a/b exists, the
// walk upwards passes d and c and stops at b, leaving _createdRoot at /a/b/c. If no default folder
// can be found, nothing is recorded.
void EngineHost::NoteWhatExists(const std::string& dataDir) {
    namespace fs = std::filesystem;
    std::string ignored;
    fs::path folder = dataDir.empty() ? engine::DataFolder::DefaultPath(ignored) : fs::path(dataDir);
    _createdRoot.clear();
    _createdFiles.clear();
    if (folder.empty()) return;
    std::error_code ec;
    folder = fs::absolute(folder, ec).lexically_normal();
    // The highest folder the open is about to create.
    for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        _createdRoot = p;
        // The root is its own parent, so without this the walk would not end.
        if (p == p.parent_path()) break;
    }
    _plannedFolder = folder;
    // Must name whatever a start-up can create in the folder. A file missing from this list would
    // survive the clean-up and, by keeping the folder non-empty, keep the folder too.
    for (const char* name : {"mowland.log", DataFolderLock::FileName, "prefs.sqlite3", "prefs.sqlite3-journal"})
        if (!fs::exists(folder / name, ec)) _createdFiles.push_back(folder / name);
}

// Anything with a file open in the folder should be closed by the caller first, as main does by
// resetting the store.
void EngineHost::DiscardUnstartedRun() {
    namespace fs = std::filesystem;
    engine::Log::CloseFile();
    // Without the folder's lock the files are another run's, whatever they were a moment ago.
    const bool owned = _lock.IsHeld();
    _lock.Release();
    std::error_code ec;
    if (owned)
        for (const fs::path& file : _createdFiles) fs::remove(file, ec);
    _createdFiles.clear();
    if (_createdRoot.empty()) return;
    // Only folders this run made, and only when empty.
    for (fs::path p = _plannedFolder; !p.empty(); p = p.parent_path()) {
        // Removing a folder that still has content fails, which ends the walk. With /a/b/c/d
        // planned and /a/b/c as the root, d and c go and /a/b is not tried.
        if (!fs::remove(p, ec) || p == _createdRoot) break;
    }
    _createdRoot.clear();
}

int EngineHost::Run() {
    const uint64_t frames = _app->Run();
    engine::Log::Info("Mowland stopped after {} frames", frames);
    // The last two seconds' frames: what the scene costs once it has settled.
    const size_t recent = static_cast<size_t>(std::min<uint64_t>(_framesTimed, TimedFrames));
    if (recent > 0) {
        double sum = 0.0, worst = 0.0, cpu = 0.0;
        for (size_t i = 0; i < recent; ++i) {
            sum += _busyMs[i];
            worst = std::max(worst, _busyMs[i]);
            cpu += _cpuMs[i];
        }
        engine::Log::Info("Frame busy time over the last {} frames: mean {:.2f} ms, worst {:.2f} ms, CPU {:.2f} ms",
                          recent, sum / static_cast<double>(recent), worst, cpu / static_cast<double>(recent));
    }
    int code = 0;
    if (!_options.headless && !_options.screenshot.empty()) {
        std::string error;
        if (_renderer->LastFrame().SavePng(_options.screenshot, error)) {
            engine::Log::Info("Screenshot written to {}", _options.screenshot);
        } else {
            engine::Log::Error("Screenshot not written: {}", error);
            code = 1;
        }
    }
    return code;
}

}  // namespace app
