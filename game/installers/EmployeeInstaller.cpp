/*
 * Sets up the farm's hired hands from template to spawner. BindPlatform prepares a factory on the
 * farm's side that takes a spawn position, and for each employee it makes an EmployeeInstaller
 * holding that position. InstallBindings then joins the components of the built figure to a
 * navigation agent and the classes that steer it. The template carries no context of its own,
 * unlike one that is meant to install itself, so the factory's installer is what wires it.
 * BuildSpawner adds the component that BindPlatform looks up in the hierarchy.
 */
#include "game/installers/EmployeeInstaller.h"

#include "core/config/EmployeeConfig.h"
#include "core/config/FarmConfig.h"
#include "core/controller/GameEvents.h"
#include "core/upgrade/IGcUpgrade.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/DiError.h"
#include "engine/di/ObjectContext.h"
#include "engine/nav/NavCrowd.h"
#include "engine/serial/Assets.h"
#include "engine/serial/Json.h"
#include "farm/animals/FarmNavigation.h"
#include "farm/backpack/FarmerBackpack.h"
#include "farm/buyers/BuyerRig.h"
#include "farm/employees/EmployeeDemand.h"
#include "farm/employees/EmployeeFSM.h"
#include "farm/employees/EmployeeFacade.h"
#include "farm/employees/EmployeeMover.h"
#include "farm/employees/EmployeeSpawner.h"
#include "farm/layout/FarmMeshes.h"
#include "farm/stacks/FarmStackFacade.h"
#include "farm/stacks/FarmStackView.h"
#include "game/installers/FarmStackInstaller.h"
#include "hero/walkers/ActorAnimatorHandler.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

const glm::vec4 kSkin{0.93f, 0.76f, 0.62f, 1};
const glm::vec4 kOveralls{0.22f, 0.42f, 0.78f, 1};
const glm::vec4 kShirt{0.95f, 0.95f, 0.9f, 1};
const glm::vec4 kHat{0.92f, 0.78f, 0.35f, 1};
// The fastest EmployeeSpeed swings the legs fully.
constexpr float kFullSwingSpeed = 3.0f;

// Hangs a box from a joint at its top, so that turning the joint swings the limb. An arm 0.55 long
// is centred 0.275 below its pivot.
engine::Ref<engine::Transform> Limb(engine::GameObject& parent, const char* name, glm::vec3 pivot, glm::vec3 size,
                                    const glm::vec4& colour) {
    engine::GameObject& joint = parent.CreateChild(name);
    joint.GetTransform().SetLocalPosition(pivot);
    FarmMeshes::Box(joint, "Limb", {0, -size.y * 0.5f, 0}, size, colour);
    return engine::Ref<engine::Transform>(&joint.GetTransform());
}

// Each pile has its own context, so three piles on one employee do not share stack bindings. The
// facade belongs to the pile object, and the backpack borrows the pointer.
IFarmStackFacade* Compartment(engine::GameObject& pivot, EGoods type) {
    engine::GameObject& pile = pivot.CreateChild("Pile");
    pile.AddComponent<engine::di::ObjectContext>().AddInstaller<FarmStackInstaller>();
    pile.AddComponent<FarmStackView>().Configure({1, 1}, type, glm::vec3(0), glm::vec3(0), true);
    return &pile.AddComponent<FarmStackFacade>();
}

glm::vec3 SpawnPoint() {
    // The point starts as the default, so when the file cannot be loaded the error is logged and
    // the spawner still gets a place to stand.
    glm::vec3 point{3.0f, 0.0f, -12.0f};
    nlohmann::json json;
    std::string error;
    if (!engine::Assets::Shared().LoadJson("scenes", "employees", json, error)) {
        engine::Log::Error("The employees' spawn point did not load: {}", error);
        return point;
    }
    // The order of the tests matters: indexing by key is valid on an object only, and the key is
    // read once it is known to exist. A malformed file is logged and does not stop the scene from
    // being built.
    if (!json.is_object() || !json.contains("SpawnPoint") || !engine::FromJson(json["SpawnPoint"], point))
        engine::Log::Error("scenes/employees.json: SpawnPoint must be [x, y, z]");
    return point;
}

}  // namespace

void EmployeeInstaller::InstallBindings(engine::di::Container& c) {
    // Copied into the two factories below, so that the facade's start position and the agent's
    // first place in the crowd are the same point.
    const glm::vec3 start = _startPosition;
    c.Bind<IEmployeeFacade>()
        .FromMethod([start](engine::di::Container& r) {
            auto found = r.FindAllInHierarchy<EmployeeFacade>();
            if (found.empty()) throw engine::di::DiError("The employee has no EmployeeFacade");
            found.front()->SetStartPosition(start);
            // The empty owner makes this a borrowed pointer: the container can hand it out, but
            // the scene object alone decides how long the facade lives.
            return std::shared_ptr<IEmployeeFacade>(std::shared_ptr<void>(), found.front());
        })
        .AsSingle();
    c.BindInterfacesTo<ActorAnimatorHandler>().FromComponentInHierarchy();
    c.Bind<engine::Animator>()
        .FromMethod([](engine::di::Container& r) {
            auto found = r.FindAllInHierarchy<ActorAnimatorHandler>();
            if (found.empty()) throw engine::di::DiError("The employee has no animator handler");
            // Points at the animator inside the handler component without owning it. Classes that
            // ask for engine::Animator thus drive the same animator that poses the figure, and
            // must let go of it before the object is destroyed.
            return std::shared_ptr<engine::Animator>(std::shared_ptr<void>(), &found.front()->Animator());
        })
        .AsSingle();
    c.Bind<engine::NavAgent>()
        .FromMethod([start](engine::di::Container& r) {
            engine::NavAgentSettings settings;
            settings.radius = 0.3f;
            settings.height = 1.6f;
            settings.stoppingDistance = 0.3f;
            settings.acceleration = 12.0f;
            auto navigation = r.Resolve<FarmNavigation>();
            // The agent keeps the crowd it stands in alive: scenes tear down in any order.
            return std::shared_ptr<engine::NavAgent>(new engine::NavAgent(navigation->Crowd(), start, settings),
                                                     [navigation](engine::NavAgent* agent) { delete agent; });
        })
        .AsSingle();
    c.Bind<IFarmerBackpack>()
        .FromMethod([](engine::di::Container& r) {
            auto found = r.FindAllInHierarchy<FarmerBackpack>();
            if (found.empty()) throw engine::di::DiError("The employee has no stacked backpack");
            // Hands the component its dependencies on the first resolve; because the binding is
            // single, this happens once per employee. A missing GameEvents is accepted, while the
            // farm config and the upgrades are resolved as required.
            found.front()->Construct(r.Resolve<FarmConfig>(), r.Resolve<IGcUpgrade>(), r.TryResolve<GameEvents>());
            return std::shared_ptr<IFarmerBackpack>(std::shared_ptr<void>(), found.front());
        })
        .AsSingle();
    c.BindInterfacesTo<EmployeeDemand>().AsSingle();
    c.BindInterfacesTo<EmployeeFSM>().AsSingle();
    c.BindInterfacesTo<EmployeeMover>().AsSingle();
}

void EmployeeInstaller::RegisterTemplate(engine::PrefabRegistry& prefabs, const EmployeeConfig& config) {
    // BindPlatform works out the name by the same rule, and the two must agree, or the factory
    // will not find the template registered here.
    const std::string name = config.Prefab.empty() ? std::string("Employee") : std::string(config.Prefab);
    // An existing template under this name wins, so repeated calls change nothing.
    if (prefabs.Has(name)) return;
    prefabs.Register(name, [](engine::Scene& scene) -> engine::GameObject& { return BuildTemplate(scene); });
}

engine::GameObject& EmployeeInstaller::BuildTemplate(engine::Scene& scene) {
    engine::GameObject& root = scene.CreateGameObject("Employee");
    // Its animator only poses it: the navigation agent moves it.
    auto& handler = root.AddComponent<ActorAnimatorHandler>(0.0f);
    // All three states run at the rate of the one "Speed" parameter, which also drives the leg
    // swing set up below.
    for (const char* state : {"Idle", "Run", "Push"}) {
        handler.Animator().AddState(state);
        handler.Animator().SetStateSpeedParameter(state, "Speed");
    }
    engine::GameObject& model = root.CreateChild("Model");
    FarmMeshes::Box(model, "Body", {0, 1.05f, 0}, {0.5f, 0.6f, 0.32f}, kOveralls);
    FarmMeshes::Box(model, "Shirt", {0, 1.3f, 0.01f}, {0.52f, 0.12f, 0.33f}, kShirt);
    FarmMeshes::Box(model, "Head", {0, 1.55f, 0}, {0.34f, 0.34f, 0.34f}, kSkin);
    FarmMeshes::Box(model, "Hat", {0, 1.76f, 0}, {0.56f, 0.06f, 0.56f}, kHat);
    FarmMeshes::Box(model, "Crown", {0, 1.84f, 0}, {0.32f, 0.12f, 0.32f}, kHat);
    BuyerRig::Parts parts;
    parts.leftLeg = Limb(model, "LegL", {-0.13f, 0.75f, 0}, {0.18f, 0.75f, 0.2f}, kOveralls);
    parts.rightLeg = Limb(model, "LegR", {0.13f, 0.75f, 0}, {0.18f, 0.75f, 0.2f}, kOveralls);
    parts.leftArm = Limb(model, "ArmL", {-0.33f, 1.32f, 0}, {0.14f, 0.55f, 0.16f}, kShirt);
    parts.rightArm = Limb(model, "ArmR", {0.33f, 1.32f, 0}, {0.14f, 0.55f, 0.16f}, kShirt);
    // The scale turns "Speed" into a share of the full swing: 3 gives 1, and 1.5 gives half. The
    // rig reads the handler's animator through a pointer, so the handler must stay on the root as
    // long as the rig does.
    root.AddComponent<BuyerRig>(&handler.Animator(), parts, "Speed", 1.0f / kFullSwingSpeed);

    // It pushes what it carries in front of it.
    engine::GameObject& pivot = root.CreateChild("BackpackContent");
    pivot.GetTransform().SetLocalPosition({0, 0.7f, 0.5f});
    // One pile per kind of goods that the employee can carry; a new kind needs its own entry here.
    std::vector<BackpackStack> stacks{{EGoods::Hay, Compartment(pivot, EGoods::Hay)},
                                      {EGoods::Egg, Compartment(pivot, EGoods::Egg)},
                                      {EGoods::Milk, Compartment(pivot, EGoods::Milk)}};
    root.AddComponent<FarmerBackpack>(&pivot.GetTransform(), nullptr, nullptr, std::move(stacks));
    root.AddComponent<EmployeeFacade>();
    return root;
}

void EmployeeInstaller::BindPlatform(engine::di::Container& c, const EmployeeConfig& config) {
    engine::di::FactorySettings<glm::vec3> settings;
    settings.prefab = config.Prefab.empty() ? std::string("Employee") : std::string(config.Prefab);
    // A scene built without the game's templates (a tool or test scene) makes the plain farmhand.
    engine::Application* app = c.GetApplication();
    // The plain builder is set when there is no application or its registry lacks the name.
    // Otherwise the builder stays unset and the registered template is used. The check is made at
    // bind time, so templates have to be registered before this runs.
    if (!app || !app->Prefabs().Has(settings.prefab))
        settings.builder = [](engine::Scene& scene) -> engine::GameObject& { return BuildTemplate(scene); };
    settings.groupName = "EmployeePool";
    // Runs with the position given to the factory, so each employee's bindings start from their
    // own point.
    settings.installer = [](const glm::vec3& at) { return std::make_shared<EmployeeInstaller>(at); };
    c.BindFactory<EmployeeFacade::Factory>(settings);
    // Found in the scene rather than created, so BuildSpawner, or something else that adds an
    // EmployeeSpawner, has to put one in the hierarchy.
    c.BindInterfacesTo<EmployeeSpawner>().FromComponentInHierarchy();
}

void EmployeeInstaller::BuildSpawner(engine::GameObject& farm) {
    engine::GameObject& spawner = farm.CreateChild("EmployeeSpawner");
    // The point is set as a local position, so the coordinates in the file are relative to the
    // farm object and move with it.
    spawner.GetTransform().SetLocalPosition(SpawnPoint());
    spawner.AddComponent<EmployeeSpawner>();
}

}  // namespace game
