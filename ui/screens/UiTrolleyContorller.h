#pragma once
// The trolley popup's controller: on every island load it forgets whether the trolley was taken
// and follows that island's station; when the hero walks into a station whose trolley is not
// taken, it opens with the gem price, free below TrolleyConfig.PaidLevelFrom or with the
// free-trolley product (in a build with purchases), otherwise for a rewarded ad or the gems.
// Walking out closes it. Taking it starts the station.

#include "core/config/FeatureFlagsConfig.h"
#include "core/config/TrolleyConfig.h"

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "ui/screens/UiControllerBase.h"

#include <memory>

namespace game {

class IAdsManager;
class IGameController;
class IGameProfileManager;
class IGcLevel;
class IIslandProxy;
class ITrolleyBuilding;
class IUiTrolleyScreen;

class UiTrolleyContorller final : public UiControllerBase, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    struct Deps {
        std::shared_ptr<IGcLevel> gcLevel;
        std::shared_ptr<IIslandProxy> islandProxy;
        TrolleyConfig trolleyConfig;
        std::shared_ptr<IGameProfileManager> profileManager;
        std::shared_ptr<IGameController> gameController;
        std::shared_ptr<IUiNavigator> navigator;  // may be null (no screens)
        FeatureFlagsConfig featureFlags;
        std::shared_ptr<IUiTrolleyScreen> screen;  // may be null (no screens)
        std::shared_ptr<IAdsManager> ads;          // may be null
        std::shared_ptr<engine::rx::FrameScheduler> scheduler;
    };

    explicit UiTrolleyContorller(Deps deps);

    IUiScreen& Screen() override;
    void Initialize() override;
    void Dispose() override;

    bool IsOpen() const { return _isOpen; }
    bool IsTaken() const { return _isActivated; }
    bool IsFree() const;
    int Price() const { return _d.trolleyConfig.Price; }

    void Close();
    // The take button: false (nothing taken) unless it is free.
    bool TakeFree();
    // The buy button: false (nothing taken, the popup kept) when the gems are short.
    bool TakeForGems();
    void AskForAd();

private:
    void Follow();
    void HeroInteract(bool inside);
    void Take(bool isFree);

    Deps _d;
    engine::rx::CompositeDisposable _stationDisposables;
    engine::rx::CompositeDisposable _openDisposables;
    ITrolleyBuilding* _station = nullptr;
    bool _isOpen = false;
    bool _isActivated = false;
};

}  // namespace game
