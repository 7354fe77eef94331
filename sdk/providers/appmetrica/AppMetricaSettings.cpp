/*
 * Works out which purchase events are enabled from the asset's own mask and an override kept in
 * the preferences. Whether an override exists depends on its key alone, so saving an empty mask is
 * not the same as clearing it.
 */
#include "sdk/providers/appmetrica/AppMetricaSettings.h"

#include "sdk/core/Quorlane.h"

#include "engine/platform/IPrefs.h"

namespace sdk {

bool AppMetricaPurchaseEventsMaskPlayerPrefs::TryGetOverride(sdk::PurchaseEventsMask& mask) {
    auto& prefs = Quorlane::Prefs();
    if (!prefs.HasKey(Key)) {
        // The output is written on failure too, so a caller never reads an uninitialised mask.
        mask = sdk::PurchaseEventsMask::None;
        return false;
    }
    mask = static_cast<sdk::PurchaseEventsMask>(prefs.GetInt(Key, 0));
    return true;
}

void AppMetricaPurchaseEventsMaskPlayerPrefs::SaveOverride(sdk::PurchaseEventsMask mask) {
    Quorlane::Prefs().SetInt(Key, static_cast<int>(mask));
}

void AppMetricaPurchaseEventsMaskPlayerPrefs::ClearOverride() {
    auto& prefs = Quorlane::Prefs();
    if (prefs.HasKey(Key)) prefs.DeleteKey(Key);
}

sdk::PurchaseEventsMask AppMetricaSettings::EffectivePurchaseEventsMask() const {
    sdk::PurchaseEventsMask mask;
    return AppMetricaPurchaseEventsMaskPlayerPrefs::TryGetOverride(mask) ? mask : _purchasesEventsMask;
}

bool AppMetricaSettings::IsEventEnabled(sdk::PurchaseEventsMask flags) const {
    const int bits = static_cast<int>(flags);
    // Comparing with bits demands all the flags, not just one: mask 3 with flags 6 leaves 2, which
    // is not 6, so the answer is false. Empty flags give true.
    return (static_cast<int>(EffectivePurchaseEventsMask()) & bits) == bits;
}

void AppMetricaSettings::Read(SettingsReader& reader) {
    reader.Field("_appMetricaApiKey", _appMetricaApiKey);
    reader.Field("_isAdRevenueSendingEnabled", _isAdRevenueSendingEnabled);
    int mask = static_cast<int>(_purchasesEventsMask);
    reader.Field("_purchasesEventsMask", mask);
    _purchasesEventsMask = static_cast<sdk::PurchaseEventsMask>(mask);
}

}  // namespace sdk
