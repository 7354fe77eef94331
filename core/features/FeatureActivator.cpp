/*
 * Ties one object's active state to a feature's switch. Injection comes first, because Start does
 * nothing without Features or without an entry for the feature; the target is then resolved once
 * and followed until the subscriptions are disposed.
 */
#include "core/features/FeatureActivator.h"

#include "core/features/Features.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/di/Resolver.h"

namespace game {

void FeatureActivator::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.TryResolve<Features>());
}

engine::GameObject* FeatureActivator::ResolveTarget() const {
    if (findTargetByName) return GetGameObject().GetScene().Find(targetName, true);
    if (engine::GameObject* given = target.Get()) return given;
    return &GetGameObject();
}

void FeatureActivator::Start() {
    if (!_features) return;
    auto entry = _features->State.find(feature);
    if (entry == _features->State.end() || !entry->second) return;
    engine::Ref<engine::GameObject> shown(ResolveTarget());
    if (!shown) {
        engine::Log::Warning("FeatureActivator '{}': no object named '{}'", GetGameObject().Name(), targetName);
        return;
    }
    // The lambda holds a Ref and checks it on each change, since the target can be destroyed
    // before this component.
    _subscriptions.Add(entry->second->Subscribe([shown](bool on) {
        if (engine::GameObject* object = shown.Get()) object->SetActive(on);
    }));
}

}  // namespace game
