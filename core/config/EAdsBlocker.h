/*
 * Gives each ad blocker a stable number and a text, the text in a table that specializes
 * engine::EnumNames. The two lists are kept in step by hand: a new blocker needs an enumerator
 * with an unused number and a row in the table. A missing row still compiles.
 */
#pragma once
// Reasons that hold back interstitial or banner ads while they are set.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EAdsBlocker : int32_t {
    None = 0,
    Loading = 1,
    GDPR = 2,
    Mediation_Loading = 3,
    NoAds_IAP = 4,
    NoAds_Subscription_IAP = 5,
    UI_IAP = 6,
    UI_Shop = 7,
    UI_Offer = 8,
    UI_RateUs = 9,
    UI_Subscription = 10,
    UI_SubscriptionReward = 11,
    DevMenu = 12,
    // The Banner_ and Inter prefixes are naming only: BlockersInter and BlockersBanner in
    // AdsConfig share this element type, so the compiler accepts a Banner_ value in the
    // interstitial list.
    Banner_LevelNotLoaded = 13,
    Banner_NoNetConnection = 14,
    InterStartDelay = 15,
    InterLevelDelay = 16,
    InterIosDelay = 17,
    Settings = 18,
};

}  // namespace game

// Written outside namespace game because a template can only be specialized from a namespace that
// encloses it.
template <>
struct engine::EnumNames<game::EAdsBlocker> {
    using E = game::EAdsBlocker;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},
        {E::Loading, "Loading"},
        {E::GDPR, "GDPR"},
        {E::Mediation_Loading, "Mediation_Loading"},
        {E::NoAds_IAP, "NoAds_IAP"},
        {E::NoAds_Subscription_IAP, "NoAds_Subscription_IAP"},
        {E::UI_IAP, "UI_IAP"},
        {E::UI_Shop, "UI_Shop"},
        {E::UI_Offer, "UI_Offer"},
        {E::UI_RateUs, "UI_RateUs"},
        {E::UI_Subscription, "UI_Subscription"},
        {E::UI_SubscriptionReward, "UI_SubscriptionReward"},
        {E::DevMenu, "DevMenu"},
        {E::Banner_LevelNotLoaded, "Banner_LevelNotLoaded"},
        {E::Banner_NoNetConnection, "Banner_NoNetConnection"},
        {E::InterStartDelay, "InterStartDelay"},
        {E::InterLevelDelay, "InterLevelDelay"},
        {E::InterIosDelay, "InterIosDelay"},
        {E::Settings, "Settings"},
    };
};
