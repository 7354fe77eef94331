#pragma once
// One hero skin: its shop price and order, its model template and where the model sits in the
// driver avatar.

#include "core/config/ConfigTypes.h"

#include <glm/vec3.hpp>

#include <string>

namespace game {

struct SkinConfig {
    int Price = 0;  // hard currency
    SpriteName Icon;
    TemplateName Prefab;
    std::string Skin;  // name of the hero skin component on the model
    glm::vec3 DriverOffset{0};
    int Order = 0;
    int Duration = 0;  // carried; nothing reads it
};

}  // namespace game
