/*
 * Runs routines as tasks: Launch() runs a new one to its first wait, and the two resume passes
 * later call Step() on each task. Step() finds the innermost waiting routine, tests its wait and
 * resumes it; Settle() then arms the next wait or reports the end. Stopping only sets a flag.
 * Prune() destroys flagged tasks later, once no pass or routine is using them, and keeps the
 * emptied Task objects for reuse.
 */
#include "engine/core/RoutineRunner.h"

#include "engine/core/Log.h"
#include "engine/core/RefTarget.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {
// Float frame deltas add up to a hair under round numbers; a wait of 1 s over ten 0.1 s frames
// must still end on the tenth.
constexpr double kTimeEpsilon = 1e-6;

// An exception_ptr can only be inspected by rethrowing it, so it must not be null here.
void LogRoutineError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("Routine threw: {}", e.what());
    } catch (...) {
        Log::Error("Routine threw a non-standard exception");
    }
}
}  // namespace

RoutineRunner::RoutineRunner(Time& time) : _time(time), _link(std::make_shared<RoutineHandle::Link>()) {
    _link->runner = this;
}

RoutineRunner::~RoutineRunner() {
    // Cleared first, so a handle used by a destructor inside a routine's frame no longer reaches
    // this runner.
    _link->runner = nullptr;
    StopAll();
    // Moved out before destruction, so destructors that run now find an empty task list rather
    // than one being torn down.
    auto doomed = std::move(_tasks);
    _tasks.clear();
    doomed.clear();
}

RoutineHandle RoutineRunner::Start(RefTarget& owner, Routine routine) {
    return Launch(Ref<RefTarget>(&owner), true, std::move(routine));
}

RoutineHandle RoutineRunner::Start(Routine routine) {
    return Launch(Ref<RefTarget>(), false, std::move(routine));
}

RoutineHandle RoutineRunner::Launch(Ref<RefTarget> owner, bool hasOwner, Routine routine) {
    if (!routine.Valid() || routine.Done()) return {};
    // hasOwner tells a task that never had an owner from one whose owner died; the Ref is null in
    // both cases.
    if (hasOwner && (!owner || owner->HaltsRoutines())) {
        Log::Warning("Routine not started: its owner is destroyed or inactive");
        return {};
    }
    const uint64_t id = _nextId++;
    std::unique_ptr<Task> task;
    if (_spare.empty()) {
        task = std::make_unique<Task>(Task{id, std::move(routine), std::move(owner), hasOwner});
    } else {
        task = std::move(_spare.back());
        _spare.pop_back();
        *task = Task{id, std::move(routine), std::move(owner), hasOwner};
    }
    // The pointer stays good if the routine starts others and the vector grows, because tasks are
    // held by unique_ptr. The Prune() below may empty this task, so only the id is used after it.
    Task* raw = task.get();
    _tasks.push_back(std::move(task));
    Step(*raw, Pass::Frame, true);
    if (!_inPass && _depth == 0) Prune();
    return RoutineHandle(_link, id);
}

// Only flags the task, because a routine may stop itself while its frame is still executing.
// IsRunning() turns false at once.
void RoutineRunner::Stop(uint64_t id) {
    for (auto& t : _tasks)
        if (t->id == id) t->stopped = true;
    if (!_inPass && _depth == 0) Prune();
}

bool RoutineRunner::IsRunning(uint64_t id) const {
    for (auto& t : _tasks)
        if (t->id == id) return !t->stopped;
    return false;
}

void RoutineRunner::StopAll(const RefTarget& owner) {
    // Refs compare by their shared block, so tasks still match an owner whose refs have already
    // been cleared.
    const Ref<RefTarget> key(const_cast<RefTarget*>(&owner));
    for (auto& t : _tasks)
        if (t->hasOwner && t->owner == key) t->stopped = true;
    if (!_inPass && _depth == 0) Prune();
}

void RoutineRunner::StopAll() {
    for (auto& t : _tasks) t->stopped = true;
    if (!_inPass && _depth == 0) Prune();
}

void RoutineRunner::StopHalted() {
    for (auto& t : _tasks)
        if (t->hasOwner && (!t->owner || t->owner->HaltsRoutines())) t->stopped = true;
    if (!_inPass && _depth == 0) Prune();
}

size_t RoutineRunner::Count() const {
    return static_cast<size_t>(std::count_if(_tasks.begin(), _tasks.end(), [](auto& t) { return !t->stopped; }));
}

void RoutineRunner::ResumeFrameWaits() {
    // Holds off Prune() while the loop runs, so indices stay valid. The loop goes by index because
    // a resumed routine may start others and reallocate the vector.
    _inPass = true;
    const size_t count = _tasks.size();  // routines started during the pass already ran
    for (size_t i = 0; i < count; ++i) Step(*_tasks[i], Pass::Frame, false);
    _inPass = false;
    Prune();
}

void RoutineRunner::ResumeEndOfFrame() {
    _inPass = true;
    // Tells Settle() that a new end-of-frame wait begun now belongs to the next frame.
    _inEndOfFrame = true;
    const size_t count = _tasks.size();
    for (size_t i = 0; i < count; ++i) Step(*_tasks[i], Pass::EndOfFrame, false);
    _inEndOfFrame = false;
    _inPass = false;
    Prune();
}

// With force set, the wait test is skipped; Launch() uses this for the first run, when nothing has
// been awaited yet.
void RoutineRunner::Step(Task& task, Pass pass, bool force) {
    // A coroutine must not be resumed while it is already executing.
    if (task.stopped || task.running) return;
    // A halted owner ends the task for good: reactivating the owner later does not bring it back.
    if (task.hasOwner && (!task.owner || task.owner->HaltsRoutines())) {
        task.stopped = true;
        return;
    }
    // The innermost routine still running is the one waiting.
    Routine::Handle leaf = task.root.GetHandle();
    // Stops at the parent once its child is done, so the parent itself is the one resumed.
    while (leaf.promise().wait == RoutineWait::Child && leaf.promise().child && !leaf.promise().child.done())
        leaf = leaf.promise().child;

    if (!force) {
        auto& p = leaf.promise();
        const uint64_t frame = _time.FrameCount();
        bool ready = false;
        if (p.wait == RoutineWait::EndOfFrame) {
            ready = pass == Pass::EndOfFrame && frame >= p.armedFrame;
        } else if (pass == Pass::Frame && frame > p.armedFrame) {
            // Conditions are caller code; one that throws ends the task just as a throw inside the
            // routine would.
            try {
                switch (p.wait) {
                    case RoutineWait::None:
                    case RoutineWait::NextFrame:
                    case RoutineWait::Child:
                        ready = true;
                        break;
                    case RoutineWait::ScaledSeconds:
                        ready = _time.ScaledTime() + kTimeEpsilon >= p.deadline;
                        break;
                    case RoutineWait::RealSeconds:
                        ready = _time.Realtime() + kTimeEpsilon >= p.deadline;
                        break;
                    case RoutineWait::Until:
                        // An empty condition counts as met, here and for While, since calling it
                        // would throw.
                        ready = !p.condition || p.condition();
                        break;
                    case RoutineWait::While:
                        ready = !p.condition || !p.condition();
                        break;
                    case RoutineWait::EndOfFrame:
                        break;
                }
            } catch (...) {
                LogRoutineError(std::current_exception());
                task.stopped = true;
                return;
            }
        }
        if (!ready) return;
    }

    // Cleared before resuming, because the routine records its next wait in these same fields
    // while it runs.
    leaf.promise().wait = RoutineWait::None;
    leaf.promise().condition = nullptr;
    leaf.promise().child = {};  // a finished child's frame goes with the awaiter on resume
    // While the flag and the depth count are set, Start() and Stop() calls made by the routine
    // leave its frame alone.
    task.running = true;
    ++_depth;
    leaf.resume();
    --_depth;
    task.running = false;
    if (!Settle(task)) task.stopped = true;
}

// Walks from the root to the deepest routine still waiting and arms that wait; false means the
// task is over. Arming happens here because the awaitables have no access to the clock or the
// frame number.
bool RoutineRunner::Settle(Task& task) {
    const uint64_t frame = _time.FrameCount();
    Routine::Handle h = task.root.GetHandle();
    for (;;) {
        auto& p = h.promise();
        if (p.error) {
            LogRoutineError(p.error);
            return false;
        }
        if (h.done()) return false;  // only the root gets here: a finished child is seen from its parent
        // The parent is passed over unarmed while its child runs. If the child ends in frame 8,
        // the parent is armed then, with armedFrame 8, and resumes in frame 9.
        if (p.wait == RoutineWait::Child && p.child && !p.child.done()) {
            h = p.child;
            continue;
        }
        // The child's exception is not rethrown into the parent, so a try block around the
        // co_await does not catch it.
        if (p.wait == RoutineWait::Child && p.child && p.child.promise().error) {
            LogRoutineError(p.child.promise().error);
            return false;
        }
        if (!p.armed) {
            p.armed = true;
            // The frame a nested routine ends in does not count: the parent resumes the next one.
            p.armedFrame = frame;
            // At scaled time 2.0 a wait of 0.5 gives a deadline of 2.5.
            if (p.wait == RoutineWait::ScaledSeconds) p.deadline = _time.ScaledTime() + p.seconds;
            if (p.wait == RoutineWait::RealSeconds) p.deadline = _time.Realtime() + p.seconds;
            // Awaited in the frame pass of frame 10, it resumes at the end of frame 10; awaited in
            // the end-of-frame pass, at the end of frame 11.
            if (p.wait == RoutineWait::EndOfFrame) p.armedFrame = _inEndOfFrame ? frame + 1 : frame;
        }
        return true;
    }
}

void RoutineRunner::Prune() {
    // Destroying a routine's frame runs its locals' destructors, which may start or stop routines
    // (and prune again: that one gets a list of its own).
    std::vector<std::unique_ptr<Task>> doomed = std::move(_doomed);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    _doomed.clear();
    for (auto& t : _tasks)
        if (t->stopped && !t->running) doomed.push_back(std::move(t));
    if (doomed.empty()) {
        _doomed = std::move(doomed);
        return;
    }
    // The null slots left by the moves go before any frame is destroyed, so destructors that start
    // or stop routines see a consistent list.
    std::erase_if(_tasks, [](const std::unique_ptr<Task>& t) { return !t; });
    for (auto& t : doomed) {
        // In the order a destroyed task lets go of them: its owner, then its routine.
        t->owner.Reset();
        t->root = Routine();
    }
    // Offered for reuse only after every frame is gone; otherwise a routine started by a
    // destructor could take a Task still being emptied.
    for (auto& t : doomed) _spare.push_back(std::move(t));
    doomed.clear();
    // A nested prune may have left its own buffer here; the larger one is kept to save later
    // allocations.
    if (doomed.capacity() > _doomed.capacity()) _doomed = std::move(doomed);
}

}  // namespace engine
