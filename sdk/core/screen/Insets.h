#pragma once
// Screen insets in whole pixels, per side.

#include <string>

namespace sdk {

struct Insets {
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Left = 0;

    static constexpr Insets Zero() { return {}; }
    std::string ToString() const;
    friend bool operator==(const Insets&, const Insets&) = default;
};

}  // namespace sdk
