/*
 * Keeps an observable switch per feature; until Initialize has filled the map, IsFeatureDisabled
 * reports every feature as disabled.
 */
#include "core/features/Features.h"

namespace game {

void Features::Initialize() {
    for (const auto& entry : engine::EnumNames<EFeature>::Entries)
        State[entry.value] = std::make_shared<engine::rx::ReactiveProperty<bool>>(true);
}

bool Features::IsFeatureDisabled(EFeature feature) const {
    auto it = State.find(feature);
    return it == State.end() || !it->second || !it->second->Value();
}

}  // namespace game
