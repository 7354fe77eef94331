#pragma once
// The stack view's own float tween: progress 0 to 1 over a duration with a named easing, once
// or back and forth forever. The view's flights and the cube's full blink step it from their
// Update on scaled time, so a flight can follow its moving target without a new tween.

#include <string_view>

namespace game {

class HayStackViewTween {
public:
    using EaseFn = float (*)(float);
    // The easings designer data may name ("Linear", "OutQuad", "InOutBack", ...); Linear for
    // any other name.
    static EaseFn EaseByName(std::string_view name);

    // loopForever: yoyo (0 to 1, back to 0, ...) until killed.
    void Start(float duration, EaseFn ease, bool loopForever = false);
    // Advances by dt; the eased progress (OutBack and the like may leave [0, 1]).
    float Advance(float dt);
    float Value() const;
    // Rewinds to the start and stops.
    void Kill();
    bool IsRunning() const { return _running; }
    bool IsComplete() const { return _complete; }

private:
    float _duration = 0.0f;
    float _elapsed = 0.0f;
    EaseFn _ease = nullptr;
    bool _loop = false;
    bool _running = false;
    bool _complete = false;
};

}  // namespace game
