#pragma once
// An owner that is not a scene object: services start routines (and hold other owner-bound work)
// against a token and Dispose() it when they shut down; everything bound to it stops.

#include "engine/core/RefTarget.h"

namespace engine {

class LifetimeToken : public RefTarget {
public:
    LifetimeToken() = default;
    ~LifetimeToken() override = default;

    void Dispose() { ClearRefs(); }
    bool IsDisposed() const { return RefsCleared(); }
};

}  // namespace engine
