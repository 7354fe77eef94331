#pragma once
// What the renderer draws through. The GL device draws into the window; the null device, used
// by --headless runs, accepts every call and draws nothing, so game code never checks which
// one it has.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <span>

namespace engine {

class Image;
class Material;
class MaterialPropertyBlock;
class Mesh;
class Texture2D;
struct FrameUniforms;
struct MeshInstance;

class IGraphicsDevice {
public:
    virtual ~IGraphicsDevice() = default;

    virtual bool IsNull() const = 0;

    // Starts a frame on a target of this many pixels (viewport, depth test, culling).
    virtual void BeginFrame(glm::ivec2 size) = 0;
    virtual glm::ivec2 FrameSize() const = 0;
    virtual void Clear(const glm::vec4& colour) = 0;
    // Uploads what changed since the last draw (mesh, textures), then draws the mesh.
    virtual void Draw(const Mesh& mesh, const Material& material, const glm::mat4& model,
                      const FrameUniforms& frame) = 0;
    // One draw of many copies of the mesh, each with its own matrix and colour, for materials
    // whose shader reads the instance inputs (MeshInstance.h). The block's values, if any, are
    // set after the material's. Devices that cannot instance draw nothing.
    virtual void DrawInstanced(const Mesh& mesh, const Material& material, const MaterialPropertyBlock* block,
                               std::span<const MeshInstance> instances, const FrameUniforms& frame) {
        (void)mesh, (void)material, (void)block, (void)instances, (void)frame;
    }
    // The shadow map: between Begin and End, casters are drawn depth only, as the light sees
    // them, into the device's square map of size texels, which the frame's lit draws then
    // sample (FrameUniforms::shadowed). Devices without one draw nothing.
    virtual void BeginShadowPass(int size) { (void)size; }
    virtual void DrawShadowCaster(const Mesh& mesh, const glm::mat4& model, const glm::mat4& lightViewProj) {
        (void)mesh, (void)model, (void)lightViewProj;
    }
    virtual void DrawShadowCasters(const Mesh& mesh, std::span<const MeshInstance> instances,
                                   const glm::mat4& lightViewProj) {
        (void)mesh, (void)instances, (void)lightViewProj;
    }
    virtual void EndShadowPass() {}
    // The frame's scene is drawn (what follows is the interface): a device that draws the scene
    // off-screen puts it on the window here.
    virtual void EndScene() {}
    // Fills every pixel nothing has drawn on since the clear with a vertical gradient, top to
    // horizon (display colours), leaving the depth as it is; only at and above `fromY` (normalised
    // device y, -1 the bottom row), where the renderer knows the scene covers what lies below.
    virtual void DrawSky(const glm::vec4& top, const glm::vec4& horizon, float fromY = -1.0f) {
        (void)top, (void)horizon, (void)fromY;
    }
    // Edge smoothing of the scene (a reduced FXAA before the interface); devices without it
    // ignore the switch.
    virtual void SetEdgeSmoothing(bool on) { (void)on; }
    // For libraries that draw with the device's own API (Dear ImGui): uploads the texture if it
    // changed and answers the device's name for it (a GL texture name), which stays valid while
    // the texture lives. Null when the device has none.
    virtual void* TextureHandle(const Texture2D& texture) {
        (void)texture;
        return nullptr;
    }
    // Reads what the frame drew so far into the image, top row first; false when there is
    // nothing to read (the null device).
    virtual bool ReadPixels(Image& out) = 0;
};

}  // namespace engine
