#pragma once
// Dear ImGui for the game's interface: one ImGui frame per application frame in the render stage
// (after the scene), with the DejaVu font. Game code adds "draw UI" callbacks that issue ImGui
// calls; they run in the order added.
//
// Headless runs (no window) still run the ImGui frame and every callback, on a fixed display
// size and without a backend, so UI logic behaves the same in scripted runs; nothing is drawn.
// The pointer comes from Input (mouse, touch or script alike); keys and text from SDL events.

#include "engine/core/HookHandle.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct ImFont;
struct ImGuiContext;

namespace engine {

class Application;
class Input;
class Window;

class UiLayer {
public:
    static constexpr int kDrawOrder = 100;  // after the Renderer's draw, before its present
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    struct Settings {
        std::string fontPath = kDefaultFontPath;
        float fontSize = 20.0f;
        float titleFontSize = 56.0f;
        // Big numbers: wallets, "+N$" labels (drawn smaller through the same atlas).
        std::string boldFontPath = kDefaultBoldFontPath;
        float boldFontSize = 48.0f;
        glm::ivec2 headlessDisplaySize{540, 960};
    };

    // window null: headless. A missing font falls back to ImGui's own, with a log line.
    UiLayer(Application& app, const Input& input, Window* window, Settings settings);
    UiLayer(Application& app, const Input& input, Window* window) : UiLayer(app, input, window, Settings{}) {}
    ~UiLayer();
    UiLayer(const UiLayer&) = delete;
    UiLayer& operator=(const UiLayer&) = delete;

    // Keyboard and text events for ImGui widgets (windowed only). True when ImGui wants the
    // keyboard, so the game may ignore the key.
    bool ProcessEvent(const SDL_Event& event);
    // The text typed since the last call (UTF-8, from the window's text events), for the UI's
    // text boxes.
    std::string TakeTypedText();

    // Callbacks, each while its handle lives. One added during a UI frame first runs in the next;
    // a removed one never again.
    HookHandle AddDrawCallback(std::function<void()> draw);
    // Runs after every ordinary callback of the frame (overlays drawn over the splash and veil).
    HookHandle AddLateDrawCallback(std::function<void()> draw);
    size_t CallbackCount() const;

    // Fonts: the body font (default) and a large one for titles; ImGui's own when the file is
    // missing (FontLoaded() false).
    ImFont* BodyFont() const { return _bodyFont; }
    ImFont* TitleFont() const { return _titleFont; }
    // DejaVu Sans Bold; the body font when that file is missing.
    ImFont* BoldFont() const { return _boldFont; }
    bool FontLoaded() const { return _fontLoaded; }

    // The render-stage hook; public so tests can run a UI frame directly.
    void Frame();
    // Off: the UI frame runs whole but nothing is sent to the GPU (frames nobody will see).
    void SetRendering(bool on) { _rendering = on; }
    uint64_t FramesRun() const { return _framesRun; }

private:
    struct Callback {
        std::function<void()> draw;
        bool removed = false;
        bool late = false;
    };

    Application& _app;
    const Input& _input;
    Window* _window;
    Settings _settings;
    ImGuiContext* _context = nullptr;
    ImFont* _bodyFont = nullptr;
    ImFont* _titleFont = nullptr;
    ImFont* _boldFont = nullptr;
    bool _fontLoaded = false;
    bool _backends = false;
    bool _inFrame = false;
    bool _rendering = true;
    uint64_t _framesRun = 0;
    std::string _typed;
    std::vector<std::shared_ptr<Callback>> _callbacks;
    HookHandle _hook;
};

}  // namespace engine
