/*
 * Lays out and draws the canvases registered with it and routes input to them. Three stages of a
 * frame call in: the platform-event hook handles pointer and keyboard, the LateUpdate hook runs
 * the layout, and the UiLayer callbacks draw the ordinary canvases and then the late ones.
 * Raycasts and drawing share Visit(), so what is hit follows the order and clipping of what is
 * seen. A press lives in _press from down to up with the handlers found at its start; _covers
 * blocks input while above zero, and _focus names the text box that receives typing.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiLayer.h"
#include "engine/ui/UiTextureCache.h"

#include <imgui.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cfloat>
#include <stdexcept>

namespace engine::ui {

namespace {

std::vector<std::pair<const Application*, UiSystem*>>& Registry() {
    static std::vector<std::pair<const Application*, UiSystem*>> registry;
    return registry;
}

// What the objects above hand down while a tree is walked.
struct VisitState {
    float alpha = 1.0f;
    bool raycasts = true;
    bool clipped = false;
    Rect clip;
};

// The upright box around a rect's four world corners; a rotated rect gives the larger box that
// encloses it. Corners from (10, 20) to (110, 70) give minimum (10, 20) and size (100, 50).
Rect ScreenBounds(const RectTransform& rect) {
    std::array<glm::vec3, 4> corners;
    rect.GetWorldCorners(corners);
    glm::vec2 lo(FLT_MAX), hi(-FLT_MAX);
    for (const auto& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return Rect{lo, hi - lo};
}

Rect Intersect(const Rect& a, const Rect& b) {
    const glm::vec2 lo = glm::max(a.Min(), b.Min());
    // The upper corner is kept from falling below the lower one, so areas that lie apart give an
    // empty rect and not a negative size: 0..10 and 20..30 give minimum 20, size 0.
    const glm::vec2 hi = glm::max(lo, glm::min(a.Max(), b.Max()));
    return Rect{lo, hi - lo};
}

// Walks one UI tree in drawing order: an object's graphics, then its children in sibling order.
// A scroll view's viewport clips everything below it.
template <typename OnGraphic, typename OnClip>
void Visit(const GameObject& go, VisitState state, std::vector<const RectTransform*>& viewports, OnGraphic& onGraphic,
           OnClip& onClip) {
    if (!go.ActiveInHierarchy()) return;
    const size_t viewportCount = viewports.size();
    const size_t count = go.ComponentCount();
    for (size_t i = 0; i < count; ++i) {
        Component* c = go.GetComponentAt(i);
        if (!c->IsEnabled()) continue;
        if (auto* group = ComponentCast<CanvasGroup>(c)) {
            // Groups are read before any graphic is reported, so component order does not matter.
            // The state is a copy per call: 0.5 inside 0.8 gives 0.4 from this object down, while
            // its siblings keep 0.8.
            state.alpha *= group->Alpha();
            state.raycasts = state.raycasts && group->BlocksRaycasts();
        } else if (auto* scroll = ComponentCast<ScrollRect>(c)) {
            if (const RectTransform* view = scroll->ViewRect()) viewports.push_back(view);
        }
    }
    for (size_t i = 0; i < count; ++i)
        if (auto* g = ComponentCast<Graphic>(go.GetComponentAt(i)); g && g->IsEnabled()) onGraphic(*g, state);

    bool pushed = false;
    if (const RectTransform* rect = go.GetComponent<RectTransform>();
        rect && std::find(viewports.begin(), viewports.end(), rect) != viewports.end()) {
        const Rect bounds = ScreenBounds(*rect);
        // Set after the object's own graphics were reported, so a viewport's background is not cut
        // by its own bounds; a nested viewport keeps only the overlap.
        state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
        state.clipped = true;
        onClip(true, state.clip);
        pushed = true;
    }
    for (const Transform* child : go.GetTransform().Children())
        Visit(child->GetGameObject(), state, viewports, onGraphic, onClip);
    if (pushed) onClip(false, state.clip);
    viewports.resize(viewportCount);
}

// Fitters, then layout groups, from the top down, so a group sees its own final size. The first
// of each kind on an object counts, as GetComponent would find it; the Transform (always first)
// is none of them.
void LayoutTree(const GameObject& go) {
    if (!go.ActiveInHierarchy()) return;
    ContentSizeFitter* fitter = nullptr;
    LayoutGroup* group = nullptr;
    ScrollRect* scroll = nullptr;
    // A disabled first one still fills its slot, so a second, enabled one is not used in its
    // place.
    for (size_t i = 1; i < go.ComponentCount(); ++i) {
        Component* c = go.GetComponentAt(i);
        if (!fitter) fitter = ComponentCast<ContentSizeFitter>(c);
        if (!group) group = ComponentCast<LayoutGroup>(c);
        if (!scroll) scroll = ComponentCast<ScrollRect>(c);
    }
    if (fitter && fitter->IsEnabled()) fitter->Fit();
    if (group && group->IsEnabled()) group->Layout();
    for (const Transform* child : go.GetTransform().Children()) LayoutTree(child->GetGameObject());
    // A list that changed size is brought back within its viewport.
    if (scroll && scroll->IsEnabled()) scroll->Clamp();
}

// The nearest enabled component implementing I on the object or its parents.
template <typename I>
Component* FindHandler(const GameObject* go) {
    for (const Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent()) {
        const GameObject& o = t->GetGameObject();
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            Component* c = o.GetComponentAt(i);
            if (c->IsActiveAndEnabled() && ComponentCast<I>(c)) return c;
        }
    }
    return nullptr;
}

// The stored handler as interface I, or null when the reference is empty or the component is no
// longer active and enabled. Asked anew for each event, since the scene may change between press
// and lift.
template <typename I>
I* As(const Ref<Component>& ref) {
    Component* c = ref.Get();
    return c && c->IsActiveAndEnabled() ? ComponentCast<I>(c) : nullptr;
}

}  // namespace

UiSystem::UiSystem(Application& app, const Input* input, UiLayer* ui, Window* window, Settings settings)
    : _app(app),
      _input(input),
      _ui(ui),
      _window(window),
      _settings(settings),
      _textures(std::make_unique<UiTextureCache>(app, window != nullptr)) {
    // Of() returns the first entry for an application, so a second system could not be found
    // through it.
    if (Of(app)) throw std::logic_error("This Application already has a UiSystem");
    Registry().emplace_back(&app, this);
    _takenDowns.reserve(8);
    // The pointer goes first: a tap that takes the focus off a text box also keeps that frame's
    // typing from it.
    _pointerHook = app.AddStageHook(
        FrameStage::PlatformEvents,
        [this] {
            if (_input) ProcessPointer(_input->Pointer());
            ProcessKeyboard();
        },
        kPointerOrder);
    _layoutHook = app.AddStageHook(
        FrameStage::LateUpdate, [this] { UpdateLayout(); }, kLayoutOrder);
    if (_ui) {
        // The background list lies behind ImGui's windows and the foreground list over them, so
        // late canvases cover both.
        _drawCallback = _ui->AddDrawCallback([this] {
            if (_window && !_app.IsHeadless()) Draw(*ImGui::GetBackgroundDrawList(), false);
        });
        _overlayCallback = _ui->AddLateDrawCallback([this] {
            if (_window && !_app.IsHeadless()) Draw(*ImGui::GetForegroundDrawList(), true);
        });
    }
}

UiSystem::~UiSystem() {
    std::erase_if(Registry(), [this](const auto& entry) { return entry.second == this; });
}

UiSystem* UiSystem::Of(const Application& app) {
    for (const auto& [a, s] : Registry())
        if (a == &app) return s;
    return nullptr;
}

glm::vec2 UiSystem::ScreenSize() const {
    return _window ? glm::vec2(_window->Size()) : _settings.headlessScreenSize;
}

Rect UiSystem::SafeArea() const {
    return _safeArea ? *_safeArea : Rect{glm::vec2(0.0f), ScreenSize()};
}

void UiSystem::Register(Canvas& canvas) {
    // Empty references are swept here; a canvas already listed is not added again, or it would be
    // drawn twice.
    std::erase_if(_canvases, [](const Ref<Canvas>& c) { return !c; });
    for (const auto& c : _canvases)
        if (c.Get() == &canvas) return;
    _canvases.emplace_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase_if(_canvases, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

std::vector<Canvas*> UiSystem::Canvases() const {
    return Sorted();
}

// A canvas inside another UI tree draws with that tree, not again on its own.
const std::vector<Canvas*>& UiSystem::Sorted() const {
    // This scratch list is refilled by each call, so the returned reference holds only until the
    // next one; Canvases() gives out a copy.
    _sorted.clear();
    for (const auto& c : _canvases)
        if (Canvas* canvas = c.Get(); canvas && canvas->IsActiveAndEnabled() && !canvas->Rect().ParentRect())
            _sorted.push_back(canvas);
    // A stable insertion sort: a handful of canvases, and std::stable_sort allocates its buffer
    // every frame.
    for (size_t i = 1; i < _sorted.size(); ++i) {
        // The strict comparison keeps equal orders as registered: with 0, 5, 0 the last moves past
        // the 5 and stops behind the first 0.
        Canvas* canvas = _sorted[i];
        size_t j = i;
        for (; j > 0 && canvas->SortingOrder() < _sorted[j - 1]->SortingOrder(); --j) _sorted[j] = _sorted[j - 1];
        _sorted[j] = canvas;
    }
    return _sorted;
}

void UiSystem::UpdateLayout() {
    const glm::vec2 screen = ScreenSize();
    for (Canvas* canvas : Sorted()) {
        canvas->FitToScreen(screen);
        LayoutTree(canvas->GetGameObject());
        // Re-syncs objects reparented or moved since the last frame.
        canvas->Rect().ApplyChanged();
    }
}

// --- Pointer

void UiSystem::ProcessPointer(const PointerState& pointer) {
    // Cleared ahead of the early return, so presses of the last frame are not reported as taken in
    // this one.
    _takenDowns.clear();
    if (pointer.Events().empty()) return;
    // Hit tests need the rects as they stand now; objects may have moved since the last layout.
    UpdateLayout();
    const float height = ScreenSize().y;
    for (const PointerEvent& e : pointer.Events()) {
        const glm::vec2 p = WindowToScreen(e.position, height);
        switch (e.phase) {
            case EPointerPhase::Down:
                if (_covers > 0) {
                    _press = Press{};  // the cover takes it: nothing below hears of it
                    break;
                }
                PointerDown(p);
                // Kept in window coordinates as the event gave it, since TakesPress() looks for an
                // exactly equal point.
                if (_press.overUi) _takenDowns.push_back(e.position);
                break;
            case EPointerPhase::Move:
                PointerMove(p);
                break;
            case EPointerPhase::Up:
                PointerUp(p);
                break;
        }
    }
}

bool UiSystem::TakesPress(const glm::vec2& windowPoint) const {
    if (_covers > 0) return true;
    return std::find(_takenDowns.begin(), _takenDowns.end(), windowPoint) != _takenDowns.end();
}

HookHandle UiSystem::Cover() {
    // Counted, so with two covers up input returns only when both handles are gone.
    ++_covers;
    _press = Press{};  // a press held under the cover is dropped, not clicked when it lifts
    std::weak_ptr<bool> alive = _alive;
    return HookHandle([this, alive] {
        if (alive.lock()) --_covers;
    });
}

void UiSystem::SetFocus(Component* handler) {
    if (handler && !dynamic_cast<ITextInputHandler*>(handler)) handler = nullptr;
    Component* previous = _focus.Get();
    if (previous == handler) return;
    // The focus moves before the old box is told, so a call to SetFocus() from OnFocusLost()
    // already meets the new focus and does not repeat the notice.
    _focus = handler;
    if (auto* lost = previous ? dynamic_cast<ITextInputHandler*>(previous) : nullptr) lost->OnFocusLost();
}

void UiSystem::ClearFocus(const Component* handler) {
    // Only the holder's own focus is cleared; another box keeps its focus, and OnFocusLost() is
    // not called.
    if (handler && _focus.Get() == handler) _focus = nullptr;
}

void UiSystem::ProcessText(std::string_view typed) {
    if (typed.empty()) return;
    if (auto* h = As<ITextInputHandler>(_focus)) h->OnTextInput(typed);
}

void UiSystem::ProcessKey(EUiKey key) {
    if (auto* h = As<ITextInputHandler>(_focus)) h->OnKey(key);
}

// Typing reaches a text box only while one has the focus; otherwise it is left to the game.
void UiSystem::ProcessKeyboard() {
    // Taken even when nothing has the focus, so old typing is dropped and does not land in a box
    // focused later.
    std::string typed = _ui ? _ui->TakeTypedText() : std::string();
    if (!_focus.Get() || _covers > 0) return;
    // Text goes before the keys, so letters typed in the same frame as Return reach the box before
    // it.
    ProcessText(typed);
    if (!_input) return;
    const KeyboardState& keys = _input->Keyboard();
    if (keys.WentDown(SDL_SCANCODE_BACKSPACE)) ProcessKey(EUiKey::Backspace);
    if (keys.WentDown(SDL_SCANCODE_RETURN) || keys.WentDown(SDL_SCANCODE_KP_ENTER)) ProcessKey(EUiKey::Return);
    if (keys.WentDown(SDL_SCANCODE_ESCAPE)) ProcessKey(EUiKey::Escape);
}

Graphic* UiSystem::Raycast(const glm::vec2& screenPoint) const {
    Graphic* hit = nullptr;
    std::vector<const RectTransform*>& viewports = _viewports;
    // This scratch list is shared with drawing, so one walk must not be started inside another.
    viewports.clear();
    auto onGraphic = [&](Graphic& g, const VisitState& state) {
        if (!g.RaycastTarget() || !state.raycasts) return;
        if (state.clipped && !state.clip.Contains(screenPoint)) return;
        if (g.Raycast(screenPoint)) hit = &g;  // later ones lie on top
    };
    auto onClip = [](bool, const Rect&) {};
    for (Canvas* canvas : Sorted()) Visit(canvas->GetGameObject(), VisitState{}, viewports, onGraphic, onClip);
    return hit;
}

void UiSystem::PointerDown(const glm::vec2& p) {
    _press = Press{};
    _press.active = true;
    _press.pressPosition = _press.last = p;
    Graphic* hit = Raycast(p);
    // A press off the focused text box takes its focus (a press on it keeps it).
    if (Component* focus = _focus.Get()) {
        bool onFocus = false;
        // Walks up from the hit, so a press on a child of the text box counts as on it; a press
        // that hits nothing takes the focus away.
        for (const Transform* t = hit ? &hit->GetGameObject().GetTransform() : nullptr; t && !onFocus; t = t->Parent())
            onFocus = &t->GetGameObject() == &focus->GetGameObject();
        if (!onFocus) SetFocus(nullptr);
    }
    if (!hit) return;
    _press.overUi = true;
    const GameObject* go = &hit->GetGameObject();
    // Each kind is looked up by itself, so a list item may take the click while the list around it
    // takes the drag.
    _press.down = FindHandler<IPointerDownHandler>(go);
    _press.click = FindHandler<IPointerClickHandler>(go);
    _press.drag = FindHandler<IDragHandler>(go);
    _press.eligibleForClick = true;

    const PointerEventData data{p, p, glm::vec2(0.0f)};
    if (auto* h = As<IPointerDownHandler>(_press.down)) h->OnPointerDown(data);
    // Without a threshold the drag begins on the press itself, and a click stays possible.
    if (auto* d = As<IDragHandler>(_press.drag); d && !d->UseDragThreshold()) {
        _press.dragging = true;
        d->OnBeginDrag(data);
    }
}

void UiSystem::PointerMove(const glm::vec2& p) {
    if (!_press.active) return;
    const PointerEventData data{p, _press.pressPosition, p - _press.last};
    _press.last = p;
    auto* drag = As<IDragHandler>(_press.drag);
    if (!drag) return;
    // Measured from the press and not from the last event, so slow movement adds up: at a
    // threshold of 10, moves to 4, 8 and 12 begin the drag at 12, and its first OnDrag() has a
    // delta of 4.
    if (!_press.dragging && glm::length(p - _press.pressPosition) >= _settings.dragThreshold) {
        _press.dragging = true;
        drag->OnBeginDrag(data);
        // A drag of something else (a list under a button) takes the press over: no click.
        if (_press.click != _press.drag) {
            _press.eligibleForClick = false;
            // The pressed object is released now and then forgotten, so that PointerUp() does not
            // release it a second time.
            if (_press.down != _press.drag) {
                if (auto* up = As<IPointerUpHandler>(_press.down)) up->OnPointerUp(data);
                _press.down = nullptr;
            }
        }
    }
    if (_press.dragging) drag->OnDrag(data);
}

void UiSystem::PointerUp(const glm::vec2& p) {
    if (!_press.active) return;
    // A lift somewhere new counts as a move first, so it can still start a drag or deliver its
    // last step.
    if (p != _press.last) PointerMove(p);
    const PointerEventData data{p, _press.pressPosition, glm::vec2(0.0f)};
    // The press is copied and cleared before the handlers below run, so a new press state they
    // cause is not overwritten. They are told in the order end of drag, up, click.
    const Press press = _press;
    _press = Press{};
    if (press.dragging)
        if (auto* d = As<IDragHandler>(press.drag)) d->OnEndDrag(data);
    if (auto* up = As<IPointerUpHandler>(press.down)) up->OnPointerUp(data);
    if (press.eligibleForClick && press.click) {
        // Tested again at the lift. Handlers are compared, not graphics, so lifting over another
        // part of the same control still clicks, and sliding off it does not.
        Graphic* hit = Raycast(p);
        const Component* clickUp = hit ? FindHandler<IPointerClickHandler>(&hit->GetGameObject()) : nullptr;
        if (clickUp && clickUp == press.click.Get())
            if (auto* c = As<IPointerClickHandler>(press.click)) c->OnPointerClick(data);
    }
}

// --- Drawing

void UiSystem::Draw(ImDrawList& list) {
    DrawCanvases(list, [](const Canvas&) { return true; });
}

void UiSystem::Draw(ImDrawList& list, bool late) {
    DrawCanvases(list, [late](const Canvas& c) { return (c.SortingOrder() >= Canvas::kLateOrder) == late; });
}

void UiSystem::DrawCanvases(ImDrawList& list, const std::function<bool(const Canvas&)>& which) {
    // Run again so that changes made since LateUpdate show in this frame.
    UpdateLayout();
    const float height = ScreenSize().y;
    UiDrawContext context;
    context.list = &list;
    context.screenHeight = height;
    // Without a UiLayer (tools drawing into their own ImGui frame) the frame's font serves.
    context.bodyFont = _ui ? _ui->BodyFont() : ImGui::GetFont();
    context.titleFont = _ui ? _ui->TitleFont() : context.bodyFont;
    context.boldFont = _ui ? _ui->BoldFont() : context.titleFont;
    context.textures = _textures.get();

    std::vector<const RectTransform*>& viewports = _viewports;
    viewports.clear();
    auto onGraphic = [&](Graphic& g, const VisitState& state) {
        context.alpha = state.alpha;
        g.Draw(context);
    };
    auto onClip = [&](bool push, const Rect& clip) {
        if (push) {
            // Flipped to y down, so top and bottom swap: at height 960 a clip from 100 to 300
            // becomes 660 to 860. The last argument keeps it within the clip already set.
            list.PushClipRect(ImVec2(clip.Min().x, height - clip.Max().y), ImVec2(clip.Max().x, height - clip.Min().y),
                              true);
        } else {
            list.PopClipRect();
        }
    };
    for (Canvas* canvas : Sorted())
        if (which(*canvas)) Visit(canvas->GetGameObject(), VisitState{}, viewports, onGraphic, onClip);
}

// The same walk as drawing but without ImGui, late canvases included; the last entry lies on top.
std::vector<Graphic*> UiSystem::DrawOrder() const {
    std::vector<Graphic*> out;
    std::vector<const RectTransform*>& viewports = _viewports;
    viewports.clear();
    auto onGraphic = [&](Graphic& g, const VisitState&) { out.push_back(&g); };
    auto onClip = [](bool, const Rect&) {};
    for (Canvas* canvas : Sorted()) Visit(canvas->GetGameObject(), VisitState{}, viewports, onGraphic, onClip);
    return out;
}

}  // namespace engine::ui
