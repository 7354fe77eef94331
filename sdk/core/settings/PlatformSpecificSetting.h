/*
 * Keeps three values of one type side by side and hands one out by platform. Read fills them from
 * an asset through SettingsReader, and the setters replace them in memory. The plain getters
 * return references to the stored values, while GetCurrentPlatformValue returns a copy, on which
 * GetCurrentPlatformValueAsString builds its text.
 */
#pragma once
// One setting with a value per platform, inside SDK settings assets ({"Ios":..,"Android":..,
// "Web":..}). The running platform is Android.

#include "sdk/core/settings/Platform.h"
#include "sdk/core/settings/SettingsReader.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace sdk {

// Escapes backslash, double quote, newline, carriage return and tab for a text placed in JSON.
std::string EscapeSettingText(std::string_view text);

template <typename T>
class PlatformSpecificSetting {
public:
    PlatformSpecificSetting() = default;
    // The order is iOS, Android, web, not that of the Platform enum, where Android comes first.
    PlatformSpecificSetting(T ios, T android, T web)
        : _ios(std::move(ios)), _android(std::move(android)), _web(std::move(web)) {}

    const T& Ios() const { return _ios; }
    const T& Android() const { return _android; }
    const T& Web() const { return _web; }
    void SetIos(T value) { _ios = std::move(value); }
    void SetAndroid(T value) { _android = std::move(value); }
    void SetWeb(T value) { _web = std::move(value); }

    // The running platform's value (Android).
    const T& CurrentPlatformValue() const { return _android; }
    void SetCurrentPlatformValue(T value) { _android = std::move(value); }

    T GetCurrentPlatformValue(Platform platform = Platform::Android) const {
        switch (platform) {
            case Platform::Android:
                return _android;
            case Platform::Ios:
                return _ios;
            case Platform::WebGl:
                return _web;
        }
        // Reached only when a number outside the enum, such as 3, was cast to Platform.
        engine::Log::Error("Quorlane:E: No value for {}!", static_cast<int>(platform));
        return T{};
    }

    std::string GetCurrentPlatformValueAsString(Platform platform = Platform::Android) const {
        const T value = GetCurrentPlatformValue(platform);
        // The branch is picked at compile time, so each one only has to compile for its own T.
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_same_v<T, int>) {
            return std::to_string(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return value;
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            // Builds a JSON array by hand: the items a and b give ["a","b"], and an empty list
            // gives [].
            std::string out = "[";
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i > 0) out += ",";
                out += "\"" + EscapeSettingText(value[i]) + "\"";
            }
            return out + "]";
        } else {
            // T must be formattable by fmt, but only if this method is used for that T.
            return fmt::format("{}", value);
        }
    }

    // All three keys are required: an asset that gives only "Android" leaves two errors in the
    // reader.
    void Read(SettingsReader& reader) {
        reader.Field("Ios", _ios);
        reader.Field("Android", _android);
        reader.Field("Web", _web);
    }

private:
    T _ios{};
    T _android{};
    T _web{};
};

using PlatformSpecificBoolSetting = PlatformSpecificSetting<bool>;
using PlatformSpecificIntSetting = PlatformSpecificSetting<int>;
using PlatformSpecificStringSetting = PlatformSpecificSetting<std::string>;
using PlatformSpecificStringListSetting = PlatformSpecificSetting<std::vector<std::string>>;

}  // namespace sdk
