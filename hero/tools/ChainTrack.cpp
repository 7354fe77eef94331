/*
 * Turns each frame's horizontal travel into a wrapping track weight and hands it to the track's
 * material.
 */
#include "hero/tools/ChainTrack.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <glm/glm.hpp>

#include <cmath>

namespace game {

float ChainTrack::NextWeight(float weight, float distance, float blendShapeDistance, float blendShapeMax,
                             float scaleZ) {
    if (std::isnan(weight)) weight = 0.0f;
    float denominator = blendShapeDistance * scaleZ;
    // Written as negated comparisons so that a NaN denominator or maximum also returns here,
    // before the division.
    if (!(std::abs(denominator) > 1e-9f) || !(std::abs(blendShapeMax) > 1e-9f)) return weight;
    // Weight 90, maximum 100 and half a blend-shape distance at scale 1 give 90 + 50 = 140, which
    // wraps to 40.
    return std::fmod(weight + blendShapeMax * (distance / blendShapeDistance / scaleZ), blendShapeMax);
}

void ChainTrack::SavePrevPosition() {
    _prevPosition = GetTransform().Position();
}

void ChainTrack::Update() {
    glm::vec3 p = GetTransform().Position();
    // Height is left out, so moving straight up or down does not scroll the track.
    float d = glm::length(glm::vec2(p.x - _prevPosition.x, p.z - _prevPosition.z));
    float scaleZ = _skinnedMesh ? _skinnedMesh->GetTransform().LossyScale().z : GetTransform().LossyScale().z;
    _blendShapeWeight = NextWeight(_blendShapeWeight, d, _blendShapeDistance, _blendShapeMax, scaleZ);
    if (_skinnedMesh && _skinnedMesh->GetMaterial() && _blendShapeMax != 0.0f)
        _skinnedMesh->GetMaterial()->SetFloat("_TrackScroll", _blendShapeWeight / _blendShapeMax);
    _prevPosition = p;
}

}  // namespace game
