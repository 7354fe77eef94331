/*
 * Tests that the platform's meshes change their look with the parity of the world number. A small
 * scene holds one mesh to recolour and one to retexture, both handled by a PlatformWorldUpdater
 * that follows the profile. The tests compare material pointers to tell the own look from the
 * alternative one, and read colours to make sure the own material is not painted over.
 */
#include "core/profile/GameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"
#include "world/hub/PlatformWorldUpdater.h"

#include <gtest/gtest.h>

namespace game {
namespace {

const glm::vec4 kOwn{0.5f, 0.7f, 0.4f, 1.0f};
const glm::vec4 kEven{0.8f, 0.7f, 0.3f, 1.0f};

// Keeps the original materials next to raw pointers to the renderers. The renderers belong to
// objects in the pump's scene, so they are valid as long as this struct is.
struct Platform {
    engine::testing::FramePump pump;
    std::shared_ptr<GameProfile> profile = std::make_shared<GameProfile>();
    engine::MeshRenderer* ground = nullptr;
    engine::MeshRenderer* bridge = nullptr;
    std::shared_ptr<engine::Material> groundOwn, bridgeOwn;
    std::shared_ptr<engine::Texture2D> planks = std::make_shared<engine::Texture2D>(2, 2);

    // The order matters: the world number is set first, then the renderers are made because the
    // handlers take their addresses, and the handlers are added before Construct and the first
    // frame.
    explicit Platform(int world) {
        profile->WorldNumber.SetValue(world);
        ground = &Renderer("Ground", groundOwn);
        bridge = &Renderer("Bridge", bridgeOwn);
        auto& updater = pump.TestScene().CreateGameObject("Updater").AddComponent<PlatformWorldUpdater>();
        updater.meshesToRecolor.push_back(std::make_shared<MeshRecolorHandler>(ground, kEven, glm::vec4(0.1f)));
        updater.meshesToRetexture.push_back(std::make_shared<MeshRetextureHandler>(bridge, planks));
        updater.Construct(profile);
        pump.Pump();
    }
    // Hands back the new material through own as well, so that a test can later tell whether the
    // renderer still uses it.
    engine::MeshRenderer& Renderer(const char* name, std::shared_ptr<engine::Material>& own) {
        own = std::make_shared<engine::Material>(engine::Shader::Lit());
        own->SetColor(kOwn);
        return pump.TestScene().CreateGameObject(name).AddComponent<engine::MeshRenderer>(
            std::make_shared<engine::Mesh>(engine::Mesh::Box(glm::vec3(1))), own);
    }
    // True when both meshes have left their own material, so an even world must switch the
    // recoloured and the retextured one alike.
    bool Alternative() const { return ground->GetMaterial() != groundOwn && bridge->GetMaterial() != bridgeOwn; }
};

class PlatformWorldLook : public ::testing::TestWithParam<int> {};

TEST_P(PlatformWorldLook, EvenWorldsShowTheAlternativeLookOddOnesTheirOwn) {
    Platform p(GetParam());
    const bool even = GetParam() % 2 == 0;
    EXPECT_EQ(p.Alternative(), even);
    if (even) {
        EXPECT_EQ(*p.ground->GetMaterial()->GetColor("uColor"), kEven);
        EXPECT_EQ(*p.ground->GetMaterial()->GetColor("_Color2"), glm::vec4(0.1f));
        EXPECT_EQ(p.bridge->GetMaterial()->GetTexture("_MainTex"), p.planks);
    }
    // The assets' own materials never change.
    EXPECT_EQ(*p.groundOwn->GetColor("uColor"), kOwn);
}

INSTANTIATE_TEST_SUITE_P(Worlds, PlatformWorldLook, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return engine::testing::CaseName("world", info.param); });

TEST(PlatformWorldLookTests, TravellingOnToAnOddWorldGivesTheOwnLookBackAndTheAlternativeIsReused) {
    Platform p(2);
    auto alternative = p.ground->GetMaterial();
    p.profile->WorldNumber.SetValue(3);
    // Checked right after the value changes, without a pumped frame, so the updater must react to
    // the change itself.
    EXPECT_EQ(p.ground->GetMaterial(), p.groundOwn);
    EXPECT_EQ(p.bridge->GetMaterial(), p.bridgeOwn);
    p.profile->WorldNumber.SetValue(4);
    // The same material object as in world 2 is expected; building a new one for each even world
    // would fail here even with equal colours.
    EXPECT_EQ(p.ground->GetMaterial(), alternative);
}

}  // namespace
}  // namespace game
