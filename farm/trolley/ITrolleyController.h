#pragma once
// The trolley's run along its tracks: sent at a speed, it mows along the island track, crosses at
// the junction onto the platform track and stops near its end, reporting the hay it carries.

#include "core/config/EGrass.h"

#include "engine/rx/Observable.h"

#include <functional>

namespace game {

class Hay;

class ITrolleyController {
public:
    virtual ~ITrolleyController() = default;
    // The run ended by the unload building, with the hay on board.
    virtual engine::rx::Observable<int> OnFinish() const = 0;
    virtual void StartMove(float speed) = 0;
    // Back on the island track at the start, empty; `onReady` once it has grown back in.
    virtual void TrolleyReset(std::function<void()> onReady) = 0;
    virtual void AddHay(Hay& hay) = 0;
    virtual void AddHay() = 0;
    virtual void AddHay(EGrass type) = 0;
};

}  // namespace game
