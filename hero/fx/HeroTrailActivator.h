#pragma once
// Shows an object (a trail) for the upgrade levels inside any of its ranges; level numbers in
// the ranges count from 1.

#include "core/config/EUpgrade.h"

#include "engine/core/Component.h"
#include "engine/rx/CompositeDisposable.h"

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class GameProfile;

class HeroTrailActivator final : public engine::Component {
public:
    HeroTrailActivator(engine::GameObject* gameObject, std::vector<glm::ivec2> levelRanges, EUpgrade upgradeType)
        : _gameObject(gameObject), _levelRanges(std::move(levelRanges)), _upgradeType(upgradeType) {}
    void Construct(std::shared_ptr<GameProfile> gameProfile) { _gameProfile = std::move(gameProfile); }
    void Begin();

    static bool IsShown(const std::vector<glm::ivec2>& ranges, int level);

protected:
    void Start() override { Begin(); }
    void OnDestroy() override { _disposables.Dispose(); }

private:
    engine::GameObject* _gameObject;
    std::vector<glm::ivec2> _levelRanges;
    EUpgrade _upgradeType;
    std::shared_ptr<GameProfile> _gameProfile;
    engine::rx::CompositeDisposable _disposables;
};

}  // namespace game
