#pragma once
// The hero's state as its own components see it: hay in the trunk (counted and in flight), the
// grass force against the cutting power, and the struggle and max-damage states. Other
// subsystems reach it only through the hero's facade.

#include "core/config/EGrass.h"

#include "engine/rx/Observable.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/rx/Unit.h"

namespace game {

class Hay;

class IHeroController {
public:
    virtual ~IHeroController() = default;

    virtual int GrassForce() const = 0;
    // Resource plus the pieces flying toward the stack.
    virtual int Total() const = 0;
    virtual const engine::rx::ReadOnlyReactiveProperty<bool>& IsStruggle() const = 0;
    virtual const engine::rx::ReadOnlyReactiveProperty<int>& Resource() const = 0;
    virtual const engine::rx::ReadOnlyReactiveProperty<bool>& IsFull() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnUnloadHay() const = 0;
    virtual const engine::rx::ReadOnlyReactiveProperty<bool>& IsMaxDamage() const = 0;

    // Two-step loading: reserved now, counted when the stack says the piece landed.
    virtual void LoadHay(Hay& hay) = 0;
    virtual void AddHays(int count, bool forceIncreaseStackSize) = 0;
    // Pops the top piece; call only while Resource > 0.
    virtual Hay* UnloadHay(EGrass& type) = 0;
    virtual void SetMaxDamageState(bool toPlay) = 0;
    // Reports the current Resource again (forced), so the trunk's fullness is re-evaluated.
    virtual void RefreshResource() {}
};

}  // namespace game
