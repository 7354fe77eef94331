/*
 * Looks products up in one table. Store id and price go through the virtual CurrentEntry, which a
 * derived class can redirect, while the other lookups read Products directly.
 */
#include "core/config/IapCoreConfig.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

const IapData* IapCoreConfig::CurrentEntry(EIapProduct product) const {
    auto it = Products.find(product);
    return it == Products.end() ? nullptr : &it->second;
}

// On false, bundle keeps whatever the caller had in it.
bool IapCoreConfig::TryGetBundle(EIapProduct product, std::string& bundle) const {
    const IapData* entry = CurrentEntry(product);
    if (!entry) return false;
    bundle = entry->Bundle;
    return true;
}

EIapProduct IapCoreConfig::BundleToId(const std::string& bundle) const {
    for (const auto& [product, data] : Products)
        if (data.Bundle == bundle) return product;
    throw std::invalid_argument(fmt::format("No product with store id '{}' in the product table", bundle));
}

// Bypasses CurrentEntry, so an override of it does not change this result. Copies the entry out;
// data is untouched on false.
bool IapCoreConfig::TryGetProductData(EIapProduct product, IapData& data) const {
    auto it = Products.find(product);
    if (it == Products.end()) return false;
    data = it->second;
    return true;
}

// A result of 0 can mean either a missing entry or an entry priced at 0.
float IapCoreConfig::GetPrice(EIapProduct product) const {
    const IapData* entry = CurrentEntry(product);
    return entry ? entry->Price : 0.0f;
}

}  // namespace game
