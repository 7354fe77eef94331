/*
 * Serves the avatar queries from public fields, so a test can set them directly or let the code
 * under test use the two setters. Those setters write the same fields the getters read, which
 * makes a change visible at once. Collected hay reaches subscribers only when a test emits on the
 * subject.
 */
#pragma once
// A hand-set IHeroAvatar for the hero's services: the gathering trigger, collected hay on
// demand, effect points per avatar, the coin label points and the farmer's backpack.

#include "hero/avatars/IHeroAvatar.h"

#include "engine/rx/Subject.h"

#include <map>

namespace game::testing {

class FakeHeroAvatar : public IHeroAvatar {
public:
    engine::rx::Subject<Hay*> hayCollected;
    std::map<EAvatar, glm::vec3> boostPoints;
    float radius = 1.0f;
    bool force = false;
    glm::vec3 moneyPos{0.0f};
    glm::vec3 moneyOffset{0.0f};
    // Borrowed, so whoever sets it must keep it alive; null means there is no backpack.
    IFarmerBackpack* backpack = nullptr;

    engine::rx::Observable<Hay*> OnHayCollected() const override { return hayCollected.AsObservable(); }
    glm::vec3 MoneyBillboardsSpawnPos() const override { return moneyPos; }
    glm::vec3 MoneyBillboardsSpawnOffset() const override { return moneyOffset; }
    float HayTriggerRadius() const override { return radius; }
    bool ForceCollectState() const override { return force; }
    void SetHayTriggerRadius(float value) override { radius = value; }
    void SetForceCollectState(bool state) override { force = state; }
    // An avatar without an entry gives an empty optional, which differs from a stored zero offset.
    std::optional<glm::vec3> GetBoostEffectOffset(EAvatar avatar) const override {
        auto it = boostPoints.find(avatar);
        return it == boostPoints.end() ? std::nullopt : std::optional<glm::vec3>(it->second);
    }
    std::optional<glm::vec3> GetSmokeEffectOffset(EAvatar avatar) const override {
        return GetBoostEffectOffset(avatar);
    }
    IFarmerBackpack* GetFarmerBackpack() const override { return backpack; }
    IFarmerMoneyLoader* GetFarmerMoneyLoader() const override { return nullptr; }
};

}  // namespace game::testing
