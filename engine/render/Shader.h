#pragma once
// A GLSL 3.30 program as source text. The device compiles it on first use; a compile or link
// error is logged once with the shader's name and the meshes using it are skipped.
//
// Vertex inputs: location 0 position, 1 normal, 2 uv, 8 to 15 the mesh's channels (Mesh.h).
// Values the renderer sets on every draw: uModel, uNormalMatrix (mat3), uView, uProjection and
// the light, fog and shadow uniforms of LightingGlsl.h (uCameraPos, uLightDir, ...). Materials add their own
// (uColor, uMainTex, ..., of the kinds in ShaderValues.h).

#include "engine/render/GpuResource.h"

#include <memory>
#include <string>

namespace engine {

class Shader {
public:
    Shader(std::string name, std::string vertexSource, std::string fragmentSource);

    const std::string& Name() const { return _name; }
    const std::string& VertexSource() const { return _vertexSource; }
    const std::string& FragmentSource() const { return _fragmentSource; }

    // The engine's built-in shader for every Material shading (Material.h): uColor times
    // uMainTex (times the vertex colour at input kVertexColorInput), lit by the main light with
    // its shadow, the hemisphere ambient, rim and fog, or drawn as it is (unlit).
    static std::shared_ptr<Shader> Lit();
    static constexpr int kVertexColorInput = 8;
    // Its fragment stage.
    static const std::string& LitFragmentSource();

    uint64_t Version() const { return 1; }
    GpuSlot& Gpu() const { return _gpu; }

private:
    std::string _name;
    std::string _vertexSource;
    std::string _fragmentSource;
    mutable GpuSlot _gpu;
};

}  // namespace engine
