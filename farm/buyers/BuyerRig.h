#pragma once
// Poses a low-poly walker (a buyer or an employee) from its animator: legs and arms swing with the walk's phase and
// speed rate, and the "Push" state holds the arms out in front.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <string>

namespace engine {
class Animator;
}

namespace game {

class BuyerRig : public engine::Component {
public:
    struct Parts {
        engine::Ref<engine::Transform> leftLeg, rightLeg, leftArm, rightArm;
    };
    // The swing follows `rateParameter` x `rateScale`, clamped to 1 (the walk's speed rate for
    // buyers, an employee's speed for employees).
    BuyerRig(engine::Animator* animator, Parts parts, std::string rateParameter = "SpeedRate", float rateScale = 1.0f)
        : _animator(animator), _parts(parts), _rateParameter(std::move(rateParameter)), _rateScale(rateScale) {}

protected:
    void LateUpdate() override;

private:
    engine::Animator* _animator;
    Parts _parts;
    std::string _rateParameter;
    float _rateScale;
};

}  // namespace game
