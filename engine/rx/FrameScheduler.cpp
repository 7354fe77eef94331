/*
 * Runs timers, intervals and frame delays as nodes in a list that Update walks. Subscribing to a
 * stream takes a node from a process-wide pool, stamps it with the current frame and its due
 * point, and appends it through Start; the returned handle only clears the node's active flag.
 * Update fires what is due, drops inactive nodes from the list and gives them back to the pool,
 * where a new generation cuts off older handles.
 */
#include "engine/rx/FrameScheduler.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>

namespace engine::rx {

struct FrameScheduler::Entry {
    enum class Kind { Timer, Interval, Frames, EveryUpdate };
    Kind kind = Kind::Timer;
    EClock clock = EClock::Scaled;
    double due = 0;
    double period = 0;
    std::int64_t startFrame = 0;
    std::int64_t dueFrame = 0;
    std::int64_t count = 0;
    Observer<Unit> once;
    Observer<std::int64_t> repeating;
    bool active = true;
    // Moves on each reuse, so the handle of an earlier timer on this node does nothing.
    std::uint64_t generation = 0;
};

// What Timer and DelayFrame streams capture in place of the scheduler; a null scheduler means it
// has been destroyed.
struct FrameScheduler::Home {
    FrameScheduler* scheduler = nullptr;
    EClock clock = EClock::Scaled;
};

namespace {
// Must equal the number of EClock values, since a clock's integer value indexes the Home array.
constexpr int kClocks = 3;
}  // namespace

// Nodes live as long as the process: a handle may be disposed after its scheduler is gone, and
// then only reads a generation. Kept reachable here; the free ones wait for the next start.
struct FrameScheduler::Pool {
    std::mutex lock;
    std::vector<std::unique_ptr<Entry>> made;
    std::vector<Entry*> free;
    std::vector<std::unique_ptr<Home[]>> homes;
};

FrameScheduler::Pool& FrameScheduler::Nodes() {
    // Allocated once and not deleted, so handles disposed during static destruction still find
    // their node's memory.
    static auto* pool = new Pool();
    return *pool;
}

std::size_t FrameScheduler::EntriesMade() {
    Pool& pool = Nodes();
    std::lock_guard guard(pool.lock);
    return pool.made.size();
}

FrameScheduler::FrameScheduler(std::function<FrameTimes()> clock) : _clock(std::move(clock)) {
    Pool& pool = Nodes();
    std::lock_guard guard(pool.lock);
    pool.homes.push_back(std::make_unique<Home[]>(kClocks));
    _homes = pool.homes.back().get();
    for (int c = 0; c < kClocks; ++c) _homes[c] = Home{this, static_cast<EClock>(c)};
}

FrameScheduler::~FrameScheduler() {
    // Cleared before any node is given back: Give destroys subscriber callbacks, and one that
    // subscribes to a Timer stream on its way out then gets an empty handle instead of a new node.
    for (int c = 0; c < kClocks; ++c) _homes[c].scheduler = nullptr;
    auto entries = std::move(_entries);
    for (Entry* e : entries) Give(*e);
}

FrameScheduler::Entry& FrameScheduler::Take() {
    Pool& pool = Nodes();
    Entry* e = nullptr;
    {
        std::lock_guard guard(pool.lock);
        if (pool.free.empty()) {
            pool.made.push_back(std::make_unique<Entry>());
            return *pool.made.back();
        }
        e = pool.free.back();
        pool.free.pop_back();
    }
    // Exactly a new node, only its generation carries on.
    const std::uint64_t generation = e->generation;
    *e = Entry{};
    e->generation = generation;
    return *e;
}

// The order matters. The generation moves first, so handles dropped along with the callbacks no
// longer match. The callbacks go before the lock is taken, because their destructors may start a
// timer, and Take locks the same non-recursive mutex. The node joins the free list last, so such a
// timer cannot pick it up half cleared.
void FrameScheduler::Give(Entry& e) {
    ++e.generation;
    e.active = false;
    // The subscriber's callbacks (and what they hold) go now, as a dropped node's did.
    e.repeating = {};
    e.once = {};
    Pool& pool = Nodes();
    std::lock_guard guard(pool.lock);
    pool.free.push_back(&e);
}

// Disposing only marks the node; it stays listed until a later Update removes it. A handle made at
// generation 4 does nothing once Give has moved the node to 5.
Disposable FrameScheduler::Start(Entry& entry) {
    _entries.push_back(&entry);
    return Disposable([node = &entry, generation = entry.generation] {
        if (node->generation == generation) node->active = false;
    });
}

Observable<Unit> FrameScheduler::Timer(double seconds, EClock clock) {
    const int c = static_cast<int>(clock);
    // Small enough for the stream's function to hold in place: a timer started allocates nothing.
    Home* home = &_homes[c >= 0 && c < kClocks ? c : 0];
    return Observable<Unit>([home, seconds = std::max(0.0, seconds)](Observer<Unit> observer) {
        FrameScheduler* self = home->scheduler;
        if (!self) return Disposable{};
        Entry& e = self->Take();
        FrameTimes now = self->_clock();
        e.startFrame = now.frameCount;
        e.once = std::move(observer);
        e.kind = Entry::Kind::Timer;
        e.clock = home->clock;
        // Counts from subscription, not from the Timer call: 2.5 seconds subscribed at 10.0 is due
        // at 12.5 and fires in the first later frame whose clock has reached that.
        e.due = now.On(home->clock) + seconds;
        return self->Start(e);
    });
}

Observable<Unit> FrameScheduler::NextFrame() {
    return DelayFrame(1);
}

Observable<Unit> FrameScheduler::DelayFrame(int frames) {
    // Any home serves here, as only its scheduler pointer is read. Subscribed in frame 100, a
    // delay of 3 gives dueFrame 103; 0 or less counts as 1.
    return Observable<Unit>([home = &_homes[0], frames = std::max(1, frames)](Observer<Unit> observer) {
        FrameScheduler* self = home->scheduler;
        if (!self) return Disposable{};
        Entry& e = self->Take();
        FrameTimes now = self->_clock();
        e.startFrame = now.frameCount;
        e.once = std::move(observer);
        e.kind = Entry::Kind::Frames;
        e.dueFrame = now.frameCount + frames;
        return self->Start(e);
    });
}

Observable<std::int64_t> FrameScheduler::Interval(double period, EClock clock) {
    return Observable<std::int64_t>(
        [this, alive = _lifetime.Watch(), period = std::max(0.0, period), clock](Observer<std::int64_t> observer) {
            // Tested before any member is touched, as the captured `this` may dangle.
            if (!alive.IsAlive()) return Disposable{};
            Entry& entry = Take();
            FrameTimes now = _clock();
            entry.kind = Entry::Kind::Interval;
            entry.clock = clock;
            entry.period = period;
            entry.due = now.On(clock) + period;
            entry.startFrame = now.frameCount;
            entry.repeating = std::move(observer);
            return Start(entry);
        });
}

Observable<std::int64_t> FrameScheduler::EveryUpdate() {
    return Observable<std::int64_t>([this, alive = _lifetime.Watch()](Observer<std::int64_t> observer) {
        if (!alive.IsAlive()) return Disposable{};
        Entry& entry = Take();
        entry.kind = Entry::Kind::EveryUpdate;
        entry.startFrame = _clock().frameCount;
        entry.repeating = std::move(observer);
        return Start(entry);
    });
}

void FrameScheduler::Update() {
    if (_updating) return;
    _updating = true;
    const FrameTimes now = _clock();
    // Callbacks may append to _entries and reallocate it, so the walk uses indices and stops at
    // the size it began with.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* entry = _entries[i];
        if (!entry->active || now.frameCount <= entry->startFrame) continue;
        // A failing subscriber is logged and the frame goes on, as with every other frame callback.
        try {
            switch (entry->kind) {
                case Entry::Kind::Timer:
                case Entry::Kind::Frames: {
                    bool due = entry->kind == Entry::Kind::Timer ? now.On(entry->clock) >= entry->due
                                                                 : now.frameCount >= entry->dueFrame;
                    if (!due) break;
                    // Cleared before the callback, so a subscriber that throws is not called again
                    // next frame.
                    entry->active = false;
                    entry->once.OnNext(Unit{});
                    entry->once.OnCompleted();
                    break;
                }
                case Entry::Kind::Interval: {
                    double time = now.On(entry->clock);
                    if (time < entry->due) break;
                    entry->due += entry->period;
                    // With period 1 and due 5, a frame at 5.3 sets due to 6 and keeps the beat; a
                    // frame at 7.4 finds 6 already past and sets 8.4.
                    if (entry->due <= time) entry->due = time + entry->period;
                    entry->repeating.OnNext(entry->count++);
                    break;
                }
                case Entry::Kind::EveryUpdate:
                    entry->repeating.OnNext(entry->count++);
                    break;
            }
        } catch (const std::exception& e) {
            Log::Error("FrameScheduler: a subscriber threw: {}", e.what());
        } catch (...) {
            Log::Error("FrameScheduler: a subscriber threw an unknown exception");
        }
    }
    // Finished nodes go back once the list is settled: dropping a callback may start another timer.
    std::size_t kept = 0;
    _finished.clear();
    // Compacts in place and keeps the order, as kept never passes the read position. With B
    // finished, A B C becomes A C and B moves to _finished.
    for (Entry* e : _entries) (e->active ? _entries[kept++] : _finished.emplace_back()) = e;
    _entries.resize(kept);
    _updating = false;
    for (Entry* e : _finished) Give(*e);
    _finished.clear();
}

// Nodes cancelled since the last Update are still listed, so the flag is counted rather than the
// size.
std::size_t FrameScheduler::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return e->active; }));
}

}  // namespace engine::rx
