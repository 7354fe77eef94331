/*
 * Builds a covering canvas in code and ties three things to its visibility: the canvas object, an
 * input cover from the UiSystem, and the spinner's motion. Load progress arrives through a
 * subscription and ends in SetFill. Awake raises the veil, then DoUnveil and DoVeil lower and
 * raise it.
 */
#include "ui/Veil.h"

#include "core/startup/IScenesManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/di/Resolver.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "ui/widgets/UiSprites.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kTwoPi = 6.28318530718f;
const glm::vec4 kMeadow{0.243f, 0.502f, 0.227f, 1.0f};
const glm::vec4 kCream{1.0f, 0.98f, 0.88f, 1.0f};
const glm::vec4 kTrack{0.12f, 0.27f, 0.12f, 1.0f};
const glm::vec4 kBar{0.98f, 0.86f, 0.35f, 1.0f};

// The component's object must already have a RectTransform, since the result is dereferenced
// unchecked.
engine::ui::RectTransform& RectOf(const engine::Component& c) {
    return *c.GetGameObject().GetComponent<engine::ui::RectTransform>();
}
}  // namespace

void Veil::Inject(engine::di::Resolver& resolver) {
    SetScenesManager(resolver.Resolve<IScenesManager>());
}

// The old subscription goes first, so a second call does not leave two managers driving one bar.
// Null just detaches.
void Veil::SetScenesManager(std::shared_ptr<IScenesManager> scenes) {
    _subscriptions.Clear();
    _scenes = std::move(scenes);
    if (_scenes) _subscriptions.Add(_scenes->SceneLoadProgress().Subscribe([this](float value) { SetFill(value); }));
}

// Build comes first because Show acts on the canvas it makes.
void Veil::Awake() {
    Build();
    Show(true);
    _spinning = true;
}

// The canvas in reference units: a meadow over the whole screen, the title, the spinner and the
// bar in a column above the middle.
void Veil::Build() {
    using engine::ui::UiBuilder;
    engine::GameObject& object = GetGameObject().CreateChild("VeilCanvas");
    object.AddComponent<engine::ui::RectTransform>();
    engine::ui::Canvas& canvas = object.AddComponent<engine::ui::Canvas>();
    canvas.SetSortingOrder(engine::ui::Canvas::kVeilOrder);
    canvas.SetScaleMode(engine::ui::Canvas::EScaleMode::FitInside);
    _canvas = &canvas;
    engine::ui::RectTransform& root = canvas.Rect();

    // The background is a raycast target: a press on the veil lands on it, never below.
    engine::ui::Image& back = UiBuilder::CreateImage(root, "Background", kMeadow, {0, 0});
    // Anchors at opposite corners with zero size stretch the image over the whole canvas.
    RectOf(back).SetAnchors({0, 0}, {1, 1});

    engine::ui::Text& title = UiBuilder::CreateText(root, "Title", "Mowland", 150.0f, {900, 200});
    RectOf(title).SetAnchoredPosition({0, 420});
    title.SetColor(kCream);
    title.SetBold(true);
    title.SetOutline({0.1f, 0.25f, 0.1f, 1.0f}, 5.0f);

    engine::ui::Image& spinner = UiBuilder::CreateImage(root, "Spinner", kCream, {170, 170});
    RectOf(spinner).SetAnchoredPosition({0, 96});
    spinner.SetRaycastTarget(false);
    UiSprites::Apply(spinner, "spinner");
    _spinner = &spinner;

    engine::ui::Image& track = UiBuilder::CreateImage(root, "Progress", kTrack, {648, 40});
    RectOf(track).SetAnchoredPosition({0, -120});
    track.SetCornerRadius(20.0f);
    track.SetRaycastTarget(false);
    // Inside the 648 by 40 track this leaves a rim of 8 units at the sides and 7 above and below.
    engine::ui::Image& fill = UiBuilder::CreateImage(RectOf(track), "Fill", kBar, {632, 26});
    fill.SetType(engine::ui::EImageType::Filled);
    fill.SetFillMethod(engine::ui::EFillMethod::Horizontal);
    fill.SetRaycastTarget(false);
    _progress = &fill;
    // Progress may have arrived before the bar existed; this applies the kept value.
    SetFill(_fill);
}

// The raw value is kept and the bar gets it clamped: 1.2 is stored as 1.2 and drawn full.
void Veil::SetFill(float value) {
    _fill = value;
    if (auto* fill = _progress.Get()) fill->SetFillAmount(std::clamp(value, 0.0f, 1.0f));
}

void Veil::Show(bool shown) {
    _shown = shown;
    if (auto* canvas = _canvas.Get()) canvas->GetGameObject().SetActive(shown);
    if (!shown) {
        _cover.Remove();
        return;
    }
    // Repeated Show(true) calls keep the cover already held. Without a UiSystem there is none to
    // take.
    if (_cover.IsAttached()) return;
    if (auto* system = engine::ui::UiSystem::Of(GetApplication())) _cover = system->Cover();
}

// The action runs with the veil already up, so what it changes is hidden. An empty action is
// allowed.
void Veil::DoVeil(std::function<void()> action) {
    Show(true);
    if (action) action();
    _spinning = true;
}

void Veil::DoUnveil() {
    _spinning = false;
    Show(false);
}

// Clockwise on screen, one turn per rotation duration.
void Veil::Update() {
    if (!_spinning || _rotationDuration <= 0.0f) return;
    // Wrapping at a full turn keeps the angle small. With a one-second turn, a 0.25 s frame adds a
    // quarter turn, about 1.57 radians.
    _angle = std::fmod(_angle + kTwoPi * GetApplication().GetTime().UnscaledDeltaTime() / _rotationDuration, kTwoPi);
    if (auto* spinner = _spinner.Get())
        spinner->GetTransform().SetLocalRotation(glm::angleAxis(-_angle, glm::vec3(0.0f, 0.0f, 1.0f)));
}

void Veil::OnDestroy() {
    _cover.Remove();
    _subscriptions.Dispose();
}

}  // namespace game
