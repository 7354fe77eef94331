/*
 * Prepares pooled money packs for reuse and finds their mesh.
 */
#include "farm/money/Money.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace game {

// Position and scale are set afresh because a reused pack may keep what its last user gave it.
void Money::Pool::Reinitialize(Money& money, glm::vec3 position) {
    money.GetTransform().SetPosition(position);
    money.GetTransform().SetLocalScale(glm::vec3(1.0f));
}

engine::MeshRenderer* Money::MeshRenderer() const {
    return GetGameObject().GetComponentInChildren<engine::MeshRenderer>(true);
}

}  // namespace game
