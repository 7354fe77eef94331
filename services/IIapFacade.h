#pragma once
// The product catalogue as the game sees it: the one-time choice of the price table, the store's
// readiness and its price texts, and product requests with their ends. The display and request
// members have neutral bodies (no store, nothing found, every request refused) for facades that
// only choose the price table.

#include "core/config/EIapProduct.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/text/EnumNames.h"

#include <string>

namespace game {

// The store's readiness. Values are logged: never renumber.
enum class EStoreState { Loading = 0, Success = 1, LoginError = 2, Failed = 3, NotReachable = 4, Other = 5 };

// The end of a product request: the store id, where it was made ("shop", "offer") and, for a
// failure, the store's reason.
struct IapPurchaseResult {
    std::string bundle;
    std::string placement;
    std::string error;
    std::string reason;  // the store's name for a failure's cause; empty when it gave none
};

class IIapFacade {
public:
    static constexpr const char* NoPriceText = "ERROR";

    virtual ~IIapFacade() = default;

    // The first call picks the new price table when the remote value "IapPricesAB" is "New"
    // (any letter case), the old one otherwise; later calls do nothing.
    virtual void SelectPricesAB() = 0;

    // --- Display: the store product's texts and numbers, looked up by the product's current
    // store id; each logs and answers its "not found" value when the store lacks the product.
    virtual const engine::rx::ReadOnlyReactiveProperty<EStoreState>& IsInitialized() const {
        static const engine::rx::ReactiveProperty<EStoreState> loading{EStoreState::Loading};
        return loading;
    }
    virtual std::string GetLocalizedPriceString(EIapProduct) const { return NoPriceText; }
    virtual double GetLocalizedPrice(EIapProduct) const { return -1.0; }
    virtual std::string GetLocalizedIcoCurrencyCode(EIapProduct) const { return {}; }
    virtual int GetPayoutQuantity(EIapProduct) const { return -1; }

    // --- Requests. False: refused at once (no store, not ready, unknown product, already asked),
    // and no end is reported. Otherwise exactly one of the two streams reports its end later.
    virtual bool BuyProduct(EIapProduct, const std::string& /*placement*/) { return false; }
    // A request goes to the store (its store id and placement), just before the store is asked.
    virtual engine::rx::Observable<IapPurchaseResult> OnPurchaseStarted() const { return {}; }
    // The product was delivered to the player (its store id).
    virtual engine::rx::Observable<IapPurchaseResult> OnPurchaseComplete() const { return {}; }
    virtual engine::rx::Observable<IapPurchaseResult> OnPurchaseFailed() const { return {}; }
};

}  // namespace game

template <>
struct engine::EnumNames<game::EStoreState> {
    using E = game::EStoreState;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::Loading, "Loading"}, {E::Success, "Success"},           {E::LoginError, "LoginError"},
        {E::Failed, "Failed"},   {E::NotReachable, "NotReachable"}, {E::Other, "Other"},
    };
};
