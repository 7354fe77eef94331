#pragma once
// The trunk bar, made afresh with each island: "n / m" and the fill follow the hay in the trunk
// and the trunk's size, one pulse per filling, the endless look while the boost holds the trunk,
// and the bar only on the bare HUD or under the boost popup.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"

#include <memory>

namespace game {

class GameProfile;
class IBoostsManager;
class IGcUpgrade;
class IHeroTrunk;
class IHudTrunkView;
class IUiNavigator;

class HudTrunkController final : public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    struct Collaborators {
        std::shared_ptr<IHudTrunkView> view;
        std::shared_ptr<IHeroTrunk> hero;
        std::shared_ptr<IGcUpgrade> upgrades;
        std::shared_ptr<GameProfile> profile;
        std::shared_ptr<IBoostsManager> boosts;
        std::shared_ptr<IUiNavigator> navigator;
    };

    explicit HudTrunkController(Collaborators c);

    void Initialize() override;
    void Dispose() override { _subscriptions.Dispose(); }

    bool IsFull() const { return _full; }

private:
    void UpdateBar();
    void EndlessHandler(bool endless);

    Collaborators _c;
    engine::rx::CompositeDisposable _subscriptions;
    bool _full = false;
};

}  // namespace game
