#pragma once
// An owner that is not a scene object: services start routines (and hold other owner-bound work)
// against a token and Dispose() it when they shut down; everything bound to it stops.
// A plain class holds one as a member (declared last, so it dies before the other members) and
// its deferred callbacks capture Watch(): it reads alive until the owner disposes the token or is
// destroyed, whichever comes first.

#include "engine/core/Ref.h"
#include "engine/core/RefTarget.h"

namespace engine {

class LifetimeToken : public RefTarget {
public:
    LifetimeToken() = default;
    ~LifetimeToken() override = default;

    void Dispose() { ClearRefs(); }
    bool IsDisposed() const { return RefsCleared(); }

    // A handle for a callback to capture; its IsAlive() is a read, no locking.
    Ref<const LifetimeToken> Watch() const { return Ref<const LifetimeToken>(this); }
};

}  // namespace engine
