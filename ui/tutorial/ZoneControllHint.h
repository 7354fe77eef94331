#pragma once
// Switches a zone's collider when its hint comes on: enables it or disables it, once and for good.
// Turning the hint off changes nothing.

#include "engine/core/Ref.h"
#include "ui/tutorial/TutorialHintBase.h"

#include <cstdint>

namespace engine {
class Collider;
}

namespace game {

enum class EZoneControllAction : int32_t { None = 0, Disable = 1, Enable = 2 };

class ZoneControllHint final : public TutorialHintBase {
public:
    ZoneControllHint(ETutorialHint type, engine::Collider* zone, EZoneControllAction action)
        : TutorialHintBase(type), _zone(zone), _action(action) {}

    void SetActive(bool on) override;

private:
    engine::Ref<engine::Collider> _zone;
    EZoneControllAction _action;
};

}  // namespace game
