#pragma once
// A GLSL 3.30 program as source text. The device compiles it on first use; a compile or link
// error is logged once with the shader's name and the meshes using it are skipped.
//
// Vertex inputs: location 0 position, 1 normal, 2 uv, 8 to 15 the mesh's channels (Mesh.h).
// Values the renderer sets on every draw: uModel, uNormalMatrix (mat3), uView, uProjection,
// uCameraPos, uLightDir (towards the light), uLightColor, uAmbient. Materials add their own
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

    // The engine's built-in lit shader: uColor times uMainTex, Lambert light plus ambient.
    static std::shared_ptr<Shader> Lit();

    uint64_t Version() const { return 1; }
    GpuSlot& Gpu() const { return _gpu; }

private:
    std::string _name;
    std::string _vertexSource;
    std::string _fragmentSource;
    mutable GpuSlot _gpu;
};

}  // namespace engine
