#include "engine/render/Material.h"

#include "engine/render/Shader.h"

#include <stdexcept>

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) : _shader(std::move(shader)) {
    if (!_shader) throw std::invalid_argument("Material needs a shader");
    SetColor("uColor", glm::vec4(1.0f));
}

}  // namespace engine
