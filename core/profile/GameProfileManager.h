#pragma once
// Owner of the live profile. For now it starts every run from a new profile held in memory and
// its saves write nothing; the stored profile, the builder's repair of loaded profiles and the
// throttled saves replace this when the save format lands.

#include "core/profile/IGameProfileManager.h"
#include "engine/di/Interfaces.h"

#include <memory>

namespace game {

struct ScenesConfig;

}  // namespace game

namespace engine::di {
class Resolver;
}

namespace game {

class GameProfileManager final : public IGameProfileManager {
public:
    using Interfaces = engine::di::Interfaces<IGameProfileManager>;

    explicit GameProfileManager(engine::di::Resolver& resolver);
    explicit GameProfileManager(std::shared_ptr<const ScenesConfig> scenes);

    std::shared_ptr<GameProfile> GetGameProfile() const override { return _profile; }
    void Save(bool forceInstant = false) override;
    void ResetProfile() override;

    // A new profile with every collection filled: one level entry per island scene plus the
    // placeholder (island 1 unlocked), every upgrade at 0, every building not bought.
    static std::shared_ptr<GameProfile> NewProfile(int islandCount);

private:
    std::shared_ptr<const ScenesConfig> _scenes;
    std::shared_ptr<GameProfile> _profile;
};

}  // namespace game
