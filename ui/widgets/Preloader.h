#pragma once
// A rotating loading indicator: while active it turns its object about its own z axis by a
// fixed step every tick of game time. Disabling stops it at its current angle; enabling again
// resumes from there.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

namespace game {

class Preloader : public engine::Component {
public:
    explicit Preloader(int angleByTick = 45, float tickDuration = 0.1f, bool rotateOnStart = false)
        : _angleByTick(angleByTick), _tickDuration(tickDuration), _rotateOnStart(rotateOnStart) {}

    // Stops a running rotation; with true, starts a new one.
    void SetPreloaderActive(bool state);
    bool IsRotating() const { return _rotating; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static engine::Routine Rotate(Preloader* self);

    int _angleByTick;     // degrees
    float _tickDuration;  // seconds of game time
    bool _rotateOnStart;
    bool _rotating = false;
    engine::RoutineHandle _routine;
};

}  // namespace game
