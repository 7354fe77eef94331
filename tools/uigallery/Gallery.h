#pragma once
// One gallery state's world: a real window of the state's size with the game's renderer, the
// retained interface and tweens on a fixed 60 Hz clock, and the main scene's interface built
// from its layouts. A state's setup adds controllers over fakes, drives them and runs frames;
// the harness keeps the last frame drawn.

#include "engine/render/Image.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Application;
class GameObject;
class Input;
class Renderer;
class Scene;
class TweenDriver;
class UiLayer;
class Window;
class IGraphicsDevice;
namespace rx {
class IDisposable;
}
namespace testing {
class FramePump;
}
namespace ui {
class Button;
class UiSystem;
}  // namespace ui
}  // namespace engine

namespace game {
struct RootConfig;
class Veil;
}  // namespace game

namespace uigallery {

// What stands behind a state: the main scene's interface, or the splash of a first start (where
// the SDK's privacy window and consent form show).
enum class EBackdrop { MainScene, Splash };

class Stage {
public:
    // Opens the window and builds the interface; throws std::runtime_error when it cannot.
    Stage(glm::ivec2 size, EBackdrop backdrop, std::shared_ptr<const game::RootConfig> config);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    engine::Application& App() { return *_app; }
    engine::Scene& Scene() { return *_scene; }
    engine::UiLayer& Ui() { return *_ui; }
    engine::Renderer& Renderer() { return *_renderer; }
    engine::ui::UiSystem& UiSystem() { return *_uiSystem; }
    const game::RootConfig& Config() const { return *_config; }
    // The loading veil (the main scene's backdrop only).
    game::Veil& Veil();
    // Frame time of the clock (scaled), for controllers that take it.
    std::function<float()> DeltaTime();
    std::function<float()> UnscaledDeltaTime();

    // Kept alive until the stage closes (fakes, controllers).
    template <typename T>
    std::shared_ptr<T> Keep(std::shared_ptr<T> object) {
        _kept.push_back(object);
        return object;
    }
    // Runs after every frame, as the container ticks its tickables.
    void EveryFrame(std::function<void()> tick) { _ticks.push_back(std::move(tick)); }
    // Runs after the kept objects went, before the window closes (services torn down last).
    void AtEnd(std::function<void()> last) { _atEnd.push_back(std::move(last)); }
    // Disposed (in reverse order) before the scene goes.
    void DisposeAtEnd(std::shared_ptr<engine::rx::IDisposable> disposable);

    // Runs frames of 1/60 s until `seconds` of clock time went by.
    void Run(double seconds);
    // Long waits in frames of a third of a second (the longest frame the clock allows).
    void Skip(double seconds);
    // Runs frames until the predicate holds, at most `seconds`; true when it held.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    // A button pressed and let go, as a tap would.
    static void Press(engine::ui::Button& button);

    // The first component of T in the scene, inactive objects included; throws when there is none.
    template <typename T>
    T& Find() const;
    engine::GameObject& FindObject(const std::string& name) const;

    // The last frame shown (scene and interface).
    const engine::Image& Picture() const;

private:
    std::vector<engine::GameObject*> Roots() const;

    std::shared_ptr<const game::RootConfig> _config;
    std::unique_ptr<engine::Window> _window;
    std::unique_ptr<engine::IGraphicsDevice> _device;
    std::unique_ptr<engine::Application> _app;
    std::unique_ptr<engine::Input> _input;
    std::unique_ptr<engine::Renderer> _renderer;
    std::unique_ptr<engine::UiLayer> _ui;
    std::unique_ptr<engine::ui::UiSystem> _uiSystem;
    std::unique_ptr<engine::TweenDriver> _tweens;
    std::unique_ptr<engine::testing::FramePump> _pump;
    engine::Scene* _scene = nullptr;
    game::Veil* _veil = nullptr;
    std::vector<std::shared_ptr<void>> _kept;
    std::vector<std::shared_ptr<engine::rx::IDisposable>> _disposables;
    std::vector<std::function<void()>> _ticks;
    std::vector<std::function<void()>> _atEnd;
};

// A named state: its window size and the setup that brings the interface into it.
struct GalleryState {
    std::string name;
    glm::ivec2 size{540, 960};
    std::function<void(Stage&)> setup;
    EBackdrop backdrop = EBackdrop::MainScene;
};

// Every state, in the order they are shot.
const std::vector<GalleryState>& States();

}  // namespace uigallery

#include "engine/core/GameObject.h"

#include <stdexcept>

template <typename T>
T& uigallery::Stage::Find() const {
    for (engine::GameObject* root : Roots())
        if (T* found = root->GetComponentInChildren<T>(true)) return *found;
    throw std::runtime_error(std::string("the interface has no ") + typeid(T).name());
}
