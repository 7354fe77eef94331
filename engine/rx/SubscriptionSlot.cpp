#include "engine/rx/SubscriptionSlot.h"

#include <memory>
#include <mutex>
#include <vector>

namespace engine::rx::detail {

namespace {

struct Slots {
    std::mutex lock;
    std::vector<std::unique_ptr<SubscriptionSlot>> made;
    std::vector<SubscriptionSlot*> free;
};
// Never destroyed: handles may be dropped by other statics' destructors at exit.
Slots& Shared() {
    static auto* slots = new Slots();
    return *slots;
}

}  // namespace

SubscriptionSlot& TakeSlot() {
    Slots& slots = Shared();
    std::lock_guard guard(slots.lock);
    if (slots.free.empty()) {
        slots.made.push_back(std::make_unique<SubscriptionSlot>());
        return *slots.made.back();
    }
    SubscriptionSlot* slot = slots.free.back();
    slots.free.pop_back();
    return *slot;
}

void GiveSlot(SubscriptionSlot& slot) noexcept {
    ++slot.generation;
    slot.list = nullptr;
    slot.entry = nullptr;
    slot.remove = nullptr;
    Slots& slots = Shared();
    std::lock_guard guard(slots.lock);
    try {
        slots.free.push_back(&slot);
    } catch (...) {
        // Kept out of the pool: the record stays valid (it is never freed), only unused.
    }
}

}  // namespace engine::rx::detail
