#pragma once
// Draws every pooled hay piece that is in use (flying, in a stack's top layer, on its way into
// a building) in one instanced draw, tinted by its grass type's shared block. Pieces sign in
// while enabled; one renderer per platform scene, found by the pieces through its container.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class InstancedMeshRenderer;
}

namespace game {

class Hay;

class HayPiecesRenderer final : public engine::Component {
public:
    // Signing in twice or out without signing in does nothing.
    void Add(Hay& hay);
    void Remove(Hay& hay);
    size_t Count() const { return _pieces.size(); }

    // Rebuilds the instance list (called in LateUpdate, after this frame's movement).
    void Refresh();
    engine::InstancedMeshRenderer* Drawer() const { return _drawer.Get(); }

protected:
    void Awake() override;
    void LateUpdate() override { Refresh(); }

private:
    std::vector<engine::Ref<Hay>> _pieces;
    engine::Ref<engine::InstancedMeshRenderer> _drawer;
};

}  // namespace game
