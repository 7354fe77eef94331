/*
 * Runs the building's two kinds of tween: one endless belt loop and a separate jump for each hay
 * piece on its way to the boiler. The config has to arrive through Inject or Construct before
 * Start, which builds the belt loop, applies a play request made earlier and then announces that
 * the view is loaded. Running jumps are kept in a list that they leave on landing and that
 * OnDestroy empties, killing what still flies.
 */
#include "farm/unload/UnloadBuildingView.h"

#include "core/config/UnloadBuildingConfig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/tween/Tweens.h"
#include "world/hay/Hay.h"

#include <algorithm>
#include <stdexcept>

namespace game {

// The resolved config reaches the view through Construct, which can also be called directly
// without a resolver.
void UnloadBuildingView::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.Resolve<UnloadBuildingConfig>());
}

engine::Transform& UnloadBuildingView::StartProducePoint() const {
    if (auto* t = _setup.hayStartPoint.Get()) return *t;
    return GetTransform();
}

engine::Transform& UnloadBuildingView::FinishProducePoint() const {
    if (auto* t = _setup.hayFinishPoint.Get()) return *t;
    return GetTransform();
}

void UnloadBuildingView::Start() {
    if (!_config) return;  // never injected (its context failed to build)
    std::function<void(float)> weight = _setup.conveyorWeight;
    // The lambda holds its own copy of the weight callback, so it does not reach back into the
    // view while the loop runs.
    _animation = engine::tween::DoValue(0.0f, 100.0f, _config->ConveyorAnimationDuration, [weight](float v) {
        if (weight) weight(v);
    });
    _animation->SetEase(engine::tween::EEase::Linear).SetLoops(-1, engine::tween::ELoopType::Restart);
    _animation->Pause();
    // PlayProduceAnimation may be called before the belt exists. It then only records the wish,
    // which is honoured here.
    if (_playRequested) _animation->Play();
    _onLoaded.Execute();
}

void UnloadBuildingView::OnDestroy() {
    if (_animation) _animation->Kill();
    for (auto& t : _hayTweens) t->Kill();
    _hayTweens.clear();
}

// Without a config the hay skips the flight and lands at once, so the caller's bookkeeping still
// completes. Otherwise c is the share of JumpFromMaxHeight the hay starts above the target, and it
// shrinks both the extra arc and the duration. With a JumpFromMaxHeight of 4 and a start 1 above
// the target, c is 0.25, so three quarters of JumpTweenHeight and JumpTweenDuration remain.
void UnloadBuildingView::TweenHay(Hay& hay, float playForwardTime, engine::tween::Callback<void(Hay&)> landed) {
    if (!_config) {
        if (landed) landed(hay);
        return;
    }
    engine::Transform* boiler = _setup.boiler.Get();
    glm::vec3 target = boiler ? boiler->Position() : GetTransform().Position();
    float h = std::max(hay.GetTransform().Position().y - target.y, 0.0f);
    float c = _config->JumpFromMaxHeight > 0.0f ? std::clamp(h / _config->JumpFromMaxHeight, 0.0f, 1.0f)
                                                : (h > 0.0f ? 1.0f : 0.0f);
    auto jump = engine::tween::DoJump(hay.GetTransform(), target, h + _config->JumpTweenHeight * (1.0f - c), 1,
                                      _config->JumpTweenDuration * (1.0f - c));
    jump->SetEase(engine::tween::EEase::Linear);
    engine::Ref<UnloadBuildingView> self(this);
    engine::Ref<Hay> piece(&hay);
    // A raw pointer identifies the tween in the list. Capturing the shared pointer in the tween's
    // own callback would make the tween keep itself alive.
    engine::tween::Tween* raw = jump.get();
    jump->OnComplete([self, piece, raw, landed = std::move(landed)] {
        Hay* p = piece.Get();
        if (p) p->GetGameObject().SetActive(false);
        if (UnloadBuildingView* view = self.Get())
            std::erase_if(view->_hayTweens, [raw](const auto& t) { return t.get() == raw; });
        if (p && landed) landed(*p);
    });
    // Listed before Advance, because a large playForwardTime can finish the jump inside that call.
    // The completion callback must already find the entry to erase, or a finished tween would stay
    // listed.
    _hayTweens.push_back(jump);
    jump->Advance(playForwardTime);
}

void UnloadBuildingView::PlayConsumeFx() {
    ++_consumeFxPlayed;
    if (_setup.consumeFx) _setup.consumeFx();
}

void UnloadBuildingView::SetSupposedHayAmount(int amount) {
    _supposedHayCounterText = std::to_string(amount);
    if (_setup.counterText) _setup.counterText(_supposedHayCounterText);
}

void UnloadBuildingView::SetCounterActive(bool active) {
    if (auto* counter = _setup.counterTransform.Get()) counter->SetActive(active);
}

bool UnloadBuildingView::IsCounterActive() const {
    auto* counter = _setup.counterTransform.Get();
    return counter && counter->ActiveSelf();
}

void UnloadBuildingView::PlayProduceAnimation(bool play) {
    _playRequested = play;
    if (!_animation) return;
    if (play)
        _animation->Play();
    else
        _animation->Pause();
}

}  // namespace game
