#pragma once
// The base product table: one entry per product.

#include "core/config/IIapConfig.h"

#include <map>

namespace game {

class IapCoreConfig : public virtual IIapCoreConfig {
public:
    std::map<EIapProduct, IapData> Products;

    bool TryGetBundle(EIapProduct product, std::string& bundle) const override;
    EIapProduct BundleToId(const std::string& bundle) const override;
    bool TryGetProductData(EIapProduct product, IapData& data) const override;
    float GetPrice(EIapProduct product) const override;

protected:
    // The entry a product's store id and price come from; nullptr when there is none.
    virtual const IapData* CurrentEntry(EIapProduct product) const;
};

}  // namespace game
