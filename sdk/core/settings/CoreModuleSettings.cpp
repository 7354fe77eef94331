/*
 * Loads the core's values by field name; renaming a string here needs the same change in the
 * asset.
 */
#include "sdk/core/settings/CoreModuleSettings.h"

namespace sdk {

void CoreModuleSettings::Read(SettingsReader& reader) {
    reader.Field("AppIcon", AppIcon);
    reader.Field("AndroidDensitySplit", AndroidDensitySplit);
    reader.Field("ModuleInitializationTimeout", ModuleInitializationTimeout);
}

}  // namespace sdk
