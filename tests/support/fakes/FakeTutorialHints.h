#pragma once
// The hints controller as the tutorial rules see it: every wish kept, every switch recorded in
// order, refreshes counted; nothing is shown.

#include "ui/tutorial/ITutorialHintsController.h"

#include <map>
#include <utility>
#include <vector>

namespace game::testing {

class FakeTutorialHints final : public ITutorialHintsController {
public:
    bool IsActive(ETutorialHint hint) const override {
        auto it = wishes.find(hint);
        return it != wishes.end() && it->second;
    }
    void SetActive(ETutorialHint hint, bool on) override {
        SetActiveDontRefresh(hint, on);
        RefreshHints();
    }
    void SetActiveDontRefresh(ETutorialHint hint, bool on) override {
        wishes[hint] = on;
        calls.emplace_back(hint, on);
    }
    void RefreshHints() override { ++refreshes; }

    std::map<ETutorialHint, bool> wishes;
    std::vector<std::pair<ETutorialHint, bool>> calls;
    int refreshes = 0;
};

}  // namespace game::testing
