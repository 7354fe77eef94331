#pragma once
// The farm's one-time walk-through. Lives with the platform scene when the farm is on; it
// advances no step yet.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/IDisposable.h"

namespace game {

class MetaTutor final : public engine::di::IInitializable, public engine::rx::IDisposable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable, engine::rx::IDisposable>;

    void Initialize() override {}
    void Dispose() override {}
};

}  // namespace game
