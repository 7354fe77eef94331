#pragma once
// A carried hay stack (the hero's trunk, the trolley's load) as other parts see it.

#include "core/config/EGrass.h"
#include "engine/tween/Callback.h"

#include <glm/vec3.hpp>

#include <functional>

namespace game {

class Hay;

class IHayStackFacade {
public:
    virtual ~IHayStackFacade() = default;

    virtual glm::vec3 HayUnloadPos() const = 0;
    virtual glm::vec3 HayStackTopPosition() const = 0;
    virtual int Total() const = 0;
    virtual void Push(Hay& hay, engine::tween::Callback<void()> done) = 0;
    virtual Hay* Pop(EGrass& type) = 0;
    virtual void AddCollected(int delta) = 0;
    virtual void SilentPush(Hay& hay) = 0;
    virtual void AddSkipedHay(EGrass type) = 0;
    virtual void ResetHayStack() = 0;
    virtual void SetFullState(bool full) = 0;
    virtual void SetInfiniteState(bool infinite) = 0;
};

}  // namespace game
