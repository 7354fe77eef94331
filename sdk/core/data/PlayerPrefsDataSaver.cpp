/*
 * Stores each typed value through the engine's preferences interface, converting the types that
 * interface is not given directly. Ints, floats and strings pass straight through, bools become
 * ints, and objects and dates become text that the matching getter parses back. Every setter
 * writes first and then calls Flush, which saves the store only on request, so a caller making
 * many writes can leave forceSave off and call Save once at the end.
 */
#include "sdk/core/data/PlayerPrefsDataSaver.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/json/JsonUtility.h"
#include "sdk/core/json/ValueUtility.h"

#include "engine/platform/IPrefs.h"

namespace sdk {
namespace {
// 100 ns ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t UnixEpochTicks = 621355968000000000LL;
// The low 62 bits carry the tick count; the two bits above them carry the kind.
constexpr std::int64_t TicksMask = 0x3FFFFFFFFFFFFFFFLL;
constexpr std::int64_t UtcKind = 0x4000000000000000LL;
}  // namespace

PlayerPrefsDataSaver::PlayerPrefsDataSaver() : _prefs(&Quorlane::Prefs()) {}

// Casts to whole 100 ns ticks, shifts the origin to year 1 and sets the UTC bit. The Unix epoch
// gives 0 + 621355968000000000, stored as 5233041986427387904.
std::int64_t PlayerPrefsDataSaver::ToBinary(Date date) {
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(
                           date.time_since_epoch())
                           .count();
    return (ticks + UnixEpochTicks) | UtcKind;
}

// Inverse of ToBinary: the mask drops both kind bits, so the kind has no influence on the result.
// 5233041986427387904 masks to 621355968000000000, which leaves 0 ticks, the Unix epoch.
IDataSaver::Date PlayerPrefsDataSaver::FromBinary(std::int64_t binary) {
    const std::int64_t ticks = (binary & TicksMask) - UnixEpochTicks;
    return Date(std::chrono::duration_cast<Date::duration>(
        std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>(ticks)));
}

void PlayerPrefsDataSaver::DeleteAll() {
    _prefs->DeleteAll();
}
void PlayerPrefsDataSaver::DeleteKey(std::string_view key) {
    _prefs->DeleteKey(key);
}
void PlayerPrefsDataSaver::Save() {
    _prefs->Save();
}
bool PlayerPrefsDataSaver::HasKey(std::string_view key) const {
    return _prefs->HasKey(key);
}
int PlayerPrefsDataSaver::GetInt(std::string_view key, int defaultValue) const {
    return _prefs->GetInt(key, defaultValue);
}
float PlayerPrefsDataSaver::GetFloat(std::string_view key, float defaultValue) const {
    return _prefs->GetFloat(key, defaultValue);
}

bool PlayerPrefsDataSaver::GetBool(std::string_view key, bool defaultValue) const {
    if (!_prefs->HasKey(key)) return defaultValue;
    // Any non-zero int reads as true, not just the 1 that SetBool writes.
    return _prefs->GetInt(key, defaultValue ? 1 : 0) != 0;
}

std::string PlayerPrefsDataSaver::GetString(std::string_view key, std::string_view defaultValue) const {
    return _prefs->GetString(key, defaultValue);
}

JsonValue PlayerPrefsDataSaver::GetObject(std::string_view key, const JsonValue& defaultValue) const {
    if (!_prefs->HasKey(key)) return defaultValue;
    auto parsed = JsonUtility::Deserialize(_prefs->GetString(key));
    if (!parsed) {
        // Unparsable text is logged and left in the store; the caller just gets the default.
        Quorlane::Logger().LogWarning("[DataSaver] Stored value of " + std::string(key) +
                                      " is not JSON; using default");
        return defaultValue;
    }
    return *parsed;
}

IDataSaver::Date PlayerPrefsDataSaver::GetDate(std::string_view key, Date defaultValue) const {
    const std::string text = _prefs->GetString(key);
    std::int64_t binary = 0;
    // Empty text and text that is not a number both fall back to the default.
    if (text.empty() || !ValueUtility::TryParseValue(text, binary)) return defaultValue;
    return FromBinary(binary);
}

void PlayerPrefsDataSaver::SetBool(std::string_view key, bool value, bool forceSave) {
    _prefs->SetInt(key, value ? 1 : 0);
    Flush(forceSave);
}
void PlayerPrefsDataSaver::SetInt(std::string_view key, int value, bool forceSave) {
    _prefs->SetInt(key, value);
    Flush(forceSave);
}
void PlayerPrefsDataSaver::SetFloat(std::string_view key, float value, bool forceSave) {
    _prefs->SetFloat(key, value);
    Flush(forceSave);
}
void PlayerPrefsDataSaver::SetString(std::string_view key, std::string_view value, bool forceSave) {
    _prefs->SetString(key, value);
    Flush(forceSave);
}
void PlayerPrefsDataSaver::SetObject(std::string_view key, const JsonValue& value, bool forceSave) {
    _prefs->SetString(key, JsonUtility::Serialize(value));
    Flush(forceSave);
}
void PlayerPrefsDataSaver::SetDate(std::string_view key, Date value, bool forceSave) {
    // The packed date needs 64 bits, more than the int setter takes, so it is kept as decimal
    // text.
    _prefs->SetString(key, std::to_string(ToBinary(value)));
    Flush(forceSave);
}

void PlayerPrefsDataSaver::Flush(bool forceSave) {
    if (forceSave) _prefs->Save();
}

}  // namespace sdk
