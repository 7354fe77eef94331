#include "engine/core/RealClock.h"

namespace engine {

RealClock::RealClock() : _origin(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _origin).count();
}

}  // namespace engine
