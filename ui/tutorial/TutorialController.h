#pragma once
// The first-play tutorial of the island game. Lives with the platform scene; it switches no hint
// yet.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/IDisposable.h"

namespace game {

class TutorialController final : public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    void Initialize() override {}
    void Dispose() override {}
};

}  // namespace game
