#pragma once
// Runs the ECS world's parallel jobs on oneTBB worker threads. A job is split over chunk ranges;
// it runs asynchronously until Complete() (the world's sync points). With zero workers a job
// runs at once on the calling thread, which is what single-threaded runs and tests use.

#include <cstddef>
#include <functional>
#include <memory>

namespace engine::ecs {

class JobRunner {
public:
    JobRunner();
    ~JobRunner();
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    // 0: inline. Completes what is in flight before the change. A job over fewer than
    // `minParallelCount` items runs inline all the same: waking the workers would cost more.
    void SetWorkerThreads(int count, std::size_t minParallelCount = 1);
    int WorkerThreads() const { return _workers; }
    std::size_t MinParallelCount() const { return _minParallel; }
    // Workers for this process: one less than the cores it may run on (so 0 when pinned to
    // one), at most `most`.
    static int WorkersForThisMachine(int most);

    // `body(begin, end)` over [0, count) in ranges; ranges run in parallel on the workers. A job
    // scheduled while another is in flight starts after it (jobs form one chain).
    void Schedule(std::size_t count, std::function<void(std::size_t, std::size_t)> body);
    // The same with a body the caller keeps alive until Complete(): nothing is copied or allocated.
    using Body = void (*)(void* context, std::size_t begin, std::size_t end);
    void Schedule(std::size_t count, Body body, void* context);
    void Complete();
    bool InFlight() const { return _inFlight; }

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _workers = 0;
    std::size_t _minParallel = 1;
    bool _inFlight = false;
};

}  // namespace engine::ecs
