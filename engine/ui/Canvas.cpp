/*
 * Scales the root of a UI tree to the screen. Enabling registers the canvas with the application's
 * UiSystem and fits it at once, without waiting for the next frame. A fit derives the scale factor
 * from screen and reference size, then writes it to the root rectangle that Awake has ensured.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Canvas::SetReferenceResolution(const glm::vec2& resolution) {
    // The floor of 1 keeps the divisions and logarithms in FitToScreen finite.
    _referenceResolution = glm::max(resolution, glm::vec2(1.0f));
}

void Canvas::SetMatchWidthOrHeight(float match) {
    _match = std::clamp(match, 0.0f, 1.0f);
}

RectTransform& Canvas::Rect() const {
    // Relies on the RectTransform being there; the result of the lookup is not checked.
    return *GetGameObject().GetComponent<RectTransform>();
}

void Canvas::Awake() {
    if (!GetGameObject().GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}

UiSystem* Canvas::System() const {
    return UiSystem::Of(GetApplication());
}

void Canvas::OnEnable() {
    UiSystem* system = System();
    if (!system) {
        Log::Warning("UI: canvas {} has no UiSystem in its application; it is neither drawn nor touched",
                     GetGameObject().Name());
        return;
    }
    system->Register(*this);
    FitToScreen(system->ScreenSize());
}

// Looked up again: the UiSystem may be gone before the scenes are.
void Canvas::OnDisable() {
    if (UiSystem* system = System()) system->Unregister(*this);
}

void Canvas::FitToScreen(const glm::vec2& screenSize) {
    const glm::vec2 screen = glm::max(screenSize, glm::vec2(1.0f));
    // On a 2160 x 1920 screen with the 1080 x 1920 reference, logW is 1 and logH is 0: a match of
    // 0.5 gives 2^0.5, about 1.41, while FitInside gives 1.
    const float logW = std::log2(screen.x / _referenceResolution.x);
    const float logH = std::log2(screen.y / _referenceResolution.y);
    if (_scaleMode == EScaleMode::ConstantPixelSize)
        _scaleFactor = _constantScaleFactor;
    else if (_scaleMode == EScaleMode::FitInside)
        _scaleFactor = std::min(screen.x / _referenceResolution.x, screen.y / _referenceResolution.y);
    else
        _scaleFactor = std::exp2(logW + (logH - logW) * _match);

    RectTransform& rect = Rect();
    Transform& t = GetTransform();
    // The scale factor has been updated by now even for a nested canvas; just its rectangle is
    // left alone.
    if (rect.ParentRect()) return;  // a canvas inside another UI tree is laid out by it
    // Each setter re-applies the whole tree, so only what changed is set.
    const glm::vec3 scale(_scaleFactor, _scaleFactor, 1.0f);
    if (t.LocalScale() != scale) t.SetLocalScale(scale);
    if (rect.AnchorMin() != glm::vec2(0.5f) || rect.AnchorMax() != glm::vec2(0.5f))
        rect.SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    if (rect.Pivot() != glm::vec2(0.5f)) rect.SetPivot(glm::vec2(0.5f));
    // The size is in canvas units: 540 x 960 pixels at factor 0.5 become 1080 x 1920 units.
    if (rect.SizeDelta() != screen / _scaleFactor) rect.SetSizeDelta(screen / _scaleFactor);
    if (rect.AnchoredPosition() != screen * 0.5f) rect.SetAnchoredPosition(screen * 0.5f);
}

Canvas* Canvas::Of(const GameObject& object) {
    return object.GetComponentInParent<Canvas>(true);
}

}  // namespace engine::ui
