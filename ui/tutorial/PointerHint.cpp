/*
 * Moves two rects independently. LateUpdate places and turns this object's own rect from the
 * positions of the start and the target, while the tween changes the size and x of _arrow. Awake
 * records the arrow's resting size and position and works out the far end of the nudge, so it has
 * to run before Tween, which copies those values. KillTween puts the resting values back.
 */
#include "ui/tutorial/PointerHint.h"

#include "core/config/TutorialConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "hero/facade/IHeroPlacement.h"
#include "ui/widgets/CanvasPositioningExtensions.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace game {

PointerHint::Settings PointerHint::Settings::From(const TutorialConfig& config) {
    return {config.HintPointerOffset, config.PointerAnimationDuration, config.PointerAnimationScale,
            config.PointerAnimationOffset};
}

PointerHint::PointerHint(ETutorialHint type, engine::Transform* target, engine::ui::RectTransform* arrow,
                         Settings settings)
    : TweenedHintBase(type), _target(target), _arrow(arrow), _settings(settings) {}

PointerHint::~PointerHint() {
    Stop();
}

void PointerHint::Inject(engine::di::Resolver& resolver) {
    // A start already given through SetTransforms is kept.
    if (_initial) return;
    if (auto hero = resolver.TryResolve<IHeroPlacement>()) _initial = &hero->Transform();
}

glm::vec3 PointerHint::Direction(glm::vec3 from, glm::vec3 to) {
    // Both heights are dropped, so a target above or below gives the same direction as one on
    // level ground.
    from.y = 0.0f;
    to.y = 0.0f;
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    return length > 1e-5f ? d / length : glm::vec3(0.0f);
}

float PointerHint::ScreenAngle(const glm::vec3& direction) {
    const glm::vec3 left(-1.0f, 0.0f, 0.0f);
    const float length = glm::length(direction);
    // Avoids dividing by zero. The zero vector that Direction returns for near points ends up here
    // as an angle of 0.
    if (length <= 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos returns NaN.
    const float cosine = glm::clamp(glm::dot(left, direction) / length, -1.0f, 1.0f);
    const float angle = glm::degrees(std::acos(cosine));
    // The sign of a turn about world down; a straight turn (no cross) counts as positive.
    const float side = glm::dot(glm::vec3(0.0f, -1.0f, 0.0f), glm::cross(left, direction));
    // For (-1, 0, -1) the cosine is about 0.707, which gives 45 degrees, and side is 1, so the
    // result is +45. For (-1, 0, 1) side is -1 and the result is -45.
    return side < 0.0f ? -angle : angle;
}

void PointerHint::Awake() {
    _rect = GetGameObject().GetComponent<engine::ui::RectTransform>();
    // With the default settings an arrow 100 wide at x = -30 grows to 115 and moves to x = -50.
    if (engine::ui::RectTransform* arrow = _arrow.Get()) {
        _arrowSize = arrow->SizeDelta();
        _arrowPosition = arrow->AnchoredPosition();
        _animationSize = _arrowSize * _settings.scale;
        _animationX = _arrowPosition.x - _settings.offset;
    }
}

void PointerHint::LateUpdate() {
    engine::ui::RectTransform* rect = _rect.Get();
    engine::Transform* initial = _initial.Get();
    engine::Transform* target = _target.Get();
    if (!rect || !initial || !target) return;
    glm::vec3 from = initial->Position();
    from.y = 0.0f;
    const glm::vec3 dir = Direction(from, target->Position());
    // The angle is measured from the left, so this turns the rect's left side toward the target,
    // and the arrow's move to a lower x goes the same way. A target at +z gives -90, which turns
    // left into up and agrees with dir.z being used as screen y below.
    rect->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(ScreenAngle(dir)), glm::vec3(0.0f, 0.0f, 1.0f)));
    auto* canvas = GetGameObject().GetComponentInParent<engine::ui::Canvas>(true);
    if (!canvas || !engine::Renderer::Of(GetApplication())) return;
    // The offset is in screen pixels; the canvas counts in its own units.
    const float scale = canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    const glm::vec3 at = CanvasPositioningExtensions::WorldToCanvasPosition(*canvas, from);
    // An offset of 60 pixels at a scale factor of 1.5 is 40 canvas units. A zero direction leaves
    // the pointer right at the start's point.
    rect->SetAnchoredPosition(glm::vec2(at.x, at.y) + glm::vec2(dir.x, dir.z) * (_settings.pointerOffset / scale));
}

void PointerHint::Tween() {
    Stop();
    if (!_arrow) return;
    engine::Ref<engine::ui::RectTransform> arrow = _arrow;
    const glm::vec2 fromSize = _arrowSize, toSize = _animationSize;
    const glm::vec2 fromPosition = _arrowPosition;
    const float toX = _animationX;
    // The callback works on copies and a checked reference and reads nothing from this object.
    _tween = engine::tween::DoValue(0.0f, 1.0f, _settings.duration, [=](float t) {
        engine::ui::RectTransform* r = arrow.Get();
        if (!r) return;
        r->SetSizeDelta(fromSize + (toSize - fromSize) * t);
        r->SetAnchoredPosition({fromPosition.x + (toX - fromPosition.x) * t, fromPosition.y});
    });
    // Each loop runs back the way the last one came, so a nudge out and back takes twice the
    // duration, 1.2 seconds by default.
    _tween->SetLoops(-1, engine::tween::ELoopType::Yoyo);
}

void PointerHint::KillTween() {
    // With no tween running nothing is written, so a call before Awake does not give the arrow the
    // zero size held until then.
    if (!_tween) return;
    _tween->RewindToStart();
    Stop();
    if (engine::ui::RectTransform* arrow = _arrow.Get()) {
        arrow->SetSizeDelta(_arrowSize);
        arrow->SetAnchoredPosition(_arrowPosition);
    }
}

void PointerHint::Stop() {
    if (!_tween) return;
    // Emptied before the kill, so a call back into Stop returns at once.
    auto tween = std::move(_tween);
    tween->Kill();
}

}  // namespace game
