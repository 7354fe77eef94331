#pragma once
// Where the tutorial's hints stand in the scenes: in the platform, a path of arrows to each
// building a rule points at and the camera fly-overs; in the main scene's interface, the hints
// drawn over the game.

#include "ui/widgets/UiLayout.h"

namespace engine {
class Scene;
class UiLayer;
}  // namespace engine

namespace game {

struct TutorialConfig;

class TutorialHintsPrefab {
public:
    static constexpr const char* PlatformRoot = "TutorialHints";

    // After the farm's buildings and the camera rig are built.
    static void BuildPlatform(engine::Scene& scene);
    // The hand that shows how to drive, the arrows to the island and to the map, laid out by
    // assets/ui/tutorial_hints.json (a bad file leaves them out, with a log line); the pointers
    // over the hero; the fingers over the first upgrades' buy buttons; the map's pulsing travel
    // button and its blocked close button.
    static void BuildMain(engine::Scene& scene, const TutorialConfig& config);
    static UiViewSchema MoveHintSchema();
    static UiViewSchema ArrowsHintSchema();
    static UiViewSchema MapArrowsHintSchema();
};

}  // namespace game
