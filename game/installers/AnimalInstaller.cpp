/*
 * Wires up one animal so that resolving its state machine pulls in the rest: the machine asks for
 * the mover and the animator driver, and these ask for the navigation agent, which stands in the
 * farm's shared crowd. Each binding is single, so the mover, the driver and the point sampler all
 * work on the same agent. The driver also reads the animator that is filled here before it is
 * bound.
 */
#include "game/installers/AnimalInstaller.h"

#include "core/config/FarmConfig.h"
#include "core/utils/GameTime.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/di/Container.h"
#include "farm/animals/AnimalFSM.h"
#include "farm/animals/AnimalMover.h"
#include "farm/animals/FarmNavigation.h"

namespace game {

namespace {
// Where a hidden animal's agent waits: far below the farm, off its navigation mesh.
const glm::vec3 kOffMesh{0.0f, -1000.0f, 0.0f};
}  // namespace

void AnimalInstaller::InstallBindings(engine::di::Container& c) {
    auto animator = std::make_shared<engine::Animator>();
    animator->AddState("Idle");
    animator->AddState("Walk");
    animator->AddState("Eat");
    animator->SetStateSpeedParameter("Walk", "WalkSpeed");
    c.BindInstance(animator);
    // A local copy goes into the factory below, which therefore does not depend on this installer
    // still existing when it runs.
    const engine::NavAgentSettings settings = _agent;
    c.Bind<engine::NavAgent>()
        .FromMethod([settings](engine::di::Container& r) {
            // The agent keeps the crowd it stands in alive: scenes tear down in any order.
            auto navigation = r.Resolve<FarmNavigation>();
            // The custom deleter is what holds the navigation: its captured pointer is released
            // only after the agent has been deleted, so the agent can still reach its crowd while
            // it is destroyed.
            return std::shared_ptr<engine::NavAgent>(new engine::NavAgent(navigation->Crowd(), kOffMesh, settings),
                                                     [navigation](engine::NavAgent* agent) { delete agent; });
        })
        .AsSingle();
    c.Bind<IAnimalMover, AnimalMover>()
        .To<AnimalMover>()
        .FromMethod([](engine::di::Container& r) {
            auto mover = std::make_shared<AnimalMover>(*r.Resolve<engine::NavAgent>(), r.Resolve<FarmConfig>());
            // Initialised inside the factory, so whoever resolves the mover first, by interface or
            // by class, gets it ready for use.
            mover->Initialize();
            return mover;
        })
        .AsSingle();
    c.Bind<IAnimalAnimator, AnimalAnimator>()
        .To<AnimalAnimator>()
        .FromMethod([](engine::di::Container& r) {
            return std::make_shared<AnimalAnimator>(*r.Resolve<engine::Animator>(), *r.Resolve<engine::NavAgent>(),
                                                    r.Resolve<FarmConfig>());
        })
        .AsSingle();
    c.Bind<IAnimalFSM, AnimalFSM>()
        .To<AnimalFSM>()
        .FromMethod([](engine::di::Container& r) {
            auto agent = r.Resolve<engine::NavAgent>();
            // The container keeps the mover, the animator driver and the agent alive with the machine.
            auto mover = r.Resolve<AnimalMover>();
            auto driver = r.Resolve<AnimalAnimator>();
            // The sampler shares ownership of the agent and reads its mesh and area mask on each
            // call, so a later change of the mask counts at the next sample.
            AnimalFSM::PointSampler sampler = [agent](const glm::vec3& at, float distance) {
                return agent->Mesh().FindNearestPoint(at, distance, agent->AreaMask());
            };
            return std::make_shared<AnimalFSM>(*mover, *driver, r.Resolve<FarmConfig>(), std::move(sampler),
                                               GameTime::DeltaTime, engine::Random::Shared());
        })
        .AsSingle();
}

}  // namespace game
