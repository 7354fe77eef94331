#include "engine/rx/SubscriptionSlot.h"

#include <memory>
#include <mutex>
#include <vector>

namespace engine::rx::detail {

namespace {

struct Slots {
    std::mutex lock;
    std::vector<std::unique_ptr<SubscriptionSlot[]>> made;
    std::size_t count = 0;
    std::vector<SubscriptionSlot*> free;
};
constexpr std::size_t kBatch = 64;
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
        // A batch at once, so the subscriptions of a spawn or two past the most there ever were
        // find theirs ready.
        slots.made.push_back(std::make_unique<SubscriptionSlot[]>(kBatch));
        slots.count += kBatch;
        slots.free.reserve(slots.count);  // every record fits: a release never grows it
        for (std::size_t i = kBatch; i-- > 0;) slots.free.push_back(&slots.made.back()[i]);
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
    slots.free.push_back(&slot);
}

std::size_t SlotsMade() {
    Slots& slots = Shared();
    std::lock_guard guard(slots.lock);
    return slots.count;
}

}  // namespace engine::rx::detail
