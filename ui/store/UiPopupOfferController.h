#pragma once
// The popup pack offer's controller. With WithIAP on, each level load looks up whether the level
// offers a pack (OffersConfig.PopupProductByLevel) that is not owned yet; once the store is ready
// it opens the popup PopupOpenDelay seconds later with the store's price (and, for the discount,
// twice that crossed out). A new level load cancels a pending popup; the popup closes itself when
// the pack is delivered.

#include "core/config/FeatureFlagsConfig.h"
#include "core/config/OffersConfig.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/Subject.h"
#include "ui/screens/UiControllerBase.h"
#include "ui/store/IUiPopupOfferScreen.h"

#include <memory>

namespace game {

class GameProfile;
class IGcLevel;
class IIapConfig;
class IIapFacade;

class UiPopupOfferController final : public UiControllerBase,
                                     public IUiPopupOfferController,
                                     public engine::di::IInitializable {
public:
    using Interfaces =
        engine::di::Interfaces<IUiPopupOfferController, engine::di::IInitializable, engine::rx::IDisposable>;
    static constexpr const char* placement = "offer";

    struct Deps {
        std::shared_ptr<IUiPopupOfferScreen> view;  // may be null (no screens)
        std::shared_ptr<GameProfile> profile;
        FeatureFlagsConfig featureFlags;
        OffersConfig offers;
        std::shared_ptr<IIapFacade> iap;
        std::shared_ptr<IGcLevel> level;
        std::shared_ptr<IIapConfig> iapConfig;
        std::shared_ptr<IUiNavigator> navigator;
        std::shared_ptr<engine::rx::FrameScheduler> scheduler;
    };

    explicit UiPopupOfferController(Deps deps);

    IUiScreen& Screen() override;
    void Initialize() override;
    void Dispose() override;
    engine::rx::Observable<EIapProduct> OnOfferShow() const override { return _onOfferShow; }

private:
    void LevelLoaded();
    void Register(EIapProduct product);
    void OpenOffer(EIapProduct product);
    bool IsPackOwned() const;

    Deps _d;
    engine::rx::CompositeDisposable _levelDisposables;
    engine::rx::Subject<EIapProduct> _onOfferShow;
};

}  // namespace game
