#pragma once
// Binds every configuration record of the root configuration as a shared instance, in the root's
// field order, each under its own class; the product catalogue's record under IIapConfig.

#include "engine/di/Installer.h"

#include <memory>

namespace game {

struct RootConfig;

class ConfigsInstaller final : public engine::di::Installer {
public:
    explicit ConfigsInstaller(std::shared_ptr<const RootConfig> root);

    void InstallBindings(engine::di::Container& container) override;

private:
    std::shared_ptr<const RootConfig> _root;
};

}  // namespace game
