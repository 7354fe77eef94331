#pragma once
// Counts of a carried hay stack (landed and in flight), the grass type of each landed hay in
// loading order, and the loads and unloads that drive its current view.

#include "core/config/EGrass.h"
#include "engine/tween/Callback.h"

#include <glm/vec3.hpp>

#include <functional>

namespace game {

class Hay;

class IHayStackController {
public:
    virtual ~IHayStackController() = default;

    virtual glm::vec3 HayUnloadPos() const = 0;
    virtual glm::vec3 HayStackTopPosition() const = 0;
    virtual int Total() const = 0;
    // Animated load: the hay flies to slot Total and counts once it lands.
    virtual void Push(Hay& hay, engine::tween::Callback<void()> done) = 0;
    // Placed at once (SilentPush) / counted and coloured without a piece (AddSkipedHay).
    virtual void Push(Hay& hay) = 0;
    virtual void Push(EGrass type) = 0;
    // The top hay, last in first out: its piece (or null) and its type (None when none left).
    virtual Hay* Pop(EGrass& type) = 0;
    virtual void AddCollected(int delta) = 0;
    virtual void ResetHayStack() = 0;
};

}  // namespace game
