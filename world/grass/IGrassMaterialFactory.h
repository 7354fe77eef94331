#pragma once
// Makes a runtime grass material from a source material, filled with the island's cut mask,
// the noise texture and the grass tuning.

#include "core/config/ConfigTypes.h"

#include <memory>

namespace game {

struct GrassMaterial;

class IGrassMaterialFactory {
public:
    virtual ~IGrassMaterialFactory() = default;
    virtual std::shared_ptr<GrassMaterial> Create(const MaterialName& source) = 0;
};

}  // namespace game
