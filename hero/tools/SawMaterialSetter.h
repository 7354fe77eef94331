#pragma once
// The saw colour: the upgrade cycle's colour, tinted hot while the hero struggles and tinted for
// max damage while that boost runs (struggle is ignored meanwhile). The material is shared, so
// every saw using it changes together.

#include "core/config/ConfigTypes.h"

#include "engine/core/Component.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace engine {
class Material;
}

namespace game {

class GameProfile;
class IHeroController;
struct UpgradesConfig;

class SawMaterialSetter final : public engine::Component {
public:
    struct Tint {
        Color target{1, 0.3f, 0.1f, 1};
        float targetEmission = 1.0f;
        float duration = 0.25f;
        engine::tween::EEase ease = engine::tween::EEase::OutSine;
    };
    struct Collaborators {
        std::shared_ptr<IHeroController> heroController;
        std::shared_ptr<GameProfile> gameProfile;
        std::shared_ptr<const UpgradesConfig> upgradesConfig;
    };

    SawMaterialSetter(std::shared_ptr<engine::Material> sawMaterial, Tint heat, Tint damage)
        : _sawMaterial(std::move(sawMaterial)), _heat(heat), _damage(damage) {}
    void Construct(Collaborators c) { _c = std::move(c); }

    // SawCycleColors[min(cycle, count - 1)]; white without colours.
    static Color CycleColor(const UpgradesConfig& config, int cycle);
    Color DefaultColor() const { return _defaultColor; }

    void Begin();  // Start does it
    void Step(float dt);

protected:
    void Start() override { Begin(); }
    void Update() override;
    void OnDestroy() override;

private:
    void SetCycle(int cycle);
    void Toggle(bool on, const Tint& tint);
    void ApplyTint(float t);

    std::shared_ptr<engine::Material> _sawMaterial;
    Tint _heat;
    Tint _damage;
    Collaborators _c;
    engine::rx::CompositeDisposable _disposables;
    Color _defaultColor{1.0f};
    // One progress tween drives the colour and the emission; Step advances it, so it keeps to
    // the component's Update and lifetime.
    std::shared_ptr<engine::tween::ValueTween> _tintTween;
    Color _colorFrom{1.0f}, _colorTo{1.0f};
    float _emissionFrom = 0.0f, _emissionTo = 0.0f;
};

}  // namespace game
