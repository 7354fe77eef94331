#pragma once
// The island's trolley station as the trolley popup sees it: the hero's entering and leaving
// fired by hand, and what the popup asks of the station kept in order ("active", "bought free").

#include "world/hub/ITrolleyBuilding.h"

#include "engine/rx/ReactiveCommand.h"

#include <string>
#include <vector>

namespace game::testing {

class FakeTrolleyBuilding final : public ITrolleyBuilding {
public:
    engine::rx::Observable<bool> OnHeroInteract() const override { return interact; }
    engine::rx::Observable<engine::rx::Unit> OnUploadEnd() const override { return uploadEnd; }
    engine::rx::Observable<engine::rx::Unit> OnTrolleyLoaded() const override { return loaded; }
    engine::rx::Observable<engine::rx::Unit> OnTrolleyReset() const override { return reset; }
    engine::rx::Observable<bool> OnBought() const override { return bought; }
    void SetActive(bool state) override { calls.push_back(state ? "active" : "inactive"); }
    void SetRewardMultiplier(float value) override { multiplier = value; }
    void ResetRewardMultiplier() override { multiplier = 1.0f; }
    void BoughtHandler(bool isFree) override {
        calls.push_back(isFree ? "bought free" : "bought paid");
        bought.Execute(isFree);
    }
    bool IsPointInsideZone(glm::vec2) const override { return inside; }
    bool IsPointInsideZone(glm::vec2, float) const override { return inside; }
    bool IsInitialized() const override { return true; }

    engine::rx::ReactiveCommand<bool> interact;
    engine::rx::ReactiveCommand<engine::rx::Unit> uploadEnd;
    engine::rx::ReactiveCommand<engine::rx::Unit> loaded;
    engine::rx::ReactiveCommand<engine::rx::Unit> reset;
    engine::rx::ReactiveCommand<bool> bought;
    std::vector<std::string> calls;
    float multiplier = 1.0f;
    bool inside = false;
};

}  // namespace game::testing
