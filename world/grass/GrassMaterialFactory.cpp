/*
 * Fills a new material on each call from the configuration, the grass types and the grass
 * services. Colours and rotations are copied as values, while the mask is referenced and the noise
 * texture shared. What the material sees of those services is fixed at the time of the call, so
 * they must have built their data first.
 */
#include "world/grass/GrassMaterialFactory.h"

#include "world/grass/GrassMaterial.h"
#include "world/grass/IGrassManager.h"
#include "world/grass/IGrassMap.h"
#include "world/grass/IGrassNoiseGen.h"

#include "core/config/GrassConfig.h"
#include "core/config/GrassTypesConfig.h"
#include "engine/di/Resolver.h"

#include <glm/gtc/matrix_transform.hpp>

namespace game {

GrassMaterialFactory::GrassMaterialFactory(engine::di::Resolver& r)
    : GrassMaterialFactory(Collaborators{r.Resolve<IGrassManager>(), r.Resolve<IGrassNoiseGen>(),
                                         r.Resolve<IGrassMap>(), r.Resolve<GrassConfig>(),
                                         r.TryResolve<GrassTypesConfig>()}) {}

GrassMaterialFactory::GrassMaterialFactory(Collaborators deps) : _d(std::move(deps)) {}

std::shared_ptr<GrassMaterial> GrassMaterialFactory::Create(const MaterialName& source) {
    auto m = std::make_shared<GrassMaterial>();
    m->Source = source;
    if (_d.grassTypesConfig) {
        // The first type in table order that uses this material gives the colours; with no match
        // the material keeps its defaults.
        for (const auto& [type, data] : _d.grassTypesConfig->Types)
            if (data.Material == source) {
                m->BaseColor = data.GrassParticleBottom;
                m->TipColor = data.GrassParticleTop;
                break;
            }
    }
    const GrassConfig& c = *_d.grassConfig;
    m->RotationY = glm::rotate(glm::mat4(1.0f), glm::radians(c.RotationYAngle), glm::vec3(0, 1, 0));
    const float axisLength = glm::length(c.RotationAxis);
    // A degenerate axis means no tilt (rotating about the zero vector).
    m->RotationAxis = axisLength < 1e-5f ? glm::mat4(1.0f)
                                         : glm::rotate(glm::mat4(1.0f), glm::radians(c.RotationAxisAngle),
                                                       c.RotationAxis / axisLength);
    // A plain pointer, not ownership: the map and its mask object must outlive the material. Later
    // cuts show through it without a new material.
    m->GrassMap = &_d.grassMap->Texture();
    m->GrassMapOffset = glm::vec2(_d.grassManager->GrassArea_w().min);
    m->Noise = _d.grassNoiseGen ? _d.grassNoiseGen->Texture() : nullptr;
    m->BendForce = c.BendForce;
    // The density comes from the first level of detail only, and is 0 when none is configured.
    m->Density = c.LODs.empty() ? 0 : c.LODs.front().Density;
    return m;
}

}  // namespace game
