#pragma once
// The AppMetrica module's settings asset (folder "AppMetrica") and the saved override of which
// purchase events reach AppMetrica, which wins over the asset's mask while it is stored.

#include "sdk/analytics/PurchaseAnalytics.h"

#include "sdk/core/locator/TypeInfo.h"
#include "sdk/core/settings/SingletonAsset.h"

#include <string>
#include <string_view>

namespace sdk {

class AppMetricaPurchaseEventsMaskPlayerPrefs {
public:
    static constexpr std::string_view Key = "QuorlaneSDK.AppMetrica.EventsMask";

    // The stored mask; 0 and false when none is stored.
    static bool TryGetOverride(sdk::PurchaseEventsMask& mask);
    static void SaveOverride(sdk::PurchaseEventsMask mask);
    static void ClearOverride();
};

class AppMetricaSettings final : public SettingsScriptable<AppMetricaSettings> {
public:
    static constexpr std::string_view AssetName = "AppMetricaSettings";
    static constexpr std::string_view SettingsFolderName = "AppMetrica";

    // The app's own key, configured per build.
    std::string _appMetricaApiKey;
    // No path of the module reads it.
    bool _isAdRevenueSendingEnabled = false;
    sdk::PurchaseEventsMask _purchasesEventsMask =
        sdk::PurchaseEventsMask::Click | sdk::PurchaseEventsMask::Success | sdk::PurchaseEventsMask::Failed;

    const std::string& ApiKey() const { return _appMetricaApiKey; }
    bool IsAdRevenueSendingEnabled() const { return _isAdRevenueSendingEnabled; }
    sdk::PurchaseEventsMask PurchaseEventsMask() const { return _purchasesEventsMask; }
    // The saved override when there is one, else the asset's mask.
    sdk::PurchaseEventsMask EffectivePurchaseEventsMask() const;
    // Every bit of `flags` is in the effective mask.
    bool IsEventEnabled(sdk::PurchaseEventsMask flags) const;

    void Read(SettingsReader& reader);
};

}  // namespace sdk

QUORLANE_TYPE(sdk::AppMetricaSettings);
