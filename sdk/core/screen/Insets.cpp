/*
 * Writes the sides as text, such as "Top: 10, Right: 0, Bottom: 20, Left: 5".
 */
#include "sdk/core/screen/Insets.h"

#include <fmt/format.h>

namespace sdk {

std::string Insets::ToString() const {
    return fmt::format("Top: {}, Right: {}, Bottom: {}, Left: {}", Top, Right, Bottom, Left);
}

}  // namespace sdk
