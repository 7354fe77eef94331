#pragma once
// The module switches inside the root SDK settings.

#include "sdk/core/settings/SettingsReader.h"

namespace sdk {

// Which SDK modules the game ships with.
struct CoreSettings {
    bool PrivacyPolicy = true;
    bool TrackingAuthorisation = false;
    bool Analytics = true;
    bool Advertising = true;
    bool InAppWebPresenter = true;
    bool InAppPurchasing = false;
    bool Debug = false;
    bool IsDebugMigrated = true;

    void Read(SettingsReader& reader);
};

}  // namespace sdk
