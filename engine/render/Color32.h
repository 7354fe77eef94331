#pragma once
// An 8-bit-per-channel RGBA colour, the pixel format of every texture and screenshot.

#include <cstdint>

namespace engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
};

}  // namespace engine
