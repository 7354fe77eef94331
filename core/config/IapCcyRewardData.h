#pragma once
// Currencies granted by a pack product.

namespace game {

struct IapCcyRewardData {
    int SoftAmount = 0;
    int HardAmount = 0;
};

}  // namespace game
