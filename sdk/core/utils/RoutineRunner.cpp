#include "sdk/core/utils/RoutineRunner.h"

#include "engine/core/RoutineRunner.h"

namespace sdk {
namespace {
engine::Routine CallAfter(float delaySeconds, std::function<void()> action) {
    co_await engine::WaitForSecondsRealtime(delaySeconds);
    if (action) action();
}
}  // namespace

RoutineRunner::RoutineRunner(engine::RoutineRunner& engineRunner) : _engineRunner(engineRunner) {}

RoutineRunner::~RoutineRunner() {
    Dispose();
}

engine::RoutineHandle RoutineRunner::Run(engine::Routine routine) {
    if (_token.IsDisposed()) return {};
    return _engineRunner.Start(_token, std::move(routine));
}

engine::RoutineHandle RoutineRunner::Run(float delaySeconds, std::function<void()> action) {
    return Run(CallAfter(delaySeconds, std::move(action)));
}

void RoutineRunner::Dispose() {
    // The engine runner drops routines whose owner halts; the engine may already be gone here
    // (process exit), so it is not called.
    _token.Dispose();
}

}  // namespace sdk
