#pragma once
// The farm employee template, made through the employee factory.

#include "core/config/ConfigTypes.h"

namespace game {

struct EmployeeConfig {
    TemplateName Prefab;
};

}  // namespace game
