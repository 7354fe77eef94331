#pragma once
// Shaders for instanced draws (IGraphicsDevice::DrawInstanced). Their vertex stage reads the
// mesh (locations 0 to 2) and the instance (3 to 6 the model matrix, 7 the colour) and hands
// the fragment stage vWorldPos, vLocalPos (the mesh's own coordinates), vNormal (world), vUv and
// vColor, and the main light on white in display space, in sun (vSunLight) and in shade
// (vShadeLight), with vShadow for Shadow() (LightingGlsl.h): a display-space albedo times
// mix(vShadeLight, vSunLight, Shadow(vShadow)) is lit as Shader::Lit lights it. Game shaders
// reuse that vertex stage and bring their own fragment stage.

#include <memory>
#include <string>

namespace engine {

class Shader;

class InstancedShader {
public:
    // The shared vertex stage described above.
    static const std::string& VertexSource();
    // A shader made of that vertex stage and the given fragment stage.
    static std::shared_ptr<Shader> Make(std::string name, std::string fragmentSource);
    // Same, with the #version line and the fragment lighting functions put before the body.
    static std::shared_ptr<Shader> MakeLit(std::string name, const std::string& fragmentBody);
    // uColor times the instance colour times uMainTex, lit as Shader::Lit (lit or unlit).
    static std::shared_ptr<Shader> Lit();
};

}  // namespace engine
