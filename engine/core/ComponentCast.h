#pragma once
// dynamic_cast from a Component, remembered per target type. A component's vtable pointer fixes
// its class and where the Component part lies in it, so the cast of every object with that vtable
// moves the pointer by the same amount, or fails. Type look-ups on hot paths (GetComponent in the
// UI layout, the per-frame walks) then cost a table probe instead of a walk of the class graph
// with string compares.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

namespace detail {

// One table per target type: slots hold the vtable address (high 48 bits) and the pointer
// adjustment (low 16 bits, kFails when the cast fails); 0 is an empty slot. Writers may race,
// each slot is one atomic word, and a lost entry is only looked up again.
template <typename T>
struct CastMemo {
    static constexpr unsigned kSlots = 256;
    static constexpr unsigned kProbes = 8;
    static constexpr std::int64_t kFails = -32768;
    static inline std::atomic<std::uint64_t> slots[kSlots] = {};
};

inline const void* VtableOf(const Component* c) {
    return *reinterpret_cast<const void* const*>(c);
}

template <typename T>
T* CastSlow(Component* c, std::uintptr_t vt, unsigned home) {
    T* result = dynamic_cast<T*>(c);
    using Memo = CastMemo<T>;
    const std::int64_t offset =
        result ? reinterpret_cast<const char*>(result) - reinterpret_cast<const char*>(c) : Memo::kFails;
    if ((result && (offset <= Memo::kFails || offset > 32767)) || (vt >> 48) != 0) return result;
    const std::uint64_t entry = (static_cast<std::uint64_t>(vt) << 16) | (static_cast<std::uint64_t>(offset) & 0xFFFFu);
    for (unsigned p = 0; p < Memo::kProbes; ++p) {
        auto& slot = Memo::slots[(home + p) % Memo::kSlots];
        if (slot.load(std::memory_order_relaxed) == 0) {
            slot.store(entry, std::memory_order_relaxed);
            return result;
        }
    }
    Memo::slots[home].store(entry, std::memory_order_relaxed);
    return result;
}

}  // namespace detail

// dynamic_cast<T*>(c), remembered (null in, null out).
template <typename T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        using Memo = detail::CastMemo<T>;
        const auto vt = reinterpret_cast<std::uintptr_t>(detail::VtableOf(c));
        const unsigned home = static_cast<unsigned>((vt * 0x9E3779B97F4A7C15ull) >> 56) % Memo::kSlots;
        for (unsigned p = 0; p < Memo::kProbes; ++p) {
            const std::uint64_t entry = Memo::slots[(home + p) % Memo::kSlots].load(std::memory_order_relaxed);
            if (entry == 0) break;
            if ((entry >> 16) != vt) continue;
            const auto offset = static_cast<std::int16_t>(entry & 0xFFFFu);
            if (offset == Memo::kFails) return nullptr;
            return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
        }
        return detail::CastSlow<T>(c, vt, home);
    }
}

template <typename T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
