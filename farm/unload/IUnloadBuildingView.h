#pragma once
// The unload building's visible parts: the boiler the hay jumps into, the press's conveyor and
// counter, and the consume effect.

#include "engine/rx/ReactiveCommand.h"
#include "engine/tween/Callback.h"

#include <functional>

namespace engine {
class Transform;
}

namespace game {

class Hay;

class IUnloadBuildingView {
public:
    virtual ~IUnloadBuildingView() = default;

    // Fires once the conveyor animation exists (the press replays its state then).
    virtual engine::rx::ReactiveCommand<>& OnLoaded() = 0;
    virtual engine::Transform& StartProducePoint() const = 0;
    virtual engine::Transform& FinishProducePoint() const = 0;
    // Jumps the piece into the boiler, already `playForwardTime` seconds into its jump; `landed`
    // gets the piece at the end.
    virtual void TweenHay(Hay& hay, float playForwardTime, engine::tween::Callback<void(Hay&)> landed) = 0;
    virtual void PlayConsumeFx() = 0;
    virtual void SetSupposedHayAmount(int amount) = 0;
    virtual void SetCounterActive(bool active) = 0;
    virtual void PlayProduceAnimation(bool play) = 0;
};

}  // namespace game
