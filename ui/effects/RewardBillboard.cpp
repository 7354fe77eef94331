#include "ui/effects/RewardBillboard.h"

#include "engine/core/Transform.h"
#include "engine/text/text_format.h"

namespace game {

void RewardBillboard::Pool::Reinitialize(RewardBillboard& label, glm::vec3 position, int value) {
    label.GetTransform().SetPosition(position);
    label.SetValue(value);
    label.SetAlpha(1.0f);
}

void RewardBillboard::SetValue(int value) {
    _text = engine::Format("+{0}$", value);
}

}  // namespace game
