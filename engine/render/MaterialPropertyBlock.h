#pragma once
// Per-draw shader values laid over a shared material: a renderer that needs its own colour or
// texture (a 3D voxel texture, say) keeps a block instead of its own material, so every such
// renderer still shares one shader and one material.

#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Texture2D;
class Texture3D;

class MaterialPropertyBlock {
public:
    using Value = std::variant<float, glm::vec4, std::shared_ptr<Texture2D>, std::shared_ptr<Texture3D>>;
    struct Property {
        std::string name;
        Value value;
    };

    // Setting a name again replaces its value (and its kind).
    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, const glm::vec4& value);
    void SetColor(std::string_view name, const glm::vec4& value) { SetVector(name, value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture);
    void SetTexture(std::string_view name, std::shared_ptr<Texture3D> texture);
    void Clear() { _properties.clear(); }
    bool Empty() const { return _properties.empty(); }

    // Null when the name is unset or holds another kind.
    const float* GetFloat(std::string_view name) const;
    const glm::vec4* GetVector(std::string_view name) const;
    std::shared_ptr<Texture2D> GetTexture2D(std::string_view name) const;
    std::shared_ptr<Texture3D> GetTexture3D(std::string_view name) const;

    const std::vector<Property>& Properties() const { return _properties; }

private:
    void Set(std::string_view name, Value value);
    const Value* Find(std::string_view name) const;

    std::vector<Property> _properties;
};

}  // namespace engine
