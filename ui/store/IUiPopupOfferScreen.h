#pragma once
// The popup pack offer as its controller drives it, and the controller as the analytics see it.

#include "core/config/EIapProduct.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

#include <string>

namespace game {

class IUiScreen;

class IUiPopupOfferController {
public:
    virtual ~IUiPopupOfferController() = default;
    // Raised with the product each time the popup opens.
    virtual engine::rx::Observable<EIapProduct> OnOfferShow() const = 0;
};

class IUiPopupOfferScreen {
public:
    virtual ~IUiPopupOfferScreen() = default;
    virtual engine::rx::Observable<engine::rx::Unit> OnBuy() const = 0;
    virtual void SetFullPriceString(const std::string& text) = 0;
    virtual void SetCurrentPriceString(const std::string& text) = 0;
    // The discount label and the crossed-out full price show exactly when on.
    virtual void SetDiscountActive(bool state) = 0;
    virtual void SetOfferHandlingState(bool state) = 0;

    virtual IUiScreen& View() = 0;
};

}  // namespace game
