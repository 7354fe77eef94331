#pragma once
// A hand-driven IHeroController for the hero's views and effects.

#include "hero/control/IHeroController.h"

#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"

namespace game::testing {

class FakeHeroController : public IHeroController {
public:
    int grassForce = 0;
    int total = 0;
    engine::rx::ReactiveProperty<bool> isStruggle{false};
    engine::rx::ReactiveProperty<int> resource{0};
    engine::rx::ReactiveProperty<bool> isFull{false};
    engine::rx::ReactiveCommand<> onUnloadHay;
    engine::rx::ReactiveProperty<bool> isMaxDamage{false};

    int GrassForce() const override { return grassForce; }
    int Total() const override { return total; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsStruggle() const override { return isStruggle; }
    const engine::rx::ReadOnlyReactiveProperty<int>& Resource() const override { return resource; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsFull() const override { return isFull; }
    engine::rx::Observable<engine::rx::Unit> OnUnloadHay() const override { return onUnloadHay.AsObservable(); }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsMaxDamage() const override { return isMaxDamage; }
    void LoadHay(Hay&) override {}
    void AddHays(int, bool) override {}
    Hay* UnloadHay(EGrass&) override { return nullptr; }
    void SetMaxDamageState(bool toPlay) override { isMaxDamage.SetValue(toPlay); }
};

}  // namespace game::testing
