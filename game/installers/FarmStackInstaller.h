#pragma once
// Object context of a goods pile: its view from the hierarchy and its controller.

#include "engine/di/Installer.h"

namespace game {

class FarmStackInstaller final : public engine::di::Installer {
public:
    void InstallBindings(engine::di::Container& c) override;
};

}  // namespace game
