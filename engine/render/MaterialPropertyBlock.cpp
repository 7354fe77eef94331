/*
 * Keeps named shader values of several kinds in one list, at most one per name. The typed setters
 * all go through Set, and the typed getters look the name up with Find and then check the kind. A
 * missing name and a value of another kind both read as null.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

// A known name is overwritten in place, even by another kind: after SetFloat and then SetVector on
// one name, GetFloat gives null.
void MaterialPropertyBlock::Set(std::string_view name, Value value) {
    for (Property& p : _properties) {
        if (p.name == name) {
            p.value = std::move(value);
            return;
        }
    }
    _properties.push_back({std::string(name), std::move(value)});
}

// Points into the stored list, so a later Set can change what the caller sees through it.
const MaterialPropertyBlock::Value* MaterialPropertyBlock::Find(std::string_view name) const {
    for (const Property& p : _properties)
        if (p.name == name) return &p.value;
    return nullptr;
}

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    Set(name, value);
}
void MaterialPropertyBlock::SetVector(std::string_view name, const glm::vec4& value) {
    Set(name, value);
}
void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture) {
    Set(name, std::move(texture));
}
void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Texture3D> texture) {
    Set(name, std::move(texture));
}

const float* MaterialPropertyBlock::GetFloat(std::string_view name) const {
    const Value* v = Find(name);
    return v ? std::get_if<float>(v) : nullptr;
}

const glm::vec4* MaterialPropertyBlock::GetVector(std::string_view name) const {
    const Value* v = Find(name);
    return v ? std::get_if<glm::vec4>(v) : nullptr;
}

std::shared_ptr<Texture2D> MaterialPropertyBlock::GetTexture2D(std::string_view name) const {
    const Value* v = Find(name);
    const auto* t = v ? std::get_if<std::shared_ptr<Texture2D>>(v) : nullptr;
    // Hands out a shared reference, so the texture outlives its replacement here while the caller
    // holds it.
    return t ? *t : nullptr;
}

std::shared_ptr<Texture3D> MaterialPropertyBlock::GetTexture3D(std::string_view name) const {
    const Value* v = Find(name);
    const auto* t = v ? std::get_if<std::shared_ptr<Texture3D>>(v) : nullptr;
    return t ? *t : nullptr;
}

}  // namespace engine
