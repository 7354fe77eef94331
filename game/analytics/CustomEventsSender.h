#pragma once
// The game's own analytics events. Lives with the platform scene: started with it, disposed with
// it; it sends nothing yet.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/IDisposable.h"

namespace game {

class CustomEventsSender final : public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    void Initialize() override {}
    void Dispose() override {}
};

}  // namespace game
