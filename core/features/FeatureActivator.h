#pragma once
// Shows its target while a developer feature switch is on and hides it while it is off, so a
// switch can take a whole object (the hero, say) out of the scene for profiling.

#include "core/config/EFeature.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

class Features;

class FeatureActivator final : public engine::Component, public engine::di::IInjectable {
public:
    // Set when the scene is built.
    EFeature feature = EFeature::None;
    engine::Ref<engine::GameObject> target;
    bool findTargetByName = false;
    std::string targetName;

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<Features> features) { _features = std::move(features); }

    // The object found by name when asked to, else the given target, else this object.
    engine::GameObject* ResolveTarget() const;

protected:
    void Start() override;
    void OnDestroy() override { _subscriptions.Dispose(); }

private:
    std::shared_ptr<Features> _features;
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game
