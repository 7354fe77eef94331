/*
 * Gives one upgrade row its controller: injection takes the view from the row's own object,
 * gathers the services and starts the controller once profile, upgrade config and upgrade service
 * are all found. Destroying the object disposes the controller and drops the installer's hold on
 * it.
 */
#include "ui/screens/UiUpgradeInstaller.h"

#include "core/config/FeatureFlagsConfig.h"
#include "core/config/UpgradesConfig.h"
#include "core/profile/GameProfile.h"
#include "core/startup/IScenesManager.h"
#include "core/upgrade/IGcUpgrade.h"
#include "engine/core/GameObject.h"
#include "engine/di/Resolver.h"
#include "services/IAdsManager.h"
#include "ui/screens/UiUpgradeElementController.h"
#include "ui/screens/UiUpgradeElementView.h"

namespace game {

bool UiUpgradeInstaller::IsDisabled(EUpgrade type, const FeatureFlagsConfig* flags) {
    // Missing flags count as the farmer system being off, so null flags give true for
    // FarmerBackpackCapacity and false for other upgrades.
    return type == EUpgrade::FarmerBackpackCapacity && !(flags && flags->WithFarmerSystem);
}

void UiUpgradeInstaller::Inject(engine::di::Resolver& resolver) {
    // A repeated injection keeps the running controller instead of starting a second one on the
    // same view.
    if (_controller) return;
    auto* view = GetGameObject().GetComponent<UiUpgradeElementView>();
    if (!view) return;
    auto flags = resolver.TryResolve<FeatureFlagsConfig>();
    UiUpgradeElementController::Deps d;
    d.type = _type;
    d.disabled = IsDisabled(_type, flags.get());
    d.view = view;
    d.blockable = view;
    d.profile = resolver.TryResolve<GameProfile>();
    d.upgradesConfig = resolver.TryResolve<UpgradesConfig>();
    d.ads = resolver.TryResolve<IAdsManager>();
    d.scenes = resolver.TryResolve<IScenesManager>();
    d.upgrades = resolver.TryResolve<IGcUpgrade>();
    // A scene without the upgrade service (the farm's own tests) leaves the row as built.
    if (!d.profile || !d.upgradesConfig || !d.upgrades) return;
    _controller = std::make_shared<UiUpgradeElementController>(std::move(d));
    _controller->Start();
}

void UiUpgradeInstaller::OnDestroy() {
    if (_controller) _controller->Dispose();
    _controller.reset();
}

}  // namespace game
