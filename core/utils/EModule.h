#pragma once
// Labels of the game's module log lines ("AdsManager: ..."). There is no "none" module.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EModule : int32_t {
    IapCore = 0,
    RemoteConfig = 1,
    AdsManager = 2,
    Consent = 3,
};

}  // namespace game

template <>
struct engine::EnumNames<game::EModule> {
    using E = game::EModule;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::IapCore, "IapCore"},
        {E::RemoteConfig, "RemoteConfig"},
        {E::AdsManager, "AdsManager"},
        {E::Consent, "Consent"},
    };
};
