#pragma once
// Timers and frame delays on the engine's frames. Every stream here fires from Update, which the
// Application calls in frame stage 4; nothing fires in the frame it was subscribed in (a 0-second
// timer means "next frame"). Each subscription starts its own timer; disposing it cancels the timer.
// Services get the scheduler from their container; tests build one over a fake clock.
// Timers and frame delays reuse their nodes once the first ones are made: starting one in a busy
// frame (a save delay) allocates nothing.

#include "engine/core/LifetimeToken.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/EClock.h"
#include "engine/rx/FrameTimes.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine::rx {

class FrameScheduler {
public:
    // `clock` reads the current frame's times; it is asked whenever a timer starts and on Update.
    explicit FrameScheduler(std::function<FrameTimes()> clock);
    ~FrameScheduler();
    FrameScheduler(const FrameScheduler&) = delete;
    FrameScheduler& operator=(const FrameScheduler&) = delete;

    // --- Streams (all on the main thread)
    // One value once `seconds` have passed on the clock, then completion.
    Observable<Unit> Timer(double seconds, EClock clock = EClock::Scaled);
    // 0, 1, 2, ... every `period` seconds on the clock, at most once per frame; a frame that overshoots
    // by more than a period restarts the count-down from that frame instead of firing a burst.
    Observable<std::int64_t> Interval(double period, EClock clock = EClock::Scaled);
    // One value in stage 4 of the next frame, then completion.
    Observable<Unit> NextFrame();
    // One value in stage 4 of the frame `frames` after this one (at least 1), then completion.
    Observable<Unit> DelayFrame(int frames);
    // 0, 1, 2, ... in stage 4 of every frame from the next one on.
    Observable<std::int64_t> EveryUpdate();

    // --- Driving (the Application's stage 4)
    // Fires whatever is due. Streams started while it runs wait for a later frame.
    void Update();

    std::size_t ActiveCount() const;

    // Timer nodes ever made by every scheduler of the process (reused ones are not counted again).
    static std::size_t EntriesMade();

private:
    struct Entry;
    struct Home;
    struct Pool;
    static Pool& Nodes();
    Entry& Take();
    static void Give(Entry& entry);
    Disposable Start(Entry& entry);

    std::function<FrameTimes()> _clock;
    std::vector<Entry*> _entries;
    std::vector<Entry*> _finished;
    bool _updating = false;
    // One per clock; outlives the scheduler, so a stream subscribed after it is gone starts nothing.
    Home* _homes;
    // Streams subscribed after the scheduler is gone start nothing.
    engine::LifetimeToken _lifetime;
};

}  // namespace engine::rx
