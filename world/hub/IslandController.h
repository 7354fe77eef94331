#pragma once
// Sets an island's water up when the island loads: the platform's own light and water plane go
// off (the island brings its own), the water colours follow the world's parity (odd worlds show
// the water's own colours, even worlds the alternative ones), and the island's water plane
// follows the developer switch WaterPlane.

#include "engine/core/Component.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"

#include <glm/vec4.hpp>

#include <memory>

namespace game {

class Environment;
class Features;
class GameProfile;

struct WaterColours {
    glm::vec4 water{1.0f};
    glm::vec4 border{1.0f};
};

class IslandController final : public engine::Component, public engine::di::IInjectable {
public:
    // `own`: the water's colours; `alternative`: those of even worlds.
    IslandController(WaterColours own, WaterColours alternative) : _own(own), _alternative(alternative) {}

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<Features> features, std::shared_ptr<GameProfile> profile,
                   std::shared_ptr<Environment> platform, std::shared_ptr<Environment> island);
    void Start() override;
    void OnDestroy() override;

    // The colours the water shows in world `worldNumber`.
    static const WaterColours& ColoursFor(int worldNumber, const WaterColours& own, const WaterColours& alternative) {
        return worldNumber % 2 == 0 ? alternative : own;
    }
    // What Start chose.
    const WaterColours& Applied() const { return _applied; }

private:
    WaterColours _own;
    WaterColours _alternative;
    WaterColours _applied;
    std::shared_ptr<Features> _features;
    std::shared_ptr<GameProfile> _gameProfile;
    std::shared_ptr<Environment> _platformEnvironment;
    std::shared_ptr<Environment> _islandEnvironment;
    engine::rx::CompositeDisposable _subscriptions;
};

}  // namespace game
