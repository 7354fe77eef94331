#pragma once
// Keeps the value of every coin label shown.

#include "farm/money/IUiGetRewardEffect.h"

#include <vector>

namespace game::testing {

class FakeRewardEffect final : public IUiGetRewardEffect {
public:
    void TweenBillboard(int value, glm::vec3, glm::vec3) override { labels.push_back(value); }
    std::vector<int> labels;
};

}  // namespace game::testing
