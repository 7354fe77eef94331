/*
 * Reads steady time relative to the clock's construction, and supplies the real sleep that any
 * IClock inherits unless it overrides it.
 */
#include "engine/core/RealClock.h"

#include <thread>

namespace engine {

RealClock::RealClock() : _origin(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _origin).count();
}

void IClock::SleepFor(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace engine
