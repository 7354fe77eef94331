#pragma once
// Looking at raw memory in allocator tests.

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine::testing {

inline std::uintptr_t Address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

inline bool AllZero(const void* p, std::size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(p);
    return std::all_of(bytes, bytes + n, [](unsigned char b) { return b == 0; });
}

}  // namespace engine::testing
