#pragma once
// A boost pick-up as the booster popup sees it: the hero's entering and leaving fired by hand,
// takes counted and announced.

#include "hero/boosts/IBoosterFacade.h"

#include "engine/rx/ReactiveCommand.h"

namespace game::testing {

class FakeBoosterFacade final : public IBoosterFacade {
public:
    EBoost Type() const override { return type; }
    bool IsActive() const override { return active; }
    engine::rx::Observable<IBoosterFacade*> OnInteract() const override { return interact; }
    engine::rx::Observable<engine::rx::Unit> OnBlur() const override { return blur; }
    engine::rx::Observable<EBoost> OnTake() const override { return take; }
    void ShowBooster(const glm::vec3&, EBoost shown) override { type = shown; }
    void Hide() override { active = false; }
    void Take() override {
        ++takes;
        take.Execute(type);
    }

    // The hero walks onto the pick-up.
    void Enter() { interact.Execute(this); }

    EBoost type = EBoost::BladeSize;
    bool active = true;
    int takes = 0;
    engine::rx::ReactiveCommand<IBoosterFacade*> interact;
    engine::rx::ReactiveCommand<engine::rx::Unit> blur;
    engine::rx::ReactiveCommand<EBoost> take;
};

}  // namespace game::testing
