#pragma once
// The first-play tutorial of the island game: rules over the saved tutorial flags, the wallet,
// the trunk, the building zone the hero stands in and the level flow, each ending in a wish for
// a hint. It draws nothing itself.

#include "core/config/EBuilding.h"
#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/IDisposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "ui/tutorial/ITutorialHintsController.h"
#include "world/grass/ErasedTexel.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <utility>

namespace engine::di {
class Resolver;
}

namespace game {

class GameProfile;
class IGameProfileManager;
class IGcLevel;
class IGcUpgrade;
struct TutorialConfig;

class TutorialController final : public engine::di::IInitializable,
                                 public engine::di::ITickable,
                                 public engine::rx::IDisposable {
public:
    using Interfaces =
        engine::di::Interfaces<engine::di::IInitializable, engine::di::ITickable, engine::rx::IDisposable>;

    // Seconds after the unload hint hides during which a full trunk does not bring it back.
    static constexpr double ToUnloadPause = 1.5;

    struct Sources {
        std::shared_ptr<ITutorialHintsController> hints;
        std::shared_ptr<IGameProfileManager> profileManager;
        std::shared_ptr<GameProfile> profile;
        std::shared_ptr<const TutorialConfig> config;
        bool withArrows = false;
        std::shared_ptr<IGcLevel> level;
        std::shared_ptr<IGcUpgrade> upgrade;
        engine::rx::Observable<ErasedTexel> erasedOne;
        engine::rx::Observable<int> trunkLoad;
        engine::rx::Observable<EBuilding> activeBuilding;
        std::function<glm::vec2()> joystickDirection;
        std::function<double()> realtime;  // seconds since start-up
    };

    explicit TutorialController(engine::di::Resolver& resolver);
    explicit TutorialController(Sources sources);

    void Initialize() override;
    void Tick() override;
    void Dispose() override { _disposables.Dispose(); }

    const engine::rx::ReadOnlyReactiveProperty<bool>& FirstUpgradeNotBoughtButHaveEnoughCoins() const {
        return _firstUpgradeNotBoughtButHaveEnoughCoins;
    }

private:
    void InstallFirstMove();
    void InstallFirstMow();
    void InstallBuyUpgrade();
    void InstallToUpgrade();
    void InstallToUnload();
    void InstallToMap();
    void InstallMapZone();
    void InstallMapScreenBlock();
    void OnTrunkLoad(int load);

    void Set(ETutorialHint hint, bool on) { _sources.hints->SetActive(hint, on); }
    bool On(ETutorialHint hint) const { return _sources.hints->IsActive(hint); }
    void Save();
    int LevelNumber() const;
    int CurrentStars() const;
    bool HasEnoughCoinsForFirstUpgrade() const;
    ETutorialHint ToUpgradeHint() const;
    ETutorialHint ToUnloadHint() const;

    Sources _sources;
    engine::rx::ReactiveProperty<bool> _firstUpgradeNotBoughtButHaveEnoughCoins{false};
    double _toUnloadTimer = 0.0;
    EBuilding _previousBuilding = EBuilding::None;
    engine::rx::CompositeDisposable _disposables;
};

}  // namespace game
