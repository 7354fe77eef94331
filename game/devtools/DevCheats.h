#pragma once
// The developer's keyboard cheats. Bound in the platform scene; no key does anything yet.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"

namespace game {

class DevCheats final : public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable>;

    void Initialize() override {}
};

}  // namespace game
