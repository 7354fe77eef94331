#pragma once
// The HUD's wallets as their controller sees them: the two counters and the coin flights that
// credit them as the coins land.

#include <cstdint>
#include <functional>

namespace game {

class IHudCurrencyView {
public:
    virtual ~IHudCurrencyView() = default;

    virtual void SetSoftCurrencyAmount(std::int64_t amount) = 0;
    virtual void SetHardCurrencyAmount(int amount) = 0;
    // A coin flight that splits `total` over `coins` coins; perCoin gets each coin's share.
    virtual void PlaySoftCurrencyReward(int coins, int total, std::function<void(int)> perCoin,
                                        std::function<void()> end) = 0;
    // A gem flight worth `amount`: one gem a coin up to the effect's cap, above it the cap's
    // coins carry shares that add up to `amount`.
    virtual void PlayHardCurrencyReward(int amount, std::function<void(int)> perCoin, std::function<void()> end) = 0;
};

}  // namespace game
