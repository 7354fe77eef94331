#pragma once
// The old game's profile file ("save.dat" in the data folder) as a profile source. The
// key-value saver asks it only while the store holds no profile; the game never writes it.

#include "core/save/IGameSaver.h"

#include <filesystem>

namespace game {

class GameSaver final : public IGameSaver {
public:
    // `folder`: the persistent data folder.
    explicit GameSaver(std::filesystem::path folder);

    // True with the file's profile. A missing file gives none silently; a damaged or foreign
    // one gives none with a warning.
    bool Load(std::shared_ptr<GameProfile>& profile) override;
    // Writes the profile in the old format (not called by the game).
    void Save(const GameProfile& profile) override;

    const std::filesystem::path& FilePath() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace game
