#pragma once
// A shader with its own uniform values (ShaderValues.h) and how its faces are drawn. Many mesh
// renderers share one material; per-object differences belong in the renderer or a property
// block, not here.

#include "engine/render/ShaderValues.h"

#include <memory>

namespace engine {

class Shader;

// Which faces a material's draws leave out: back faces (the default), or none (thin two-sided
// things such as grass blades).
enum class ECullMode { Back = 0, Off = 1 };

class Material : public ShaderValues {
public:
    // Starts with uColor white and no texture (the device binds plain white for uMainTex).
    explicit Material(std::shared_ptr<Shader> shader);

    const std::shared_ptr<Shader>& GetShader() const { return _shader; }

    using ShaderValues::SetColor;
    // Shorthand for uColor.
    void SetColor(const glm::vec4& value) { SetColor("uColor", value); }
    // The 2D texture of that name (null when unset or of another kind).
    std::shared_ptr<Texture2D> GetTexture(std::string_view name) const { return GetTexture2D(name); }

    ECullMode Cull() const { return _cull; }
    void SetCull(ECullMode mode) { _cull = mode; }

private:
    std::shared_ptr<Shader> _shader;
    ECullMode _cull = ECullMode::Back;
};

}  // namespace engine
