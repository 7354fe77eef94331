/*
 * Registers a prefab factory by name and instantiates it into a scene and under a parent
 * transform, then checks the error for an unknown name.
 */
#include "engine/core/GameObject.h"
#include "engine/core/PrefabRegistry.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

TEST(PrefabRegistryTest, InstantiatesByNameIntoSceneOrUnderParent) {
    FramePump pump;
    Scene& scene = pump.TestScene();
    PrefabRegistry& prefabs = pump.App().Prefabs();
    // The return type must be spelled out: a lambda without it would deduce GameObject by value
    // instead of a reference.
    prefabs.Register("Crate", [](Scene& s) -> GameObject& {
        GameObject& go = s.CreateGameObject("Crate");
        go.CreateChild("Lid");
        go.GetTransform().SetLocalPosition({0, 1, 0});
        return go;
    });
    EXPECT_TRUE(prefabs.Has("Crate"));
    GameObject& a = prefabs.Instantiate("Crate", scene);
    EXPECT_EQ(&a.GetScene(), &scene);
    EXPECT_NE(a.GetTransform().Find("Lid"), nullptr);

    GameObject& holder = scene.CreateGameObject("Holder");
    holder.GetTransform().SetPosition({5, 0, 0});
    GameObject& b = prefabs.Instantiate("Crate", holder.GetTransform());
    EXPECT_EQ(b.GetTransform().Parent(), &holder.GetTransform());
    // The local position (0, 1, 0) survives the parenting, so a holder at (5, 0, 0) gives (5, 1,
    // 0) in the world.
    EXPECT_FLOAT_EQ(b.GetTransform().Position().x, 5.0f);
    EXPECT_FLOAT_EQ(b.GetTransform().Position().y, 1.0f);
}

TEST(PrefabRegistryTest, UnknownNameIsAnErrorNamingIt) {
    FramePump pump;
    Scene& scene = pump.TestScene();
    try {
        pump.App().Prefabs().Instantiate("Windmill", scene);
        FAIL() << "expected an exception";
    } catch (const std::out_of_range& e) {
        // The quoted name has to be in the message, so a failed lookup shows which prefab was
        // asked for.
        EXPECT_NE(std::string(e.what()).find("'Windmill'"), std::string::npos);
    }
}

}  // namespace
}  // namespace engine::testing
