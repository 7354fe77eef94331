#pragma once
// A pointer over the hero that turns toward a building while its hint is on: every frame it sits
// at the hero's place on the screen, a little way toward the building, and its arrow nudges
// toward the building and back.

#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "ui/tutorial/TweenedHintBase.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace engine {
class Transform;
}
namespace engine::tween {
class Tween;
}
namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace game {

struct TutorialConfig;

class PointerHint final : public TweenedHintBase, public engine::di::IInjectable {
public:
    struct Settings {
        float pointerOffset = 60.0f;  // screen pixels from the hero toward the target
        float duration = 0.6f;
        float scale = 1.15f;
        float offset = 20.0f;  // how far the arrow nudges
        static Settings From(const TutorialConfig& config);
    };

    // The start is the hero (found when the context injects, or set with the target).
    PointerHint(ETutorialHint type, engine::Transform* target, engine::ui::RectTransform* arrow, Settings settings);
    ~PointerHint() override;

    void Inject(engine::di::Resolver& resolver) override;
    void SetTransforms(engine::Transform* initial, engine::Transform* target) {
        _initial = initial;
        _target = target;
    }

    // The unit direction on the ground from one point to another; zero for points 1e-5 apart or closer.
    static glm::vec3 Direction(glm::vec3 from, glm::vec3 to);
    // Degrees from world left to the direction about world down: +z gives -90, +x 180, -x 0.
    static float ScreenAngle(const glm::vec3& direction);

protected:
    void Awake() override;
    void LateUpdate() override;
    void Tween() override;
    void KillTween() override;

private:
    void Stop();

    engine::Ref<engine::Transform> _initial;
    engine::Ref<engine::Transform> _target;
    engine::Ref<engine::ui::RectTransform> _arrow;
    engine::Ref<engine::ui::RectTransform> _rect;
    Settings _settings;
    glm::vec2 _arrowSize{0.0f};
    glm::vec2 _arrowPosition{0.0f};
    glm::vec2 _animationSize{0.0f};
    float _animationX = 0.0f;
    std::shared_ptr<engine::tween::Tween> _tween;
};

}  // namespace game
