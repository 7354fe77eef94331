/*
 * Drives one saw material's colour and emission from the upgrade cycle and two hero states. Begin
 * subscribes to all three; SetCycle writes the base colour at once, while Toggle starts a fade to
 * a tint or back to that base. Step advances the fade and ApplyTint writes it.
 */
#include "hero/tools/SawMaterialSetter.h"

#include "core/config/UpgradesConfig.h"
#include "core/profile/GameProfile.h"
#include "hero/control/IHeroController.h"

#include "engine/core/Application.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace game {

// With three colours, cycle 5 gives the third and a negative cycle the first.
Color SawMaterialSetter::CycleColor(const UpgradesConfig& config, int cycle) {
    const auto& colors = config.SawCycleColors;
    if (colors.empty()) return Color(1.0f);
    return colors[std::clamp(cycle, 0, static_cast<int>(colors.size()) - 1)];
}

void SawMaterialSetter::SetCycle(int cycle) {
    if (!_c.upgradesConfig || !_sawMaterial) return;
    _defaultColor = CycleColor(*_c.upgradesConfig, cycle);
    _sawMaterial->SetColor("_Color1", _defaultColor);
    _sawMaterial->SetFloat("_Emission", 0.0f);
}

void SawMaterialSetter::Begin() {
    // Comes before the hero's states, so that a cycle replayed on subscribing sets the base colour
    // before a toggle fades to it.
    if (_c.gameProfile) _c.gameProfile->UpgradeCycle.Subscribe([this](int c) { SetCycle(c); }).AddTo(_disposables);
    if (!_c.heroController) return;
    _c.heroController->IsStruggle()
        .Subscribe([this](bool struggling) {
            // Skips the end of a struggle as well as its start, so neither replaces the max-damage
            // tint.
            if (_c.heroController->IsMaxDamage().Value()) return;
            Toggle(struggling, _heat);
        })
        .AddTo(_disposables);
    _c.heroController->IsMaxDamage().Subscribe([this](bool on) { Toggle(on, _damage); }).AddTo(_disposables);
}

void SawMaterialSetter::Toggle(bool on, const Tint& tint) {
    if (!_sawMaterial) return;
    Color target = on ? tint.target : _defaultColor;
    // The fade starts from what the material shows now, so a toggle during another fade makes no
    // jump; unset values fall back to the base colour and no emission.
    const glm::vec4* current = _sawMaterial->GetColor("_Color1");
    const float* emission = _sawMaterial->GetFloat("_Emission");
    if (_tintTween) _tintTween->Kill();
    _colorFrom = current ? *current : _defaultColor;
    _colorTo = target;
    _emissionFrom = emission ? *emission : 0.0f;
    _emissionTo = on ? tint.targetEmission : 0.0f;
    _tintTween =
        engine::tween::New<engine::tween::ValueTween>(0.0f, 1.0f, tint.duration, [this](float t) { ApplyTint(t); });
    _tintTween->SetEase(tint.ease);
}

void SawMaterialSetter::Update() {
    Step(GetApplication().GetTime().DeltaTime());
}

void SawMaterialSetter::Step(float dt) {
    // The tween forgets itself when complete: nothing is written once it is done.
    if (_tintTween) _tintTween->Advance(dt);
}

void SawMaterialSetter::ApplyTint(float t) {
    _sawMaterial->SetColor("_Color1", glm::mix(_colorFrom, _colorTo, t));
    _sawMaterial->SetFloat("_Emission", glm::mix(_emissionFrom, _emissionTo, t));
}

// The tween and the subscriptions call back into this component, so both must end with it.
void SawMaterialSetter::OnDestroy() {
    if (_tintTween) _tintTween->Kill();
    _disposables.Dispose();
}

}  // namespace game
