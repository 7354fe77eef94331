#pragma once
// Everything one run of the game stands on: the Application, the window and its device (or the
// null device headless), the renderer, the physics world, the camera brain, input, the UI layer,
// the data folder and the app events.
// It feeds stage 1 (signals, SDL events, scripted input, the frame limit) and turns every quit
// request into a clean Application::Quit. main builds one, installs the content, runs it.

#include "app/AppOptions.h"
#include "app/DataFolderLock.h"
#include "engine/core/HookHandle.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/DataFolder.h"
#include "engine/rx/Disposable.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Application;
class CameraBrain;
class IGraphicsDevice;
class Input;
class InputScriptPlayer;
class PhysicsWorld;
class Renderer;
class UiLayer;
class Window;
namespace ui {
class UiSystem;
}  // namespace ui
}  // namespace engine

namespace app {

class EngineHost {
public:
    EngineHost();
    ~EngineHost();
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;

    // Opens the data folder and its log, the scripted input, then the window (unless headless).
    // False with a message for the user when any of them fails; nothing has run yet then.
    bool Open(const AppOptions& options, std::string& error);
    // After a failed Open or a start that failed later (the store, the content): removes what
    // this run made in the data folder (its log, lock, store and the folder itself), so a run
    // that never started leaves nothing behind. Files that were there before stay.
    void DiscardUnstartedRun();
    // Runs frames until a quit; then writes the screenshot if one was asked. The exit code.
    int Run();

    // What the game's start-up builds on.
    engine::Application& App() { return *_app; }
    engine::Renderer& GetRenderer() { return *_renderer; }
    engine::PhysicsWorld& Physics() { return *_physics; }
    engine::UiLayer& Ui() { return *_ui; }
    engine::Input& GetInput() { return *_input; }
    engine::AppEvents& Events() { return _events; }
    engine::DataFolder& Data() { return _data; }
    engine::Window* GetWindow() { return _window.get(); }
    bool IsHeadless() const { return _options.headless; }

private:
    void PumpPlatformEvents();
    void NoteWhatExists(const std::string& dataDir);

    AppOptions _options;
    engine::DataFolder _data;
    DataFolderLock _lock;
    std::filesystem::path _plannedFolder;
    std::filesystem::path _createdRoot;  // empty: the folder was there before
    std::vector<std::filesystem::path> _createdFiles;
    engine::AppEvents _events;
    // Declared so they go in reverse: the UI and renderer first, the scenes (whose meshes free
    // their GL copies) while the device and its context still exist, the window last.
    std::unique_ptr<engine::Window> _window;
    std::unique_ptr<engine::IGraphicsDevice> _device;
    std::unique_ptr<engine::Application> _app;
    std::unique_ptr<engine::Input> _input;
    std::unique_ptr<engine::InputScriptPlayer> _script;
    std::unique_ptr<engine::Renderer> _renderer;
    std::unique_ptr<engine::UiLayer> _ui;
    // The retained UI (canvases, widgets, pointer events) draws through the ImGui layer above.
    std::unique_ptr<engine::ui::UiSystem> _uiSystem;
    // Both hook into the application's frame and point at the renderer's camera: they go first.
    std::unique_ptr<engine::PhysicsWorld> _physics;
    std::unique_ptr<engine::CameraBrain> _cameraBrain;
    engine::HookHandle _platformEvents;
    // Busy time of the last frames (their work, not the pacing's wait), for the log line at the
    // end; a ring, so a long session keeps no more than these.
    static constexpr size_t TimedFrames = 120;
    engine::HookHandle _busyStart, _busyEnd;
    std::chrono::steady_clock::time_point _frameStart;
    std::array<double, TimedFrames> _busyMs{};
    // CPU time of the whole process (the software rasteriser's threads too) over the same span.
    double _frameStartCpuMs = 0.0;
    std::array<double, TimedFrames> _cpuMs{};
    uint64_t _framesTimed = 0;
    engine::rx::Disposable _quitSubscription;
};

}  // namespace app
