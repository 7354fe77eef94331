/*
 * Gives each target a shared block that outlives it for as long as a Ref holds it.
 */
#include "engine/core/RefTarget.h"

#include <atomic>

namespace engine {

namespace {
// Starts at 1 because an empty Ref reports generation 0.
std::atomic<uint64_t> g_nextGeneration{1};
}

RefTarget::RefTarget() : _refBlock(std::make_shared<RefBlock>()) {
    _refBlock->target = this;
    _refBlock->generation = g_nextGeneration.fetch_add(1, std::memory_order_relaxed);
}

RefTarget::~RefTarget() {
    ClearRefs();
}

void RefTarget::ClearRefs() {
    _refBlock->target = nullptr;
}

}  // namespace engine
