#pragma once
// The small context of one upgrade row: its upgrade (scene data), whether it is disabled for good
// (the farmer's backpack without the farmer system), its view and its controller, which lives as
// long as the row's object.

#include "core/config/EUpgrade.h"
#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"

#include <memory>

namespace game {

class UiUpgradeElementController;
struct FeatureFlagsConfig;

class UiUpgradeInstaller final : public engine::Component, public engine::di::IInjectable {
public:
    explicit UiUpgradeInstaller(EUpgrade type) : _type(type) {}

    void Inject(engine::di::Resolver& resolver) override;

    EUpgrade Type() const { return _type; }
    static bool IsDisabled(EUpgrade type, const FeatureFlagsConfig* flags);
    UiUpgradeElementController* Controller() const { return _controller.get(); }

protected:
    void OnDestroy() override;

private:
    EUpgrade _type;
    std::shared_ptr<UiUpgradeElementController> _controller;
};

}  // namespace game
