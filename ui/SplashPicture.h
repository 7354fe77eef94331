#pragma once
// A full-screen picture of the splash scene: the game's title card, or the same card with a
// loading line once the splash stage is over. Drawn by the UI layer while its object is active.

#include "engine/core/Component.h"
#include "engine/core/HookHandle.h"

namespace engine {
class UiLayer;
}

namespace game {

class SplashPicture final : public engine::Component {
public:
    enum class Kind { Splash, Loading };

    // ui null: nothing is drawn (tests).
    SplashPicture(Kind kind, engine::UiLayer* ui) : _kind(kind), _ui(ui) {}

    Kind GetKind() const { return _kind; }
    // Draws the picture with Dear ImGui over the whole window (UI stage only).
    void Draw() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Kind _kind;
    engine::UiLayer* _ui;
    engine::HookHandle _draw;
};

}  // namespace game
