#pragma once
// The splash scene's director: holds the splash picture until the publisher SDK is ready, then
// runs the splash scene's context (which first builds the project context, and with it the scene
// sequence). When the splash stage is over it swaps the splash picture for the loading picture.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"

#include <functional>
#include <memory>

namespace engine::di {
class Container;
class SceneContext;
}  // namespace engine::di

namespace game {

class IScenesManager;

class SplashScreen final : public engine::Component, public engine::di::IInjectable {
public:
    // Gives the project context's container, building the context on first use.
    using ProjectContainer = std::function<engine::di::Container&()>;

    // `context` must be set up not to build by itself when the scene loads.
    SplashScreen(engine::di::SceneContext& context, engine::GameObject& splashPicture,
                 engine::GameObject& loadingPicture, ProjectContainer projectContainer);

    // Runs while the splash context builds: from then on the loading picture follows the splash
    // stage's end.
    void Inject(engine::di::Resolver& resolver) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Run();
    void OnSplashComplete();

    engine::Ref<engine::di::SceneContext> _context;
    engine::Ref<engine::GameObject> _splashPicture;
    engine::Ref<engine::GameObject> _loadingPicture;
    ProjectContainer _projectContainer;
    std::shared_ptr<IScenesManager> _scenes;
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game
