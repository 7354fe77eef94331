/*
 * Pulses the one map button whose entry matches the profile's current level. Tween picks the
 * button and records its scale, and KillTween restores that scale and forgets the button. The
 * level is read when Tween runs, so a later level change does not move a running pulse.
 */
#include "ui/tutorial/MapTravelButtonHint.h"

#include "core/profile/GameProfile.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace game {

MapTravelButtonHint::MapTravelButtonHint(ETutorialHint type, std::vector<MapButtonHint> entries, float duration,
                                         float scale)
    : TweenedHintBase(type), _entries(std::move(entries)), _duration(duration), _scale(scale) {}

MapTravelButtonHint::~MapTravelButtonHint() {
    Stop();
}

void MapTravelButtonHint::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.TryResolve<GameProfile>());
}

void MapTravelButtonHint::Tween() {
    Stop();
    if (!_profile) return;
    const int level = _profile->LevelNumber.Value();
    engine::Transform* button = nullptr;
    for (const MapButtonHint& entry : _entries) {
        // The first entry for the level wins; with no match, or a button that is gone, nothing
        // pulses.
        if (entry.ForLevel != level) continue;
        button = entry.Button.Get();
        break;
    }
    if (!button) return;
    _pulsing = button;
    _startScale = button->LocalScale();
    engine::Ref<engine::Transform> ref = _pulsing;
    // The target is an absolute scale, not a factor: from 0.8 towards 1.1, t = 0.5 gives 0.95.
    const glm::vec3 from = _startScale, to = glm::vec3(_scale);
    _tween = engine::tween::DoValue(0.0f, 1.0f, _duration, [ref, from, to](float t) {
        if (engine::Transform* b = ref.Get()) b->SetLocalScale(from + (to - from) * t);
    });
    _tween->SetLoops(-1, engine::tween::ELoopType::Yoyo);
}

void MapTravelButtonHint::KillTween() {
    if (!_tween) return;
    _tween->RewindToStart();
    Stop();
    if (engine::Transform* button = _pulsing.Get()) button->SetLocalScale(_startScale);
    // Makes Pulsing() report null once the hint is off.
    _pulsing = nullptr;
}

void MapTravelButtonHint::Stop() {
    if (!_tween) return;
    auto tween = std::move(_tween);
    tween->Kill();
}

}  // namespace game
