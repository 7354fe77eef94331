#pragma once
// Process-wide settings of the tween layer. The tween manager keeps its tween and sequence
// pools sized by these capacities; start-up raises them once so busy scenes never grow pools
// mid-play.

namespace engine {

class TweenManager {
public:
    static constexpr int DefaultTweenCapacity = 200;
    static constexpr int DefaultSequenceCapacity = 50;

    // Capacities of the tween and sequence pools; negative values are treated as 0.
    static void SetCapacity(int tweens, int sequences);
    static int TweenCapacity();
    static int SequenceCapacity();

private:
    static int _tweenCapacity;
    static int _sequenceCapacity;
};

}  // namespace engine
