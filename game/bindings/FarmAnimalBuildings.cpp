#include "game/bindings/FarmAnimalBuildings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/ObjectContext.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "farm/animals/AnimalFacade.h"
#include "farm/animals/FarmNavigation.h"
#include "farm/buildings/BuyableBuilding.h"
#include "farm/buildings/FarmBuildingBase.h"
#include "farm/buildings/FarmDemandBase.h"
#include "farm/buildings/Zone.h"
#include "farm/layout/FarmMeshes.h"
#include "farm/production/BuildingProductsView.h"
#include "farm/stacks/FarmStackFacade.h"
#include "farm/stacks/FarmStackView.h"
#include "game/bindings/FarmBindings.h"
#include "game/installers/AnimalInstaller.h"
#include "game/installers/FarmBuildingInstaller.h"
#include "game/installers/FarmStackInstaller.h"
#include "world/hub/PlatformWorldUpdater.h"

#include <string>

namespace game {

namespace {

const glm::vec4 kLoadPad{0.98f, 0.84f, 0.35f, 1.0f};
const glm::vec4 kUnloadPad{0.85f, 0.95f, 0.98f, 1.0f};
const glm::vec4 kPenFloor{0.62f, 0.5f, 0.32f, 1.0f};
const glm::vec4 kSignFace{0.96f, 0.92f, 0.8f, 1.0f};
// Feed points crowd towards the trough's middle at capacity level 0 and spread at the top level;
// the trough grows by the same share.
const glm::vec2 kFeedPointsScale{0.7f, 1.0f};
// Signs face the building's -x: towards the game camera for a building that faces -x.
constexpr float kSignYaw = -90.0f;

// The remaining price on the sign while the building is for sale.
class PriceSign final : public engine::Component {
public:
    PriceSign(BuyableBuilding* building, std::function<void(const std::string&)> show)
        : _building(building), _show(std::move(show)) {}

protected:
    void Update() override {
        BuyableBuilding* building = _building.Get();
        if (!building || building->MoneyToBuyText() == _shown) return;
        _shown = building->MoneyToBuyText();
        if (_show) _show(_shown);
    }

private:
    engine::Ref<BuyableBuilding> _building;
    std::function<void(const std::string&)> _show;
    std::string _shown;
};

Zone& AddPadZone(engine::GameObject& parent, const char* name, const FarmLayout::Box& box, const glm::vec4& pad) {
    engine::GameObject& object = parent.CreateChild(name);
    object.GetTransform().SetLocalPosition(box.Center);
    object.AddComponent<engine::BoxCollider>(box.Size).SetIsTrigger(true);
    // A little above the building's own pad, inset, so both read.
    FarmMeshes::Box(object, "Pad", {0, -box.Center.y + 0.05f, 0}, {box.Size.x - 0.2f, 0.04f, box.Size.z - 0.2f}, pad)
        .GetMaterial()
        ->SetCastsShadows(false);
    return object.AddComponent<Zone>();
}

engine::GameObject& AddSign(engine::GameObject& parent, const char* name, glm::vec3 at, float width) {
    engine::GameObject& sign = parent.CreateChild(name);
    sign.GetTransform().SetLocalPosition(at);
    sign.GetTransform().SetLocalEulerAngles({0, kSignYaw, 0});
    FarmMeshes::Box(sign, "Board", {0, 0, 0}, {width, 0.62f, 0.08f}, kSignFace);
    return sign;
}

engine::GameObject& AddPile(engine::GameObject& parent, const char* name, glm::vec3 at, EGoods type, glm::ivec2 base) {
    engine::GameObject& pile = parent.CreateChild(name);
    pile.GetTransform().SetLocalPosition(at);
    pile.AddComponent<engine::di::ObjectContext>().AddInstaller<FarmStackInstaller>();
    pile.AddComponent<FarmStackView>().Configure(base, type, {0.05f, 0, 0.05f}, glm::vec3(0), true);
    pile.AddComponent<FarmStackFacade>();
    return pile;
}

struct AnimalKind {
    const char* name;
    FarmMeshes::AnimalModel (*model)(engine::GameObject&);
    engine::NavAgentSettings agent;
    float headDip, pecksPerSecond, stride;
};

AnimalKind KindOf(EBuilding type) {
    engine::NavAgentSettings hen;
    hen.radius = 0.22f;
    hen.height = 0.5f;
    hen.stoppingDistance = 0.2f;
    engine::NavAgentSettings cow;
    cow.radius = 0.45f;
    cow.height = 1.3f;
    cow.stoppingDistance = 0.3f;
    if (type == EBuilding::Barn) return {"Cow", &FarmMeshes::Cow, cow, 35.0f, 0.0f, 22.0f};
    return {"Hen", &FarmMeshes::Hen, hen, 70.0f, 2.5f, 35.0f};
}

}  // namespace

void AddAnimalBuildingParts(engine::GameObject& root, const FarmLayout::Building& b, Zone& zone) {
    const FarmLayout::AnimalPen& farm = b.Farm;
    root.AddComponent<engine::di::ObjectContext>().AddInstaller<FarmBuildingInstaller>();

    // For sale: the price on a sign over the zone until it is bought.
    engine::GameObject& price = AddSign(root, "PriceBlock", {b.Zone.Center.x, 1.3f, b.Zone.Center.z}, 1.2f);
    auto showPrice = AddSignDigits(price, 0.05f);
    // Bought: the load and unload zones.
    engine::GameObject& bought = root.CreateChild("BoughtObjects");
    Zone& load = AddPadZone(bought, "LoadZone", farm.LoadZone, kLoadPad);
    Zone& unload = AddPadZone(bought, "UnloadZone", farm.UnloadZone, kUnloadPad);
    engine::GameObject& moneyPoint = root.CreateChild("MoneyLoadPoint");
    moneyPoint.GetTransform().SetLocalPosition({0, 1.5f, 0});
    BuyableBuilding::Setup buy;
    buy.buyZone = engine::Ref<Zone>(&zone);
    buy.buildingPriceBlock = engine::Ref<engine::GameObject>(&price);
    buy.boughtBuildingObjects = engine::Ref<engine::GameObject>(&bought);
    buy.moneyLoadPoint = engine::Ref<engine::Transform>(&moneyPoint.GetTransform());
    BuyableBuilding& buyable = root.AddComponent<BuyableBuilding>();
    buyable.Configure(std::move(buy));
    price.AddComponent<PriceSign>(&buyable, std::move(showPrice));

    // The pen: its floor is the animals' walk area; fences on three sides, the coop behind.
    const glm::vec3 penHalf = farm.Pen.Size * 0.5f;
    engine::MeshRenderer& floor = FarmMeshes::Box(root, "PenFloor", farm.Pen.Center, farm.Pen.Size, kPenFloor);
    floor.GetMaterial()->SetCastsShadows(false);
    const float x0 = farm.Pen.Center.x - penHalf.x, x1 = farm.Pen.Center.x + penHalf.x;
    const float z0 = farm.Pen.Center.z - penHalf.z, z1 = farm.Pen.Center.z + penHalf.z;
    const float fenceHeight = 0.7f;
    for (auto [from, to] :
         {std::pair{glm::vec3(x0, 0, z1), glm::vec3(x1, 0, z1)}, std::pair{glm::vec3(x0, 0, z0), glm::vec3(x0, 0, z1)},
          std::pair{glm::vec3(x1, 0, z0), glm::vec3(x1, 0, z1)}}) {
        engine::GameObject& fence = FarmMeshes::Fence(root, from, to, fenceHeight);
        // The farmer walks round the pen, not through the animals.
        const glm::vec3 d = to - from;
        fence.AddComponent<engine::BoxCollider>(glm::vec3(std::sqrt(d.x * d.x + d.z * d.z), fenceHeight * 2.0f, 0.15f));
    }

    // The trough along the coop: its length follows the capacity upgrade (blend shape 0).
    engine::GameObject& trough = FarmMeshes::Trough(root, farm.Trough.Center, farm.Trough.Size);
    engine::Ref<engine::Transform> troughRef(&trough.GetTransform());
    auto troughShape = [troughRef](const engine::MorphWeights& weights) {
        if (engine::Transform* t = troughRef.Get()) {
            const float share = kFeedPointsScale.x + (kFeedPointsScale.y - kFeedPointsScale.x) *
                                                         std::clamp(weights.Weight(0) / 100.0f, 0.0f, 1.0f);
            t->SetLocalScale({share, 1.0f, 1.0f});
        }
    };

    // Feed points: children of a container turned so its z runs along the trough.
    engine::GameObject& container = root.CreateChild("FeedPoints");
    const float feedZ = farm.FeedPoints.front().z;
    container.GetTransform().SetLocalPosition({0, 0, feedZ});
    container.GetTransform().SetLocalEulerAngles({0, 90, 0});
    std::vector<engine::Transform*> feedPoints;
    for (const glm::vec3& p : farm.FeedPoints) {
        engine::GameObject& point = container.CreateChild("FeedPoint");
        point.GetTransform().SetLocalPosition({-(p.z - feedZ), p.y, p.x});
        // Facing the trough (the building's -z).
        point.GetTransform().SetLocalEulerAngles({0, 90, 0});
        feedPoints.push_back(&point.GetTransform());
    }

    // The piles: crude near the load zone, moved back as the capacity grows; products by the unload zone.
    const AnimalKind kind = KindOf(b.Type);
    engine::GameObject& crudeMin = root.CreateChild("CrudePileMin");
    crudeMin.GetTransform().SetLocalPosition(farm.CrudePileMin);
    engine::GameObject& crudeMax = root.CreateChild("CrudePileMax");
    crudeMax.GetTransform().SetLocalPosition(farm.CrudePileMax);
    engine::GameObject& crude = AddPile(root, "CrudePile", farm.CrudePileMin, EGoods::Hay, {2, 2});
    AddPile(root, "ProductPile", farm.ProductPile, b.Type == EBuilding::Barn ? EGoods::Milk : EGoods::Egg, {3, 3});

    // The animals wait hidden in the pen, each in front of its feed point.
    engine::GameObject& animals = root.CreateChild("Animals");
    std::vector<FarmAnimal> farmAnimals;
    for (std::size_t i = 0; i < feedPoints.size(); ++i) {
        engine::GameObject& animal = animals.CreateChild(kind.name);
        const glm::vec3 p = farm.FeedPoints[i];
        animal.GetTransform().SetLocalPosition({p.x, 0, std::min(p.z + 0.8f, z1 - 0.4f)});
        animal.GetTransform().SetLocalEulerAngles({0, 180, 0});
        const FarmMeshes::AnimalModel model = kind.model(animal);
        AnimalFacade::Rig rig;
        rig.head = engine::Ref<engine::Transform>(model.head);
        for (engine::Transform* leg : model.legs) rig.legs.emplace_back(leg);
        rig.headDip = kind.headDip;
        rig.pecksPerSecond = kind.pecksPerSecond;
        rig.stride = kind.stride;
        animal.AddComponent<engine::di::ObjectContext>().AddInstaller<AnimalInstaller>(kind.agent);
        AnimalFacade& facade = animal.AddComponent<AnimalFacade>();
        facade.Configure(std::move(rig));
        animal.SetActive(false);
        farmAnimals.push_back({engine::Ref<AnimalFacade>(&facade), engine::Ref<engine::Transform>(feedPoints[i])});
    }

    // Locked: a dark board across the coop's front until the level unlocks the building.
    engine::GameObject& lockedTitle = AddSign(root, "LockedTitle", {-1.0f, 2.1f, 0.0f}, 1.0f);
    FarmMeshes::Box(lockedTitle, "Lock", {0, 0, 0.06f}, {0.3f, 0.34f, 0.04f}, {0.3f, 0.3f, 0.34f, 1});

    FarmBuildingBase::Setup setup;
    setup.unloadZone = engine::Ref<Zone>(&unload);
    setup.loadZone = engine::Ref<Zone>(&load);
    setup.lockedTitle = engine::Ref<engine::GameObject>(&lockedTitle);
    setup.animals = std::move(farmAnimals);
    setup.animalWalkBounds = engine::Ref<engine::MeshRenderer>(&floor);
    setup.feedPointsContainer = engine::Ref<engine::Transform>(&container.GetTransform());
    setup.feedPointsContainerScale = kFeedPointsScale;
    setup.crudeTrough = std::move(troughShape);
    setup.crudeStack = engine::Ref<engine::Transform>(&crude.GetTransform());
    setup.crudeStackMinContainerPoint = engine::Ref<engine::Transform>(&crudeMin.GetTransform());
    setup.crudeStackMaxContainerPoint = engine::Ref<engine::Transform>(&crudeMax.GetTransform());
    root.AddComponent<FarmBuildingBase>().Configure(std::move(setup));

    // The crude counter (amount / maximum) and the production timer, over the coop.
    // Over the pen, where the game camera sees it beside the farmer.
    const glm::vec3 signAt{farm.Pen.Center.x, 2.3f, farm.Pen.Center.z - 0.4f};
    engine::GameObject& counter = AddSign(root, "CrudeCounter", signAt, 2.5f);
    engine::GameObject& amount = counter.CreateChild("Amount");
    // Seen from the face (+z) in the left-handed world, local +x is the viewer's left.
    amount.GetTransform().SetLocalPosition({0.6f, 0, 0});
    engine::GameObject& max = counter.CreateChild("Max");
    max.GetTransform().SetLocalPosition({-0.6f, 0, 0});
    FarmMeshes::Box(counter, "Slash", {0, 0, 0.05f}, {0.05f, 0.42f, 0.02f}, {0.15f, 0.13f, 0.12f, 1})
        .GetTransform()
        .SetLocalEulerAngles({0, 0, 25});
    engine::GameObject& timer = AddSign(root, "Timer", signAt, 1.6f);
    FarmMeshes::Box(timer, "Clock", {0.62f, 0, 0.05f}, {0.24f, 0.24f, 0.04f}, {0.9f, 0.3f, 0.25f, 1});
    BuildingProductsView::Setup view;
    view.timer = engine::Ref<engine::GameObject>(&timer);
    view.crudeCounter = engine::Ref<engine::GameObject>(&counter);
    view.timerText = AddSignDigits(timer, 0.05f);
    view.crudeAmountText = AddSignDigits(amount, 0.05f);
    view.crudeMaxText = AddSignDigits(max, 0.05f);
    root.AddComponent<BuildingProductsView>().Configure(std::move(view));
    timer.SetActive(false);
    counter.SetActive(false);

    // Employees stand at the load zone to give crude and take products.
    root.AddComponent<FarmDemandBase>().Configure(engine::Ref<engine::Transform>(&load.GetTransform()));
}

void AddEvenWorldLook(engine::GameObject& farm, const FarmLayout& layout,
                      const std::map<std::string, engine::MeshRenderer*>& meshes) {
    auto& updater = farm.AddComponent<PlatformWorldUpdater>();
    for (const FarmLayout::Recolor& r : layout.EvenWorldRecolor) {
        auto it = meshes.find(r.Mesh);
        if (it == meshes.end()) {
            engine::Log::Error("scenes/platform.json: EvenWorldRecolor names no platform mesh '{}'", r.Mesh);
            continue;
        }
        updater.meshesToRecolor.push_back(std::make_shared<MeshRecolorHandler>(it->second, r.Color1, r.Color2));
    }
}

void BindFarmAnimalsPlatform(engine::di::Container& c) {
    c.BindInterfacesAndSelfTo<FarmNavigation>().AsSingle();
}

}  // namespace game
