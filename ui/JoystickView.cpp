/*
 * Draws the on-screen joystick as two images, a ring and a knob, on a canvas of its own. Build
 * creates them hidden and hands both to the visibility component; after that, LateUpdate copies
 * the stick's state into them every frame. The stick is only read here, so limiting the knob's
 * travel changes the picture and not the input.
 */
#include "ui/JoystickView.h"

#include "engine/core/GameObject.h"
#include "engine/input/Joystick.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "ui/widgets/UiSprites.h"

#include <glm/geometric.hpp>

namespace game {

namespace {

engine::ui::Image& MakeImage(engine::ui::RectTransform& parent, const char* name, const char* sprite) {
    engine::ui::Image& image = engine::ui::UiBuilder::CreateImage(parent, name);
    auto& rect = *image.Rect();
    rect.SetAnchors({0, 0}, {0, 0});  // positions are screen pixels from the bottom-left
    image.SetRaycastTarget(false);    // the stick reads the pointer itself
    UiSprites::Apply(image, sprite);
    image.SetEnabled(false);
    return image;
}

}  // namespace

void JoystickView::Build() {
    // A repeated call would otherwise add a second canvas and fader.
    if (_built) return;
    _built = true;
    engine::GameObject& object = GetGameObject().CreateChild("JoystickCanvas");
    object.AddComponent<engine::ui::RectTransform>();
    engine::ui::Canvas& canvas = object.AddComponent<engine::ui::Canvas>();
    canvas.SetScaleMode(engine::ui::Canvas::EScaleMode::ConstantPixelSize);
    // One canvas unit must equal one pixel, because LateUpdate writes pixel positions and sizes
    // straight into the rects.
    canvas.SetConstantScaleFactor(1.0f);
    canvas.SetSortingOrder(kSortingOrder);
    _canvas = &canvas;
    _background = &MakeImage(canvas.Rect(), "Background", "ring");
    _handle = &MakeImage(canvas.Rect(), "Handle", "knob");
    _fader = &GetGameObject().AddComponent<UIJoystickVisibilitySetter>(_background.Get(), _handle.Get());
}

// After the stick read this frame's pointer; the knob stays on the ring when the finger goes
// past it.
void JoystickView::LateUpdate() {
    engine::ui::Image* background = _background.Get();
    engine::ui::Image* handle = _handle.Get();
    if (!background || !handle) return;
    const bool shown = _joystick.IsDragging();
    background->SetEnabled(shown);
    handle->SetEnabled(shown);
    if (!shown) return;
    auto* system = engine::ui::UiSystem::Of(GetApplication());
    const float height = system ? system->ScreenSize().y : 0.0f;
    const float radius = _joystick.Radius();
    glm::vec2 offset = _joystick.Handle() - _joystick.Origin();
    const float length = glm::length(offset);
    // Shortens the offset but keeps its direction: (30, 40) has length 50, so a radius of 25
    // scales it by 0.5 to (15, 20).
    if (length > radius && length > 0.0f) offset *= radius / length;
    const glm::vec2 origin = engine::ui::UiSystem::WindowToScreen(_joystick.Origin(), height);
    // Window y grows downwards and canvas y upwards. The origin is a point and needs the height to
    // convert; the offset is a direction, so flipping its sign is enough.
    const glm::vec2 knob = origin + glm::vec2(offset.x, -offset.y);
    background->Rect()->SetSizeDelta(glm::vec2(radius * 2.0f));
    background->Rect()->SetAnchoredPosition(origin);
    handle->Rect()->SetSizeDelta(glm::vec2(radius * 0.84f));
    handle->Rect()->SetAnchoredPosition(knob);
}

}  // namespace game
