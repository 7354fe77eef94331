#pragma once
// The tween layer's runner. Every tween made through Tweens.h joins the shared manager, which
// advances the playing ones once per frame in stage 6 (TweenDriver) on scaled or unscaled time
// and drops killed ones. The capacities size its lists; start-up raises them once so busy scenes
// never grow them mid-play.

#include <cstddef>
#include <memory>
#include <vector>

namespace engine::tween {
class Tween;
}

namespace engine {

class TweenManager {
public:
    static constexpr int DefaultTweenCapacity = 200;
    static constexpr int DefaultSequenceCapacity = 50;

    // Capacities of the tween and sequence pools; negative values are treated as 0.
    static void SetCapacity(int tweens, int sequences);
    static int TweenCapacity();
    static int SequenceCapacity();

    // The manager the tween factories register with.
    static TweenManager& Shared();

    // --- Running
    void Add(std::shared_ptr<tween::Tween> tween);
    // One frame: scaled tweens by dt, unscaled ones by unscaledDt. Tweens added meanwhile start
    // with the next frame.
    void Update(float dt, float unscaledDt);
    // Kills every tween (no completion callbacks), e.g. between tests or on a full reload.
    void KillAll();
    std::size_t ActiveCount() const;

private:
    void Reserve();

    static int _tweenCapacity;
    static int _sequenceCapacity;

    std::vector<std::shared_ptr<tween::Tween>> _tweens;
    std::vector<std::shared_ptr<tween::Tween>> _pending;
    std::vector<std::shared_ptr<tween::Tween>> _running;
    bool _updating = false;
};

}  // namespace engine
