/*
 * Tests write to the public members, and the interface getters hand those same members to the code
 * under test. Nothing is linked behind the scenes: ApplyBoost only records its arguments, so it
 * raises no event and leaves timers, states and endless alone. A test that needs those effects
 * must execute the command or set the values itself.
 */
#pragma once
// The boosts manager and the pick-up spawner as the interface sees them: commands to raise their
// events, the boosts applied, and the timers and states a test fills in.

#include "hero/boosts/IBoosterSpawner.h"
#include "hero/boosts/IBoostsManager.h"

#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace game::testing {

class FakeBoostsManager : public IBoostsManager {
public:
    engine::rx::Observable<EBoost> OnBoostApply() const override { return apply; }
    engine::rx::Observable<EBoost> OnBoostCansel() const override { return cansel; }
    engine::rx::Observable<engine::rx::Unit> OnBoostRecharge() const override { return recharge; }
    void ApplyBoost(EBoost type, bool withoutFx) override { applied.push_back({type, withoutFx}); }
    void CanselBoost(EBoost) override {}
    bool IsEndless(EBoost type) const override { return endless.count(type) > 0; }
    const std::map<EBoost, engine::rx::ReactiveProperty<float>>& Timers() const override { return timers; }
    const std::map<EBoost, engine::rx::ReactiveProperty<bool>>& States() const override { return states; }

    std::vector<std::pair<EBoost, bool>> applied;
    std::set<EBoost> endless;
    engine::rx::ReactiveCommand<EBoost> apply;
    engine::rx::ReactiveCommand<EBoost> cansel;
    engine::rx::ReactiveCommand<engine::rx::Unit> recharge;
    // Both maps start empty, so a test must add an entry for each boost that the code under test
    // will look up.
    std::map<EBoost, engine::rx::ReactiveProperty<float>> timers;
    std::map<EBoost, engine::rx::ReactiveProperty<bool>> states;
};

class FakeBoosterSpawner final : public IBoosterSpawner {
public:
    IBoosterFacade* Booster() const override { return booster; }
    engine::rx::Observable<EBoost> OnDespawn() const override { return despawn; }

    // Not owned, and null until a test sets it; the test must keep the pick-up alive while it is
    // in use.
    IBoosterFacade* booster = nullptr;
    engine::rx::ReactiveCommand<EBoost> despawn;
};

}  // namespace game::testing
