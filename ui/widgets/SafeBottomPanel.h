#pragma once
// A bottom panel that grows by the screen's bottom inset when it starts: its height gains the
// canvas height times the safe area's bottom edge over the screen height.

#include "engine/core/Component.h"

namespace game {

class SafeBottomPanel : public engine::Component {
protected:
    void Start() override;
};

}  // namespace game
