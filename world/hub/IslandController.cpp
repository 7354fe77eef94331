#include "world/hub/IslandController.h"

#include "world/hub/WaterSurface.h"

#include "core/features/Features.h"
#include "core/profile/GameProfile.h"
#include "core/startup/Environment.h"
#include "engine/core/GameObject.h"
#include "engine/di/Resolver.h"

namespace game {

void IslandController::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.TryResolve<Features>(), resolver.Resolve<GameProfile>(),
              resolver.TryResolveId<Environment>("Platform"), resolver.TryResolveId<Environment>("Island"));
}

void IslandController::Construct(std::shared_ptr<Features> features, std::shared_ptr<GameProfile> profile,
                                 std::shared_ptr<Environment> platform, std::shared_ptr<Environment> island) {
    _features = std::move(features);
    _gameProfile = std::move(profile);
    _platformEnvironment = std::move(platform);
    _islandEnvironment = std::move(island);
}

void IslandController::Start() {
    if (_platformEnvironment) {
        if (auto* light = _platformEnvironment->Light.Get()) light->SetActive(false);
        if (auto* water = _platformEnvironment->WaterPlane.Get()) water->SetActive(false);
    }
    _applied = ColoursFor(_gameProfile ? _gameProfile->WorldNumber.Value() : 1, _own, _alternative);
    if (_islandEnvironment)
        if (auto* plane = _islandEnvironment->WaterPlane.Get())
            if (auto* surface = plane->GetComponent<WaterSurface>()) surface->SetColours(_applied);
    if (!_features || !_islandEnvironment) return;
    auto entry = _features->State.find(EFeature::WaterPlane);
    if (entry == _features->State.end() || !entry->second) return;
    _subscriptions.Add(entry->second->Subscribe([this](bool on) {
        if (auto* water = _islandEnvironment->WaterPlane.Get()) water->SetActive(on);
    }));
}

void IslandController::OnDestroy() {
    _subscriptions.Dispose();
}

}  // namespace game
