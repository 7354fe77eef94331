#pragma once
// The player profile's storage: the key-value format, or the legacy file as its fallback source.
// The profile manager is the one caller.

#include <memory>

namespace game {

class GameProfile;

class IGameSaver {
public:
    virtual ~IGameSaver() = default;

    // True with a profile when one was read; `profile` may be set (a new, unrepaired one) even
    // when the answer is false.
    virtual bool Load(std::shared_ptr<GameProfile>& profile) = 0;
    virtual void Save(const GameProfile& profile) = 0;
};

}  // namespace game
