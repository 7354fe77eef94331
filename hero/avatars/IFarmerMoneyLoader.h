#pragma once
// Flies the market's money packs to the farmer; the market's callback counts each pack.

#include <functional>

namespace game {

class Money;

class IFarmerMoneyLoader {
public:
    virtual ~IFarmerMoneyLoader() = default;

    // The pack flies to the farmer's money point; `callback` (required) runs on arrival.
    virtual void LoadMoneyVisual(Money& money, std::function<void()> callback) = 0;
};

}  // namespace game
