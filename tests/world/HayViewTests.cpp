/*
 * Checks how collected hay is stored and drawn, by pumping frames at 60 a second against a device
 * that draws nothing but counts its calls. The HayView fixture binds the pool and the drawing
 * services, then wires a view into stacks and the stacks into a controller, and pumps a frame so
 * that the view starts. Its tests push hay through the controller or call the view directly, then
 * read voxels, transforms, pool counts and draw counts. The tests on entities build an ECS world
 * instead and look at the instances a drawer makes from it, comparing a long-lived drawer with a
 * new one after each change.
 */
#include "core/config/GrassTypesConfig.h"
#include "core/config/HayConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/di/ProjectContext.h"
#include "engine/ecs/PhysicsComponents.h"
#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture3D.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/FramePump.h"
#include "world/hay/Hay.h"
#include "world/hay/HayBindings.h"
#include "world/hay/HayComponent.h"
#include "world/hay/HayEntitiesRenderer.h"
#include "world/hay/HayEntityTemplate.h"
#include "world/hay/HayPiecesRenderer.h"
#include "world/hay/HayPropBlocks.h"
#include "world/hay/HayPropertyBlock.h"
#include "world/hay/HaySpawner.h"
#include "world/hay/HayStackController.h"
#include "world/hay/HayStackCubeSetter.h"
#include "world/hay/HayStackView.h"
#include "world/hay/HayStacks.h"

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include <cmath>
#include <memory>
#include <vector>

namespace game {
namespace {

using engine::Rgb8;

// Channels are 0 or 1, so they become exactly 0 or 255 in the texture and voxels can be compared
// without a tolerance.
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 kYellow{1.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// Red is left out on purpose: a test loads it to see the fallback colour. Each call returns a new
// table, so a test can change its own copy.
std::shared_ptr<GrassTypesConfig> GrassTypes() {
    auto t = std::make_shared<GrassTypesConfig>();
    t->Types[EGrass::Green].HayColor = kGreen;
    t->Types[EGrass::Yellow].HayColor = kYellow;
    t->Types[EGrass::Blue].HayColor = kBlue;
    return t;
}

// Half a second is 30 frames, and with a linear ease the share of time passed equals the share of
// the way covered. The tests' frame counts rest on both.
std::shared_ptr<HayConfig> HayCfg() {
    auto h = std::make_shared<HayConfig>();
    h->CollectTweenDuration = 0.5f;
    h->CollectTweenHeight = 1.0f;
    h->CollectTweenDeltaYMul = 0.5f;
    h->CollectTweenEase = "Linear";
    return h;
}

struct HayViewInstaller : engine::di::Installer {
    void InstallBindings(engine::di::Container& c) override {
        c.BindMemoryPool<Hay::Pool>(engine::di::PoolSettings{"",
                                                             [](engine::Scene& s) -> engine::GameObject& {
                                                                 auto& o = s.CreateGameObject("Hay");
                                                                 o.AddComponent<Hay>();
                                                                 return o;
                                                             },
                                                             0, engine::di::EPoolGrowth::OneAtATime, "Hays"});
        c.BindInstance(GrassTypes());
        c.BindInstance(HayCfg());
        // Binding by interface is what lets Piece resolve IHayPropBlocks.
        c.BindInterfacesTo<HayPropBlocks>().AsSingle();
        BindHayDrawing(c);
    }
};

// Compares each component on its own, with an absolute tolerance.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

class HayView : public ::testing::Test {
protected:
    // The order is fixed: the container resolves nothing before Build, and Make needs the
    // container to inject the view.
    void SetUp() override {
        context.AddInstaller<HayViewInstaller>();
        context.Build();
        container = &context.GetContainer();
        pool = container->Resolve<Hay::Pool>();
        pieces = container->Resolve<HayPiecesRenderer>();
        Make(settings, cube);
    }
    // The tween manager is shared between tests. This runs before the fixture's members are
    // destroyed, so no tween is left to touch a dead view or piece in the next test.
    void TearDown() override { engine::TweenManager::Shared().KillAll(); }

    // Settings are handed over when the view is created, so a test that changes them calls this
    // again. The view, stacks and controller pointers then refer to the new set, while the
    // vehicle, pool and container stay the same.
    void Make(const HayStackView::Settings& s, const HayStackCubeSetter::Settings& c) {
        view = &HayStackView::Create(vehicle, s, c);
        view->Inject(*container);
        view->CubeSetter()->Inject(*container);
        // The vehicle's game object owns the view, hence the deleter that does nothing.
        auto shared = std::shared_ptr<IHayStackView>(view, [](IHayStackView*) {});
        stacks = std::make_shared<HayStacks>(std::vector<std::shared_ptr<IHayStackView>>{shared});
        stacks->Initialize();
        controller = std::make_shared<HayStackController>(stacks);
        controller->Initialize();
        pump.Pump(1);  // the view starts
    }

    // Spawns a piece ready to be pushed. Spawn takes just a place and a rotation, so the type and
    // its colour are set here by hand. The piece still belongs to the pool; the default place is
    // well away from the stack.
    Hay& Piece(EGrass type, glm::vec3 at = {5, 0, 5}) {
        Hay& hay = pool->Spawn(at, glm::quat(1, 0, 0, 0));
        hay.Type = type;
        container->Resolve<IHayPropBlocks>()->SetPropertyBlock(hay, type);
        hay.Collect();
        return hay;
    }
    // The texture's x is the column, y the layer and z the row across the stack.
    Rgb8 Voxel(int c, int layer, int r) const { return view->Texture()->GetPixel(c, layer, r); }
    // Uses the unscaled hay size because HaysParent carries the height scale itself. With HaySize
    // the scale would count twice.
    glm::vec3 SlotWorld(int index) const {
        return view->HaysParent()->TransformPoint(view->LocalStackPos(index, view->CubeSetter()->OrigHaySize()));
    }
    engine::GameObject& CubeObject() const { return view->CubeSetter()->GetGameObject(); }

    // Four texture layers of 3 x 2 give voxels to hay 0 to 23. Tests that go higher rely on that
    // limit.
    HayStackView::Settings settings{18.0f, 13.0f, 4, 600, {3, 2}};
    HayStackCubeSetter::Settings cube{{1.0f, 1.0f}, {10.0f, 100.0f}};
    // Members are built in this order and destroyed in reverse. The tween driver, scene, renderer
    // and context all take something from the pump, so it must stay first, and the vehicle needs
    // the scene.
    engine::testing::FramePump pump;
    engine::TweenDriver tweens{pump.App()};  // flights and the blink are tweens
    engine::Scene& scene = pump.TestScene();
    engine::NullDevice device;
    engine::Renderer renderer{pump.App(), device, nullptr};
    engine::di::ProjectContext context{&pump.App(), &scene};
    engine::di::Container* container = nullptr;
    std::shared_ptr<Hay::Pool> pool;
    std::shared_ptr<HayPiecesRenderer> pieces;
    engine::GameObject& vehicle = scene.CreateGameObject("Vehicle");
    HayStackView* view = nullptr;
    std::shared_ptr<HayStacks> stacks;
    std::shared_ptr<HayStackController> controller;
};

TEST_F(HayView, StartFillsTheTextureWithGreenAndAnnouncesTheView) {
    EXPECT_TRUE(view->IsStarted());
    const auto& tex = *view->Texture();
    EXPECT_EQ(tex.Width(), 3);
    EXPECT_EQ(tex.Height(), 4);
    EXPECT_EQ(tex.Depth(), 2);
    // Voxels are green before any hay is loaded, so a test that looks for a written voxel must use
    // another colour.
    for (const Rgb8& v : tex.Pixels()) EXPECT_EQ(v, (Rgb8{0, 255, 0}));
    int announced = 0;
    // Subscribed after the start, so the one call counted comes from switching the vehicle off and
    // on again.
    auto sub = view->OnEnabled().Subscribe([&](IHayStackView* v) { announced += v == view; });
    vehicle.SetActive(false);
    vehicle.SetActive(true);
    EXPECT_EQ(announced, 1);
}

TEST_F(HayView, AThreeByTwoLayerFillsAlongXThenZAndTheSeventhStartsLayerOne) {
    // Hay 0..5 at columns 0 1 2 0 1 2, rows 0 0 0 1 1 1 of layer 0; hay 6 at (0, 1, 0).
    const struct {
        int index, c, layer, r;
    } slots[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 2, 0, 0}, {3, 0, 0, 1}, {4, 1, 0, 1}, {5, 2, 0, 1}, {6, 0, 1, 0}};
    // A hay's index is layer * 6 + row * 3 + column: hay 5 is 0 * 6 + 1 * 3 + 2, and hay 6 is the
    // first of layer 1. Loading a bare type colours the voxel without needing a piece.
    for (const auto& s : slots) {
        view->Load(EGrass::Blue, s.index);
        EXPECT_EQ(Voxel(s.c, s.layer, s.r), (Rgb8{0, 0, 255})) << "hay " << s.index;
    }
    EXPECT_EQ(Voxel(1, 1, 0), (Rgb8{0, 255, 0}));
    // A type missing from the grass table colours with Green.
    view->Load(EGrass::Red, 7);
    EXPECT_EQ(Voxel(1, 1, 0), (Rgb8{0, 255, 0}));
}

TEST_F(HayView, TheSixthLandingReturnsTheLayerToThePoolAndTheCubeShowsOneLayer) {
    // Each push starts a flight, and an empty callback is accepted. Five landed hay leave the
    // layer unfinished, so all five stay out of the pool and the cube stays hidden.
    for (int i = 0; i < 5; ++i) controller->Push(Piece(EGrass::Yellow), {});
    pump.PumpUntil([&] { return view->FlightCount() == 0; });
    EXPECT_EQ(view->TopLayerCount(), 5);
    EXPECT_FALSE(CubeObject().ActiveSelf());
    EXPECT_EQ(pool->NumActive(), 5u);

    // The sixth landing completes the layer: its six pieces go back to the pool and the cube takes
    // their place, coloured by the voxels they wrote.
    controller->Push(Piece(EGrass::Yellow), {});
    pump.PumpUntil([&] { return view->FlightCount() == 0; });
    EXPECT_EQ(controller->Collected(), 6);
    EXPECT_EQ(view->TopLayerCount(), 0);
    EXPECT_EQ(pool->NumActive(), 0u);
    ASSERT_TRUE(CubeObject().ActiveSelf());
    const glm::vec3 hay = view->CubeSetter()->OrigHaySize();
    EXPECT_TRUE(Near(CubeObject().GetTransform().LocalScale(), {hay.x * 3, hay.y, hay.z * 2}));
    // The cube is placed by its centre, so half its height puts its bottom at the stack's floor.
    EXPECT_TRUE(Near(CubeObject().GetTransform().LocalPosition(), {0, hay.y / 2, 0}));
    const auto* size = view->CubeSetter()->Cube()->PropertyBlock().GetVector(HayStackCubeSetter::PropName_Size);
    ASSERT_NE(size, nullptr);
    // The shader gets the size counted in hay: 3 columns, 1 layer, 2 rows.
    EXPECT_EQ(*size, glm::vec4(3, 1, 2, 0));
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r) EXPECT_EQ(Voxel(c, 0, r), (Rgb8{255, 255, 0}));

    // The seventh hay writes to layer 1 while the cube still shows one layer, so its voxel is
    // ready before that layer is finished.
    controller->Push(Piece(EGrass::Blue), {});
    pump.PumpUntil([&] { return view->FlightCount() == 0; });
    EXPECT_EQ(view->TopLayerCount(), 1);
    EXPECT_EQ(Voxel(0, 1, 0), (Rgb8{0, 0, 255}));
}

TEST_F(HayView, PoppingFromExactlySixGivesNoPieceAndTheOtherFiveReappear) {
    const EGrass types[] = {EGrass::Green, EGrass::Yellow, EGrass::Blue, EGrass::Yellow, EGrass::Blue, EGrass::Green};
    for (EGrass t : types) controller->Push(t);
    ASSERT_EQ(view->TopLayerCount(), 0);

    EGrass popped = EGrass::None;
    // The sixth hay existed just as part of the cube, so there is no piece to hand back, though
    // its type is still reported. Taking it breaks the full layer, and the five left must be
    // spawned again as loose pieces.
    EXPECT_EQ(controller->Pop(popped), nullptr);
    EXPECT_EQ(popped, EGrass::Green);
    ASSERT_EQ(view->TopLayerCount(), 5);
    EXPECT_EQ(pool->NumActive(), 5u);
    EXPECT_FALSE(CubeObject().ActiveSelf());

    // They come back as real pieces, in their slots and colours, kinematic.
    Hay* top = nullptr;
    // Unloading takes the piece on top, which is now entry 4 of the list, in column 1 of row 1.
    ASSERT_TRUE(view->TryUnloadHay(top));
    EXPECT_EQ(top->Color, kBlue);  // entry 4
    EXPECT_TRUE(top->IsKinematic());
    EXPECT_TRUE(Near(top->GetTransform().Position(), SlotWorld(4)));
    EXPECT_EQ(&top->GetTransform().Parent()->GetGameObject(), &view->HaysParent()->GetGameObject());
}

TEST_F(HayView, RedrawShowsTheTypeListsUnfinishedLayer) {
    // Eight hay are one full layer of six and two loose ones. The last, number 7, is the blue one.
    for (int i = 0; i < 8; ++i) controller->Push(i == 7 ? EGrass::Blue : EGrass::Yellow);
    view->RedrawTopLayer();
    ASSERT_EQ(view->TopLayerCount(), 2);
    EXPECT_EQ(pool->NumActive(), 2u);
    Hay* top = nullptr;
    ASSERT_TRUE(view->TryUnloadHay(top));
    EXPECT_EQ(top->Color, kBlue);
    EXPECT_TRUE(Near(top->GetTransform().Position(), SlotWorld(7)));
}

TEST_F(HayView, AnUnloadPositionNeverLiesAbove13) {
    // At height 20 the slot would be above the limit. Only y is held at 13; x and z still follow
    // the vehicle, which is not turned, so they are its position plus the local offset.
    vehicle.GetTransform().SetPosition({2, 20, -1});
    const glm::vec3 p = view->GetHayUnloadPos(0);
    EXPECT_FLOAT_EQ(p.y, 13.0f);
    const glm::vec3 local = view->LocalStackPos(0, view->CubeSetter()->HaySize());
    EXPECT_FLOAT_EQ(p.x, 2 + local.x);
    EXPECT_FLOAT_EQ(p.z, -1 + local.z);
    // Below the limit the height is not raised to 13.
    vehicle.GetTransform().SetPosition({0, 0, 0});
    EXPECT_LT(view->GetHayUnloadPos(0).y, 13.0f);
}

TEST_F(HayView, SlotsAboveTheVisibleCapacityAimAtItButColourTheirOwnVoxel) {
    settings.MaxVisibleHayCapacity = 10;
    vehicle.GetTransform().SetPosition({0, 0, 0});
    Make(settings, cube);
    Hay& far = Piece(EGrass::Blue);
    // 15 is 2 * 6 + 1 * 3 + 0. With a visible capacity of 10 the piece sits at slot 10 instead,
    // but the colour goes to the voxel of slot 15.
    view->Load(far, 15);  // layer 2, column 0, row 1
    EXPECT_TRUE(Near(far.GetTransform().Position(), SlotWorld(10)));
    EXPECT_EQ(Voxel(0, 2, 1), (Rgb8{0, 0, 255}));

    Hay& flying = Piece(EGrass::Yellow, {0, 0, 0});
    bool landed = false;
    // A flight keeps the same rule as a direct load: hay 16 flies to slot 10 and colours column 1,
    // row 1 of layer 2.
    view->StartLoadAnimation(flying, 16, [&] { landed = true; });
    pump.PumpUntil([&] { return landed; });
    EXPECT_TRUE(Near(flying.GetTransform().Position(), SlotWorld(10)));
    EXPECT_EQ(Voxel(1, 2, 1), (Rgb8{255, 255, 0}));
}

TEST_F(HayView, SlotsBeyondTheTexturesLayersNeverWritePastIt) {
    // This has to be a copy. A reference would compare the texture with itself.
    const auto before = view->Texture()->Pixels();
    // Layers run from 0 to 3, so 24 is the first index past the end. 303 falls in layer 50, and -1
    // lies below the first slot.
    view->Load(EGrass::Blue, 6 * 4);       // layer 4 of a 4-layer texture
    view->Load(EGrass::Blue, 6 * 50 + 3);  // far above
    view->Load(EGrass::Blue, -1);
    EXPECT_EQ(view->Texture()->Pixels(), before);
}

TEST_F(HayView, AFlightArcsAboveBothEndsAndLandsInItsSlotFollowingTheVehicle) {
    Hay& hay = Piece(EGrass::Yellow, {4, 0, 0});
    hay.GetTransform().SetLocalScale(glm::vec3(0.5f));
    int done = 0;
    controller->Push(hay, [&] { ++done; });
    // Duration 0.5 s (the speed limit does not bind): at 0.25 s the arc is at its peak.
    pump.Pump(15);
    const glm::vec3 mid = hay.GetTransform().Position();
    // The start is on the ground, so a straight flight would still be below the slot here. Being
    // half a unit above it shows the arc.
    EXPECT_GT(mid.y, SlotWorld(0).y + 0.5f);
    EXPECT_EQ(done, 0);

    vehicle.GetTransform().SetPosition({0, 0, 3});  // the vehicle drives on
    // 15 + 16 is 31 frames, one more than the flight's 30. The landing place is the slot where the
    // vehicle is now, not where it was at the push.
    pump.Pump(16);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(controller->Collected(), 1);
    EXPECT_TRUE(Near(hay.GetTransform().Position(), SlotWorld(0)));
    EXPECT_EQ(hay.GetTransform().Parent(), view->HaysParent());
    // The piece becomes a child of HaysParent on landing, and must keep the scale it flew with.
    EXPECT_TRUE(Near(hay.GetTransform().LocalScale(), glm::vec3(0.5f)));
    EXPECT_EQ(Voxel(0, 0, 0), (Rgb8{255, 255, 0}));
    EXPECT_EQ(view->TopLayerCount(), 1);
}

// A landed flight's storage carries the next piece: it must fly from that piece's own start and
// scale, land in its own slot and colour, and call only its own callback, once.
TEST_F(HayView, TheNextFlightAfterALandingKeepsNothingOfTheLastOne) {
    Hay& first = Piece(EGrass::Yellow, {4, 0, 0});
    first.GetTransform().SetLocalScale(glm::vec3(0.5f));
    int firstDone = 0, secondDone = 0;
    controller->Push(first, [&] { ++firstDone; });
    pump.PumpUntil([&] { return view->FlightCount() == 0; });
    ASSERT_EQ(firstDone, 1);

    Hay& second = Piece(EGrass::Blue, {-3, 0, 2});
    second.GetTransform().SetLocalScale(glm::vec3(0.8f));
    // Read before the push, since the flight moves the piece. The two starts are more than 7
    // apart, so staying within 1 of this one rules out the old start.
    const glm::vec3 from = second.GetTransform().Position();
    controller->Push(second, [&] { ++secondDone; });
    pump.Pump(1);
    // One frame in, it is still near its own start, not where the last piece started.
    EXPECT_LT(glm::length(second.GetTransform().Position() - from), 1.0f);
    pump.PumpUntil([&] { return view->FlightCount() == 0; });
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(secondDone, 1);
    EXPECT_TRUE(Near(second.GetTransform().Position(), SlotWorld(1)));
    EXPECT_TRUE(Near(second.GetTransform().LocalScale(), glm::vec3(0.8f)));
    EXPECT_EQ(Voxel(1, 0, 0), (Rgb8{0, 0, 255}));
    EXPECT_EQ(Voxel(0, 0, 0), (Rgb8{255, 255, 0}));
    EXPECT_TRUE(Near(first.GetTransform().Position(), SlotWorld(0)));
    EXPECT_EQ(controller->Collected(), 2);
}

// Halfway through the 0.5 s flight the piece has covered the eased share of the way across.
TEST_F(HayView, AFlightFollowsTheConfiguredEaseAndAnUnknownNameFliesLinearly) {
    const struct {
        const char* ease;
        float across;
    } cases[] = {{"Linear", 0.5f}, {"InQuad", 0.25f}, {"OutCubic", 0.875f}, {"Nonsense", 0.5f}};
    // The container hands out the one shared config, so a name changed here is what the next
    // flight reads.
    auto config = container->Resolve<HayConfig>();
    for (const auto& c : cases) {
        config->CollectTweenEase = c.ease;
        Hay& hay = Piece(EGrass::Yellow, {4, 0, 0});
        const float startX = hay.GetTransform().Position().x;
        // The number of loose pieces is also the index of the next free slot. It is read again on
        // each pass because earlier pieces have landed.
        const float slotX = SlotWorld(view->TopLayerCount()).x;
        bool landed = false;
        view->StartLoadAnimation(hay, view->TopLayerCount(), [&] { landed = true; });
        pump.Pump(15);
        // Measured along x alone, since the arc bends y. At half time InQuad gives 0.5 squared,
        // 0.25, and OutCubic gives 1 - 0.5 cubed, 0.875.
        EXPECT_NEAR((hay.GetTransform().Position().x - startX) / (slotX - startX), c.across, 1e-3f) << c.ease;
        pump.PumpUntil([&] { return landed; });
        EXPECT_TRUE(landed) << c.ease;
    }
}

TEST_F(HayView, AFlightUpAndOverFasterThanTheLimitTakesLonger) {
    settings.HayMaxSpeed = 2.0f;
    Make(settings, cube);
    vehicle.GetTransform().SetPosition({0, 4, 0});
    Hay& hay = Piece(EGrass::Yellow, {0, 0, 0});
    // H = 1 + (y1 - 0) * 0.5, dy = y1; duration = 0.5 * (H + dy) / 0.5 / 2.
    const float y1 = SlotWorld(0).y;
    // For a slot at height 4 this would be (1 + 2 + 4) / 2 = 3.5 s, far more than the configured
    // 0.5 s, so the speed limit decides the duration.
    const float expected = (1.0f + y1 * 0.5f + y1) / 2.0f;
    bool landed = false;
    view->StartLoadAnimation(hay, 0, [&] { landed = true; });
    // Counts the frames until landing, and gives up at 1000 so that a flight which never lands
    // fails the check instead of hanging.
    const int frames = [&] {
        int n = 0;
        while (!landed && n < 1000) pump.Pump(1), ++n;
        return n;
    }();
    // A landing is noticed at whole frames, hence a tolerance of two.
    EXPECT_NEAR(frames / 60.0f, expected, 2.0f / 60.0f);
}

TEST_F(HayView, FlightsGoOnWhileTheViewIsHidden) {
    bool landed = false;
    controller->Push(Piece(EGrass::Yellow), [&] { landed = true; });
    // Switching the vehicle off must not stop the tween: 40 frames cover the 30-frame flight. The
    // landing also gives back the place reserved for the piece.
    vehicle.SetActive(false);
    pump.Pump(40);
    EXPECT_TRUE(landed);
    EXPECT_EQ(controller->Reserved(), 0);
}

// (a, b) = (1, 0.5) over (h0, h1) = (10, 100): 5 hay at 1, 55 at 30/55, 200 at 0.5; none at 1.
TEST_F(HayView, TheCubesHayScaleShrinksWithTheCount) {
    cube.ScaleY = {1.0f, 0.5f};
    Make(settings, cube);
    HayStackCubeSetter& setter = *view->CubeSetter();
    // The total height goes from 10 * 1 = 10 hay at a count of 10 to 100 * 0.5 = 50 at 100. 55 is
    // halfway, so 30 hay heights are shared by 55 hay.
    const std::pair<int, float> cases[] = {{0, 1.0f}, {5, 1.0f}, {55, 30.0f / 55.0f}, {200, 0.5f}};
    for (auto [n, scale] : cases) {
        // Whole-number division counts full layers: 55 hay give 9. The cube shows from the first
        // full layer, that is from 6 hay.
        setter.Setup({3, n / 6, 2}, n);
        EXPECT_FLOAT_EQ(setter.HayScale().y, scale) << n;
        EXPECT_FLOAT_EQ(setter.HaySize().y, setter.OrigHaySize().y * scale) << n;
        EXPECT_EQ(setter.GetGameObject().ActiveSelf(), n >= 6) << n;
        // A count of zero must not turn into a division by zero in the scale.
        EXPECT_FALSE(std::isnan(setter.GetTransform().LocalScale().y)) << n;
    }
    // The same scale reaches the loose pieces through their parent, in y alone, so they keep the
    // height of the hay in the cube.
    controller->AddCollected(55);
    EXPECT_TRUE(Near(view->HaysParent()->LocalScale(), {1, 30.0f / 55.0f, 1}));
}

TEST_F(HayView, TheFullBlinkWaitsForTheEndlessTrunkToEnd) {
    controller->AddCollected(12);  // a cube to blink
    HayStackCubeSetter& setter = *view->CubeSetter();
    view->SetInfiniteTrunkState(true);
    // Being full is remembered but not shown while the trunk is endless. The blink starts later,
    // when that state ends, without a second SetFullState.
    view->SetFullState(true);
    pump.Pump(10);
    EXPECT_FALSE(setter.IsBlinking());
    EXPECT_FLOAT_EQ(setter.FullAlpha(), 0.0f);

    view->SetInfiniteTrunkState(false);
    pump.Pump(10);
    EXPECT_TRUE(setter.IsBlinking());
    EXPECT_GT(setter.FullAlpha(), 0.0f);
    EXPECT_LE(setter.FullAlpha(), cube.TweenAlphaMax + 1e-5f);
    // Two more seconds, to see that the blink repeats instead of stopping after a while.
    pump.Pump(120);
    EXPECT_TRUE(setter.IsBlinking());  // back and forth, forever

    // Stopping works at once: no frame is pumped before the alpha is read as 0.
    view->SetFullState(false);
    EXPECT_FALSE(setter.IsBlinking());
    EXPECT_FLOAT_EQ(setter.FullAlpha(), 0.0f);
}

// The blink runs the alpha up over TweenDuration and back down over the next, with the named ease.
TEST_F(HayView, TheFullBlinkGoesUpAndBackDownWithItsEase) {
    cube.TweenEase = "Linear";
    cube.TweenDuration = 0.5f;
    Make(settings, cube);
    controller->AddCollected(12);
    HayStackCubeSetter& setter = *view->CubeSetter();
    view->SetFullState(true);
    const struct {
        int frames;  // since the blink started, at 60 a second
        // A share of TweenAlphaMax. One way takes 30 frames, so frame 36 is 6 frames into the way
        // down, 1 - 6/30 = 0.8, and frame 75 is halfway up again.
        float alpha;
    } cases[] = {{15, 0.5f}, {30, 1.0f}, {36, 0.8f}, {60, 0.0f}, {75, 0.5f}};
    int pumped = 0;
    for (const auto& c : cases) {
        // The table counts from the start of the blink, so each step pumps just the difference.
        pump.Pump(c.frames - pumped);
        pumped = c.frames;
        EXPECT_NEAR(setter.FullAlpha(), cube.TweenAlphaMax * c.alpha, 1e-3f) << c.frames;
    }
    cube.TweenEase = "InQuad";
    Make(settings, cube);
    controller->AddCollected(12);
    view->SetFullState(true);
    pump.Pump(15);
    EXPECT_NEAR(view->CubeSetter()->FullAlpha(), cube.TweenAlphaMax * 0.25f, 1e-3f);  // (1/2)^2
}

TEST_F(HayView, FullLayersCostOneDrawAndTheTopLayerPiecesShareAnother) {
    for (int i = 0; i < 200; ++i) controller->Push(EGrass::Yellow);  // 33 full layers, 2 loose
    view->RedrawTopLayer();
    // The device's counters keep adding up, so one frame is drawn first and the next is measured
    // as a difference.
    pump.Pump(1);
    const int drawsBefore = device.DrawCalls();
    const int instancesBefore = device.InstancesDrawn();
    pump.Pump(1);
    EXPECT_EQ(device.DrawCalls() - drawsBefore, 2);               // the cube and the pieces
    // The cube is a single instance however many layers it shows. The loose pieces share one
    // instanced draw.
    EXPECT_EQ(device.InstancesDrawn() - instancesBefore, 1 + 2);  // one cube, two pieces
    EXPECT_EQ(pieces->Count(), 2u);
}

TEST_F(HayView, PooledPiecesAreDrawnWhileInUseWithTheirTypesColour) {
    // Spawned first, so it is expected as instance 0.
    Hay& a = Piece(EGrass::Blue, {1, 2, 3});
    Piece(EGrass::Yellow);
    pump.Pump(1);
    const auto& instances = pieces->Drawer()->Instances();
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_EQ(instances[0].color, kBlue);
    // Column 3 of a glm matrix holds the translation.
    EXPECT_TRUE(Near(glm::vec3(instances[0].model[3]), {1, 2, 3}));
    // A piece back in the pool must be gone from the next frame's instances.
    pool->Despawn(a);
    pump.Pump(1);
    EXPECT_EQ(pieces->Drawer()->Instances().size(), 1u);
}

TEST(HayEntitiesDrawing, EveryHayEntityButTheTemplateIsOneInstanceTintedByItsType) {
    engine::testing::FramePump pump;
    engine::NullDevice device;
    engine::Renderer renderer{pump.App(), device, nullptr};
    auto world = std::make_shared<engine::ecs::World>();
    // The template is an entity in the world too, with the same components as its copies, so the
    // drawer has to leave it out: four entities, three instances.
    const engine::ecs::Entity prefab = HayEntityTemplate::Create(*world);
    for (int i = 0; i < 3; ++i) {
        auto e = world->Instantiate(prefab);
        world->SetComponent<engine::ecs::Translation>(e, {{i, 0.15f, 0}});
        world->SetComponent<ecs::HayComponent>(e, {i == 2 ? EGrass::Blue : EGrass::Green});
    }
    auto& drawer = pump.TestScene().CreateGameObject("HayEntities").AddComponent<HayEntitiesRenderer>();
    drawer.Construct(world, GrassTypes());
    pump.Pump(1);
    const auto& instances = drawer.Drawer()->Instances();
    ASSERT_EQ(instances.size(), 3u);
    EXPECT_EQ(instances[2].color, kBlue);
    EXPECT_TRUE(Near(glm::vec3(instances[2].model[3]), {2, 0.15f, 0}));
    EXPECT_EQ(device.InstancesDrawn(), 3);
    EXPECT_EQ(device.DrawCalls(), 1);
}

// Keeps one drawer alive through a series of changes. Its instances must match those of a drawer
// that has nothing remembered, which shows a missed update whatever kind of change caused it.
class HayEntitiesRedraw : public ::testing::Test {
protected:
    void SetUp() override {
        prefab = HayEntityTemplate::Create(*world);
        for (int i = 0; i < 600; ++i) {  // three chunks
            es.push_back(world->Instantiate(prefab));
            // A grid of 30 columns and 20 rows, so hay i stands at x = i % 30. The tests below
            // count on this and on even hay being green, odd hay blue.
            world->SetComponent<engine::ecs::Translation>(es.back(), {{i % 30, 0.15f, i / 30}});
            world->SetComponent<ecs::HayComponent>(es.back(), {i % 2 ? EGrass::Blue : EGrass::Green});
        }
        drawer.Construct(world, GrassTypes());
        Frame();
    }
    // A game frame: the entity systems' update moves the world's version on, then the drawer
    // refreshes in LateUpdate.
    void Frame() {
        world->AdvanceVersion();
        pump.Pump(1);
    }
    // What a drawer that never drew before makes of the world now.
    std::vector<engine::MeshInstance> Fresh() {
        auto& other = pump.TestScene().CreateGameObject("Fresh").AddComponent<HayEntitiesRenderer>();
        other.Construct(world, GrassTypes());
        // Refreshed directly, without a frame, so the drawer under test does not move on in the
        // meantime.
        other.Refresh();
        // A copy is needed because the drawer and its list are destroyed on the next line.
        std::vector<engine::MeshInstance> copy = other.Drawer()->Instances();
        other.GetGameObject().Destroy();
        return copy;
    }
    void ExpectSameAsFresh(const char* after) {
        const auto expected = Fresh();
        const auto& got = drawer.Drawer()->Instances();
        // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves just
        // this helper, and the test goes on to its next step.
        ASSERT_EQ(got.size(), expected.size()) << after;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Compared exactly: both drawers work from the same components, so the results should
            // agree to the last bit.
            EXPECT_EQ(got[i].model, expected[i].model) << after << ", instance " << i;
            EXPECT_EQ(got[i].color, expected[i].color) << after << ", instance " << i;
        }
    }

    engine::testing::FramePump pump;
    engine::NullDevice device;
    engine::Renderer renderer{pump.App(), device, nullptr};
    std::shared_ptr<engine::ecs::World> world = std::make_shared<engine::ecs::World>();
    engine::ecs::Entity prefab;
    std::vector<engine::ecs::Entity> es;
    // Made before SetUp runs, so it has no world until Construct is called there.
    HayEntitiesRenderer& drawer = pump.TestScene().CreateGameObject("HayEntities").AddComponent<HayEntitiesRenderer>();
};

TEST_F(HayEntitiesRedraw, AfterEveryKindOfChangeTheInstancesAreThoseOfAFreshDrawer) {
    ExpectSameAsFresh("the first frame");
    // Access for writing marks the hay's chunk as changed, which is how the drawer learns of the
    // move.
    world->GetComponentRW<engine::ecs::Translation>(es[300]).Value.y = 2.0f;
    Frame();
    ExpectSameAsFresh("a move");
    world->SetComponent<ecs::HayComponent>(es[5], {EGrass::Yellow});
    world->SetComponent<engine::ecs::Rotation>(es[550], {glm::angleAxis(1.0f, glm::vec3(0, 1, 0))});
    Frame();
    ExpectSameAsFresh("a new type and a turn");
    // Taking away a component changes what the entity is made of, not where it stands, so the hay
    // must still be drawn.
    world->RemoveComponent<engine::ecs::PhysicsVelocity>(es[10]);
    Frame();
    ExpectSameAsFresh("a frozen hay");
    world->DestroyEntity(es[400]);
    Frame();
    ExpectSameAsFresh("a destroyed hay");
    // The new hay takes over the place of the destroyed one, so the drawer must not confuse it
    // with what it remembers from there.
    world->SetComponent<engine::ecs::Translation>(world->Instantiate(prefab), {{-4, 0.15f, 3}});
    Frame();
    ExpectSameAsFresh("a new hay in the freed slot");
    world->RemoveComponent<engine::ecs::Rotation>(es[20]);
    Frame();
    ExpectSameAsFresh("a hay that lost its rotation");
    // With nothing written, the remembered instances must be kept as they are, neither dropped nor
    // doubled.
    Frame();
    ExpectSameAsFresh("a frame without changes");
}

TEST_F(HayEntitiesRedraw, NewGrassColoursRedrawEveryHay) {
    auto types = GrassTypes();
    types->Types[EGrass::Green].HayColor = kYellow;
    // No entity was written here, so the new colours can come from the second Construct alone. Hay
    // 0 is green and turns yellow; hay 1 is blue and keeps its colour.
    drawer.Construct(world, types);
    Frame();
    EXPECT_EQ(drawer.Drawer()->Instances()[0].color, kYellow);
    EXPECT_EQ(drawer.Drawer()->Instances()[1].color, kBlue);
}

TEST_F(HayEntitiesRedraw, OnlyChunksWrittenSinceTheLastFrameAreWorkedOutAgain) {
    // Written behind the world's back in chunk 0, openly in chunk 2: only the second is seen.
    world->Storage<engine::ecs::Translation>()[es[0].Index].Value.x = 99.0f;
    world->GetComponentRW<engine::ecs::Translation>(es[590]).Value.x = 77.0f;
    Frame();
    // A reference to the drawer's own list. It is read again after the next frame without being
    // fetched anew.
    const auto& instances = drawer.Drawer()->Instances();
    // Still the old x of hay 0, which shows that its chunk was not worked out again.
    EXPECT_EQ(instances[0].model[3].x, 0.0f);
    EXPECT_EQ(instances[590].model[3].x, 77.0f);
    // A drawer moved off the origin draws every hay relative to itself.
    drawer.GetTransform().SetPosition({10, 0, 0});
    Frame();
    EXPECT_EQ(instances[590].model[3].x, 67.0f);
    // Moving the drawer makes it work out all chunks, so the hidden write comes to light: 99 - 10
    // = 89, next to 77 - 10 = 67 for the other hay.
    EXPECT_EQ(instances[0].model[3].x, 89.0f);
}

TEST(HayPoolWarmUp, GrowsThePoolByOnePieceAFrameUpTo200) {
    engine::testing::FramePump pump;
    engine::di::ProjectContext context{&pump.App(), &pump.TestScene()};
    context.AddInstaller<HayViewInstaller>();
    context.Build();
    auto pool = context.GetContainer().Resolve<Hay::Pool>();
    auto spawner = context.GetContainer().Resolve<HaySpawner>();
    // One new piece a frame, so 50 frames give 50, all lying unused in the pool.
    pump.Pump(50);
    EXPECT_EQ(pool->NumTotal(), 50u);
    EXPECT_EQ(pool->NumActive(), 0u);
    // 250 frames have now passed, but growth ended at 200.
    pump.Pump(200);
    EXPECT_EQ(pool->NumTotal(), 200u);
}

}  // namespace
}  // namespace game
