/*
 * Reads and sets the collider's radius, giving 0 or doing nothing without one, and picks which of
 * the hay's own checks decides collection.
 */
#include "hero/control/HeroHayTrigger.h"

#include "world/hay/Hay.h"

#include "engine/physics/SphereCollider.h"

namespace game {

float HeroHayTrigger::TriggerRadius() const {
    return _collider ? _collider->Radius() : 0.0f;
}

void HeroHayTrigger::SetTriggerRadius(float value) {
    if (_collider) _collider->SetRadius(value);
}

bool HeroHayTrigger::CanCollectHay(const Hay& hay) const {
    return _forceCollectState ? hay.CanBeForcedCollected() : hay.CanBeCollected();
}

}  // namespace game
