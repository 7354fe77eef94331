#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

namespace engine {
namespace {

glm::vec3 ToNdc(const Camera& camera, float aspect, const glm::vec3& world) {
    const glm::vec4 clip = camera.Projection(aspect) * camera.View() * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
}

TEST(CameraTest, LookAtTargetLandsInTheCentreWithWorldRightOnTheRight) {
    Camera camera;
    camera.SetPosition({0, 7, 9});
    camera.LookAt({0, 0.5f, 0});
    const glm::vec3 centre = ToNdc(camera, 540.0f / 960.0f, {0, 0.5f, 0});
    EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
    EXPECT_GT(centre.z, -1.0f);
    EXPECT_LT(centre.z, 1.0f);
    EXPECT_GT(ToNdc(camera, 0.5625f, {1, 0.5f, 0}).x, 0.0f);
    EXPECT_GT(ToNdc(camera, 0.5625f, {0, 1.5f, 0}).y, 0.0f);
}

TEST(CameraTest, LookingStraightDownKeepsAUsableView) {
    Camera camera;
    camera.SetPosition({0, 10, 0});
    camera.LookAt({0, 0, 0});
    const glm::vec3 p = ToNdc(camera, 1.0f, {0, 0, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
}

TEST(CameraTest, BadAspectAndClipPlanesAreMadeSafe) {
    Camera camera;
    camera.SetClipPlanes(-1.0f, -5.0f);
    EXPECT_GT(camera.NearPlane(), 0.0f);
    EXPECT_GT(camera.FarPlane(), camera.NearPlane());
    const glm::mat4 p = camera.Projection(0.0f);
    EXPECT_EQ(p, camera.Projection(1.0f));
}

TEST(MaterialTest, PropertiesReplaceByNameAndKeepTheirKind) {
    Material material(Shader::Lit());
    ASSERT_NE(material.GetColor("uColor"), nullptr);
    EXPECT_EQ(*material.GetColor("uColor"), glm::vec4(1.0f));

    material.SetFloat("uGloss", 0.5f);
    material.SetColor({1, 0, 0, 1});
    EXPECT_EQ(*material.GetFloat("uGloss"), 0.5f);
    EXPECT_EQ(material.GetColor("uGloss"), nullptr);
    EXPECT_EQ(material.Properties().size(), 2u);

    auto texture = std::make_shared<Texture2D>(2, 2);
    material.SetTexture("uGloss", texture);
    EXPECT_EQ(material.GetFloat("uGloss"), nullptr);
    EXPECT_EQ(material.GetTexture("uGloss"), texture);
    EXPECT_EQ(material.Properties().size(), 2u);
}

TEST(MaterialTest, NeedsAShader) {
    EXPECT_THROW(Material(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace engine
