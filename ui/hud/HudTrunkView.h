#pragma once
// The trunk fill bar near the bottom of the HUD (assets/ui/hud_trunk.json): "n / m" over its
// fill, a pulse of the bar when the trunk fills, and an endless look while the boost holds it.

#include "engine/core/Component.h"
#include "engine/di/Interfaces.h"
#include "ui/hud/IHudTrunkView.h"
#include "ui/widgets/UiLayout.h"

#include "engine/tween/Ease.h"

#include <glm/vec3.hpp>

#include <memory>

namespace engine {
class Scene;
class GameObject;
class Transform;
namespace tween {
class Sequence;
}
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class UiBoostInfinityTruckFx;

// One pulse of a target: up to scale 1 over half the duration and back to its own scale, eased
// as one timeline. A pulse asked while one plays is dropped.
class UiTextEffect {
public:
    float duration = 0.4f;
    engine::tween::EEase firstEase = engine::tween::EEase::Linear;  // not used
    engine::tween::EEase secondEase = engine::tween::EEase::InOutSine;

    explicit UiTextEffect(engine::Transform* target);
    ~UiTextEffect();
    void Play();
    bool IsPlaying() const { return _playing; }

private:
    engine::Transform* _target;
    glm::vec3 _startScale{1.0f};
    bool _playing = false;
    std::shared_ptr<engine::tween::Sequence> _tween;
};

class HudTrunkView final : public engine::Component, public IHudTrunkView {
public:
    using Interfaces = engine::di::Interfaces<IHudTrunkView>;

    static UiViewSchema Schema();

    struct Parts {
        engine::GameObject* trunk = nullptr;
        engine::ui::Image* fill = nullptr;
        engine::ui::Text* fillText = nullptr;
        engine::GameObject* fullEffectTarget = nullptr;
        engine::GameObject* commonTrunk = nullptr;
        engine::GameObject* infiniteTrunk = nullptr;
        UiBoostInfinityTruckFx* infiniteFx = nullptr;  // on infiniteTrunk
    };

    explicit HudTrunkView(Parts parts);
    static HudTrunkView* Build(engine::Scene& scene);

    void SetTrunkActive(bool state) override;
    void SetTrunkFillRate(float value) override;
    void SetTrunkFillText(std::string text) override;
    void PlayTrunkFull() override { _fullEffect.Play(); }
    void SetTrunkInfiniteState(bool state) override;
    void SetTrunkCommonState(bool state) override;

    const Parts& GetParts() const { return _parts; }
    const UiTextEffect& FullEffect() const { return _fullEffect; }

private:
    Parts _parts;
    UiTextEffect _fullEffect;
};

}  // namespace game
