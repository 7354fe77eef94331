#pragma once
// The product table as the store services see it: store ids and prices per product, from the
// base table or, once the price variant picks it, the new one.

#include "core/config/EIapProduct.h"
#include "core/config/IapData.h"

#include <string>

namespace game {

class IIapCoreConfig {
public:
    virtual ~IIapCoreConfig() = default;

    // The store id of the product's current entry; false and no id when there is none.
    virtual bool TryGetBundle(EIapProduct product, std::string& bundle) const = 0;
    // The first product whose entry has exactly this store id; throws when none has it.
    virtual EIapProduct BundleToId(const std::string& bundle) const = 0;
    // The product's entry in the base table only.
    virtual bool TryGetProductData(EIapProduct product, IapData& data) const = 0;
    // The price of the current entry, or 0.
    virtual float GetPrice(EIapProduct product) const = 0;
};

class IIapConfig : public virtual IIapCoreConfig {
public:
    virtual void SetPricesAB(bool isNewPrices) = 0;
};

}  // namespace game
