#pragma once
// Plugs the shared tween manager into an Application: tweens advance in frame stage 6, after
// LateUpdate, on the frame's scaled and unscaled deltas. The composition root owns one.

#include "engine/core/HookHandle.h"

namespace engine {

class Application;

class TweenDriver {
public:
    explicit TweenDriver(Application& app);
    TweenDriver(const TweenDriver&) = delete;
    TweenDriver& operator=(const TweenDriver&) = delete;

private:
    HookHandle _hook;
};

}  // namespace engine
