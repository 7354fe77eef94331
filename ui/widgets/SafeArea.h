#pragma once
// Fits a UI panel to the screen's safe area once, when it starts: its anchors become the safe
// area's corners as fractions of the screen, so its content stays clear of notches and bars.

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace game {

class SafeArea : public engine::Component {
public:
    // Anchors the panel to the rectangle (screen pixels, origin bottom-left).
    void ApplySafeArea(const engine::ui::Rect& rect);

protected:
    void Start() override;
};

}  // namespace game
