#pragma once
// The remote rule for the first interstitial of a run.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EFirstInter : int32_t {
    None = 0,
    FirstUpload = 1,
    SecondLevel = 2,
    ByEvents = 3,
    FirstUpgrade = 4,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EFirstInter> {
    using E = game::EFirstInter;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},         {E::FirstUpload, "FirstUpload"},   {E::SecondLevel, "SecondLevel"},
        {E::ByEvents, "ByEvents"}, {E::FirstUpgrade, "FirstUpgrade"},
    };
};
