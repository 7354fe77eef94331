#pragma once
// The wallet and the skin keeper: coins and gems in and out, skins bought, lent and returned,
// and whether a building is still locked by the player's progress.

#include "core/config/EBuilding.h"
#include "core/config/ESkin.h"

namespace game {

class IGameController {
public:
    virtual ~IGameController() = default;

    // --- Progress
    virtual bool IsBuildingLocked(EBuilding type) const = 0;
    // `levelRequired` is the building's unlock level, 0 when it has none.
    virtual bool IsBuildingLocked(EBuilding type, int& levelRequired) const = 0;

    // --- Wallet. Adds accept any sign; spends never take a balance below zero and refuse a
    // negative amount.
    virtual void AddSoftCcy(int addon, bool dontSave = false) = 0;
    virtual void AddHardCcy(int addon) = 0;
    virtual bool TrySpendHardCcy(int amount) = 0;
    virtual bool TrySpendHardCcy(int amount, bool withSaving) = 0;
    virtual bool TrySpendSoftCcy(int amount) = 0;

    // --- Skins
    virtual void PurchaseSkin(ESkin type) = 0;
    virtual void BorrowSkin(ESkin type) = 0;
    virtual void ReturnSkin() = 0;
    virtual void SetUsedSkin(ESkin type) = 0;
};

}  // namespace game
