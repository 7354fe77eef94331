/*
 * Keeps the pivot at the configured forward offset and, while the struggle flag is on, moves it
 * around the position saved when the shake began. Begin places the pivot and subscribes; Step then
 * writes a new offset each frame. Construct must run before Begin, since a missing config or
 * controller is simply skipped there.
 */
#include "hero/control/HeroPivotSetter.h"

#include "core/config/HeroConfig.h"
#include "hero/control/IHeroController.h"

#include "engine/core/Application.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace game {

void HeroPivotSetter::Construct(std::shared_ptr<IHeroController> heroController,
                                std::shared_ptr<HeroConfig> heroConfig) {
    _heroController = std::move(heroController);
    _heroConfig = std::move(heroConfig);
}

void HeroPivotSetter::PlacePivot() {
    if (_pivot && _heroConfig) _pivot->SetLocalPosition(glm::vec3(0, 0, _heroConfig->PivotPosition));
}

void HeroPivotSetter::Begin() {
    // Placed before the struggle subscription, so the position a shake saves is the configured
    // one.
    PlacePivot();
    if (_heroConfig) _heroConfig->OnChanged.Subscribe([this] { PlacePivot(); }).AddTo(_disposables);
    if (!_heroController) return;
    _heroController->IsStruggle()
        .Subscribe([this](bool on) {
            if (on) {
                // Saved only when a shake begins; a repeated signal would otherwise save a jolted
                // position as the rest point.
                if (!_shaking && _pivot) _shakeStart = _pivot->LocalPosition();
                _shaking = true;
                _shakeTime = 0.0f;
            } else if (_shaking) {
                _shaking = false;  // rewind: back to where the shake began
                if (_pivot) _pivot->SetLocalPosition(_shakeStart);
            }
        })
        .AddTo(_disposables);
}

void HeroPivotSetter::Update() {
    Step(GetApplication().GetTime().DeltaTime());
}

void HeroPivotSetter::Step(float dt) {
    if (!_shaking || !_pivot || _shakeDuration <= 0.0f) return;
    // A looping shake: _shakeVibrato random jolts per loop within the strength, no fade-out.
    _shakeTime += dt;
    float loop = std::fmod(_shakeTime, _shakeDuration) / _shakeDuration;
    // Numbers the jolt within the loop: with duration 0.5 and vibrato 10, time 0.62 is 0.24 into
    // the second loop, so jolt 2. A vibrato below 1 counts as 1.
    int jolt = static_cast<int>(loop * static_cast<float>(std::max(_shakeVibrato, 1)));
    // The seed depends only on the jolt and loop numbers, so the offset holds still for the whole
    // jolt whatever the frame rate.
    unsigned s = _seed + static_cast<unsigned>(jolt) * 2654435761u + static_cast<unsigned>(_shakeTime / _shakeDuration);
    auto rnd = [&s] {
        s = s * 1664525u + 1013904223u;
        // The top 24 bits of a 32-bit value fit a float exactly and map to [-1, 1).
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    glm::vec3 offset(rnd() * _shakeStrength.x, rnd() * _shakeStrength.y, rnd() * _shakeStrength.z);
    _pivot->SetLocalPosition(_shakeStart + offset);
}

void HeroPivotSetter::OnDestroy() {
    _shaking = false;
    _disposables.Dispose();
}

}  // namespace game
