#pragma once
// The old save file and its byte-level operations. The game only reads (path, load,
// deserialize); the writers stay for tools and tests and are never called by the game. Every
// writer reports failure: nothing half-written is taken for a save.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class GameProfile;

// Where TrySaveToStream writes.
class SaveStream {
public:
    virtual ~SaveStream() = default;
    virtual bool IsOpen() const = 0;
    // 0 when every byte is written and on the device, else the errno of the failure.
    virtual int WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) = 0;
    virtual std::string Name() const = 0;
};

class FileSaveStream final : public SaveStream {
public:
    FileSaveStream(int fd, std::string name) : _fd(fd), _name(std::move(name)) {}
    ~FileSaveStream() override { Close(); }
    FileSaveStream(const FileSaveStream&) = delete;
    FileSaveStream& operator=(const FileSaveStream&) = delete;

    bool IsOpen() const override { return _fd >= 0; }
    int WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) override;
    std::string Name() const override { return _name; }
    void Close();

private:
    int _fd = -1;
    std::string _name;
};

class SavingSystem {
public:
    static constexpr const char* SaveFileName = "save";

    // `folder` joined with path + ".dat".
    static std::filesystem::path MakePersistentFilePath(const std::filesystem::path& folder, std::string_view path);
    // All bytes of the file, at most the reader's size limit. False with "File <path> not exist"
    // for a missing file, or another message.
    static bool LoadFile(const std::filesystem::path& filePath, std::vector<std::uint8_t>& bytes, std::string& error);
    // The profile the bytes hold; null, with a warning in the engine log, for a damaged or
    // foreign stream. Nothing named in the stream is looked up or made.
    static std::shared_ptr<GameProfile> Deserialize(std::span<const std::uint8_t> bytes);

    // Writes a temporary file beside the target and renames it over the old one, so a failure
    // leaves the old file whole. False (logged) on any failure.
    static bool SaveFile(const std::filesystem::path& filePath, std::span<const std::uint8_t> data);
    // The profile in the binary format; nothing when it cannot be written whole.
    static std::optional<std::vector<std::uint8_t>> SerializeToBytes(const GameProfile& profile);
    // Opens (creating it and its folder when missing) the file for reading and writing; null,
    // logged, on failure or for a path without a folder.
    static std::unique_ptr<FileSaveStream> CreateFileStream(const std::filesystem::path& filePath);
    // Writes the bytes at offsetIndex * blockSize. False on every failure: a full disk or quota
    // (ENOSPC, EDQUOT) as a warning, a closed stream as a warning, anything else as an error.
    static bool TrySaveToStream(SaveStream& stream, std::span<const std::uint8_t> data, std::int64_t offsetIndex,
                                std::int64_t blockSize);
};

}  // namespace game
