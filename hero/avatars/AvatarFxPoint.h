#pragma once
// Where the farmer-swap puff plays for one avatar.

#include "core/config/EAvatar.h"

namespace engine {
class Transform;
}

namespace game {

struct AvatarFxPoint {
    EAvatar Avatar = EAvatar::None;
    engine::Transform* Point = nullptr;
};

}  // namespace game
