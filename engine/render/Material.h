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

// How the built-in shaders colour a surface ("uShading"): lit by the scene's light, drawn as its
// colour is (labels, sky, glows), or lit with the mesh's vertex colours times the colour.
enum class EShading { Lit = 0, Unlit = 1, VertexColor = 2 };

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

    EShading Shading() const { return _shading; }
    void SetShading(EShading shading);
    // Strength of the sky-coloured rim on edges turned away from the camera (0 none): lifts
    // small models off the grass.
    float Rim() const { return _rim; }
    void SetRim(float strength);

    // Whether draws with it go into the shadow map (the ground and glows do not).
    bool CastsShadows() const { return _castsShadows; }
    void SetCastsShadows(bool casts) { _castsShadows = casts; }

private:
    std::shared_ptr<Shader> _shader;
    ECullMode _cull = ECullMode::Back;
    EShading _shading = EShading::Lit;
    float _rim = 0.0f;
    bool _castsShadows = true;
};

}  // namespace engine
