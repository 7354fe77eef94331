#pragma once
// The developer's keyboard cheats, one per action of the "Dev Cheats" map: travel, currency, hay,
// level progress, boosts, the recording aid, the avatar and the developer HUD. Bound in the
// platform scene. The map is disabled, so in the game no key reaches them.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"

#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

class IInputManager;
class IGcLevel;
class IGameController;
class IGameProfileManager;
class IHeroTrunk;
class IHayloftFacade;
class IBoostsManager;
class IRecordUtils;
class IDevHudController;

class DevCheats final : public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    static constexpr int SoftCcyAddon = 100000;
    static constexpr int HardCcyAddon = 100;
    static constexpr float ProgressAddon = 0.05f;

    // Each may be missing (a test scene): its cheats then do nothing.
    struct Collaborators {
        std::shared_ptr<IInputManager> input;
        std::shared_ptr<IGcLevel> level;
        std::shared_ptr<IGameController> controller;
        std::shared_ptr<IGameProfileManager> profiles;
        std::shared_ptr<IHeroTrunk> hero;
        std::shared_ptr<IHayloftFacade> hayloft;
        std::shared_ptr<IBoostsManager> boosts;
        std::shared_ptr<IRecordUtils> record;
        std::shared_ptr<IDevHudController> devHud;
    };

    explicit DevCheats(engine::di::Resolver& resolver);
    explicit DevCheats(Collaborators collaborators) : _c(std::move(collaborators)) {}

    // Subscribes to every action's performed event.
    void Initialize() override;
    void Dispose() override { _subscriptions.Dispose(); }

private:
    void ToggleAvatar();

    Collaborators _c;
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game
