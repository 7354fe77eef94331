#pragma once
// The headless device: no window, no GL. Every call is accepted and draws nothing, so the game
// runs its frames unchanged and as fast as the machine goes. Tests can ask it to keep, for the
// frame being drawn, what each draw handed it: the mesh's vertex inputs and the uniform values
// the shader would have been given.

#include "engine/render/IGraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

class NullDevice final : public IGraphicsDevice {
public:
    struct DrawRecord {
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        size_t vertexCount = 0;
        size_t indexCount = 0;
        std::vector<VertexInput> inputs;
        // The material's values with the block's laid over them (a name in both keeps its place
        // and takes the block's value).
        std::vector<ShaderProperty> values;
        ECullMode cull = ECullMode::Back;
        EShading shading = EShading::Lit;
        float rim = 0.0f;
        int instances = 0;  // 0 for a plain draw

        const ShaderValue* Find(std::string_view name) const;
        template <typename T>
        const T* Get(std::string_view name) const {
            const ShaderValue* v = Find(name);
            return v ? std::get_if<T>(v) : nullptr;
        }
    };

    bool IsNull() const override { return true; }
    void BeginFrame(glm::ivec2 size) override;
    glm::ivec2 FrameSize() const override { return _size; }
    void Clear(const glm::vec4&) override {}
    void Draw(const Mesh& mesh, const Material& material, const glm::mat4& model, const FrameUniforms& frame) override;
    void DrawInstanced(const Mesh& mesh, const Material& material, const MaterialPropertyBlock* block,
                       std::span<const MeshInstance> instances, const FrameUniforms& frame) override;
    bool ReadPixels(Image&) override { return false; }
    void SetEdgeSmoothing(bool on) override { _edgeSmoothing = on; }
    bool EdgeSmoothing() const { return _edgeSmoothing; }
    void DrawSky(const glm::vec4&, const glm::vec4&, float fromY) override {
        ++_skyDraws;
        _skyFrom = fromY;
    }
    void BeginShadowPass(int size) override {
        ++_shadowPasses;
        _shadowMapSize = size;
    }
    void DrawShadowCaster(const Mesh&, const glm::mat4&, const glm::mat4&) override { ++_shadowCasters; }
    void DrawShadowCasters(const Mesh&, std::span<const MeshInstance> instances, const glm::mat4&) override {
        _shadowCasters += static_cast<int>(instances.size());
    }

    // Draw calls accepted so far; tests use it to see that the renderer did its walk headless too.
    int DrawCalls() const { return _drawCalls; }
    // Copies drawn by instanced calls (each instanced call counts as one draw call).
    int InstancesDrawn() const { return _instancesDrawn; }

    // Skies drawn so far, and where the last one started (normalised device y).
    int SkyDraws() const { return _skyDraws; }
    float SkyFrom() const { return _skyFrom; }

    // Shadow passes begun, and casters (instances each) drawn into them, so far.
    int ShadowPasses() const { return _shadowPasses; }
    int ShadowCasters() const { return _shadowCasters; }
    // Texels a side of the last shadow pass's map.
    int ShadowMapSize() const { return _shadowMapSize; }

    // Off by default, so headless runs keep nothing. While on, each draw of the frame is kept
    // until the next BeginFrame.
    void KeepDraws(bool keep);
    const std::vector<DrawRecord>& Draws() const { return _draws; }

private:
    void Record(const Mesh& mesh, const Material& material, const MaterialPropertyBlock* block, int instances);

    glm::ivec2 _size{0};
    int _drawCalls = 0;
    int _skyDraws = 0;
    int _shadowMapSize = 0;
    float _skyFrom = -1.0f;
    int _instancesDrawn = 0;
    int _shadowPasses = 0;
    int _shadowCasters = 0;
    bool _keepDraws = false;
    bool _edgeSmoothing = false;
    std::vector<DrawRecord> _draws;
};

}  // namespace engine
