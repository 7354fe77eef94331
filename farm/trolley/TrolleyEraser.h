#pragma once
// Clears the grass inside the station's box when the trolley is taken.

#include "engine/core/Component.h"

namespace engine {
class BoxCollider;
}

namespace game {

class IGrassMap;

class TrolleyEraser final : public engine::Component {
public:
    explicit TrolleyEraser(engine::BoxCollider* collider) : _collider(collider) {}
    void Erase(IGrassMap* grassMap) const;

private:
    engine::BoxCollider* _collider;
};

}  // namespace game
