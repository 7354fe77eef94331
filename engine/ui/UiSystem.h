#pragma once
// The retained UI of one Application: the screen it lays out for (size and safe area), the
// enabled canvases, the pointer events and the drawing. Make one after the UiLayer; canvases
// find it with UiSystem::Of(app).
//
// Each frame:
// - stage 1, after input is read (order kPointerOrder): lays out every canvas, then hands each
//   pointer event of the frame to the topmost raycast target under it (see PointerHandlers.h),
//   so click handlers run before any Update;
// - stage 6, after tweens (order kLayoutOrder): lays out again, so Update code of the next frame
//   reads settled sizes and positions headless too;
// - stage 7, inside the UiLayer's ImGui frame: lays out again and draws every canvas by sorting
//   order, each tree in hierarchy order, into ImGui's background draw list (under ImGui windows
//   such as the developer tools); canvases from Canvas::kLateOrder up (the veil, the privacy
//   window) draw last, into the foreground list, over everything. Headless runs draw nothing;
//   layout and hit-testing still run.
//
// Screen space is pixels of the window with the origin at the bottom-left and y up; pointer
// positions (window coordinates, y down) are turned into it on the way in.

#include "engine/core/HookHandle.h"
#include "engine/core/Ref.h"
#include "engine/input/IPointerGate.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Rect.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

struct ImDrawList;

namespace engine {
class Application;
class Component;
class GameObject;
class Input;
class PointerState;
class UiLayer;
class Window;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;
class RectTransform;
class UiTextureCache;

class UiSystem final : public IPointerGate {
public:
    static constexpr int kPointerOrder = 100;  // after the platform's input feed in stage 1
    static constexpr int kLayoutOrder = 900;   // stage 6, after tweens and late updates

    struct Settings {
        // The screen when there is no window (headless runs and tests).
        glm::vec2 headlessScreenSize{540.0f, 960.0f};
        // How far (window pixels) a press moves before it becomes a drag.
        float dragThreshold = 10.0f;
    };

    // input null: no pointer events (tests call ProcessPointer). ui null: nothing drawn.
    UiSystem(Application& app, const Input* input, UiLayer* ui, Window* window, Settings settings);
    UiSystem(Application& app, const Input* input, UiLayer* ui, Window* window)
        : UiSystem(app, input, ui, window, Settings{}) {}
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The UiSystem of that Application, or null.
    static UiSystem* Of(const Application& app);

    // --- Screen
    glm::vec2 ScreenSize() const;
    void SetHeadlessScreenSize(const glm::vec2& size) { _settings.headlessScreenSize = size; }
    // The part of the screen clear of notches and bars. This platform has none, so it is the
    // whole screen unless a stand-in area is set (tests, previews of a phone's insets).
    Rect SafeArea() const;
    void SetSafeArea(const Rect& area) { _safeArea = area; }
    void ClearSafeArea() { _safeArea.reset(); }
    static glm::vec2 WindowToScreen(const glm::vec2& windowPoint, float screenHeight) {
        return {windowPoint.x, screenHeight - windowPoint.y};
    }

    // --- Canvases (Canvas calls these when enabled and disabled)
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // Enabled root canvases, lowest sorting order first (a canvas inside another UI tree is part
    // of that tree).
    std::vector<Canvas*> Canvases() const;
    // Fits every canvas to the screen, then runs the size fitters and layout groups top-down.
    void UpdateLayout();

    // --- Pointer
    // Hands this frame's pointer events to the UI (the stage-1 hook; tests may call it).
    void ProcessPointer(const PointerState& pointer);
    // The topmost raycast target under a screen point, or null.
    Graphic* Raycast(const glm::vec2& screenPoint) const;
    // The pointer is held down and went down on a UI element (the joystick leaves it alone).
    bool IsPointerOverUi() const { return _press.active && _press.overUi; }

    // --- What the joystick may not have (IPointerGate)
    // Presses that went down on a UI element this frame, and every press while a cover is up.
    bool TakesPress(const glm::vec2& windowPoint) const override;
    bool TakesAll() const override { return _covers > 0; }
    // A full-screen cover (the loading veil) while the handle lives: no press reaches the UI
    // below it nor the game.
    HookHandle Cover();

    // --- Keyboard focus (text boxes): typed text and the editing keys go to one component
    // implementing ITextInputHandler. Taking the focus tells the previous holder it lost it.
    void SetFocus(Component* handler);
    // Drops the focus if `handler` holds it, without telling it.
    void ClearFocus(const Component* handler);
    Component* Focus() const { return _focus.Get(); }
    // Hands this frame's typing to the focused component (the stage-1 hook does it from the
    // window's text events and keys; tests may call them).
    void ProcessText(std::string_view typed);
    void ProcessKey(EUiKey key);

    // --- Drawing
    // Draws every canvas into the list (stage 7 does it; public for tests and tools).
    void Draw(ImDrawList& list);
    // Only the canvases below Canvas::kLateOrder, or only those from it up (the veil, overlays).
    void Draw(ImDrawList& list, bool late);
    // The graphics that would be drawn, in drawing order.
    std::vector<Graphic*> DrawOrder() const;

private:
    struct Press {
        bool active = false;
        bool overUi = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Ref<Component> down;
        Ref<Component> click;
        Ref<Component> drag;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 last{0.0f};
    };
    void PointerDown(const glm::vec2& p);
    void PointerMove(const glm::vec2& p);
    void PointerUp(const glm::vec2& p);
    void ProcessKeyboard();
    const std::vector<Canvas*>& Sorted() const;
    void DrawCanvases(ImDrawList& list, const std::function<bool(const Canvas&)>& which);

    Application& _app;
    const Input* _input;
    UiLayer* _ui;
    Window* _window;
    Settings _settings;
    std::optional<Rect> _safeArea;
    std::vector<Ref<Canvas>> _canvases;
    // Scratch lists reused every frame, so an idle frame allocates nothing.
    mutable std::vector<Canvas*> _sorted;
    mutable std::vector<const RectTransform*> _viewports;
    Press _press;
    Ref<Component> _focus;
    int _covers = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // Window points of this frame's presses that the UI took (reused, so idle frames allocate nothing).
    std::vector<glm::vec2> _takenDowns;
    std::unique_ptr<UiTextureCache> _textures;
    HookHandle _pointerHook;
    HookHandle _layoutHook;
    HookHandle _drawCallback;
    HookHandle _overlayCallback;
};

}  // namespace engine::ui
