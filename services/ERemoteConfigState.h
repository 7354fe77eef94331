#pragma once
// Readiness of the remote configuration: still waiting, given up after the wait, or received.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class ERemoteConfigState : int32_t {
    None = 0,
    TimeOut = 1,
    Received = 2,
};

}  // namespace game

template <>
struct engine::EnumNames<game::ERemoteConfigState> {
    using E = game::ERemoteConfigState;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},
        {E::TimeOut, "TimeOut"},
        {E::Received, "Received"},
    };
};
