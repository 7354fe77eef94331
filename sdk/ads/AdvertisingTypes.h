#pragma once
// The advertising module's shared vocabulary: show results, source priorities, replacement kinds
// and the show request that travels from the facade down to a source.

#include "sdk/analytics/MediationAnalytics.h"
#include "sdk/core/utils/AdType.h"

#include "engine/text/EnumNames.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace sdk {

enum class AdActionResultType { Unknown = -1, Error = 0, Success = 1, Skip = 2, NoInternet = 3, NotAvailable = 4 };

// A smaller number comes first.
enum class AdvertisingPriority {
    TopPriority = 0,
    MediationRegular = 1,
    MediationLower = 2,
    CrossPromoFirstShow = 3,
    DefaultPriority = 4,
    CrossPromoRegular = 5,
    MediationMalfunction = 6,
    MediationMalfunctionLower = 7,
    LowestPriority = 8,
};

enum class AdReplacementType { None = 0, NoFill = 1, Revenue = 2 };

using AdResultCallback = std::function<void(AdActionResultType)>;
// Every ad event carries the mediation form of the parameters.
using AdParams = MediationAdActionParams;

// Every bit of `type` is in `flags`.
inline bool HasAllBits(int flags, AdType type) {
    const int bits = static_cast<int>(type);
    return (flags & bits) == bits;
}

// A rewarded request served by another type, and why.
struct AdReplacement {
    sdk::AdReplacementData Data;
    AdReplacementType Type = AdReplacementType::None;
    std::shared_ptr<const AdParams> OriginalAdParams;
    std::shared_ptr<const AdParams> ReplacementAdParams;
};

struct AdShowParameters {
    std::string Placement;
    AdResultCallback ResultCallback;
    std::optional<AdReplacement> AdReplacementData;
    std::map<std::string, std::string> AdditionalData;
};

}  // namespace sdk

template <>
struct engine::EnumNames<sdk::AdActionResultType> {
    using R = sdk::AdActionResultType;
    static constexpr engine::EnumEntry<R> Entries[] = {
        {R::Unknown, "Unknown"}, {R::Error, "Error"},           {R::Success, "Success"},
        {R::Skip, "Skip"},       {R::NoInternet, "NoInternet"}, {R::NotAvailable, "NotAvailable"}};
};

template <>
struct engine::EnumNames<sdk::AdvertisingPriority> {
    using P = sdk::AdvertisingPriority;
    static constexpr engine::EnumEntry<P> Entries[] = {
        {P::TopPriority, "TopPriority"},
        {P::MediationRegular, "MediationRegular"},
        {P::MediationLower, "MediationLower"},
        {P::CrossPromoFirstShow, "CrossPromoFirstShow"},
        {P::DefaultPriority, "DefaultPriority"},
        {P::CrossPromoRegular, "CrossPromoRegular"},
        {P::MediationMalfunction, "MediationMalfunction"},
        {P::MediationMalfunctionLower, "MediationMalfunctionLower"},
        {P::LowestPriority, "LowestPriority"},
    };
};

template <>
struct engine::EnumNames<sdk::AdReplacementType> {
    using T = sdk::AdReplacementType;
    static constexpr engine::EnumEntry<T> Entries[] = {
        {T::None, "None"}, {T::NoFill, "NoFill"}, {T::Revenue, "Revenue"}};
};
