#pragma once
// Hay colouring that does nothing.

#include "world/hay/IHayPropBlocks.h"

namespace game::testing {

class FakePropBlocks final : public IHayPropBlocks {
public:
    void SetPropertyBlock(Hay&, EGrass) override {}
};

}  // namespace game::testing
