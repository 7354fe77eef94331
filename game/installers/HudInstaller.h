#pragma once
// The HUD's table: the views of the main scene, the controllers made with each island and those
// of the platform scene, by the scene kind the installer runs for.

#include "core/config/EInstallerScene.h"

namespace engine {
class Scene;
namespace di {
class Container;
}
}  // namespace engine

namespace game {

class HudInstaller {
public:
    static void InstallBindings(engine::di::Container& c, EInstallerScene kind);
    // The HUD's views, built from their layouts into the main scene.
    static void BuildViews(engine::Scene& scene);
};

}  // namespace game
