#pragma once
// Owner of the one live player profile: hands it out, saves it (throttled, or forced) and
// replaces it on a full reset. Services that change player state ask it for a save.

#include <memory>

namespace game {

class GameProfile;

class IGameProfileManager {
public:
    virtual ~IGameProfileManager() = default;

    // The live profile; a full reset replaces it, so hold it only as long as your scene lives.
    virtual std::shared_ptr<GameProfile> GetGameProfile() const = 0;
    virtual void Save(bool forceInstant = false) = 0;
    virtual void ResetProfile() = 0;
};

}  // namespace game
