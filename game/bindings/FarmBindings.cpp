/*
 * Puts the farm together in steps that share names and components. RegisterFarmTemplates stores
 * recipes for goods, money and buyers; BindFarmPlatform points its memory pools at the same
 * template names and binds facades that are looked up in the scene; BuildFarmPlatform creates the
 * objects carrying those facades from the loaded layout. Each building gets a model, a trigger
 * zone and a BuildingBase, then the parts its type needs. Signs show numbers through
 * AddSignDigits, which builds hidden segments once and hands back a function that only switches
 * them on and off.
 */
#include "game/bindings/FarmBindings.h"

#include "core/config/FarmConfig.h"
#include "core/config/FeatureFlagsConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/ObjectContext.h"
#include "engine/di/PoolSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "farm/buildings/BuildingBase.h"
#include "farm/buildings/Buildings.h"
#include "farm/buildings/BuildingsZone.h"
#include "farm/buildings/IBuildingDemand.h"
#include "farm/buildings/Zone.h"
#include "farm/buyers/BuyerFacade.h"
#include "farm/goods/Goods.h"
#include "farm/goods/GoodsSpawner.h"
#include "farm/hayloft/HayloftDemand.h"
#include "farm/hayloft/HayloftFacade.h"
#include "farm/hayloft/HayloftView.h"
#include "farm/layout/FarmLayout.h"
#include "farm/layout/FarmMeshes.h"
#include "farm/money/Money.h"
#include "farm/stacks/FarmStackFacade.h"
#include "farm/stacks/FarmStackView.h"
#include "farm/unload/UnloadBuildingFacade.h"
#include "farm/unload/UnloadBuildingView.h"
#include "game/bindings/FarmAnimalBuildings.h"
#include "game/installers/BuyerInstaller.h"
#include "game/installers/EmployeeInstaller.h"
#include "game/installers/FarmStackInstaller.h"
#include "game/installers/FarmerInstaller.h"
#include "game/installers/HayloftInstaller.h"
#include "game/installers/MarketInstaller.h"
#include "game/installers/UnloadBuildingInstaller.h"
#include "hero/fx/ParticleFX.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace game {

namespace {

// The goods template builds one model per entry, so a type left out of this list has no model on
// the goods objects.
constexpr EGoods kGoodsTypes[] = {EGoods::Hay,        EGoods::Egg,  EGoods::Milk, EGoods::Tomato,
                                  EGoods::Strawberry, EGoods::Corn, EGoods::Wool};

const glm::vec4 kZonePad{0.98f, 0.93f, 0.6f, 1.0f};

Zone& AddZone(engine::GameObject& parent, const FarmLayout::Box& box, EBuilding type) {
    engine::GameObject& object = parent.CreateChild("Zone");
    // The object sits at the box's centre, so the pad has to be lowered by that height again. With
    // Center.y at 1.0 the pad's local y is -0.97, which is 0.03 above the parent's origin; being
    // 0.04 thick, it spans 0.01 to 0.05.
    object.GetTransform().SetLocalPosition(box.Center);
    object.AddComponent<engine::BoxCollider>(box.Size).SetIsTrigger(true);
    // A flat pad on the ground shows the player where to stand.
    FarmMeshes::Box(object, "Pad", {0, -box.Center.y + 0.03f, 0}, {box.Size.x, 0.04f, box.Size.z}, kZonePad);
    // Placed at 0.05, level with the pad's top face, so the slab does not cover the icon.
    FarmMeshes::PadIcon(object, type, -box.Center.y + 0.05f, {box.Size.x, box.Size.z});
    return object.AddComponent<Zone>();
}

// The sign's number: seven-segment digits of thin boxes on its face, the last digit on the right.
constexpr int kSignDigits = 4;
// Segments a..g (top, top right, bottom right, bottom, bottom left, top left, middle) per digit.
constexpr unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

using SignDigit = std::array<engine::Ref<engine::GameObject>, 7>;

}  // namespace

// The returned function shares ownership of the segment list but not of the segments themselves.
// It can therefore be stored in a view and called after the sign is gone: each reference is tested
// before use.
std::function<void(const std::string&)> AddSignDigits(engine::GameObject& sign, float faceZ) {
    const glm::vec4 ink{0.15f, 0.13f, 0.12f, 1.0f};
    const float w = 0.17f, h = 0.4f, t = 0.05f, pitch = 0.26f, depth = 0.02f;
    auto digits = std::make_shared<std::vector<SignDigit>>();
    for (int i = 0; i < kSignDigits; ++i) {
        // The row is centred on the sign: digit 0 lies at x = 0.39 and digit 3 at -0.39, 0.26
        // apart. Index 0 is thus the viewer's leftmost digit, which the text function relies on.
        engine::GameObject& digit = sign.CreateChild("Digit");
        // Seen from the face (+z) in the left-handed world, local -x is the viewer's right.
        digit.GetTransform().SetLocalPosition({-(i - (kSignDigits - 1) * 0.5f) * pitch, 0, faceZ});
        const glm::vec3 across{w, t, depth}, down{t, h * 0.5f, depth};
        // The order must match the segment order given at kSegments, since index k is also the bit
        // tested in the mask. The right-hand segments have negative x for the same reason as the
        // digits' positions. Indices 0, 3 and 6 are the horizontal bars; the rest are upright and
        // half a digit high.
        const glm::vec3 at[7] = {{0, h * 0.5f, 0},  {-w * 0.5f, h * 0.25f, 0}, {-w * 0.5f, -h * 0.25f, 0},
                                 {0, -h * 0.5f, 0}, {w * 0.5f, -h * 0.25f, 0}, {w * 0.5f, h * 0.25f, 0},
                                 {0, 0, 0}};
        SignDigit segments;
        for (int k = 0; k < 7; ++k) {
            engine::MeshRenderer& part =
                FarmMeshes::Box(digit, "Segment", at[k], (k == 0 || k == 3 || k == 6) ? across : down, ink);
            // All segments start hidden, so the sign is blank until the returned function is first
            // called.
            part.GetGameObject().SetActive(false);
            segments[k] = engine::Ref<engine::GameObject>(&part.GetGameObject());
        }
        digits->push_back(segments);
    }
    return [digits](const std::string& text) {
        // More than the sign holds shows nines rather than a wrong small number.
        std::string shown = text.size() > kSignDigits ? std::string(kSignDigits, '9') : text;
        // Short text is aligned right: "7" gives a pad of 3, so three digits stay blank and the
        // last shows 7, while "12345" has already become "9999" and needs no pad. Empty text
        // blanks the whole sign. Without the cut to four characters this unsigned subtraction
        // would wrap round.
        const std::size_t pad = kSignDigits - shown.size();
        for (std::size_t i = 0; i < digits->size(); ++i) {
            const char c = i >= pad ? shown[i - pad] : ' ';
            // Anything other than 0 to 9, including the padding space, gives an empty mask and
            // switches all seven segments off, which also clears what the digit showed before.
            const unsigned mask = (c >= '0' && c <= '9') ? kSegments[c - '0'] : 0u;
            for (int k = 0; k < 7; ++k)
                if (engine::GameObject* segment = (*digits)[i][k].Get()) segment->SetActive((mask >> k) & 1u);
        }
    };
}

namespace {

// A short burst of hay-coloured flakes over the boiler when coins are paid.
ParticleFX& AddConsumeFx(engine::GameObject& boiler) {
    engine::GameObject& object = boiler.CreateChild("ConsumeFx");
    engine::ParticleSystem::Settings settings;
    settings.loop = false;
    settings.burst = 16;
    settings.lifetime = 0.9f;
    settings.speed = 3.0f;
    settings.spread = 0.5f;
    settings.gravity = 4.0f;
    settings.size = 0.3f;
    settings.color = {0.98f, 0.84f, 0.3f, 1.0f};
    auto& system = object.AddComponent<engine::ParticleSystem>(settings);
    // The visual takes its colour and count from the same settings as the emitter, so change them
    // there to keep the two in step.
    system.SetVisual(std::make_shared<engine::Mesh>(engine::Mesh::Box({1, 1, 1})), FarmMeshes::Lit(settings.color),
                     settings.burst);
    return object.AddComponent<ParticleFX>(&system);
}

void AddSellParts(engine::GameObject& root, const FeatureFlagsConfig& features) {
    // The facade added at the end of this function is the component BindFarmPlatform looks up for
    // the unload building, so a layout needs a Sell building for that lookup to find one.
    root.AddComponent<engine::di::ObjectContext>().AddInstaller<UnloadBuildingInstaller>(features.WithFarmerSystem);
    engine::GameObject& boiler = root.CreateChild("Boiler");
    boiler.GetTransform().SetLocalPosition({1.9f, 2.2f, 0.6f});
    // The press: a belt from the building's side towards the hayloft side of the platform.
    engine::GameObject& start = root.CreateChild("HayStart");
    // The start and finish points are 2.4 apart along z, from -0.6 to -3.0. The conveyor is 2.8
    // long around -1.8, so it reaches 0.2 past either end, and its top at 0.5 lies just under the
    // points' height of 0.55. Move these together.
    start.GetTransform().SetLocalPosition({-1.9f, 0.55f, -0.6f});
    engine::GameObject& finish = root.CreateChild("HayFinish");
    finish.GetTransform().SetLocalPosition({-1.9f, 0.55f, -3.0f});
    FarmMeshes::Box(root, "Conveyor", {-1.9f, 0.25f, -1.8f}, {0.8f, 0.5f, 2.8f}, {0.3f, 0.3f, 0.34f, 1});
    engine::MeshRenderer& stripe =
        FarmMeshes::Box(root, "Belt", {-1.9f, 0.52f, -0.6f}, {0.7f, 0.04f, 0.2f}, {0.85f, 0.85f, 0.2f, 1});
    engine::Ref<engine::Transform> belt(&stripe.GetTransform());
    // The press's counter: a sign on the boiler's wall, the one the platform camera sees.
    engine::GameObject& counter = root.CreateChild("Counter");
    counter.GetTransform().SetLocalPosition({1.64f, 1.55f, -0.75f});
    counter.GetTransform().SetLocalEulerAngles({0, 90.0f, 0});
    FarmMeshes::Box(counter, "Sign", {0, 0, 0}, {1.2f, 0.62f, 0.08f}, {0.96f, 0.92f, 0.8f, 1});
    engine::Ref<ParticleFX> consumeFx(&AddConsumeFx(boiler));

    UnloadBuildingView::Setup setup;
    // The board's front face is at z = 0.04. Digits 0.02 deep and centred on 0.05 rest on it and
    // stand out to 0.06, so the board does not hide them.
    setup.counterText = AddSignDigits(counter, 0.05f);
    setup.consumeFx = [consumeFx] {
        // A one-burst system bursts once per start: restart it for every payout.
        if (ParticleFX* fx = consumeFx.Get()) {
            fx->PlayStop(false);
            fx->Play();
        }
    };
    setup.boiler = engine::Ref<engine::Transform>(&boiler.GetTransform());
    setup.hayStartPoint = engine::Ref<engine::Transform>(&start.GetTransform());
    setup.hayFinishPoint = engine::Ref<engine::Transform>(&finish.GetTransform());
    setup.counterTransform = engine::Ref<engine::GameObject>(&counter);
    // The weight runs from 0 to 100 over the 2.4 between the hay points: 0 puts the stripe at z =
    // -0.6, 50 at -1.8 and 100 at -3.0. It is not clamped, so a larger weight carries the stripe
    // past the finish.
    setup.conveyorWeight = [belt](float weight) {
        if (engine::Transform* t = belt.Get()) t->SetLocalPosition({-1.9f, 0.52f, -0.6f - 2.4f * weight / 100.0f});
    };
    root.AddComponent<UnloadBuildingView>().Configure(std::move(setup));
    root.AddComponent<UnloadBuildingFacade>();
}

void AddHayloftParts(engine::GameObject& root, Zone& zone) {
    root.AddComponent<engine::di::ObjectContext>().AddInstaller<HayloftInstaller>();
    engine::GameObject& pile = root.CreateChild("HayPile");
    pile.GetTransform().SetLocalPosition({0.9f, 0.16f, 0.9f});
    // The pile has an object context of its own beneath the hayloft's, so the stack's bindings
    // belong to the pile and the hayloft's to the root.
    pile.AddComponent<engine::di::ObjectContext>().AddInstaller<FarmStackInstaller>();
    pile.AddComponent<FarmStackView>().Configure({3, 3}, EGoods::Hay, {0.05f, 0, 0.05f}, glm::vec3(0), true);
    pile.AddComponent<FarmStackFacade>();
    engine::GameObject& counter = root.CreateChild("Counter");
    counter.GetTransform().SetLocalPosition({0, 1.0f, 1.7f});
    FarmMeshes::Box(counter, "Sign", {0, 0, 0}, {0.9f, 0.5f, 0.08f}, {0.96f, 0.92f, 0.8f, 1});
    root.AddComponent<HayloftView>().Configure(engine::Ref<engine::Transform>(&counter.GetTransform()), 1.0f);
    root.AddComponent<HayloftFacade>();
    // The demand is located at the zone, the same spot the pad marks for the player.
    root.AddComponent<HayloftDemand>().Configure(engine::Ref<engine::Transform>(&zone.GetTransform()));
}

}  // namespace

void RegisterFarmTemplates(engine::PrefabRegistry& prefabs, const FarmConfig& farm) {
    // This fallback name must stay equal to the one in BindFarmPlatform, or the pool would ask for
    // a template nobody registered. The same holds for the money below.
    const std::string goodsName = farm.GoodsPrefab.empty() ? "Goods" : farm.GoodsPrefab;
    // A template already registered under the name is kept, so this one is only a stand-by and a
    // repeated call changes nothing.
    if (!prefabs.Has(goodsName))
        prefabs.Register(goodsName, [](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& object = scene.CreateGameObject("Goods");
            Goods& goods = object.AddComponent<Goods>();
            // Every goods object carries the models of all listed types, so one pool can serve
            // hay, eggs and the rest.
            for (EGoods type : kGoodsTypes) goods.AddModel(type, FarmMeshes::GoodsModel(object, type));
            return object;
        });
    const std::string moneyName = farm.MoneyPrefab.empty() ? "Money" : farm.MoneyPrefab;
    if (!prefabs.Has(moneyName))
        prefabs.Register(moneyName, [](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& object = scene.CreateGameObject("Money");
            object.AddComponent<Money>();
            FarmMeshes::MoneyModel(object);
            return object;
        });
    BuyerInstaller::RegisterTemplate(prefabs, farm);
}

void BindFarmMain(engine::di::Container& c) {
    c.BindInterfacesAndSelfTo<Buildings>().AsSingle();
}

void BindFarmPlatform(engine::di::Container& c, const FarmConfig& farm) {
    // These three are found among the scene's components, not created by the container, so
    // BuildFarmPlatform must have made them by the time they are resolved.
    c.BindInterfacesTo<BuildingsZone>().FromComponentInHierarchy();
    c.BindInterfacesTo<UnloadBuildingFacade>().FromComponentInHierarchy();
    c.BindInterfacesTo<HayloftFacade>().FromComponentInHierarchy();
    c.BindInterfacesTo<GoodsSpawner>().AsSingle();
    // The goods pool doubles when it runs out, while the money and buyer pools grow by one object
    // at a time.
    c.BindMemoryPool<Goods::Pool>(engine::di::PoolSettings{
        farm.GoodsPrefab.empty() ? "Goods" : farm.GoodsPrefab, {}, 40, engine::di::EPoolGrowth::Double, "Goods"});
    // The plural lookup gathers all demands in the scene, since several buildings can each have
    // one; the facades above are single.
    c.Bind<IBuildingDemand>().FromComponentsInHierarchy();
    c.BindMemoryPool<Money::Pool>(engine::di::PoolSettings{
        farm.MoneyPrefab.empty() ? "Money" : farm.MoneyPrefab, {}, 100, engine::di::EPoolGrowth::OneAtATime, "Money"});
    c.BindMemoryPool<BuyerFacade::Pool>(engine::di::PoolSettings{farm.BuyerFacade.empty() ? "Buyer" : farm.BuyerFacade,
                                                                 {},
                                                                 10,
                                                                 engine::di::EPoolGrowth::OneAtATime,
                                                                 "BuyerPool"});
    BindFarmAnimalsPlatform(c);
}

void BuildFarmPlatform(engine::Scene& scene, const FeatureFlagsConfig& features) {
    const FarmLayout layout = FarmLayout::Load();
    engine::GameObject& farm = scene.CreateGameObject("Farm");
    engine::MeshRenderer& ground =
        FarmMeshes::Box(farm, "Ground", layout.Ground.Center, layout.Ground.Size, layout.Ground.Color);
    engine::MeshRenderer& bridge =
        FarmMeshes::Box(farm, "Bridge", layout.Bridge.Center, layout.Bridge.Size, layout.Bridge.Color);
    // The keys are the names the layout's recolour entries use. An entry with another name is
    // logged as an error and skipped, so a new recolourable mesh has to be added to this map.
    AddEvenWorldLook(farm, layout, {{"Ground", &ground}, {"Bridge", &bridge}});

    EmployeeInstaller::BuildSpawner(farm);
    // The standalone farmer stands inactive beside the market: nothing asks for it.
    FarmerInstaller::Build(farm, {-6.0f, 0.0f, -6.0f});

    engine::GameObject& zoneObject = farm.CreateChild("BuildingsZone");
    zoneObject.GetTransform().SetLocalPosition(layout.BuildingsZone.Center);
    zoneObject.AddComponent<engine::BoxCollider>(layout.BuildingsZone.Size).SetIsTrigger(true);
    zoneObject.AddComponent<BuildingsZone>();

    // One locked material is shared by all buildings, so changing its properties would alter every
    // locked building at once.
    auto locked = FarmMeshes::Lit(FarmMeshes::LockedColour());
    for (const FarmLayout::Building& b : layout.Buildings) {
        engine::GameObject& root = farm.CreateChild(std::string("Building_") + std::string(engine::EnumName(b.Type)));
        // Position and yaw go on the root, so the parts added below use the building's own axes
        // and turn with it.
        root.GetTransform().SetLocalPosition(b.Position);
        root.GetTransform().SetLocalEulerAngles({0, b.Yaw, 0});
        // A model without a mesh gets no solid collider. Otherwise the collider takes the full
        // extent of the mesh's bounds: -2 to 2 along x gives a width of 4.
        engine::MeshRenderer& main = FarmMeshes::Building(root, b.Type, b.Color);
        // The hero drives around buildings, not through them.
        if (const auto& mesh = main.GetMesh())
            main.GetGameObject().AddComponent<engine::BoxCollider>(mesh->BoundsMax() - mesh->BoundsMin());
        Zone& zone = AddZone(root, b.Zone, b.Type);

        BuildingBase::Setup setup;
        setup.type = b.Type;
        // Taken from the renderer while it still holds the building's own look, so that look can
        // be restored after the locked material has been shown.
        setup.unlockedMaterial = main.GetMaterial();
        setup.lockedMaterial = locked;
        setup.meshRenderer = engine::Ref<engine::MeshRenderer>(&main);
        setup.zone = engine::Ref<Zone>(&zone);
        root.AddComponent<BuildingBase>().Configure(std::move(setup));

        // Types matched by none of these tests keep just the model, zone and BuildingBase. The
        // zone passed on is the one BuildingBase uses: the hayloft places its demand there, and an
        // animal building takes its purchase there.
        if (b.Type == EBuilding::Sell) AddSellParts(root, features);
        if (b.Type == EBuilding::Hayloft) AddHayloftParts(root, zone);
        if (b.Type == EBuilding::Market) MarketInstaller::Build(root, zone);
        if (FarmLayout::IsAnimalBuilding(b.Type)) AddAnimalBuildingParts(root, b, zone);
    }
}

}  // namespace game
