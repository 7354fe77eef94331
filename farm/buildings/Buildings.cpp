/*
 * Clears the active building on each travel event, from Initialize until Dispose drops the
 * subscription; the resolver constructor only fetches the level service and delegates.
 */
#include "farm/buildings/Buildings.h"

#include "core/level/IGcLevel.h"
#include "engine/di/Resolver.h"

namespace game {

Buildings::Buildings(engine::di::Resolver& resolver) : Buildings(resolver.Resolve<IGcLevel>()) {}

Buildings::Buildings(std::shared_ptr<IGcLevel> level) : _gcLevel(std::move(level)) {}

void Buildings::Initialize() {
    _disposables.Add(_gcLevel->OnTravel().Subscribe([this](int) { Active.SetValue(EBuilding::None); }));
}

void Buildings::Dispose() {
    _disposables.Dispose();
}

}  // namespace game
