#pragma once
// The headless device: no window, no GL. Every call is accepted and does nothing, so the game
// runs its frames unchanged and as fast as the machine goes.

#include "engine/render/IGraphicsDevice.h"

namespace engine {

class NullDevice final : public IGraphicsDevice {
public:
    bool IsNull() const override { return true; }
    void BeginFrame(glm::ivec2 size) override { _size = size; }
    glm::ivec2 FrameSize() const override { return _size; }
    void Clear(const glm::vec4&) override {}
    void Draw(const Mesh&, const Material&, const glm::mat4&, const FrameUniforms&) override { ++_drawCalls; }
    void DrawInstanced(const Mesh&, const Material&, const MaterialPropertyBlock*,
                       std::span<const MeshInstance> instances, const FrameUniforms&) override {
        ++_drawCalls;
        _instancesDrawn += static_cast<int>(instances.size());
    }
    bool ReadPixels(Image&) override { return false; }

    // Draw calls accepted so far; tests use it to see that the renderer did its walk headless too.
    int DrawCalls() const { return _drawCalls; }
    // Copies drawn by instanced calls (each instanced call counts as one draw call).
    int InstancesDrawn() const { return _instancesDrawn; }

private:
    glm::ivec2 _size{0};
    int _drawCalls = 0;
    int _instancesDrawn = 0;
};

}  // namespace engine
