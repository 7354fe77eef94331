#pragma once
// The scene kind a HUD installer binds for.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EInstallerScene : int32_t {
    None = 0,
    Main = 1,
    Platform = 2,
    Island = 3,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EInstallerScene> {
    using E = game::EInstallerScene;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},
        {E::Main, "Main"},
        {E::Platform, "Platform"},
        {E::Island, "Island"},
    };
};
