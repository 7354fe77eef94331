#pragma once
// The hero's trunk as the farm's unload building sees it: the hay it carries, taking pieces out,
// and where coin labels rise over the hero. Haptics listen to its unloads, boosts make it endless
// and cheats fill it. The hero's facade implements it.

#include "core/config/EGrass.h"

#include "engine/rx/Observable.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/rx/Unit.h"

#include <glm/vec3.hpp>

namespace game {

class Hay;

class IHeroTrunk {
public:
    virtual ~IHeroTrunk() = default;

    // --- The hay carried
    // Hay pieces in the trunk (flying ones not counted).
    virtual const engine::rx::ReadOnlyReactiveProperty<int>& Resource() const = 0;
    // Where an unloaded piece starts its flight.
    virtual glm::vec3 HayUnloadPos() const = 0;
    // Fires once per piece taken out.
    virtual engine::rx::Observable<engine::rx::Unit> OnUnloadHay() const = 0;
    // True while the hero struggles against grass too hard for it.
    virtual const engine::rx::ReadOnlyReactiveProperty<bool>& IsStruggle() const = 0;

    // --- Filling and emptying
    virtual void AddHays(int count, bool forceIncreaseStackSize) = 0;
    // Pops the top piece and gives its grass in `type` (the piece may be null when the stack
    // holds no object for it); call only while Resource > 0.
    virtual Hay* UnloadHay(EGrass& type) = 0;
    virtual void SetInfiniteTrunkState(bool state) = 0;
    // Reports the current Resource again, so its fullness and displays are re-evaluated.
    virtual void RefreshResource() {}

    // --- Coin labels over the hero
    virtual glm::vec3 MoneyBillboardsSpawnPos() const = 0;
    virtual glm::vec3 MoneyBillboardsSpawnOffset() const = 0;
};

}  // namespace game
