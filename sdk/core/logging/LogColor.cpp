/*
 * Formats float colour channels as hex text for log markup.
 */
#include "sdk/core/logging/LogColor.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace sdk {

std::string LogColor::ToHex(float r, float g, float b) {
    // 0.5 gives 127.5, which rounds to 128 and prints as 80.
    auto channel = [](float c) { return static_cast<unsigned>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("#{:02X}{:02X}{:02X}", channel(r), channel(g), channel(b));
}

}  // namespace sdk
