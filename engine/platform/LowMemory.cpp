/*
 * Keeps one process-wide subject, built on first use, which Raise fires and which OnLowMemory
 * hands out for subscribing.
 */
#include "engine/platform/LowMemory.h"

#include "engine/rx/Subject.h"

namespace engine {
namespace {
rx::Subject<rx::Unit>& Subject() {
    static rx::Subject<rx::Unit> subject;
    return subject;
}
}  // namespace

const rx::Observable<rx::Unit>& LowMemory::OnLowMemory() {
    return Subject();
}

void LowMemory::Raise() {
    Subject().OnNext();
}

}  // namespace engine
