#pragma once
// Editor-time settings; bound at start, read by no game logic.

namespace game {

struct EditorConfig {
    bool CapFPS = false;
    int TargetFPS = 60;
    bool UpdateGrassCellMesh = false;
};

}  // namespace game
