#pragma once
// Colours hay pieces by grass type through one shared drawing block per type.

#include "core/config/EGrass.h"

namespace game {

class Hay;

class IHayPropBlocks {
public:
    virtual ~IHayPropBlocks() = default;
    // A type without a block leaves the piece untouched.
    virtual void SetPropertyBlock(Hay& hay, EGrass type) = 0;
};

}  // namespace game
