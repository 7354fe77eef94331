#pragma once
// One level of an upgrade: its base price (before the remote multiplier) and its effect value
// (a count, a rate in hundredths or a capacity, as the reader defines).

namespace game {

struct UpgradeData {
    int Price = 0;
    int Value = 0;
};

}  // namespace game
