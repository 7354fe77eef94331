#pragma once
// The hay trolley as its station sees it: where hay lands on it, the run along its tracks, the
// hay on board, and its look and eraser.

#include "core/config/EGrass.h"

#include "engine/rx/Observable.h"

#include <glm/vec3.hpp>

#include <functional>

namespace game {

class Hay;

class ITrolleyFacade {
public:
    virtual ~ITrolleyFacade() = default;
    virtual glm::vec3 HayLoadPos() const = 0;
    virtual glm::vec3 HayStackTopPosition() const = 0;
    // The run ended by the unload building, with the hay on board.
    virtual engine::rx::Observable<int> OnFinish() const = 0;
    virtual void StartMove() = 0;
    virtual void TrolleyReset(std::function<void()> onReady) = 0;
    virtual void AddHay(Hay& hay) = 0;
    virtual void AddHay() = 0;
    virtual void AddHay(EGrass type) = 0;
    // The taken trolley's look instead of the idle one.
    virtual void SetUnlocked() = 0;
    virtual int GetTrolleyCapacity() const = 0;
    // Mows while it runs.
    virtual void SetEraserAcrive(bool state) = 0;
};

}  // namespace game
