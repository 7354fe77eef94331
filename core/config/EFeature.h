#pragma once
// Developer feature switches that turn single engine-heavy features off for profiling.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EFeature : int32_t {
    None = 0,
    Hays = 1,
    WaterPlane = 2,
    GrassRender = 3,
    GrassBend = 4,
    GrassParticles = 5,
    GrassErase = 6,
    Hero = 7,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EFeature> {
    using E = game::EFeature;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},
        {E::Hays, "Hays"},
        {E::WaterPlane, "WaterPlane"},
        {E::GrassRender, "GrassRender"},
        {E::GrassBend, "GrassBend"},
        {E::GrassParticles, "GrassParticles"},
        {E::GrassErase, "GrassErase"},
        {E::Hero, "Hero"},
    };
};
