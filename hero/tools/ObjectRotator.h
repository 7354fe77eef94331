#pragma once
// Spins an object about the world up axis at a steady rate, for ever.

#include "engine/core/Component.h"

namespace game {

class ObjectRotator final : public engine::Component {
public:
    explicit ObjectRotator(float rotationPerMinute) : _rotationPerMinute(rotationPerMinute) {}
    // Seconds per full turn (60 / turns per minute); 0 for no rotation.
    static float LoopSeconds(float rotationPerMinute);
    void Step(float dt);

protected:
    void Update() override;

private:
    float _rotationPerMinute;
};

}  // namespace game
