/*
 * Numbers the store products so that each kind fills one unbroken run, and pairs them with texts
 * through engine::EnumNames. EIapProductExt tests a kind by comparing against the first and last
 * member of its run, so the order of the values carries meaning beyond identity.
 */
#pragma once
// Products of the store. The value ranges mean kinds (hard-currency packs, large
// offers, boosts, soft-currency packs); EIapProductExt tests them.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EIapProduct : int32_t {
    None = 0,
    // Hard-currency run, 1 to 6. A pack numbered after the last value, 19, would fall outside it
    // and fail IsHardCcy until that test is widened.
    HCcy_20 = 1,
    HCcy_130 = 2,
    HCcy_250 = 3,
    HCcy_550 = 4,
    HCcy_850 = 5,
    HCcy_1200 = 6,
    ShopCyberOffer = 7,
    PopupCyberOffer = 8,
    PopupDiscountCyberOffer = 9,
    BoostWideSaw = 10,
    BoostInfiniteCapacity = 11,
    BoostMagnet = 12,
    // Belongs to no run: 13 lies between the boosts (10 to 12) and the soft-currency packs (14 to
    // 19), so all four kind tests return false for it.
    NoAds = 13,
    SCcy_1000 = 14,
    SCcy_6500 = 15,
    SCcy_12500 = 16,
    SCcy_27500 = 17,
    SCcy_42500 = 18,
    SCcy_60000 = 19,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EIapProduct> {
    using E = game::EIapProduct;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},
        {E::HCcy_20, "HCcy_20"},
        {E::HCcy_130, "HCcy_130"},
        {E::HCcy_250, "HCcy_250"},
        {E::HCcy_550, "HCcy_550"},
        {E::HCcy_850, "HCcy_850"},
        {E::HCcy_1200, "HCcy_1200"},
        {E::ShopCyberOffer, "ShopCyberOffer"},
        {E::PopupCyberOffer, "PopupCyberOffer"},
        {E::PopupDiscountCyberOffer, "PopupDiscountCyberOffer"},
        {E::BoostWideSaw, "BoostWideSaw"},
        {E::BoostInfiniteCapacity, "BoostInfiniteCapacity"},
        {E::BoostMagnet, "BoostMagnet"},
        {E::NoAds, "NoAds"},
        {E::SCcy_1000, "SCcy_1000"},
        {E::SCcy_6500, "SCcy_6500"},
        {E::SCcy_12500, "SCcy_12500"},
        {E::SCcy_27500, "SCcy_27500"},
        {E::SCcy_42500, "SCcy_42500"},
        {E::SCcy_60000, "SCcy_60000"},
    };
};
