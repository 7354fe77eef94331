#pragma once
// The OpenGL 3.3 core device. It needs the window's context to be current for its whole life;
// GPU copies of meshes, textures and shaders it made are released with their CPU resource, or
// dropped silently once the device itself is gone.

#include "engine/core/LifetimeToken.h"
#include "engine/render/IGraphicsDevice.h"

#include <cstdint>
#include <memory>

namespace engine {

class GpuSlot;
class Shader;
class ShaderValues;
class Texture2D;
class Texture3D;

class GlDevice final : public IGraphicsDevice {
public:
    GlDevice();
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    bool IsNull() const override { return false; }
    void BeginFrame(glm::ivec2 size) override;
    glm::ivec2 FrameSize() const override { return _size; }
    void Clear(const glm::vec4& colour) override;
    void Draw(const Mesh& mesh, const Material& material, const glm::mat4& model, const FrameUniforms& frame) override;
    void DrawInstanced(const Mesh& mesh, const Material& material, const MaterialPropertyBlock* block,
                       std::span<const MeshInstance> instances, const FrameUniforms& frame) override;
    void BeginShadowPass(int size) override;
    void DrawShadowCaster(const Mesh& mesh, const glm::mat4& model, const glm::mat4& lightViewProj) override;
    void DrawShadowCasters(const Mesh& mesh, std::span<const MeshInstance> instances,
                           const glm::mat4& lightViewProj) override;
    void EndShadowPass() override;
    void DrawSky(const glm::vec4& top, const glm::vec4& horizon, float fromY) override;
    void EndScene() override;
    // Edge smoothing: the scene draws off-screen and EndScene blends each pixel that sits on a
    // strong edge with its neighbour across it (a reduced FXAA); off by default.
    void SetEdgeSmoothing(bool on) override { _edgeSmoothing = on; }
    bool EdgeSmoothing() const { return _edgeSmoothing; }
    void* TextureHandle(const Texture2D& texture) override;
    bool ReadPixels(Image& out) override;

private:
    class GlMesh;
    class GlTexture;
    class GlProgram;

    // A slot holds a copy made by another (or a dead) device: replace it, never use it.
    bool Owns(const GpuSlot& slot) const;
    GlMesh* Prepare(const Mesh& mesh);
    GlTexture* Prepare(const Texture2D& texture);
    GlProgram* Prepare(const Shader& shader);
    GlTexture* Prepare(const Texture3D& texture);

    // Texture units handed out while one draw's values are set.
    struct TextureUnits {
        int next = 0;
        bool mainTexSet = false;
    };
    // Each sets only what the program does not hold already; textures are bound every draw.
    void SetFrameUniforms(GlProgram& program, const FrameUniforms& frame);
    void SetMaterialValues(GlProgram& program, const Material& material, const MaterialPropertyBlock* block);
    void SetValues(GlProgram& program, const ShaderValues& values, TextureUnits& units, bool upload);
    // Plain white for shaders that sample uMainTex when nothing set it.
    void BindWhiteMainTex(GlProgram& program, TextureUnits& units, bool upload);
    void SetLightViewProj(GlProgram& program, const glm::mat4& lightViewProj);
    // The map's depth texture and its framebuffer, made (1 texel until a pass asks for more)
    // before the first draw so the lit shaders' shadow sampler always has a depth texture.
    void EnsureShadowMap(int size);
    // The off-screen colour and depth of the scene, at the frame's size.
    void EnsureSceneTarget(glm::ivec2 size);
    // Streams the instances and points inputs 3 to 7 at them on the bound vertex array.
    void BindInstances(std::span<const MeshInstance> instances);
    static void UnbindInstances();
    // Switches face culling only when a draw wants it otherwise than the last one.
    void SetCulling(bool backFaces);
    void SetClockwiseFronts(bool clockwise);

    // Watched by every GPU copy, so a copy outliving the device skips its GL calls.
    LifetimeToken _lifetime;
    std::unique_ptr<Texture2D> _white;
    glm::ivec2 _size{0};
    // The per-instance stream of instanced draws, refilled by each one.
    unsigned _instanceBuffer = 0;
    unsigned _shadowTexture = 0, _shadowFramebuffer = 0;
    int _shadowSize = 0;
    std::shared_ptr<Shader> _depthShader, _depthInstancedShader, _skyShader;
    unsigned _emptyVao = 0;
    bool _edgeSmoothing = false;
    unsigned _sceneFramebuffer = 0, _sceneColour = 0, _sceneDepth = 0;
    glm::ivec2 _sceneSize{0};
    // What the scene draws into this frame: 0 (the window) or the off-screen target.
    unsigned _sceneTarget = 0;
    std::shared_ptr<Shader> _edgeShader;
    // Back-face culling as the frame's draws left it (on from BeginFrame).
    bool _culling = true;
    bool _clockwiseFronts = false;
};

}  // namespace engine
