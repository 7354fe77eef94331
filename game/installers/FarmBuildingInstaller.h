#pragma once
// Object context of an animal building (the henhouse, the barn): its base component, purchase and
// products view from the hierarchy, its production controller and every goods pile it holds.

#include "engine/di/Installer.h"

namespace game {

class FarmBuildingInstaller final : public engine::di::Installer {
public:
    void InstallBindings(engine::di::Container& c) override;
};

}  // namespace game
