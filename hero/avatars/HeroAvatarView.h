#pragma once
// One of the hero's bodies (mower, driver or farmer): shown only while its avatar is active, with
// the point where coin labels start.

#include "core/config/EAvatar.h"

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace game {

class HeroAvatarView : public engine::Component {
public:
    HeroAvatarView(EAvatar avatar, engine::Transform* moneyBillboardsSpawnPos, glm::vec3 moneyBillboardsSpawnOffset)
        : _avatar(avatar),
          _moneyBillboardsSpawnPos(moneyBillboardsSpawnPos),
          _moneyBillboardsSpawnOffset(moneyBillboardsSpawnOffset) {}

    virtual EAvatar Avatar() const { return _avatar; }
    // Shows the body exactly when the given avatar is its own.
    virtual void SetActive(EAvatar avatar);
    virtual glm::vec3 MoneyBillboardsSpawnPos() const;
    virtual glm::vec3 MoneyBillboardsSpawnOffset() const { return _moneyBillboardsSpawnOffset; }

private:
    EAvatar _avatar;
    engine::Transform* _moneyBillboardsSpawnPos;
    glm::vec3 _moneyBillboardsSpawnOffset;
};

}  // namespace game
