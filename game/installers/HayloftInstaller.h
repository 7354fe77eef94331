#pragma once
// Object context of the hayloft: its base component, hay pile and view from the hierarchy and
// its controller.

#include "engine/di/Installer.h"

namespace game {

class HayloftInstaller final : public engine::di::Installer {
public:
    void InstallBindings(engine::di::Container& c) override;
};

}  // namespace game
