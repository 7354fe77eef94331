#pragma once
// The hero skins of the skin shop.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class ESkin : int32_t {
    None = 0,
    Default = 1,
    Skin01 = 2,
    Skin02 = 3,
    Skin03 = 4,
    Skin04 = 5,
    Skin05 = 6,
    Cybertrack = 7,
};

}  // namespace game

template <>
struct engine::EnumNames<game::ESkin> {
    using E = game::ESkin;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},     {E::Default, "Default"}, {E::Skin01, "Skin01"}, {E::Skin02, "Skin02"},
        {E::Skin03, "Skin03"}, {E::Skin04, "Skin04"},   {E::Skin05, "Skin05"}, {E::Cybertrack, "Cybertrack"},
    };
};
