#pragma once
// Owns and resumes started routines (see Routine.h for when each wait resumes). The Application
// resumes frame waits in stage 4 and end-of-frame waits in stage 8. A routine bound to an owner
// stops (without resuming) as soon as the owner's HaltsRoutines() turns true: a destroyed or
// deactivated component or object, a disposed LifetimeToken.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class RefTarget;
class Time;

class RoutineRunner {
public:
    explicit RoutineRunner(Time& time);
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine at once up to its first wait. An owner that already halts routines refuses
    // the start (logged) and an empty handle comes back.
    RoutineHandle Start(RefTarget& owner, Routine routine);
    // No owner: runs until it ends, is stopped, or the runner goes.
    RoutineHandle Start(Routine routine);

    void Stop(uint64_t id);
    bool IsRunning(uint64_t id) const;
    void StopAll(const RefTarget& owner);
    void StopAll();
    size_t Count() const;

    // Driven by the Application.
    void ResumeFrameWaits();  // stage 4
    void ResumeEndOfFrame();  // stage 8
    // Stops every routine whose owner halts now (before destroyed objects are deleted).
    void StopHalted();

private:
    struct Task {
        uint64_t id;
        Routine root;
        Ref<RefTarget> owner;
        bool hasOwner;
        bool stopped = false;
        bool running = false;
    };
    enum class Pass { Frame, EndOfFrame };

    RoutineHandle Launch(Ref<RefTarget> owner, bool hasOwner, Routine routine);
    // Resumes the task's innermost routine if its wait is over in this pass.
    void Step(Task& task, Pass pass, bool force);
    // After a resume: arms the new wait, reports errors; false when the task is finished.
    bool Settle(Task& task);
    void Prune();

    Time& _time;
    std::vector<std::unique_ptr<Task>> _tasks;
    // Finished tasks, emptied, for the next routines; and the list a prune hands them over in.
    std::vector<std::unique_ptr<Task>> _spare;
    std::vector<std::unique_ptr<Task>> _doomed;
    std::shared_ptr<RoutineHandle::Link> _link;
    uint64_t _nextId = 1;
    bool _inEndOfFrame = false;
    bool _inPass = false;
    int _depth = 0;  // > 0 while resuming; finished tasks are pruned when back at 0
};

}  // namespace engine
