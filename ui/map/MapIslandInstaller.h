#pragma once
// The small context of one world-map tile: its island number (its place among its siblings,
// from 1), that island's saved level, its view and its controller.

#include "engine/di/Installer.h"

namespace game {

class MapIslandInstaller final : public engine::di::Installer {
public:
    void InstallBindings(engine::di::Container& c) override;
};

}  // namespace game
