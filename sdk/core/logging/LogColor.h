#pragma once
// Colour texts for the SDK logger's optional line markup.

#include <cstdint>
#include <string>
#include <string_view>

namespace sdk {

class LogColor {
public:
    static constexpr std::string_view Red = "#FF0000";
    static constexpr std::string_view Black = "#000000";
    static constexpr std::string_view Blue = "#0000FF";
    static constexpr std::string_view Green = "#00FF00";
    static constexpr std::string_view Cyan = "#00FFFF";
    static constexpr std::string_view Gray = "#808080";
    static constexpr std::string_view Magenta = "#FF00FF";
    static constexpr std::string_view White = "#FFFFFF";
    // Not pure yellow: pure yellow is unreadable on a light console.
    static constexpr std::string_view Yellow = "#FFEB04";

    // "#RRGGBB" of a colour with channels in 0..1 (clamped).
    static std::string ToHex(float r, float g, float b);
};

}  // namespace sdk
