#include "farm/buildings/Zone.h"

#include "core/level/IGcLevel.h"
#include "core/utils/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Collider.h"
#include "hero/facade/IHeroPlacement.h"

#include <algorithm>

namespace game {

void Zone::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.TryResolve<IGcLevel>(), resolver.TryResolve<IHeroPlacement>());
}

void Zone::Construct(std::shared_ptr<IGcLevel> level, std::shared_ptr<IHeroPlacement> hero) {
    _gcLevel = std::move(level);
    _hero = std::move(hero);
}

void Zone::Start() {
    if (_gcLevel)
        _disposables.Add(_gcLevel->OnTravel().Subscribe([this](int) {
            _heroColliders.clear();
            _isHeroInside.SetValue(false);
        }));
    if (auto* collider = GetGameObject().GetComponent<engine::Collider>()) {
        _disposables.Add(collider->OnTriggerEnter.Subscribe([this](engine::Collider* c) { HandleEnter(c); }));
        _disposables.Add(collider->OnTriggerExit.Subscribe([this](engine::Collider* c) { HandleExit(c); }));
    }
}

void Zone::OnDestroy() {
    _disposables.Dispose();
}

bool Zone::IsHero(const engine::Collider& other) const {
    // The hero's hay-collecting reach is a trigger too, metres wide: only its body stands in a
    // zone, or the building beside the one it stands in would take the visit.
    if (other.IsTrigger()) return false;
    // Without a hero in the container (test scenes) the hero's physics layer decides.
    if (!_hero) return other.GetGameObject().Layer() == Layers::Hero;
    return other.GetTransform().IsChildOf(_hero->Transform());
}

void Zone::HandleEnter(engine::Collider* other) {
    if (!other) return;
    // Any arrival is an enter (the market's buyers are told apart by the zone they reach); only
    // the hero's body counts for whether the hero stands here.
    const bool hero = IsHero(*other);
    if (hero) {
        engine::Ref<engine::Collider> ref(other);
        if (std::find(_heroColliders.begin(), _heroColliders.end(), ref) == _heroColliders.end())
            _heroColliders.push_back(ref);
    }
    _onEnter.Execute();
    if (hero) _isHeroInside.SetValue(true);
}

void Zone::HandleExit(engine::Collider* other) {
    if (!other) return;
    engine::Ref<engine::Collider> ref(other);
    auto it = std::find(_heroColliders.begin(), _heroColliders.end(), ref);
    if (it == _heroColliders.end()) return;
    _heroColliders.erase(it);
    Refresh();
}

void Zone::Refresh() {
    // A destroyed hero collider sends no exit; forget it here.
    std::erase_if(_heroColliders, [](const engine::Ref<engine::Collider>& c) { return !c.IsAlive(); });
    _isHeroInside.SetValue(!_heroColliders.empty());
}

}  // namespace game
