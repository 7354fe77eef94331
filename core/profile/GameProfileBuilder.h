#pragma once
// The profile builder of the project context: new profiles for a fresh install or a reset, and
// the repair of loaded ones (missing upgrades, buildings, goods, islands and parts; the oldest
// star list, offer flags and in-world level numbers converted).

#include "core/profile/IGameProfileBuilder.h"
#include "engine/di/Interfaces.h"

#include <memory>

namespace engine::di {
class Resolver;
}

namespace game {

struct FeatureFlagsConfig;
struct ScenesConfig;

class GameProfileBuilder final : public IGameProfileBuilder {
public:
    using Interfaces = engine::di::Interfaces<IGameProfileBuilder>;

    explicit GameProfileBuilder(engine::di::Resolver& resolver);
    GameProfileBuilder(std::shared_ptr<const ScenesConfig> scenes, std::shared_ptr<const FeatureFlagsConfig> flags);

    IGameProfileBuilder& NewProduct() override;
    IGameProfileBuilder& SetProduct(std::shared_ptr<GameProfile> profile) override;
    IGameProfileBuilder& ResetCurrentIslandProgress() override;
    IGameProfileBuilder& AddMissing() override;
    IGameProfileBuilder& OnAfterDeserialize() override;
    std::shared_ptr<GameProfile> GetProfile() override;

private:
    GameProfile& Profile();
    int IslandCount() const;

    std::shared_ptr<const ScenesConfig> _scenesConfig;
    std::shared_ptr<const FeatureFlagsConfig> _featureFlags;
    std::shared_ptr<GameProfile> _profile;
};

}  // namespace game
