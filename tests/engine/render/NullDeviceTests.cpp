/*
 * Pins down what a NullDevice remembers of the draws handed to it, since it can stand in for a
 * real device when a test needs to inspect them. The fixture switches recording on and opens a
 * frame; a test then draws a mesh with a material and reads the resulting DrawRecord back from
 * Draws(). Values in a record are looked up by name and C++ type together. The kept list lasts for
 * one frame, while the draw counter runs on across frames.
 */
#include "engine/render/NullDevice.h"

#include "engine/render/FrameUniforms.h"
#include "engine/render/InstancedShader.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshInstance.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Texture3D.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <vector>

namespace engine {
namespace {

class NullDeviceTest : public ::testing::Test {
protected:
    NullDeviceTest() {
        // The plane has four vertices, so both extra channels hold four entries. Their element
        // types, vec3 and float, are what later show up as 3 and 1 components in the record's
        // inputs.
        _mesh.SetChannel(8, std::vector<glm::vec3>(4, glm::vec3(1, 2, 3)));
        _mesh.SetChannel(10, std::vector<float>(4, 0.5f));
        _device.KeepDraws(true);
        _device.BeginFrame({32, 32});
    }

    NullDevice _device;
    Mesh _mesh = Mesh::Plane({1, 1});
    FrameUniforms _frame;
};

TEST_F(NullDeviceTest, KeepsEveryValueKindTheChannelsAndTheCullModeOfADraw) {
    auto mask = std::make_shared<Texture2D>(4, 2, ETextureFormat::R8);
    auto voxels = std::make_shared<Texture3D>(2, 2, 2);
    const glm::mat4 viewProj = glm::translate(glm::mat4(1.0f), {1, 2, 3});
    Material material(Shader::Lit());
    material.SetInt("uParticles", 1);
    material.SetVector("uOffset", glm::vec2(2, 3));
    material.SetMatrix("uViewProj", viewProj);
    material.SetTexture("uMask", mask);
    material.SetTexture("uVoxels", voxels);
    material.SetCull(ECullMode::Off);

    _device.Draw(_mesh, material, glm::mat4(1.0f), _frame);
    ASSERT_EQ(_device.Draws().size(), 1u);
    const NullDevice::DrawRecord& draw = _device.Draws()[0];
    EXPECT_EQ(draw.mesh, &_mesh);
    // The record holds addresses, not copies, of the mesh and material, so both have to be alive
    // for as long as a test follows these pointers.
    EXPECT_EQ(draw.material, &material);
    EXPECT_EQ(draw.vertexCount, 4u);
    EXPECT_EQ(draw.indexCount, 6u);
    // Each pair is a channel and its component count, in rising channel order: 0 to 2 come from
    // the plane itself, 8 and 10 from the fixture.
    EXPECT_EQ(draw.inputs, (std::vector<VertexInput>{{0, 3}, {1, 3}, {2, 2}, {8, 3}, {10, 1}}));
    EXPECT_EQ(draw.cull, ECullMode::Off);
    EXPECT_EQ(draw.instances, 0);
    ASSERT_NE(draw.Get<int>("uParticles"), nullptr);
    EXPECT_EQ(*draw.Get<int>("uParticles"), 1);
    ASSERT_NE(draw.Get<glm::vec2>("uOffset"), nullptr);
    EXPECT_EQ(*draw.Get<glm::vec2>("uOffset"), glm::vec2(2, 3));
    ASSERT_NE(draw.Get<glm::mat4>("uViewProj"), nullptr);
    EXPECT_EQ(*draw.Get<glm::mat4>("uViewProj"), viewProj);
    ASSERT_NE(draw.Get<std::shared_ptr<Texture2D>>("uMask"), nullptr);
    EXPECT_EQ(*draw.Get<std::shared_ptr<Texture2D>>("uMask"), mask);
    EXPECT_EQ((*draw.Get<std::shared_ptr<Texture2D>>("uMask"))->Format(), ETextureFormat::R8);
    EXPECT_EQ(*draw.Get<std::shared_ptr<Texture3D>>("uVoxels"), voxels);
    EXPECT_EQ(draw.Get<float>("uParticles"), nullptr);  // kept as the kind it was set
    EXPECT_EQ(draw.Find("uMissing"), nullptr);
}

TEST_F(NullDeviceTest, ABlockOverridesTheMaterialInPlaceAndAddsItsOwn) {
    Material material(InstancedShader::Lit());
    material.SetFloat("_A", 1.0f);
    material.SetFloat("_B", 2.0f);
    MaterialPropertyBlock block;
    // The material holds _A as a float and the block sets it as an int, so the override has to
    // replace the kind as well as the number.
    block.SetInt("_A", 5);
    block.SetVector("_C", glm::vec4(1, 0, 0, 1));
    const MeshInstance three[3] = {};

    _device.DrawInstanced(_mesh, material, &block, three, _frame);
    ASSERT_EQ(_device.Draws().size(), 1u);
    const NullDevice::DrawRecord& draw = _device.Draws()[0];
    EXPECT_EQ(draw.instances, 3);
    EXPECT_EQ(draw.cull, ECullMode::Back);
    ASSERT_EQ(draw.values.size(), 4u);  // uColor, _A, _B, _C
    // An overridden value keeps the material's position, here index 1, while a name found only in
    // the block goes after the material's own.
    EXPECT_EQ(draw.values[1].name, "_A");
    EXPECT_EQ(*draw.Get<int>("_A"), 5);
    EXPECT_EQ(*draw.Get<float>("_B"), 2.0f);
    EXPECT_EQ(draw.values[3].name, "_C");
    EXPECT_EQ(*material.GetFloat("_A"), 1.0f);  // the material itself is untouched
}

TEST_F(NullDeviceTest, KeepsOnlyTheFrameBeingDrawnAndNothingUnlessAsked) {
    Material material(Shader::Lit());
    _device.Draw(_mesh, material, glm::mat4(1.0f), _frame);
    _device.Draw(_mesh, material, glm::mat4(1.0f), _frame);
    EXPECT_EQ(_device.Draws().size(), 2u);
    _device.BeginFrame({32, 32});
    EXPECT_TRUE(_device.Draws().empty());
    _device.Draw(_mesh, material, glm::mat4(1.0f), _frame);
    EXPECT_EQ(_device.Draws().size(), 1u);

    // Switching recording off also drops the draw already kept in this frame, not just later ones.
    _device.KeepDraws(false);
    EXPECT_TRUE(_device.Draws().empty());
    _device.Draw(_mesh, material, glm::mat4(1.0f), _frame);
    EXPECT_TRUE(_device.Draws().empty());
    // Two draws, one after the new frame and one with recording off make 4: neither BeginFrame nor
    // KeepDraws resets the counter.
    EXPECT_EQ(_device.DrawCalls(), 4);
}

TEST_F(NullDeviceTest, HasNoTextureHandles) {
    const Texture2D texture(2, 2);
    EXPECT_EQ(_device.TextureHandle(texture), nullptr);
}

}  // namespace
}  // namespace engine
