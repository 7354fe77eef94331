#pragma once
// The trolley screen's controller: on every island load it forgets whether the trolley was taken
// and follows that island's station; when the hero walks into a station whose trolley is not
// taken, it opens with the price, free below TrolleyConfig.PaidLevelFrom. Taking it starts the
// station. The screen's look comes with the popups.

#include "core/config/TrolleyConfig.h"

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"

#include <memory>

namespace game {

class IGameController;
class IGameProfileManager;
class IGcLevel;
class IIslandProxy;
class ITrolleyBuilding;
class IUiNavigator;

class UiTrolleyContorller final : public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    struct Deps {
        std::shared_ptr<IGcLevel> gcLevel;
        std::shared_ptr<IIslandProxy> islandProxy;
        TrolleyConfig trolleyConfig;
        std::shared_ptr<IGameProfileManager> profileManager;
        std::shared_ptr<IGameController> gameController;
        std::shared_ptr<IUiNavigator> navigator;  // may be null (no screens)
    };

    explicit UiTrolleyContorller(Deps deps);

    void Initialize() override;
    void Dispose() override;

    bool IsOpen() const { return _isOpen; }
    bool IsTaken() const { return _isTaken; }
    bool IsFree() const;
    int Price() const { return _d.trolleyConfig.Price; }

    void Close();
    bool TakeFree();
    bool TakeForGems();

private:
    void Follow();
    void HeroInteract(bool inside);
    void Take(bool isFree);

    Deps _d;
    engine::rx::CompositeDisposable _disposables;
    engine::rx::CompositeDisposable _stationDisposables;
    ITrolleyBuilding* _station = nullptr;
    bool _isOpen = false;
    bool _isTaken = false;
};

}  // namespace game
