/*
 * Runs the splash scene from its first picture to the end of the splash stage. Start launches Run,
 * which waits for the SDK and then builds the scene context; injection during that build
 * subscribes to the event that swaps the pictures.
 */
#include "core/startup/SplashScreen.h"

#include "core/startup/IScenesManager.h"
#include "engine/core/RoutineHandle.h"
#include "engine/di/Resolver.h"
#include "engine/di/SceneContext.h"
#include "sdk/core/Quorlane.h"

#include <stdexcept>

namespace game {

SplashScreen::SplashScreen(engine::di::SceneContext& context, engine::GameObject& splashPicture,
                           engine::GameObject& loadingPicture, ProjectContainer projectContainer)
    : _context(context),
      _splashPicture(splashPicture),
      _loadingPicture(loadingPicture),
      _projectContainer(std::move(projectContainer)) {
    // Without this check an empty function would throw only in Run, after the SDK wait.
    if (!_projectContainer) throw std::invalid_argument("SplashScreen needs the project context");
}

void SplashScreen::Start() {
    StartRoutine(Run());
}

engine::Routine SplashScreen::Run() {
    if (auto* picture = _splashPicture.Get()) picture->SetActive(true);
    if (auto* picture = _loadingPicture.Get()) picture->SetActive(false);
    while (!sdk::Quorlane::IsInitialized()) co_await engine::NextFrame();
    // Looked up after the wait, because the context may be gone by then; in that case nothing is
    // built.
    auto* context = _context.Get();
    if (!context) co_return;
    context->SetParent(&_projectContainer());
    context->Build();
}

void SplashScreen::Inject(engine::di::Resolver& resolver) {
    _scenes = resolver.Resolve<IScenesManager>();
    _subscriptions.Add(_scenes->OnSplashComplete().Subscribe([this] { OnSplashComplete(); }));
}

void SplashScreen::OnSplashComplete() {
    if (auto* picture = _splashPicture.Get()) picture->SetActive(false);
    if (auto* picture = _loadingPicture.Get()) picture->SetActive(true);
}

void SplashScreen::OnDestroy() {
    // Ends the subscription, whose handler captures this.
    _subscriptions.Dispose();
}

}  // namespace game
