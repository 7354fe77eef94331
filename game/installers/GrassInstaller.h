#pragma once
// The island scene's grass bindings: the cells, the blade meshes, the noise, the material
// factory, the cut-mask saver, and the manager, map, bender and bend maps found in the scene.
// The manager is bound before the saver and the saver before the map, so their initialize steps
// run in that order (the saver reads the manager's area, the map reads the saver's bits).

#include "engine/di/Installer.h"

namespace game {

class GrassInstaller final : public engine::di::Installer {
public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace game
