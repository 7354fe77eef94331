#pragma once
// A shader with its own uniform values: colours, floats and textures by uniform name. Many mesh
// renderers share one material; per-object differences belong in the renderer, not here.

#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Shader;
class Texture2D;

class Material {
public:
    using Value = std::variant<float, glm::vec4, std::shared_ptr<Texture2D>>;
    struct Property {
        std::string name;
        Value value;
    };

    // Starts with uColor white and no texture (the device binds plain white for uMainTex).
    explicit Material(std::shared_ptr<Shader> shader);

    const std::shared_ptr<Shader>& GetShader() const { return _shader; }

    // Setting a name again replaces its value (and its kind).
    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, const glm::vec4& value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture);

    // Null when the name is unset or holds another kind.
    const float* GetFloat(std::string_view name) const;
    const glm::vec4* GetColor(std::string_view name) const;
    std::shared_ptr<Texture2D> GetTexture(std::string_view name) const;

    // Shorthand for uColor.
    void SetColor(const glm::vec4& value) { SetColor("uColor", value); }

    const std::vector<Property>& Properties() const { return _properties; }

private:
    void Set(std::string_view name, Value value);
    const Value* Find(std::string_view name) const;

    std::shared_ptr<Shader> _shader;
    std::vector<Property> _properties;
};

}  // namespace engine
