#include "ui/tutorial/ZoneControllHint.h"

#include "engine/physics/Collider.h"

namespace game {

// The flag is not kept: the hint only acts on its way on.
void ZoneControllHint::SetActive(bool on) {
    if (!on || _action == EZoneControllAction::None) return;
    if (engine::Collider* zone = _zone.Get()) zone->SetEnabled(_action == EZoneControllAction::Enable);
}

}  // namespace game
