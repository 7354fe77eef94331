#pragma once
// The store catalogue with its two price tables; the price variant chosen once per run decides
// which table a product's current entry comes from.

#include "core/config/IIapConfig.h"
#include "core/config/IapCoreConfig.h"

#include <map>

namespace game {

class IapConfig : public IapCoreConfig, public IIapConfig {
public:
    std::map<EIapProduct, IapData> ProductsNew;
    bool isNewPrices = false;

    void SetPricesAB(bool isNewPrices) override;
    // Searches Products first, then ProductsNew.
    EIapProduct BundleToId(const std::string& bundle) const override;

protected:
    const IapData* CurrentEntry(EIapProduct product) const override;
};

}  // namespace game
