#pragma once
// Hand-driven collaborators of the hero's services: the island hub, the avatar and the effects.

#include "core/config/LevelGenConfig.h"
#include "hero/avatars/IHeroAvatar.h"
#include "hero/fx/IHeroBoostFx.h"
#include "hero/fx/IHeroCommonFx.h"
#include "world/hub/IIslandProxy.h"

#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

#include <map>
#include <string>
#include <vector>

namespace game::testing {

class FakeIslandProxy : public IIslandProxy {
public:
    engine::rx::ReactiveProperty<int> erasedTotal{0};
    engine::rx::Subject<ErasedTexel> erasedOne;
    // The type is written with its namespace because the LevelGenConfig() method below hides the
    // plain name inside this class.
    game::LevelGenConfig level;
    bool hasLevel = true;

    const engine::rx::ReadOnlyReactiveProperty<int>& ErasedTotal() const override { return erasedTotal; }
    engine::rx::Observable<ErasedTexel> ErasedOne() const override { return erasedOne.AsObservable(); }
    // Clearing hasLevel makes this return null, which lets a test run the case of an island with
    // no level config.
    const game::LevelGenConfig* LevelGenConfig() const override { return hasLevel ? &level : nullptr; }
    IGrassMap* GrassMap() const override { return nullptr; }
    ITrolleyBuilding* TrolleyBuilding() const override { return nullptr; }
    void AddBendCircleEraser(GrassEraserRef) override {}
    void RemoveBendCircleEraser(GrassEraserRef) override {}
    void AddCircleEraser(GrassEraserRef) override {}
    void RemoveCircleEraser(GrassEraserRef) override {}

    // Sends one texel of the given type, at cell (0, 0), to the current subscribers. It leaves
    // erasedTotal alone, so a test that needs the total to move sets it separately.
    void Erase(EGrass type) { erasedOne.OnNext(ErasedTexel{{0, 0}, type}); }
};

class FakeHeroAvatar : public IHeroAvatar {
public:
    engine::rx::Subject<Hay*> hayCollected;
    std::map<EAvatar, glm::vec3> boostPoints;
    float radius = 1.0f;
    bool force = false;

    engine::rx::Observable<Hay*> OnHayCollected() const override { return hayCollected.AsObservable(); }
    glm::vec3 MoneyBillboardsSpawnPos() const override { return {}; }
    glm::vec3 MoneyBillboardsSpawnOffset() const override { return {}; }
    float HayTriggerRadius() const override { return radius; }
    bool ForceCollectState() const override { return force; }
    void SetHayTriggerRadius(float value) override { radius = value; }
    void SetForceCollectState(bool state) override { force = state; }
    // An avatar without an entry gives nullopt, not a zero offset. Using find keeps the lookup
    // const and adds no entry.
    std::optional<glm::vec3> GetBoostEffectOffset(EAvatar avatar) const override {
        auto it = boostPoints.find(avatar);
        return it == boostPoints.end() ? std::nullopt : std::optional<glm::vec3>(it->second);
    }
    // Smoke shares the boost points, so one map entry answers both queries with the same offset.
    std::optional<glm::vec3> GetSmokeEffectOffset(EAvatar avatar) const override {
        return GetBoostEffectOffset(avatar);
    }
    IFarmerBackpack* GetFarmerBackpack() const override { return nullptr; }
    IFarmerMoneyLoader* GetFarmerMoneyLoader() const override { return nullptr; }
};

class FakeBoostFx : public IHeroBoostFx {
public:
    std::vector<std::string> calls;
    glm::vec3 offset{0.0f};
    void Play(EBoost) override { calls.push_back("Play"); }
    // Starting through PlayStop logs the same "Play" as Play() does, and the boost type is
    // dropped.
    void PlayStop(bool toPlay, EBoost) override { calls.push_back(toPlay ? "Play" : "Stop"); }
    void SetOffset(const glm::vec3& p) override {
        offset = p;
        // Logged beside the play calls, so a test can check that the offset was set before the
        // effect started.
        calls.push_back("SetOffset");
    }
    void PauseAll() override { calls.push_back("PauseAll"); }
    void UnpauseAll() override { calls.push_back("UnpauseAll"); }
};

class FakeCommonFx : public IHeroCommonFx {
public:
    int nextUpgrades = 0;
    void PlayNextUpgrade() override { ++nextUpgrades; }
};

}  // namespace game::testing
