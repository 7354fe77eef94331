#pragma once
// The machine's steady clock, for windowed runs.

#include "engine/core/IClock.h"

#include <chrono>

namespace engine {

class RealClock : public IClock {
public:
    RealClock();
    double Now() const override;

private:
    std::chrono::steady_clock::time_point _origin;
};

}  // namespace engine
