#pragma once
// The recording aid for capturing footage (platform scene): switched on, every so many cut
// texels it gives the hero a free saw-count upgrade with its effect and paints the vehicle in the
// next of the record colours. The keyboard cheats switch it and ask for single upgrades.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "game/devtools/IRecordUtils.h"

#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class IIslandProxy;
class IGcUpgrade;
class IHeroBoosts;
class IHeroSkins;
class GameProfile;
struct RecordConfig;
struct UpgradesConfig;

class RecordUtils final : public IRecordUtils, public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<IRecordUtils, engine::di::IInitializable, engine::rx::IDisposable>;

    // Each may be missing (a test scene): what needs it then does nothing.
    struct Collaborators {
        std::shared_ptr<IIslandProxy> island;
        std::shared_ptr<IGcUpgrade> upgrades;
        std::shared_ptr<IHeroBoosts> heroEffects;
        std::shared_ptr<IHeroSkins> heroSkins;
        std::shared_ptr<GameProfile> profile;
        std::shared_ptr<RecordConfig> record;
        std::shared_ptr<UpgradesConfig> upgradesConfig;
    };

    explicit RecordUtils(engine::di::Resolver& resolver);
    explicit RecordUtils(Collaborators collaborators) : _c(std::move(collaborators)) {}

    void Initialize() override;
    void Dispose() override { _subscriptions.Dispose(); }

    void ToggleAutoUpgrades() override { _autoUpgradeState = !_autoUpgradeState; }
    void UpgradeSawCount() override;
    bool AutoUpgradeState() const { return _autoUpgradeState; }

private:
    Collaborators _c;
    engine::rx::CompositeDisposable _subscriptions;
    bool _autoUpgradeState = false;
    int _erasedCounter = 0;
    int _currentCollorIndex = 0;
};

}  // namespace game
