#pragma once
// The operating system's low-memory notification, process-wide: the window layer raises it where
// the system sends one (SDL_APP_LOWMEMORY), tests raise it themselves. Main thread.

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace engine {

class LowMemory {
public:
    static const rx::Observable<rx::Unit>& OnLowMemory();
    static void Raise();
};

}  // namespace engine
