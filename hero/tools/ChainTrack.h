#pragma once
// A chain track of the vehicle: its blend-shape weight runs with the distance travelled and wraps
// at the maximum, which scrolls the track. We have no skinned meshes: the weight is published on
// the track material as "_TrackScroll" (weight / maximum, 0..1) for a track shader to scroll by.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace engine {
class MeshRenderer;
}

namespace game {

class ChainTrack final : public engine::Component {
public:
    ChainTrack(float blendShapeDistance, float blendShapeMax, engine::MeshRenderer* skinnedMesh)
        : _blendShapeDistance(blendShapeDistance), _blendShapeMax(blendShapeMax), _skinnedMesh(skinnedMesh) {}

    // (weight + max * (d / distance / scaleZ)) mod max; a weight that is not a number restarts at
    // 0, and a zero distance, scale or maximum leaves the weight as it was.
    static float NextWeight(float weight, float distance, float blendShapeDistance, float blendShapeMax, float scaleZ);

    float BlendShapeWeight() const { return _blendShapeWeight; }
    void SavePrevPosition();

protected:
    void Start() override { SavePrevPosition(); }
    void Update() override;

private:
    float _blendShapeDistance;
    float _blendShapeMax;
    engine::MeshRenderer* _skinnedMesh;
    glm::vec3 _prevPosition{0.0f};
    float _blendShapeWeight = 0.0f;
};

}  // namespace game
