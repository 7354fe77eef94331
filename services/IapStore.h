#pragma once
// The platform store as the product catalogue needs it: its readiness, its description of a
// product by store id, and a purchase answered later. No store platform runs on the desktop:
// IapLocalStore stands in for it.

#include "services/IIapFacade.h"

#include <functional>
#include <optional>
#include <string>

namespace game {

// The store's description of one product.
struct IapStoreProduct {
    std::string id;                    // the store id (bundle)
    std::string localizedPriceString;  // shown as it is
    double localizedPrice = 0.0;
    std::string isoCurrencyCode;
    double payout = 0.0;  // the quantity the store pays out (coins, gems; 1 for the others)
};

// The store's answer to a purchase.
struct IapPurchaseAnswer {
    bool success = false;
    std::string error;   // a failure's reason
    std::string reason;  // the store's name for it ("PaymentDeclined"); empty when it gave none
};

class IIapStore {
public:
    virtual ~IIapStore() = default;

    virtual const engine::rx::ReadOnlyReactiveProperty<EStoreState>& State() const = 0;
    // The catalogue's entry; nullopt when the store lacks the id.
    virtual std::optional<IapStoreProduct> FindProduct(const std::string& id) const = 0;
    // Starts a purchase; false when the store refuses it at once (then `answer` is never called).
    // Otherwise `answer` is called exactly once, later, on the main thread.
    virtual bool Purchase(const std::string& id, std::function<void(const IapPurchaseAnswer&)> answer) = 0;
};

}  // namespace game
