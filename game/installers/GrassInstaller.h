#pragma once
// The island scene's grass bindings: the cells, the blade meshes, the noise, the material
// factory, the cut-mask saver, and the manager, map, bender and bend maps found in the scene.
// The manager is bound before the saver and the saver before the map, so their initialize steps
// run in that order (the saver lays its chunks out over the manager's area, then the map has it
// load the mask). The map and the saver know each other only as the mask view and mask source
// these bindings resolve.

#include "engine/di/Installer.h"

namespace game {

class GrassInstaller final : public engine::di::Installer {
public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace game
