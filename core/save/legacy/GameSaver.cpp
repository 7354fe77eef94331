/*
 * Reads the profile from one file in the old binary format and can write one back. Load clears the
 * caller's pointer, stops silently when no file exists, then reads the bytes and hands them to the
 * parser; success is simply a non-null profile.
 */
#include "core/save/legacy/GameSaver.h"

#include "core/profile/GameProfile.h"
#include "core/save/legacy/SavingSystem.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <system_error>

namespace game {

GameSaver::GameSaver(std::filesystem::path folder)
    : _path(SavingSystem::MakePersistentFilePath(folder, SavingSystem::SaveFileName)) {}

bool GameSaver::Load(std::shared_ptr<GameProfile>& profile) {
    profile = nullptr;
    // A link whose target is gone still counts as existing, so it goes on to LoadFile.
    std::error_code ec;
    // No file is the usual case (a player who never had the old version): nothing to say.
    if (!std::filesystem::exists(std::filesystem::symlink_status(_path, ec))) return false;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!SavingSystem::LoadFile(_path, bytes, error)) {
        engine::Log::Warning("The old save file can't be read: {}", error);
        return false;
    }
    profile = SavingSystem::Deserialize(bytes);
    return profile != nullptr;
}

void GameSaver::Save(const GameProfile& profile) {
    if (auto bytes = SavingSystem::SerializeToBytes(profile)) SavingSystem::SaveFile(_path, *bytes);
}

}  // namespace game
