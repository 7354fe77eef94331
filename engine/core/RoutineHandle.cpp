/*
 * Both calls go through the shared link, so a handle that outlives its runner does nothing.
 */
#include "engine/core/RoutineHandle.h"

#include "engine/core/RoutineRunner.h"

namespace engine {

void RoutineHandle::Stop() const {
    if (_link && _link->runner) _link->runner->Stop(_id);
}

bool RoutineHandle::IsRunning() const {
    return _link && _link->runner && _link->runner->IsRunning(_id);
}

}  // namespace engine
