#pragma once
// The scene-context rows of the hero's classes, for the scene installers to call: the platform
// scene's hero facade, camera rig and haptics, and the main scene's joystick and its gate.
// The streams handed in stand in for services that are not bound (the upgrades, the navigator,
// the ads manager); a bound service wins. An empty stream delivers nothing.

#include "core/config/EScreen.h"

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace engine {
class CollisionMatrix;
}
namespace engine::di {
class Container;
}

namespace game {

class HeroBindings {
public:
    // Platform scene: the hero's roles (IHayCollector, IHeroPlacement, IHeroTrunk, IHeroFarmer,
    // IHeroBoosts, IHeroSkins) and ICameraController from the hierarchy, TapticController by
    // interfaces, ITaptic to TapticAndroid. `onBuyUpgrade` is the upgrades' purchase event.
    static void BindPlatform(engine::di::Container& c, engine::rx::Observable<engine::rx::Unit> onBuyUpgrade = {});
    // Main scene: the on-screen joystick from the hierarchy, JoystickController by interfaces.
    static void BindMain(engine::di::Container& c, engine::rx::Observable<EScreen> screen = {},
                         engine::rx::Observable<bool> adsPlaying = {});
    // Which physics layers touch: the hero's body never blocks hay in its jump, nor the props
    // meant to ignore the player.
    static void ApplyCollisionMatrix(engine::CollisionMatrix& matrix);
};

}  // namespace game
