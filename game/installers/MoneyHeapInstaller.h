#pragma once
// Object context of a money heap: its view from the hierarchy and its controller.

#include "engine/di/Installer.h"

namespace game {

class MoneyHeapInstaller final : public engine::di::Installer {
public:
    void InstallBindings(engine::di::Container& c) override;
};

}  // namespace game
