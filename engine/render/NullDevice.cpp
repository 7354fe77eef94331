/*
 * Stands in for a graphics device by counting draws instead of making them. Each draw raises the
 * counters, and while draws are kept it also goes through Record, which copies the mesh's sizes
 * and inputs and the material's state. BeginFrame empties the records but leaves the counters
 * running.
 */
#include "engine/render/NullDevice.h"

#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

const ShaderValue* NullDevice::DrawRecord::Find(std::string_view name) const {
    for (const ShaderProperty& p : values)
        if (p.name == name) return &p.value;
    return nullptr;
}

void NullDevice::BeginFrame(glm::ivec2 size) {
    _size = size;
    _draws.clear();
}

void NullDevice::Draw(const Mesh& mesh, const Material& material, const glm::mat4&, const FrameUniforms&) {
    ++_drawCalls;
    // A plain draw is recorded with no block and 0 instances.
    if (_keepDraws) Record(mesh, material, nullptr, 0);
}

void NullDevice::DrawInstanced(const Mesh& mesh, const Material& material, const MaterialPropertyBlock* block,
                               std::span<const MeshInstance> instances, const FrameUniforms&) {
    ++_drawCalls;
    _instancesDrawn += static_cast<int>(instances.size());
    if (_keepDraws) Record(mesh, material, block, static_cast<int>(instances.size()));
}

void NullDevice::KeepDraws(bool keep) {
    _keepDraws = keep;
    // Turning it off also drops what was recorded so far.
    if (!keep) _draws.clear();
}

void NullDevice::Record(const Mesh& mesh, const Material& material, const MaterialPropertyBlock* block, int instances) {
    DrawRecord r;
    // The mesh and material are bare pointers, good only while their owners live; the other fields
    // are copies and keep their values.
    r.mesh = &mesh;
    r.material = &material;
    r.vertexCount = mesh.Vertices().size();
    r.indexCount = mesh.Indices().size();
    r.inputs = mesh.Inputs();
    r.values = material.Properties();
    if (block) {
        for (const ShaderProperty& p : block->Properties()) {
            // A block value replaces the material's of the same name, and a name the material
            // lacks is added at the end.
            bool replaced = false;
            for (ShaderProperty& mine : r.values)
                if (mine.name == p.name) {
                    mine.value = p.value;
                    replaced = true;
                }
            if (!replaced) r.values.push_back(p);
        }
    }
    r.cull = material.Cull();
    r.shading = material.Shading();
    r.rim = material.Rim();
    r.instances = instances;
    _draws.push_back(std::move(r));
}

}  // namespace engine
