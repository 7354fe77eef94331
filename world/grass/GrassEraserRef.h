#pragma once
// A weak handle to a circle eraser. The hero's erasers belong to the platform scene while the
// grass map and bender belong to the island scene, so either side may be destroyed first: the
// handle reads null once its eraser is gone, and holding it keeps nothing alive. Only erasers
// that are RefTargets (every component is) can be handed over.

#include "world/grass/IGrassCircleEraser.h"

#include "engine/core/Ref.h"
#include "engine/core/RefTarget.h"

#include <concepts>

namespace game {

class GrassEraserRef {
public:
    GrassEraserRef() = default;
    template <typename T>
    requires std::derived_from<T, IGrassCircleEraser> && std::derived_from<T, engine::RefTarget> GrassEraserRef(
        T& eraser)
        : _eraser(&eraser), _life(static_cast<engine::RefTarget&>(eraser)) {}

    // Null once the eraser is destroyed.
    IGrassCircleEraser* Get() const { return _life.IsAlive() ? _eraser : nullptr; }
    bool IsAlive() const { return _life.IsAlive(); }
    explicit operator bool() const { return IsAlive(); }

    // The same eraser, alive or dead; a new eraser at a dead one's address is another one.
    bool operator==(const GrassEraserRef& other) const { return _life == other._life; }

private:
    IGrassCircleEraser* _eraser = nullptr;
    engine::Ref<engine::RefTarget> _life;
};

}  // namespace game
