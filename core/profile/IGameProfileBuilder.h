#pragma once
// Builds the live profile: a new one, or a loaded one repaired so that every member exists and
// old forms are converted. Fluent: the steps return the builder; GetProfile hands the result over.

#include <memory>

namespace game {

class GameProfile;

class IGameProfileBuilder {
public:
    virtual ~IGameProfileBuilder() = default;

    // A new profile; its avatars follow the mower-start switch.
    virtual IGameProfileBuilder& NewProduct() = 0;
    // Starts from a loaded profile.
    virtual IGameProfileBuilder& SetProduct(std::shared_ptr<GameProfile> profile) = 0;
    // Converts an old in-world level number and zeroes the current island's progress.
    virtual IGameProfileBuilder& ResetCurrentIslandProgress() = 0;
    // Fills every missing collection entry and converts the oldest profile form.
    virtual IGameProfileBuilder& AddMissing() = 0;
    // Makes the absent parts and starts the game in the start avatar.
    virtual IGameProfileBuilder& OnAfterDeserialize() = 0;
    // The profile; the builder forgets it.
    virtual std::shared_ptr<GameProfile> GetProfile() = 0;
};

}  // namespace game
