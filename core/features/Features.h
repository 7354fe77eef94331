#pragma once
// Developer feature switches: one observable on/off per EFeature, all on after start. Systems
// that can be switched off for profiling (hay, water, grass rendering, bending, particles,
// erasing, the hero) ask IsFeatureDisabled or follow their switch.

#include "core/config/EFeature.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/ReactiveProperty.h"

#include <map>
#include <memory>

namespace game {

class Features final : public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable>;

    // Creates an entry for every feature, switched on.
    void Initialize() override;

    // True when the feature has no entry or its switch is off.
    bool IsFeatureDisabled(EFeature feature) const;

    std::map<EFeature, std::shared_ptr<engine::rx::ReactiveProperty<bool>>> State;
};

}  // namespace game
