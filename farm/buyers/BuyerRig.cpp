/*
 * Turns the animator's phase, rate and "Push" weight into leg and arm pitch each frame, after
 * clamping the rate to 0..1 so a swing stays within 35 degrees.
 */
#include "farm/buyers/BuyerRig.h"

#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

void Pitch(const engine::Ref<engine::Transform>& part, float degrees) {
    if (engine::Transform* t = part.Get()) t->SetLocalEulerAngles({degrees, 0, 0});
}

}  // namespace

void BuyerRig::LateUpdate() {
    if (!_animator || !_animator->IsInitialized()) return;
    const float rate = std::clamp(_animator->GetFloat(_rateParameter) * _rateScale, 0.0f, 1.0f);
    const float push = _animator->HasState("Push") ? _animator->Weight("Push") : 0.0f;
    const float phase = _animator->Phase(_animator->CurrentState());
    const float swing = std::sin(phase * 9.0f) * 35.0f * rate;
    Pitch(_parts.leftLeg, swing);
    Pitch(_parts.rightLeg, -swing);
    // Push blends the swing out: with swing 20 and push 0.5 this arm gets -10 - 37.5 = -47.5 and
    // the right one -27.5.
    Pitch(_parts.leftArm, -swing * (1.0f - push) - 75.0f * push);
    Pitch(_parts.rightArm, swing * (1.0f - push) - 75.0f * push);
}

}  // namespace game
