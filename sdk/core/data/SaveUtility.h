#pragma once
// Saved stable hashes of texts the SDK has already handled (a user id, a conversion payload), so a
// new value is recognised across launches without storing the value itself.

#include <cstdint>
#include <string_view>

namespace engine {
class IPrefs;
}

namespace sdk {

class SaveUtility {
public:
    // The SDK's store (Quorlane::Prefs()) unless one is given.
    static bool HashExists(std::string_view key, engine::IPrefs* prefs = nullptr);
    static std::int32_t GetHash(std::string_view key, engine::IPrefs* prefs = nullptr);
    static void SaveHash(std::string_view key, std::string_view value, engine::IPrefs* prefs = nullptr);
};

}  // namespace sdk
