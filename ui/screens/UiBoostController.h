#pragma once
// The booster popup's controller: opens the boost screen when the hero walks into the pick-up,
// closes it when he walks out or presses close, and takes the boost free on the remote mode's
// first spawn level or for BoosterBuyPrice gems. The screen's look comes with the popups.

#include "core/config/BoostsConfig.h"
#include "core/config/EBoost.h"

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"

#include <memory>

namespace game {

class IBoosterSpawner;
class IBoostsManager;
class IGameController;
class IGameProfileManager;
class IUiNavigator;
struct RemoteConfig;

class UiBoostController final : public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    struct Deps {
        std::shared_ptr<IBoosterSpawner> spawner;
        std::shared_ptr<IBoostsManager> boostsManager;
        BoostsConfig boostsConfig;
        std::shared_ptr<RemoteConfig> remoteConfig;
        std::shared_ptr<IGameProfileManager> profileManager;
        std::shared_ptr<IGameController> gameController;
        std::shared_ptr<IUiNavigator> navigator;  // may be null (no screens)
    };

    explicit UiBoostController(Deps deps);

    void Initialize() override;
    void Dispose() override { _disposables.Dispose(); }

    bool IsOpen() const { return _isOpen; }
    EBoost Type() const { return _type; }
    // Free on the first level on which the remote mode shows pick-ups.
    bool IsFree() const;
    int Price() const { return _d.boostsConfig.BoosterBuyPrice; }

    void Open(EBoost type);
    void Close();
    // False (and nothing taken) when it is not free.
    bool TakeFree();
    // False (and nothing taken) when the gems are short.
    bool TakeForGems();

private:
    void Take();

    Deps _d;
    engine::rx::CompositeDisposable _disposables;
    bool _isOpen = false;
    EBoost _type = EBoost::None;
};

}  // namespace game
