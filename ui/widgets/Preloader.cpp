/*
 * Turns the object with a single coroutine. The lifecycle hooks all go through SetPreloaderActive,
 * which stops the old routine before it starts another, so two never turn the object at once.
 */
#include "ui/widgets/Preloader.h"

#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void Preloader::Start() {
    SetPreloaderActive(_rotateOnStart);
}

void Preloader::OnEnable() {
    SetPreloaderActive(_rotateOnStart);
}

void Preloader::OnDisable() {
    SetPreloaderActive(false);
}

void Preloader::OnDestroy() {
    SetPreloaderActive(false);
}

void Preloader::SetPreloaderActive(bool state) {
    _routine.Stop();
    _rotating = false;
    if (!state) return;
    _rotating = true;
    _routine = StartRoutine(Rotate(this));
}

// The routine belongs to this component, so it cannot outlive it.
engine::Routine Preloader::Rotate(Preloader* self) {
    for (;;) {
        engine::Transform& t = self->GetTransform();
        // The step multiplies onto the current rotation, so at 45 degrees eight ticks make a full
        // turn.
        t.SetLocalRotation(t.LocalRotation() *
                           glm::angleAxis(glm::radians(static_cast<float>(self->_angleByTick)), glm::vec3(0, 0, 1)));
        co_await engine::WaitForSeconds(self->_tickDuration);
    }
}

}  // namespace game
