#pragma once
// Soft currency paid for an island's second star, by the island's number within its world.

#include <vector>

namespace game {

struct SecondStarReward {
    std::vector<int> Coins;
};

}  // namespace game
