#pragma once
// A goods item as piles and carriers see it: its type and the size of its visible model.

#include "core/config/EGoods.h"

#include <glm/vec3.hpp>

namespace game {

class IGoods {
public:
    virtual ~IGoods() = default;

    virtual EGoods Type() const = 0;
    virtual glm::vec3 Size() const = 0;
};

}  // namespace game
