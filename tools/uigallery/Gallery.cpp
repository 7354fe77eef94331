/*
 * Builds one gallery state's world from the window and device up to the frame pump and the scene's
 * interface, and takes it down in the opposite order. Time moves only through the pump: each frame
 * is drawn first and the registered ticks run after it, so controllers act on a frame that has
 * already advanced the clock. Setups wait with Run, Skip or RunUntil and the result is read from
 * the renderer's last frame. The frame pumped while building comes before a tick can be
 * registered.
 */
#include "tools/uigallery/Gallery.h"

#include "core/config/RootConfig.h"
#include "engine/core/Application.h"
#include "engine/core/FixedStepClock.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/rx/IDisposable.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayer.h"
#include "engine/ui/UiSystem.h"
#include "game/bindings/UiBindings.h"
#include "tests/support/FramePump.h"
#include "ui/SplashPicture.h"
#include "ui/Veil.h"

#include <algorithm>

namespace uigallery {

namespace {

// The island's grass green behind the interface: flat, so an empty picture is one colour.
constexpr glm::vec4 kBackground{0.36f, 0.62f, 0.27f, 1.0f};

}  // namespace

Stage::Stage(glm::ivec2 size, EBackdrop backdrop, std::shared_ptr<const game::RootConfig> config)
    : _config(std::move(config)) {
    engine::WindowSettings settings;
    settings.title = "Mowland interface gallery";
    settings.width = size.x;
    settings.height = size.y;
    settings.resizable = false;
    settings.vsync = false;
    std::string error;
    _window = engine::Window::Open(settings, error);
    // A throw here skips the destructor's ordered teardown; just the members set so far are
    // released.
    if (!_window) throw std::runtime_error("no window: " + error);
    _device = std::make_unique<engine::GlDevice>();
    _app = std::make_unique<engine::Application>(std::make_unique<engine::FixedStepClock>(1.0 / 60.0));
    _app->MakeCurrent();
    _input = std::make_unique<engine::Input>();
    _renderer = std::make_unique<engine::Renderer>(*_app, *_device, _window.get());
    // Picture() hands out this kept frame.
    _renderer->SetKeepLastFrame(true);
    _renderer->MainCamera().SetBackground(kBackground);
    _ui = std::make_unique<engine::UiLayer>(*_app, *_input, _window.get());
    _uiSystem = std::make_unique<engine::ui::UiSystem>(*_app, _input.get(), _ui.get(), _window.get());
    _tweens = std::make_unique<engine::TweenDriver>(*_app);
    _pump = std::make_unique<engine::testing::FramePump>(*_app);
    _scene = &_pump->TestScene("Main");
    if (backdrop == EBackdrop::Splash) {
        _scene->CreateGameObject("SplashPicture")
            .AddComponent<game::SplashPicture>(game::SplashPicture::Kind::Splash, _ui.get());
        _pump->Pump(1);
        return;
    }
    // The main scene's interface as the game builds it: the veil, then every screen and view.
    _veil = &_scene->CreateGameObject("Veil").AddComponent<game::Veil>(_ui.get(),
                                                                       _config->Timings->LoadingScreenRotationDuration);
    game::BuildUiMain(*_scene, _ui.get());
    _pump->Pump(1);
    _veil->DoUnveil();
}

Stage::~Stage() {
    // Disposal goes newest first while the scene, the tweens and the application still exist. The
    // ticks are dropped before the kept objects because they hold plain references to them.
    for (auto it = _disposables.rbegin(); it != _disposables.rend(); ++it) (*it)->Dispose();
    _disposables.clear();
    _ticks.clear();
    engine::TweenManager::Shared().KillAll();
    // The scene goes with the application, after the interface it drew through (as in the game).
    _kept.clear();
    // These callbacks may still use the application, which is released further down.
    for (auto it = _atEnd.rbegin(); it != _atEnd.rend(); ++it) (*it)();
    _pump.reset();
    _tweens.reset();
    _uiSystem.reset();
    _ui.reset();
    _renderer.reset();
    _input.reset();
    _app.reset();
    _device.reset();
    _window.reset();
}

game::Veil& Stage::Veil() {
    // The constructor returns before making a veil when the backdrop is the splash.
    if (!_veil) throw std::runtime_error("the splash has no loading veil");
    return *_veil;
}

std::function<float()> Stage::DeltaTime() {
    // The function captures the application, not the stage, and reads the clock anew at each call;
    // it must not be called once the application is gone.
    engine::Application* app = _app.get();
    return [app] { return static_cast<float>(app->GetTime().DeltaTime()); };
}

std::function<float()> Stage::UnscaledDeltaTime() {
    engine::Application* app = _app.get();
    return [app] { return static_cast<float>(app->GetTime().UnscaledDeltaTime()); };
}

void Stage::DisposeAtEnd(std::shared_ptr<engine::rx::IDisposable> disposable) {
    _disposables.push_back(std::move(disposable));
}

void Stage::Run(double seconds) {
    // Rounded to the nearest frame and never below one: 0.15 s gives 9 frames, 0 s still gives 1.
    const int frames = std::max(1, static_cast<int>(seconds * 60.0 + 0.5));
    for (int i = 0; i < frames; ++i) {
        _pump->Pump(1, 1.0 / 60.0);
        for (auto& tick : _ticks) tick();
    }
}

void Stage::Skip(double seconds) {
    const double step = _app->GetTime().MaximumDeltaTime();
    // With a longest frame of 1/3 s, one second takes three frames; the small margin keeps a
    // rounding remainder from adding a fourth.
    for (double left = seconds; left > 1e-9; left -= step) {
        _pump->Pump(1, std::min(left, step));
        for (auto& tick : _ticks) tick();
    }
}

bool Stage::RunUntil(const std::function<bool()>& done, double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    // The predicate is asked before each frame, so one that already holds costs no frames, and
    // once more at the end, so the last frame counts too.
    for (int i = 0; i < frames && !done(); ++i) Run(1.0 / 60.0);
    return done();
}

void Stage::Press(engine::ui::Button& button) {
    button.Click();
}

engine::GameObject& Stage::FindObject(const std::string& name) const {
    engine::GameObject* object = _scene->Find(name, true);
    if (!object) throw std::runtime_error("the interface has no object " + name);
    return *object;
}

std::vector<engine::GameObject*> Stage::Roots() const {
    return _scene->RootGameObjects();
}

const engine::Image& Stage::Picture() const {
    return _renderer->LastFrame();
}

}  // namespace uigallery
