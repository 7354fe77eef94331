#pragma once
// The booster popup's controller: once the remote mode lets pick-ups appear (and the booster
// system is on), the pick-up's touch opens the offer (the boost's name, icon and gem price), free
// on the mode's first spawn level, otherwise for a rewarded ad or BoosterBuyPrice gems; walking
// off the pick-up or closing the popup cancels it. Under the ByEvents rule every close asks the
// ads manager for an interstitial (a take included: the popup's own close is a cancel).

#include "core/config/BoostsConfig.h"
#include "core/config/EBoost.h"
#include "core/config/FeatureFlagsConfig.h"

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "ui/screens/UiControllerBase.h"

#include <memory>

namespace game {

class IAdsManager;
class IBoosterSpawner;
class IBoostsManager;
class IGameController;
class IGameProfileManager;
class IRemoteConfigManager;
class IUiBoostScreen;
struct RemoteConfig;

class UiBoostController final : public UiControllerBase, public engine::di::IInitializable {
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
        FeatureFlagsConfig featureFlags;
        std::shared_ptr<IRemoteConfigManager> remoteManager;  // null: the record is final
        std::shared_ptr<IUiBoostScreen> screen;               // may be null (no screens)
        std::shared_ptr<IAdsManager> ads;                     // may be null
        std::shared_ptr<engine::rx::FrameScheduler> scheduler;
    };

    explicit UiBoostController(Deps deps);

    IUiScreen& Screen() override;
    void Initialize() override;

    bool IsSetUp() const { return _setUp; }
    bool IsOpen() const { return _isOpen; }
    EBoost Type() const { return _type; }
    // Free on the first level on which the remote mode shows pick-ups.
    bool IsFree() const;
    int Price() const { return _d.boostsConfig.BoosterBuyPrice; }

    void Open(EBoost type);
    // Cancels the offer (walking off, the close button).
    void Close() { Close(true); }
    // The take button: false (and nothing taken) when it is not free.
    bool TakeFree();
    // The buy button: false (and nothing taken, the popup kept) when the gems are short.
    bool TakeForGems();
    void AskForAd();

private:
    void SetUp();
    void Take();
    void Close(bool cancelled);

    Deps _d;
    bool _setUp = false;
    bool _isOpen = false;
    EBoost _type = EBoost::None;
    int _firstSpawnLevel = 1;
};

}  // namespace game
