#pragma once
// Which settings screen variant the main scene binds.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class ESettingsVersion : int32_t {
    None = 0,
    Simple = 1,
    WithIap = 2,
};

}  // namespace game

template <>
struct engine::EnumNames<game::ESettingsVersion> {
    using E = game::ESettingsVersion;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},
        {E::Simple, "Simple"},
        {E::WithIap, "WithIap"},
    };
};
