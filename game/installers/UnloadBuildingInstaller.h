#pragma once
// Object context of the unload building: its base component and view from the hierarchy, the
// selling controller, and the press only with the farmer system.

#include "engine/di/Installer.h"

namespace game {

class UnloadBuildingInstaller final : public engine::di::Installer {
public:
    explicit UnloadBuildingInstaller(bool withFarmerSystem) : _withFarmerSystem(withFarmerSystem) {}
    void InstallBindings(engine::di::Container& c) override;

private:
    bool _withFarmerSystem;
};

}  // namespace game
