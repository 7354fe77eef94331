#include "ui/effects/RewardBillboard.h"

#include "engine/core/Transform.h"

#include <charconv>

namespace game {

void RewardBillboard::Pool::Reinitialize(RewardBillboard& label, glm::vec3 position, int value) {
    label.GetTransform().SetPosition(position);
    label.SetValue(value);
    label.SetAlpha(1.0f);
}

void RewardBillboard::SetValue(int value) {
    // "+{0}$" written into the label's own text: a pooled billboard shown again allocates nothing.
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    _text.assign("+");
    _text.append(digits, static_cast<std::size_t>(end - digits));
    _text += '$';
}

}  // namespace game
