#pragma once
// The player's answer to our consent form: the eleven TCF purposes and the two special features.

#include "sdk/services/tcf/TcfEuV2.h"

#include <array>
#include <optional>
#include <string>

namespace sdk {

struct ConsentChoice {
    static constexpr std::size_t PurposeCount = 11;
    static constexpr std::size_t SpecialFeatureCount = 2;

    std::array<bool, PurposeCount> Purposes{};
    std::array<bool, SpecialFeatureCount> SpecialFeatures{};

    static ConsentChoice All();
    static ConsentChoice None() { return {}; }
    bool operator==(const ConsentChoice&) const = default;
};

struct TcStringFields {
    int CmpId = 0;
    int CmpVersion = 1;
    int VendorListVersion = 0;
    TcfDateTime Now{};
};

// The core segment of a TC string holding the choice: policy version 5, "EN", publisher country
// "AA", service specific, no vendors and no restrictions.
std::string EncodeTcString(const ConsentChoice& choice, const TcStringFields& fields);

// The choice a stored TC string holds; none when it does not decode.
std::optional<ConsentChoice> DecodeChoice(const std::string& tcString);

}  // namespace sdk
