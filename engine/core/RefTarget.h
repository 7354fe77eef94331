#pragma once
// Base for anything a Ref<T> may point at: GameObjects, Components, and any service that opts in.
// The target owns a small shared block; destroying the target clears it, so every Ref reads null.

#include <cstdint>
#include <memory>

namespace engine {

class RefTarget;

// Shared between a target and its Refs. `generation` is unique per target for the process,
// so a handle to a dead object never matches a new one at the same address.
struct RefBlock {
    RefTarget* target = nullptr;
    uint64_t generation = 0;
};

class RefTarget {
public:
    RefTarget();
    virtual ~RefTarget();
    RefTarget(const RefTarget&) = delete;
    RefTarget& operator=(const RefTarget&) = delete;

    const std::shared_ptr<RefBlock>& RefBlockPtr() const { return _refBlock; }
    uint64_t Generation() const { return _refBlock->generation; }
    bool RefsCleared() const { return _refBlock->target == nullptr; }

    // Routines owned by this target stop when this turns true (a Component says so once it is
    // pending destroy or its GameObject left the active hierarchy).
    virtual bool HaltsRoutines() const { return RefsCleared(); }

protected:
    // Every Ref to this target reads null from now on (called by the destroy path, or early by
    // owners that die in stages, e.g. a disposed LifetimeToken).
    void ClearRefs();

private:
    std::shared_ptr<RefBlock> _refBlock;
};

}  // namespace engine
