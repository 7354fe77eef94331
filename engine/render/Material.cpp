#include "engine/render/Material.h"

#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

#include <stdexcept>

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) : _shader(std::move(shader)) {
    if (!_shader) throw std::invalid_argument("Material needs a shader");
    SetColor("uColor", glm::vec4(1.0f));
}

void Material::Set(std::string_view name, Value value) {
    for (Property& p : _properties) {
        if (p.name == name) {
            p.value = std::move(value);
            return;
        }
    }
    _properties.push_back({std::string(name), std::move(value)});
}

const Material::Value* Material::Find(std::string_view name) const {
    for (const Property& p : _properties)
        if (p.name == name) return &p.value;
    return nullptr;
}

void Material::SetFloat(std::string_view name, float value) {
    Set(name, value);
}
void Material::SetColor(std::string_view name, const glm::vec4& value) {
    Set(name, value);
}
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture) {
    Set(name, std::move(texture));
}

const float* Material::GetFloat(std::string_view name) const {
    const Value* v = Find(name);
    return v ? std::get_if<float>(v) : nullptr;
}

const glm::vec4* Material::GetColor(std::string_view name) const {
    const Value* v = Find(name);
    return v ? std::get_if<glm::vec4>(v) : nullptr;
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view name) const {
    const Value* v = Find(name);
    if (!v) return nullptr;
    const auto* t = std::get_if<std::shared_ptr<Texture2D>>(v);
    return t ? *t : nullptr;
}

}  // namespace engine
