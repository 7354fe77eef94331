#pragma once
// Placed in the splash scene: starts the SDK when the component starts. Nothing else.

#include "engine/core/Component.h"

namespace sdk {

class QuorlaneBootstrap final : public engine::Component {
protected:
    void Start() override;
};

}  // namespace sdk
