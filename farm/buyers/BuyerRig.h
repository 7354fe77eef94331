#pragma once
// Poses a low-poly walker from its animator: legs and arms swing with the walk's phase and speed
// rate, and the "Push" state holds the arms out in front.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Animator;
}

namespace game {

class BuyerRig : public engine::Component {
public:
    struct Parts {
        engine::Ref<engine::Transform> leftLeg, rightLeg, leftArm, rightArm;
    };
    BuyerRig(engine::Animator* animator, Parts parts) : _animator(animator), _parts(parts) {}

protected:
    void LateUpdate() override;

private:
    engine::Animator* _animator;
    Parts _parts;
};

}  // namespace game
