#pragma once
// The wallet as the farm uses it: soft currency credited and spent with a record of each, building
// locks by hand, skins ignored, hard currency refused.

#include "core/controller/IGameController.h"

#include <map>
#include <vector>

namespace game::testing {

class FakeGameController final : public IGameController {
public:
    bool IsBuildingLocked(EBuilding type) const override { return locked.count(type) > 0; }
    bool IsBuildingLocked(EBuilding type, int& levelRequired) const override {
        levelRequired = 0;
        return IsBuildingLocked(type);
    }
    void AddSoftCcy(int addon, bool dontSave = false) override {
        soft += addon;
        credits.push_back(addon);
        if (!dontSave) ++saves;
    }
    void AddHardCcy(int) override {}
    bool TrySpendHardCcy(int) override { return false; }
    bool TrySpendHardCcy(int, bool) override { return false; }
    bool TrySpendSoftCcy(int amount) override {
        if (amount < 0 || soft < amount) return false;
        soft -= amount;
        spends.push_back(amount);
        return true;
    }
    void PurchaseSkin(ESkin) override {}
    void BorrowSkin(ESkin) override {}
    void ReturnSkin() override {}
    void SetUsedSkin(ESkin) override {}

    std::map<EBuilding, bool> locked;
    long long soft = 0;
    int saves = 0;
    std::vector<int> credits;
    std::vector<int> spends;
};

}  // namespace game::testing
