#pragma once
// The product catalogue as the level flow sees it: the one-time choice of the price table.

namespace game {

class IIapFacade {
public:
    virtual ~IIapFacade() = default;

    // The first call picks the new price table when the remote value "IapPricesAB" is "New"
    // (any letter case), the old one otherwise; later calls do nothing.
    virtual void SelectPricesAB() = 0;
};

}  // namespace game
