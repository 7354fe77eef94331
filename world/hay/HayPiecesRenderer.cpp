/*
 * Holds references that turn null once a piece is gone, and rebuilds the whole instance list from
 * them at each refresh, so movement and colour changes need no notice from the pieces.
 */
#include "world/hay/HayPiecesRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "world/hay/Hay.h"
#include "world/hay/HayPropertyBlock.h"
#include "world/hay/HayRendererAssets.h"

#include <algorithm>

namespace game {

void HayPiecesRenderer::Awake() {
    auto& drawer = GetGameObject().AddComponent<engine::InstancedMeshRenderer>(HayRendererAssets::HayMesh(),
                                                                               HayRendererAssets::HayMaterial());
    _drawer = engine::Ref<engine::InstancedMeshRenderer>(&drawer);
}

void HayPiecesRenderer::Add(Hay& hay) {
    engine::Ref<Hay> ref(&hay);
    if (std::find(_pieces.begin(), _pieces.end(), ref) == _pieces.end()) _pieces.push_back(ref);
}

void HayPiecesRenderer::Remove(Hay& hay) {
    std::erase(_pieces, engine::Ref<Hay>(&hay));
}

void HayPiecesRenderer::Refresh() {
    auto* drawer = _drawer.Get();
    if (!drawer) return;
    // Pieces destroyed without signing out are dropped here, because the loop below dereferences
    // the references without a null test.
    std::erase_if(_pieces, [](const engine::Ref<Hay>& p) { return !p.Get(); });
    auto& instances = drawer->Instances();
    instances.clear();
    // The drawer's object stays at the origin, so instance matrices are world matrices.
    const glm::mat4 toDrawer = GetTransform().WorldToLocalMatrix();
    for (const auto& ref : _pieces) {
        const Hay& hay = *ref.Get();
        // Inactive pieces stay signed in, so they are drawn again as soon as they are active.
        if (!hay.GetGameObject().ActiveInHierarchy()) continue;
        const HayPropertyBlock* block = hay.PropertyBlock();
        // A piece without a block gets white, which the hay material shows as plain straw.
        instances.push_back(
            {toDrawer * hay.GetTransform().LocalToWorldMatrix(), block ? block->Color : glm::vec4(1.0f)});
    }
}

}  // namespace game
