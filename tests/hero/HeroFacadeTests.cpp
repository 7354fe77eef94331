// The hero's facade: each role's operations reach the one collaborator that owns them, and a
// facade without collaborators (a bare object) reads as an empty hero standing at its root.

#include "hero/facade/HeroFacade.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "hero/avatars/IHeroSkin.h"
#include "hero/tools/ISawDiscFx.h"
#include "hero/tools/ISawDiscScaler.h"
#include "tests/support/FramePump.h"
#include "tests/support/fakes/FakeBoostFx.h"
#include "tests/support/fakes/FakeCommonFx.h"
#include "tests/support/fakes/FakeHeroAvatar.h"
#include "tests/support/fakes/FakeHeroController.h"
#include "tests/support/fakes/FakeHeroFarmer.h"
#include "world/hay/Hay.h"
#include "world/hay/IHayStackFacade.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

// Total() gives 0 while the tests set the controller's total to 7, and HayUnloadPos() gives a
// point away from the root's (1, 2, 3). A value read through the facade therefore shows which
// object it came from. Only the infinite flag is recorded.
class RecordingHayStack final : public IHayStackFacade {
public:
    glm::vec3 HayUnloadPos() const override { return {0, 5, 0}; }
    glm::vec3 HayStackTopPosition() const override { return {}; }
    int Total() const override { return 0; }
    void Push(Hay&, engine::tween::Callback<void()>) override {}
    Hay* Pop(EGrass&) override { return nullptr; }
    void AddCollected(int) override {}
    void SilentPush(Hay&) override {}
    void AddSkipedHay(EGrass) override {}
    void ResetHayStack() override {}
    void SetFullState(bool) override {}
    void SetInfiniteState(bool state) override { infinite = state; }
    bool infinite = false;
};

// One log takes the calls from all three setters, so a comparison with an expected list checks
// their order and arguments together.
class RecordingSkin final : public IHeroSkin {
public:
    // The enum is logged by its underlying number, so ESkin::Skin02 appears as "SetActive 3".
    // Renumbering ESkin changes the text the skin test expects.
    void SetActive(ESkin type) override { calls.push_back("SetActive " + std::to_string(static_cast<int>(type))); }
    void SetUsed() override { calls.push_back("SetUsed"); }
    // Only the red channel is logged, and std::to_string prints a float with six decimals: 0.5
    // becomes "0.500000".
    void SetMainColor(const Color& color) override { calls.push_back("SetMainColor " + std::to_string(color.r)); }
    engine::MeshRenderer* ActiveMeshRenderer() const override { return renderer; }
    std::vector<std::string> calls;
    engine::MeshRenderer* renderer = nullptr;
};

// The two ResetScale overloads are logged under different names, so a facade that picks the wrong
// overload fails the comparison. Only the x of a scale is kept, which is enough for the uniform
// scales used here.
class RecordingScaler final : public ISawDiscScaler {
public:
    void SetScale(const glm::vec3& scale, float d) override { calls.push_back({"Set", scale.x, d}); }
    void ResetScale(float d) override { calls.push_back({"Reset", 0.0f, d}); }
    void ResetScale(const glm::vec3& scale, float d) override { calls.push_back({"ResetTo", scale.x, d}); }
    struct Call {
        std::string what;
        float scale;
        float duration;
        // Floats are compared exactly. That works because the tests use values such as 0.5, 0.25
        // and 0.75, which binary floats hold without rounding.
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
};

// An empty list means the disc was not told anything, which differs from being told to stop: that
// would leave one false.
class RecordingDiscFx final : public ISawDiscFx {
public:
    void PlayStopMaxDamage(bool toPlay) override { plays.push_back(toPlay); }
    std::vector<bool> plays;
};

class HeroFacadeTest : public ::testing::Test {
protected:
    // A root away from the origin lets a test tell a fallback to the root's position from a plain
    // zero vector.
    void SetUp() override { root.GetTransform().SetPosition({1, 2, 3}); }

    // The facade with every collaborator a recording stand-in.
    void Wire() {
        HeroFacade::Collaborators c;
        c.heroController = controller;
        c.hayStack = &stack;
        c.sawDiscScalers = {&scalers[0], &scalers[1]};
        c.heroBoostFx = &boostFx;
        c.sawDiscFxs = {&discFxs[0], &discFxs[1]};
        c.heroSkin = &skin;
        c.heroCommonFx = &commonFx;
        c.heroAvatar = &avatar;
        facade.Construct(c);
    }

    // Members are initialised in declaration order: root is created from pump's scene and facade
    // is added to root, so these three must keep this order.
    engine::testing::FramePump pump;
    engine::GameObject& root = pump.TestScene().CreateGameObject("Hero");
    HeroFacade& facade = root.AddComponent<HeroFacade>();
    std::shared_ptr<testing::FakeHeroController> controller = std::make_shared<testing::FakeHeroController>();
    RecordingHayStack stack;
    RecordingScaler scalers[2];
    testing::FakeBoostFx boostFx;
    RecordingDiscFx discFxs[2];
    RecordingSkin skin;
    testing::FakeCommonFx commonFx;
    testing::FakeHeroAvatar avatar;
};

// Wire() is left out on purpose. Positions fall back to the root's, while numbers, flags and
// pointers read as zero, false and null.
TEST_F(HeroFacadeTest, WithoutCollaboratorsItIsAnEmptyHeroAtItsRoot) {
    EXPECT_EQ(&facade.Transform(), &root.GetTransform());
    EXPECT_EQ(facade.Resource().Value(), 0);
    EXPECT_FALSE(facade.IsStruggle().Value());
    EXPECT_EQ(facade.Total(), 0);
    EXPECT_EQ(facade.HayUnloadPos(), glm::vec3(1, 2, 3));
    EXPECT_EQ(facade.MoneyBillboardsSpawnPos(), glm::vec3(1, 2, 3));
    EXPECT_EQ(facade.MoneyBillboardsSpawnOffset(), glm::vec3(0.0f));
    EXPECT_FALSE(facade.ForceCollectState());
    EXPECT_EQ(facade.HayTriggerRadius(), 0.0f);
    EXPECT_EQ(facade.FarmerBackpack(), nullptr);
    EXPECT_EQ(facade.FarmerMoneyLoader(), nullptr);
    EXPECT_EQ(facade.GetVehicleMeshRenderer(), nullptr);
    // Starting from Red proves that UnloadHay writes its out parameter even with nothing to
    // unload; starting from None would pass without any write.
    EGrass type = EGrass::Red;
    EXPECT_EQ(facade.UnloadHay(type), nullptr);
    EXPECT_EQ(type, EGrass::None);
}

TEST_F(HeroFacadeTest, TheTrunkAndTheGatheringReachTheControllerTheStackAndTheAvatar) {
    Wire();
    controller->resource.SetValue(4);
    controller->isStruggle.SetValue(true);
    controller->total = 7;
    controller->unloadType = EGrass::Yellow;
    avatar.moneyPos = {0, 9, 0};
    avatar.moneyOffset = {1, 1, 1};
    avatar.radius = 2.5f;
    avatar.force = true;
    EXPECT_EQ(facade.Resource().Value(), 4);
    EXPECT_TRUE(facade.IsStruggle().Value());
    // The 7 can only be the controller's, as the stack answers 0. The unload position below is the
    // stack's own, not the root's.
    EXPECT_EQ(facade.Total(), 7);
    EXPECT_EQ(facade.HayUnloadPos(), glm::vec3(0, 5, 0));
    EXPECT_EQ(facade.MoneyBillboardsSpawnPos(), glm::vec3(0, 9, 0));
    EXPECT_EQ(facade.MoneyBillboardsSpawnOffset(), glm::vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(facade.HayTriggerRadius(), 2.5f);
    EXPECT_TRUE(facade.ForceCollectState());

    int unloaded = 0;
    auto sub = facade.OnUnloadHay().Subscribe([&] { ++unloaded; });
    controller->onUnloadHay.Execute();
    EXPECT_EQ(unloaded, 1);
    // The type starts as None, so Yellow must have come from the controller's unloadType.
    EGrass type = EGrass::None;
    facade.UnloadHay(type);
    EXPECT_EQ(type, EGrass::Yellow);
    EXPECT_EQ(controller->unloads, 1);
    facade.AddHays(10, false);
    EXPECT_EQ(controller->added, 10);
    Hay& hay = pump.TestScene().CreateGameObject("Hay").AddComponent<Hay>();
    facade.LoadHay(hay);
    // The list holds addresses, so this checks that the same Hay object arrived, and that it
    // arrived once.
    EXPECT_EQ(controller->loaded, std::vector<Hay*>{&hay});
    facade.SetInfiniteTrunkState(true);
    EXPECT_TRUE(stack.infinite);
}

TEST_F(HeroFacadeTest, BoostsReachTheAvatarEveryDiscAndTheEffects) {
    Wire();
    facade.SetHayTriggerRadius(6.0f);
    facade.SetForceCollectState(true);
    EXPECT_FLOAT_EQ(avatar.radius, 6.0f);
    EXPECT_TRUE(avatar.force);

    facade.SetSawDiscScale(glm::vec3(2.0f), 0.5f);
    facade.ResetSawDiscScale(0.25f);
    facade.ResetSawDiscScale(glm::vec3(3.0f), 0.75f);
    // The same three calls are expected on each scaler, in this order. A facade that served only
    // the first disc would leave the second log empty.
    const std::vector<RecordingScaler::Call> expected{
        {"Set", 2.0f, 0.5f}, {"Reset", 0.0f, 0.25f}, {"ResetTo", 3.0f, 0.75f}};
    for (const auto& s : scalers) EXPECT_EQ(s.calls, expected);

    // Max damage is the controller's state and the discs' sparks; every other boost is the hero's effect.
    facade.PlayStopBoostFx(true, EBoost::GatherArea);
    EXPECT_EQ(boostFx.calls, std::vector<std::string>{"Play"});
    EXPECT_TRUE(discFxs[0].plays.empty());
    facade.PlayStopBoostFx(true, EBoost::MaxDamage);
    EXPECT_TRUE(controller->isMaxDamage.Value());
    for (const auto& fx : discFxs) EXPECT_EQ(fx.plays, std::vector<bool>{true});
    // The list still has the single "Play" from GatherArea, so MaxDamage did not also reach the
    // hero's boost effect.
    EXPECT_EQ(boostFx.calls, std::vector<std::string>{"Play"});

    facade.PlayNextCycleUpgrade();
    EXPECT_EQ(commonFx.nextUpgrades, 1);
}

TEST_F(HeroFacadeTest, SkinsReachTheSkinAndTheFarmerPartsComeFromTheAvatar) {
    Wire();
    engine::GameObject& model = pump.TestScene().CreateGameObject("Vehicle");
    // A real renderer is needed here: with null on both sides, the pointer comparison below would
    // pass even if the facade never asked the skin. It is set after Wire(), so the facade has to
    // read it at call time.
    skin.renderer = &model.AddComponent<engine::MeshRenderer>(
        std::make_shared<engine::Mesh>(engine::Mesh::Box({1, 1, 1})), nullptr);
    facade.SetSkin(ESkin::Skin02);
    facade.SetCurrentSkinMainColor(Color(0.5f, 0, 0, 1));
    facade.SetUsedSkin();
    EXPECT_EQ(skin.calls, (std::vector<std::string>{"SetActive 3", "SetMainColor 0.500000", "SetUsed"}));
    EXPECT_EQ(facade.GetVehicleMeshRenderer(), skin.renderer);

    testing::FakeFarmerBackpack backpack;
    // The backpack is also handed over after wiring, so a pointer cached during Construct would be
    // out of date and fail the check.
    avatar.backpack = &backpack;
    EXPECT_EQ(facade.FarmerBackpack(), &backpack);
}

// This runs without Wire(): showing and hiding needs only the object the facade sits on. Hiding
// comes first so that the second half sees a real change back.
TEST_F(HeroFacadeTest, SetActiveShowsAndHidesTheRoot) {
    facade.SetActive(false);
    EXPECT_FALSE(root.ActiveSelf());
    facade.SetActive(true);
    EXPECT_TRUE(root.ActiveSelf());
}

}  // namespace
}  // namespace game
