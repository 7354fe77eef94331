#pragma once
// Uniform values by name, of the kinds a shader declares: float, int, vec2, vec4, mat4, and
// sampler2D / sampler3D textures. Materials and property blocks keep their values in one; the
// device sets them on the shader in the order they were first set, and a name the shader does
// not declare is left alone.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Texture2D;
class Texture3D;

using ShaderValue =
    std::variant<float, int, glm::vec2, glm::vec4, glm::mat4, std::shared_ptr<Texture2D>, std::shared_ptr<Texture3D>>;

struct ShaderProperty {
    std::string name;
    ShaderValue value;
};

class ShaderValues {
public:
    using Value = ShaderValue;
    using Property = ShaderProperty;

    // Setting a name again replaces its value (and its kind).
    void SetFloat(std::string_view name, float value) { Set(name, value); }
    void SetInt(std::string_view name, int value) { Set(name, value); }
    void SetVector(std::string_view name, const glm::vec2& value) { Set(name, value); }
    void SetVector(std::string_view name, const glm::vec4& value) { Set(name, value); }
    void SetColor(std::string_view name, const glm::vec4& value) { Set(name, value); }
    void SetMatrix(std::string_view name, const glm::mat4& value) { Set(name, value); }
    // A null 2D texture samples plain white; a null 3D texture is not bound at all.
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture) { Set(name, std::move(texture)); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture3D> texture) { Set(name, std::move(texture)); }
    void Clear() {
        _properties.clear();
        _stamp = NextStamp();
    }
    bool Empty() const { return _properties.empty(); }

    // Null when the name is unset or holds another kind.
    const float* GetFloat(std::string_view name) const { return Get<float>(name); }
    const int* GetInt(std::string_view name) const { return Get<int>(name); }
    const glm::vec2* GetVector2(std::string_view name) const { return Get<glm::vec2>(name); }
    const glm::vec4* GetVector(std::string_view name) const { return Get<glm::vec4>(name); }
    const glm::vec4* GetColor(std::string_view name) const { return Get<glm::vec4>(name); }
    const glm::mat4* GetMatrix(std::string_view name) const { return Get<glm::mat4>(name); }
    std::shared_ptr<Texture2D> GetTexture2D(std::string_view name) const;
    std::shared_ptr<Texture3D> GetTexture3D(std::string_view name) const;

    const Value* Find(std::string_view name) const;
    const std::vector<Property>& Properties() const { return _properties; }
    // New on every change, and carried by copies: two value sets with one stamp hold the same
    // values, so the device can skip setting them again on a shader that has them already.
    uint64_t Stamp() const { return _stamp; }

private:
    static uint64_t NextStamp();
    void Set(std::string_view name, Value value);
    template <typename T>
    const T* Get(std::string_view name) const {
        const Value* v = Find(name);
        return v ? std::get_if<T>(v) : nullptr;
    }

    std::vector<Property> _properties;
    uint64_t _stamp = 0;
};

}  // namespace engine
