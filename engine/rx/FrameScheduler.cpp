#include "engine/rx/FrameScheduler.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <exception>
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
};

FrameScheduler::FrameScheduler(std::function<FrameTimes()> clock) : _clock(std::move(clock)) {}

FrameScheduler::~FrameScheduler() = default;

Disposable FrameScheduler::Start(std::shared_ptr<Entry> entry) {
    _entries.push_back(entry);
    std::weak_ptr<Entry> weak = entry;
    return Disposable([weak] {
        if (auto e = weak.lock()) e->active = false;
    });
}

Observable<Unit> FrameScheduler::Once(std::function<void(Entry&, const FrameTimes&)> setup) {
    return Observable<Unit>([this, alive = _lifetime.Watch(), setup = std::move(setup)](Observer<Unit> observer) {
        if (!alive.IsAlive()) return Disposable{};
        auto entry = std::make_shared<Entry>();
        FrameTimes now = _clock();
        entry->startFrame = now.frameCount;
        entry->once = std::move(observer);
        setup(*entry, now);
        return Start(std::move(entry));
    });
}

Observable<Unit> FrameScheduler::Timer(double seconds, EClock clock) {
    return Once([seconds = std::max(0.0, seconds), clock](Entry& e, const FrameTimes& now) {
        e.kind = Entry::Kind::Timer;
        e.clock = clock;
        e.due = now.On(clock) + seconds;
    });
}

Observable<Unit> FrameScheduler::NextFrame() {
    return DelayFrame(1);
}

Observable<Unit> FrameScheduler::DelayFrame(int frames) {
    return Once([frames = std::max(1, frames)](Entry& e, const FrameTimes& now) {
        e.kind = Entry::Kind::Frames;
        e.dueFrame = now.frameCount + frames;
    });
}

Observable<std::int64_t> FrameScheduler::Interval(double period, EClock clock) {
    return Observable<std::int64_t>(
        [this, alive = _lifetime.Watch(), period = std::max(0.0, period), clock](Observer<std::int64_t> observer) {
            if (!alive.IsAlive()) return Disposable{};
            auto entry = std::make_shared<Entry>();
            FrameTimes now = _clock();
            entry->kind = Entry::Kind::Interval;
            entry->clock = clock;
            entry->period = period;
            entry->due = now.On(clock) + period;
            entry->startFrame = now.frameCount;
            entry->repeating = std::move(observer);
            return Start(std::move(entry));
        });
}

Observable<std::int64_t> FrameScheduler::EveryUpdate() {
    return Observable<std::int64_t>([this, alive = _lifetime.Watch()](Observer<std::int64_t> observer) {
        if (!alive.IsAlive()) return Disposable{};
        auto entry = std::make_shared<Entry>();
        entry->kind = Entry::Kind::EveryUpdate;
        entry->startFrame = _clock().frameCount;
        entry->repeating = std::move(observer);
        return Start(std::move(entry));
    });
}

void FrameScheduler::Update() {
    if (_updating) return;
    _updating = true;
    const FrameTimes now = _clock();
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto entry = _entries[i];
        if (!entry->active || now.frameCount <= entry->startFrame) continue;
        // A failing subscriber is logged and the frame goes on, as with every other frame callback.
        try {
            switch (entry->kind) {
                case Entry::Kind::Timer:
                case Entry::Kind::Frames: {
                    bool due = entry->kind == Entry::Kind::Timer ? now.On(entry->clock) >= entry->due
                                                                 : now.frameCount >= entry->dueFrame;
                    if (!due) break;
                    entry->active = false;
                    entry->once.OnNext(Unit{});
                    entry->once.OnCompleted();
                    break;
                }
                case Entry::Kind::Interval: {
                    double time = now.On(entry->clock);
                    if (time < entry->due) break;
                    entry->due += entry->period;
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
    std::erase_if(_entries, [](const auto& e) { return !e->active; });
    _updating = false;
}

std::size_t FrameScheduler::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return e->active; }));
}

}  // namespace engine::rx
