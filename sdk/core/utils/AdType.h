/*
 * Defines the ad kinds as single bits, with a name for each.
 */
#pragma once
// Ad kinds, as flags (a request may name several).

#include "engine/text/EnumNames.h"

namespace sdk {

// A new kind needs the next free bit, 8. Combined values such as 1 | 4 = 5 have no entry in the
// name table below.
enum class AdType { None = 0, RewardedVideo = 1, Interstitial = 2, Banner = 4 };

}  // namespace sdk

template <>
struct engine::EnumNames<sdk::AdType> {
    static constexpr engine::EnumEntry<sdk::AdType> Entries[] = {{sdk::AdType::None, "None"},
                                                                 {sdk::AdType::RewardedVideo, "RewardedVideo"},
                                                                 {sdk::AdType::Interstitial, "Interstitial"},
                                                                 {sdk::AdType::Banner, "Banner"}};
};
