/*
 * Checks camera matrices and material property storage on the CPU, with no window or device
 * created. The camera tests push world points through projection and view into normalised device
 * coordinates and look at where they land. The material tests start from the Lit shader, whose
 * material already holds one property, so the expected counts and positions include uColor. Each
 * test builds its own camera or material, so none depends on another's order.
 */
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Texture3D.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <vector>

namespace engine {
namespace {

// Divides by clip.w to undo the perspective, so the point must not lie in the camera's own plane,
// where w is 0. Visible points end up between -1 and 1 on each axis.
glm::vec3 ToNdc(const Camera& camera, float aspect, const glm::vec3& world) {
    const glm::vec4 clip = camera.Projection(aspect) * camera.View() * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
}

TEST(CameraTest, LookAtTargetLandsInTheCentreWithWorldRightOnTheRight) {
    Camera camera;
    // Looking along +z with +y up, +x is on the right: the world is left-handed.
    camera.SetPosition({0, 7, -9});
    camera.LookAt({0, 0.5f, 0});
    const glm::vec3 centre = ToNdc(camera, 540.0f / 960.0f, {0, 0.5f, 0});
    EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
    // Strictly inside the range means the target lies between the near and far planes.
    EXPECT_GT(centre.z, -1.0f);
    EXPECT_LT(centre.z, 1.0f);
    EXPECT_GT(ToNdc(camera, 0.5625f, {1, 0.5f, 0}).x, 0.0f);
    EXPECT_GT(ToNdc(camera, 0.5625f, {0, 1.5f, 0}).y, 0.0f);
}

TEST(CameraTest, LookingStraightDownKeepsAUsableView) {
    Camera camera;
    camera.SetPosition({0, 10, 0});
    // The view direction is (0, -1, 0), parallel to the y axis. A cross product with a +y up
    // vector would be zero, and normalising that gives NaN, which would spread through the view
    // matrix.
    camera.LookAt({0, 0, 0});
    const glm::vec3 p = ToNdc(camera, 1.0f, {0, 0, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
}

TEST(CameraTest, BadAspectAndClipPlanesAreMadeSafe) {
    Camera camera;
    // Both values are negative and far is below near; only the sign and the order of the results
    // are checked, not exact distances.
    camera.SetClipPlanes(-1.0f, -5.0f);
    EXPECT_GT(camera.NearPlane(), 0.0f);
    EXPECT_GT(camera.FarPlane(), camera.NearPlane());
    // A zero aspect would be a division by zero in a perspective matrix; it must give exactly the
    // matrix of aspect 1.
    const glm::mat4 p = camera.Projection(0.0f);
    EXPECT_EQ(p, camera.Projection(1.0f));
}

TEST(MaterialTest, PropertiesReplaceByNameAndKeepTheirKind) {
    Material material(Shader::Lit());
    // Stops the test on null, because the next line dereferences the result.
    ASSERT_NE(material.GetColor("uColor"), nullptr);
    EXPECT_EQ(*material.GetColor("uColor"), glm::vec4(1.0f));

    material.SetFloat("uGloss", 0.5f);
    // The overload without a name writes uColor, which already exists, so only uGloss adds a
    // property and the count is 2.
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

// Each kind of value is found by its own getter only, and setting the name again with another
// kind replaces it in place.
TEST(MaterialTest, EveryValueKindIsKeptAndReadBackByItsOwnGetter) {
    auto texture2D = std::make_shared<Texture2D>(1, 1);
    auto texture3D = std::make_shared<Texture3D>(1, 1, 1);
    const glm::mat4 matrix = glm::translate(glm::mat4(1.0f), {1, 2, 3});
    struct Case {
        const char* kind;
        std::function<void(Material&)> set;
        // An index into the found array in the loop, so both must keep the same order.
        int getter;  // which getter below must answer
    };
    const std::vector<Case> cases = {
        {"float", [](Material& m) { m.SetFloat("_V", 0.5f); }, 0},
        {"int", [](Material& m) { m.SetInt("_V", 7); }, 1},
        {"vec2", [](Material& m) { m.SetVector("_V", glm::vec2(1, 2)); }, 2},
        {"vec4", [](Material& m) { m.SetVector("_V", glm::vec4(1, 2, 3, 4)); }, 3},
        {"mat4", [&](Material& m) { m.SetMatrix("_V", matrix); }, 4},
        {"texture 2D", [&](Material& m) { m.SetTexture("_V", texture2D); }, 5},
        {"texture 3D", [&](Material& m) { m.SetTexture("_V", texture3D); }, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Material material(Shader::Lit());
        // Seeds the name with a float so that every case overwrites an existing entry, the float
        // case with its own kind.
        material.SetFloat("_V", 9.0f);
        c.set(material);
        EXPECT_EQ(material.Properties().size(), 2u);  // uColor and _V
        EXPECT_EQ(material.Properties()[1].name, "_V");
        const bool found[] = {material.GetFloat("_V") != nullptr,    material.GetInt("_V") != nullptr,
                              material.GetVector2("_V") != nullptr,  material.GetVector("_V") != nullptr,
                              material.GetMatrix("_V") != nullptr,   material.GetTexture2D("_V") != nullptr,
                              material.GetTexture3D("_V") != nullptr};
        // For "int", getter is 1, so found[1] must be true and the other six false.
        for (int g = 0; g < 7; ++g) EXPECT_EQ(found[g], g == c.getter) << "getter " << g;
    }
    // The loop checks only which getter answers; here the stored values are compared too.
    Material material(Shader::Lit());
    material.SetInt("_I", -3);
    material.SetVector("_P", glm::vec2(0.25f, 4.0f));
    material.SetMatrix("_M", matrix);
    EXPECT_EQ(*material.GetInt("_I"), -3);
    EXPECT_EQ(*material.GetVector2("_P"), glm::vec2(0.25f, 4.0f));
    EXPECT_EQ(*material.GetMatrix("_M"), matrix);
}

TEST(MaterialTest, CullsBackFacesUnlessToldOff) {
    Material material(Shader::Lit());
    EXPECT_EQ(material.Cull(), ECullMode::Back);
    material.SetCull(ECullMode::Off);
    EXPECT_EQ(material.Cull(), ECullMode::Off);
}

TEST(MaterialTest, NeedsAShader) {
    EXPECT_THROW(Material(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace engine
