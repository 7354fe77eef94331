/*
 * Gives the modules fixed numbers and names, and defines the status with which a service, or a
 * whole group of services, answers. The numbers serve as map keys and so decide the start order,
 * while the name tables supply the text used in log messages. An enum and its table are kept in
 * step by hand.
 */
#pragma once
// The SDK's modules; start-up initializes them in this numeric order.

#include "engine/text/EnumNames.h"

namespace sdk {

// A new module's number decides its turn, because ModulesInitializer walks a std::map keyed by
// this enum: with Analytics = 4 and RemoteConfig = 5, RemoteConfig starts only after Analytics has
// ended, failed or timed out. Values must stay distinct, since that map holds one initializer per
// value.
enum class ModuleType {
    Core = 0,
    WebGl = 1,
    PrivacyPolicy = 2,
    Att = 3,
    Analytics = 4,
    RemoteConfig = 5,
    Advertising = 6,
    Hub = 7,
    Debug = 8,
    InAppPurchasing = 9,
    CrossPromo = 10,
    FacebookAdsAdapter = 11,
    AppLovin = 12,
    AdMob = 13,
    GameAnalytics = 14,
    GameAnalyticsRemoteConfig = 15,
    VantricAnalytics = 16,
    Firebase = 17,
    FirebaseCrashlytics = 18,
    FirebaseRemoteConfig = 19,
    AppsFlyer = 20,
    AppsFlyerPurchaseConnector = 21,
    AppMetrica = 22,
    Facebook = 23,
    AnrChecker = 24,
    BuildPlugin = 25,
    WebPresenter = 26,
};

// In ServicesInitializer a service that answers None or Warning counts as answered, but it neither
// joins the available services nor marks the group as failed.
enum class InitializationStatus { None = 0, Success = 1, Failed = 2, Warning = 3 };

}  // namespace sdk

// A module added to the enum needs its entry here too, spelled like the enumerator.
template <>
struct engine::EnumNames<sdk::ModuleType> {
    using M = sdk::ModuleType;
    static constexpr engine::EnumEntry<M> Entries[] = {
        {M::Core, "Core"},
        {M::WebGl, "WebGl"},
        {M::PrivacyPolicy, "PrivacyPolicy"},
        {M::Att, "Att"},
        {M::Analytics, "Analytics"},
        {M::RemoteConfig, "RemoteConfig"},
        {M::Advertising, "Advertising"},
        {M::Hub, "Hub"},
        {M::Debug, "Debug"},
        {M::InAppPurchasing, "InAppPurchasing"},
        {M::CrossPromo, "CrossPromo"},
        {M::FacebookAdsAdapter, "FacebookAdsAdapter"},
        {M::AppLovin, "AppLovin"},
        {M::AdMob, "AdMob"},
        {M::GameAnalytics, "GameAnalytics"},
        {M::GameAnalyticsRemoteConfig, "GameAnalyticsRemoteConfig"},
        {M::VantricAnalytics, "VantricAnalytics"},
        {M::Firebase, "Firebase"},
        {M::FirebaseCrashlytics, "FirebaseCrashlytics"},
        {M::FirebaseRemoteConfig, "FirebaseRemoteConfig"},
        {M::AppsFlyer, "AppsFlyer"},
        {M::AppsFlyerPurchaseConnector, "AppsFlyerPurchaseConnector"},
        {M::AppMetrica, "AppMetrica"},
        {M::Facebook, "Facebook"},
        {M::AnrChecker, "AnrChecker"},
        {M::BuildPlugin, "BuildPlugin"},
        {M::WebPresenter, "WebPresenter"},
    };
};

template <>
struct engine::EnumNames<sdk::InitializationStatus> {
    using S = sdk::InitializationStatus;
    static constexpr engine::EnumEntry<S> Entries[] = {
        {S::None, "None"}, {S::Success, "Success"}, {S::Failed, "Failed"}, {S::Warning, "Warning"}};
};
