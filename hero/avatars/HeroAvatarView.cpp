/*
 * Switches the body's whole object on or off, and uses its own position when no label point is
 * set.
 */
#include "hero/avatars/HeroAvatarView.h"

#include "engine/core/GameObject.h"

namespace game {

void HeroAvatarView::SetActive(EAvatar avatar) {
    GetGameObject().SetActive(avatar == _avatar);
}

glm::vec3 HeroAvatarView::MoneyBillboardsSpawnPos() const {
    return _moneyBillboardsSpawnPos ? _moneyBillboardsSpawnPos->Position() : GetTransform().Position();
}

}  // namespace game
