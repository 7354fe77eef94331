/*
 * Loads the module switches by name into plain flags. Nothing is checked or started here, so
 * combinations of switches are taken as they come.
 */
#include "sdk/core/settings/CoreSettings.h"

namespace sdk {

void CoreSettings::Read(SettingsReader& reader) {
    reader.Field("PrivacyPolicy", PrivacyPolicy);
    reader.Field("TrackingAuthorisation", TrackingAuthorisation);
    reader.Field("Analytics", Analytics);
    reader.Field("Advertising", Advertising);
    reader.Field("InAppWebPresenter", InAppWebPresenter);
    reader.Field("InAppPurchasing", InAppPurchasing);
    reader.Field("Debug", Debug);
    reader.Field("IsDebugMigrated", IsDebugMigrated);
}

}  // namespace sdk
