#pragma once
// The screens the navigator opens; one is open at a time.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EScreen : int32_t {
    None = 0,
    Locked = 1,
    Map = 2,
    Upgrade = 3,
    Shop = 4,
    Boost = 5,
    RateUs = 6,
    Trolley = 7,
    NoInternet = 8,
    OfferShop = 9,
    PopupOffer = 10,
    FarmUpgrade = 11,
    ResetPopup = 12,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EScreen> {
    using E = game::EScreen;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},
        {E::Locked, "Locked"},
        {E::Map, "Map"},
        {E::Upgrade, "Upgrade"},
        {E::Shop, "Shop"},
        {E::Boost, "Boost"},
        {E::RateUs, "RateUs"},
        {E::Trolley, "Trolley"},
        {E::NoInternet, "NoInternet"},
        {E::OfferShop, "OfferShop"},
        {E::PopupOffer, "PopupOffer"},
        {E::FarmUpgrade, "FarmUpgrade"},
        {E::ResetPopup, "ResetPopup"},
    };
};
