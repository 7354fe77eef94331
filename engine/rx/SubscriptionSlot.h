#pragma once
// What a subscription's handle points at: a small record that outlives the subscriber list and
// the entry it stands for, so the handle holds a plain pointer and a generation (and its release
// action fits inside the handle, allocating nothing). Records are reused: the generation moves on
// each time, and a handle of an earlier use finds it changed and does nothing.

#include <cstddef>
#include <cstdint>

namespace engine::rx::detail {

struct SubscriptionSlot {
    std::uint64_t generation = 0;
    void* list = nullptr;
    void* entry = nullptr;
    void (*remove)(SubscriptionSlot&) = nullptr;
};

SubscriptionSlot& TakeSlot();
// Moves the generation on and keeps the record for the next subscription.
void GiveSlot(SubscriptionSlot& slot) noexcept;
// Records made so far, by every list of the process.
std::size_t SlotsMade();

}  // namespace engine::rx::detail
