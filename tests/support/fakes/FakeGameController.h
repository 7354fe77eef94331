#pragma once
// The wallet as the farm uses it: soft currency credited and spent with a record of each, building
// locks by hand, skins ignored, hard currency spent only from what a test puts in `hard`.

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
    void AddHardCcy(int addon) override { hard += addon; }
    bool TrySpendHardCcy(int amount) override {
        if (amount <= 0 || hard < amount) return false;
        hard -= amount;
        return true;
    }
    bool TrySpendHardCcy(int amount, bool) override { return TrySpendHardCcy(amount); }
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
    long long hard = 0;
    int saves = 0;
    std::vector<int> credits;
    std::vector<int> spends;
};

}  // namespace game::testing
