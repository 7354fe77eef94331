/*
 * Exposes the hero's state as plain fields and reactive properties that tests write and the code
 * under test observes. Calls coming the other way are recorded without feeding back: loading or
 * adding hay leaves the total, the resource and the full flag as they were. The max damage state
 * is the exception, since its setter updates the property that observers watch.
 */
#pragma once
// A hand-driven IHeroController for the hero's views, effects and facade: its states are set by
// hand, and what it is handed is kept.

#include "hero/control/IHeroController.h"

#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"

#include <vector>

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
    std::vector<Hay*> loaded;
    int added = 0;
    int unloads = 0;
    EGrass unloadType = EGrass::None;

    int GrassForce() const override { return grassForce; }
    int Total() const override { return total; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsStruggle() const override { return isStruggle; }
    const engine::rx::ReadOnlyReactiveProperty<int>& Resource() const override { return resource; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsFull() const override { return isFull; }
    engine::rx::Observable<engine::rx::Unit> OnUnloadHay() const override { return onUnloadHay.AsObservable(); }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsMaxDamage() const override { return isMaxDamage; }
    void LoadHay(Hay& hay) override { loaded.push_back(&hay); }
    void AddHays(int count, bool) override { added += count; }
    // Reports the preset type and counts the call, but returns no hay object. The unload event is
    // not fired here; a test executes it separately.
    Hay* UnloadHay(EGrass& type) override {
        type = unloadType;
        ++unloads;
        return nullptr;
    }
    void SetMaxDamageState(bool toPlay) override { isMaxDamage.SetValue(toPlay); }
};

}  // namespace game::testing
