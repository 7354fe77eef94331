#pragma once
// The store screen as its controller drives it: the currency grids, the boost and no-ads buttons,
// the pack block, both wallets and the busy shades of requests in progress.

#include "core/config/ConfigTypes.h"
#include "core/config/EBoost.h"
#include "core/config/EIapProduct.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace game {

class IUiScreen;

// What a currency item shows.
struct CcyOfferData {
    int Reward = 0;
    std::string Price;
    SpriteName Icon;
    bool IsSoft = false;
};

class IUiCcyOfferView {
public:
    virtual ~IUiCcyOfferView() = default;
    virtual engine::rx::Observable<engine::rx::Unit> OnBuy() const = 0;
    virtual void SetPriceText(const std::string& text) = 0;
    virtual void SetRevard(int value) = 0;  // "+{0}"
    virtual void SetIcon(const SpriteName& icon) = 0;
    virtual void SetHandlingFadeState(bool state) = 0;
    virtual void SetButtonInteractable(bool state) = 0;
    virtual void SetSoftCcyActive(bool state) = 0;
    virtual void SetHardCcyActive(bool state) = 0;
};

// A boost or the no-ads button.
class IUiOfferButtonView {
public:
    virtual ~IUiOfferButtonView() = default;
    virtual EIapProduct Product() const = 0;
    virtual EBoost BoostType() const { return EBoost::None; }
    virtual void SetPriceText(const std::string& text) = 0;
    // Price hidden, the purchased look, not pressable; or the other way round.
    virtual void SetPurchasedState(bool state) = 0;
    virtual void SetHandlingFadeState(bool state) = 0;
    virtual void SetButtonInteractable(bool state) = 0;
};

class IUiOfferScreen {
public:
    virtual ~IUiOfferScreen() = default;

    virtual engine::rx::Observable<std::pair<EBoost, EIapProduct>> OnBuyBoostOffer() const = 0;
    virtual void UpdateBoosterOffers(const std::vector<EBoost>& boosts) = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnBuyNoAds() const = 0;
    virtual void SetNoAdsBought() = 0;
    virtual std::vector<IUiOfferButtonView*> BoostOfferViews() = 0;
    virtual IUiOfferButtonView* NoAdsView() = 0;
    // Null when the grid has no slot for the index.
    virtual IUiCcyOfferView* AddHardCurrencyItem(const CcyOfferData& data, int index) = 0;
    virtual IUiCcyOfferView* AddSoftCurrencyItem(const CcyOfferData& data, int index) = 0;
    virtual void ClearCurrencyItems() = 0;
    virtual EIapProduct OfferProductType() const = 0;
    virtual engine::rx::Observable<EIapProduct> OnOfferBuy() const = 0;
    virtual void SetOfferPrice(const std::string& text) = 0;
    virtual void SetOfferActive(bool state) = 0;
    virtual void SetSoftCcyValue(std::int64_t amount) = 0;
    virtual void SetHardCcyValue(int amount) = 0;
    virtual void SetBoosterHandlingComplete(EBoost boost, bool success) = 0;
    virtual void SetNoAdsHandlingComplete(bool success) = 0;
    virtual void SetOfferHandlingState(bool state) = 0;

    virtual IUiScreen& View() = 0;
};

}  // namespace game
