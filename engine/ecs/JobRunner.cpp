/*
 * Runs one job at a time in a oneTBB arena, or inline on the caller when there are no workers or
 * too few items. Schedule first waits out the previous job, then starts a task that splits the
 * range, and returns; Complete joins it and rethrows its failure. The in-flight flag is a plain
 * bool, so Schedule and Complete belong to one thread.
 */
#include "engine/ecs/JobRunner.h"

#include <tbb/blocked_range.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <exception>

namespace engine::ecs {

struct JobRunner::Impl {
    std::unique_ptr<tbb::task_arena> arena;
    tbb::task_group group;
    std::exception_ptr error;
};

JobRunner::JobRunner() : _impl(std::make_unique<Impl>()) {}

JobRunner::~JobRunner() {
    try {
        Complete();
    } catch (...) {
        // A job's failure was for the frame that scheduled it; nobody is left to hear it.
    }
}

// With 8 cores and most at 4 this gives 4, with one core 0; a negative most counts as 0, since
// clamp needs ordered bounds.
int JobRunner::WorkersForThisMachine(int most) {
    // oneTBB counts the cores of the process's affinity mask.
    return std::clamp(tbb::info::default_concurrency() - 1, 0, std::max(most, 0));
}

void JobRunner::SetWorkerThreads(int count, std::size_t minParallelCount) {
    // A running job uses the arena, so it must end before the arena is replaced.
    Complete();
    _workers = count < 0 ? 0 : count;
    _minParallel = std::max<std::size_t>(minParallelCount, 1);
    _impl->arena.reset();
    // The extra slot is for the calling thread, which can help with the ranges while it waits in
    // Complete.
    if (_workers > 0) _impl->arena = std::make_unique<tbb::task_arena>(_workers + 1);
}

void JobRunner::Schedule(std::size_t count, std::function<void(std::size_t, std::size_t)> body) {
    if (count == 0) return;
    if (!_impl->arena || count < _minParallel) {
        Complete();  // still one chain
        body(0, count);
        return;
    }
    // One chain: the next job waits for this one, so later systems see earlier results.
    Complete();
    _inFlight = true;
    Impl* impl = _impl.get();
    // The task holds its own copy of the body because Schedule returns before the task ends.
    impl->arena->execute([impl, count, body = std::move(body)] {
        impl->group.run([impl, count, body] {
            try {
                tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, 1),
                                  [&](const tbb::blocked_range<std::size_t>& r) { body(r.begin(), r.end()); });
            } catch (...) {
                impl->error = std::current_exception();
            }
        });
    });
}

void JobRunner::Schedule(std::size_t count, Body body, void* context) {
    if (count == 0) return;
    if (!_impl->arena || count < _minParallel) {
        Complete();  // still one chain
        body(context, 0, count);
        return;
    }
    // An earlier job's failure is thrown here, and this job then never starts.
    Complete();
    _inFlight = true;
    Impl* impl = _impl.get();
    impl->arena->execute([impl, count, body, context] {
        impl->group.run([impl, count, body, context] {
            try {
                tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, 1),
                                  [&](const tbb::blocked_range<std::size_t>& r) { body(context, r.begin(), r.end()); });
            } catch (...) {
                impl->error = std::current_exception();
            }
        });
    });
}

void JobRunner::Complete() {
    if (!_inFlight) return;
    Impl* impl = _impl.get();
    impl->arena->execute([impl] { impl->group.wait(); });
    // Cleared before the rethrow, so a failed job leaves the runner ready for the next.
    _inFlight = false;
    if (impl->error) {
        auto error = impl->error;
        impl->error = nullptr;
        std::rethrow_exception(error);
    }
}

}  // namespace engine::ecs
