#pragma once
// Floating "+{0}$" labels over the world: the unload building and the market show what a payout
// was worth. A label is pooled, rises, fades and goes back to its pool on its own.

#include <glm/vec3.hpp>

namespace game {

class IUiGetRewardEffect {
public:
    virtual ~IUiGetRewardEffect() = default;

    // Shows `value` at `position` plus a random point of the unit ball scaled per axis by `offset`.
    virtual void TweenBillboard(int value, glm::vec3 position, glm::vec3 offset) = 0;
};

}  // namespace game
