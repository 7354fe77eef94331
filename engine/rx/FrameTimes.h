#pragma once
// The frame's clock readings as the frame scheduler sees them: one value per EClock (seconds since
// start-up) and the frame count.

#include "engine/rx/EClock.h"

#include <cstdint>

namespace engine::rx {

struct FrameTimes {
    std::int64_t frameCount = 0;
    double scaledTime = 0;
    double unscaledTime = 0;
    double realTime = 0;

    double On(EClock clock) const {
        switch (clock) {
            case EClock::Scaled:
                return scaledTime;
            case EClock::Unscaled:
                return unscaledTime;
            case EClock::Real:
                return realTime;
        }
        return scaledTime;
    }
};

}  // namespace engine::rx
