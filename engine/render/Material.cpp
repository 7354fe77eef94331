/*
 * Sets a material up around a shader it cannot do without, and keeps its rim strength from going
 * below zero.
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"

#include <stdexcept>

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) : _shader(std::move(shader)) {
    if (!_shader) throw std::invalid_argument("Material needs a shader");
    SetColor("uColor", glm::vec4(1.0f));
}

void Material::SetShading(EShading shading) {
    _shading = shading;
}

void Material::SetRim(float strength) {
    // NaN fails the comparison too and becomes 0.
    _rim = strength > 0.0f ? strength : 0.0f;
}

}  // namespace engine
