/*
 * Keeps an int hash per key in the chosen preferences store, falling back to the SDK's store when
 * the pointer is null.
 */
#include "sdk/core/data/SaveUtility.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/json/StableHash.h"

#include "engine/platform/IPrefs.h"

namespace sdk {
namespace {
engine::IPrefs& Store(engine::IPrefs* prefs) {
    return prefs ? *prefs : Quorlane::Prefs();
}
}  // namespace

bool SaveUtility::HashExists(std::string_view key, engine::IPrefs* prefs) {
    return Store(prefs).HasKey(key);
}

// A missing key reads as 0; HashExists tells that apart from a stored 0.
std::int32_t SaveUtility::GetHash(std::string_view key, engine::IPrefs* prefs) {
    return Store(prefs).GetInt(key, 0);
}

void SaveUtility::SaveHash(std::string_view key, std::string_view value, engine::IPrefs* prefs) {
    Store(prefs).SetInt(key, StableHash(value));
}

}  // namespace sdk
