/*
 * Moves the old-format save between disk, bytes and profile. Loading reads a bounded regular file
 * into memory, then parses it into a tree and builds the profile from that; saving builds the tree
 * and turns it into bytes. Those bytes can replace a whole file through a temporary one, or go
 * into an open stream at a block offset. Failures come back as false, null or an empty optional
 * and are logged here, except in LoadFile, which hands its error text to the caller.
 */
#include "core/save/legacy/SavingSystem.h"

#include "core/profile/GameProfile.h"
#include "core/save/legacy/LegacyProfileSchema.h"
#include "core/save/legacy/NrbfReader.h"
#include "core/save/legacy/NrbfWriter.h"
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>

namespace game {

namespace fs = std::filesystem;

namespace {

// Takes the code as an argument because calls made in between may change errno.
std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

// False for a bare name such as "save.dat", which leaves no folder to create.
bool HasFolder(const fs::path& filePath) {
    return !filePath.parent_path().empty();
}

// Returns 0 or an errno value. pwrite may take only part of the data: if 60 of 100 bytes go out,
// the next round writes 40 at offset + 60. The caller must have checked that the end offset fits
// off_t.
int WriteAll(int fd, std::uint64_t offset, std::span<const std::uint8_t> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pwrite(fd, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // No progress and no error would otherwise loop forever.
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

// Returns 0 or an errno value, and 0 only after the flush. EINVAL and EROFS from the flush are let
// through, as they mean that the descriptor doesn't support syncing.
int FileSaveStream::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) {
    if (_fd < 0) return EBADF;
    // Subtracting from the maximum avoids the overflow that offset + size could have.
    if (offset > static_cast<std::uint64_t>(INT64_MAX) - data.size()) return EFBIG;
    if (const int error = WriteAll(_fd, offset, data)) return error;
    // A full disk or quota can show only when the data reaches the device.
    if (::fdatasync(_fd) != 0 && errno != EINVAL && errno != EROFS) return errno;
    return 0;
}

// Can be called again without harm; the -1 also makes a later WriteAt return EBADF instead of
// using a descriptor number the system may have reused.
void FileSaveStream::Close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
}

fs::path SavingSystem::MakePersistentFilePath(const fs::path& folder, std::string_view path) {
    // The ending is appended, not swapped in, so "slot.1" becomes "slot.1.dat".
    return folder / (std::string(path) + ".dat");
}

// On failure `bytes` is empty and `error` is set. An empty file counts as success with no bytes.
bool SavingSystem::LoadFile(const fs::path& filePath, std::vector<std::uint8_t>& bytes, std::string& error) {
    bytes.clear();
    // Not blocking: a pipe in the file's place must not hold up the start.
    const int fd = ::open(filePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Kept before the strings are built, which may change errno.
        const int e = errno;
        error = e == ENOENT ? "File " + filePath.string() + " not exist"
                            : "Can't open " + filePath.string() + ": " + ErrnoText(e);
        return false;
    }
    struct stat st {};
    // Asked of the open descriptor, so the answer is about the very file that is read below. A
    // folder opens fine for reading and is turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = filePath.string() + " is not a file";
        return false;
    }
    // One byte past the limit tells an oversized file without reading it all.
    constexpr std::size_t limit = legacy::NrbfLimits::MaxBytes;
    bytes.resize(limit + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "Can't read " + filePath.string() + ": " + ErrnoText(errno);
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // A file of exactly 1048576 bytes passes; one more byte fills the buffer and is refused.
    if (got > limit) {
        error = filePath.string() + " is larger than " + std::to_string(limit) + " bytes";
        bytes.clear();
        return false;
    }
    bytes.resize(got);
    return true;
}

// Returns null on any failure it catches. The tree is used only after ReadNrbf succeeds, since its
// contents are unspecified otherwise.
std::shared_ptr<GameProfile> SavingSystem::Deserialize(std::span<const std::uint8_t> bytes) {
    try {
        legacy::Tree tree;
        std::string error;
        if (!legacy::ReadNrbf(bytes, legacy::IsAllowedClassName, tree, error)) {
            engine::Log::Warning("The old save file is damaged: {}", error);
            return nullptr;
        }
        auto profile = legacy::ProfileFromTree(tree, error);
        if (!profile) engine::Log::Warning("The old save file holds no profile we can read: {}", error);
        return profile;
    } catch (const std::exception& e) {
        // Whatever goes wrong here, the game starts with a new profile.
        engine::Log::Warning("The old save file can't be read: {}", e.what());
        return nullptr;
    }
}

// The old file stays whole until the rename: the data goes to a temporary file in the same folder,
// WriteAt flushes it, and only then does it take the final name. Renaming before the flush could
// leave a cut-off save after a power loss.
bool SavingSystem::SaveFile(const fs::path& filePath, std::span<const std::uint8_t> data) {
    if (!HasFolder(filePath)) {
        engine::Log::Error("Can't get directory from {}", filePath.string());
        return false;
    }
    std::error_code ec;
    fs::create_directories(filePath.parent_path(), ec);
    if (ec) {
        engine::Log::Error("Can't create {}: {}", filePath.parent_path().string(), ec.message());
        return false;
    }
    const fs::path temp = filePath.string() + ".tmp";
    // A temporary file left by an interrupted save is emptied and reused.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::Log::Error("Can't write {}: {}", temp.string(), ErrnoText(errno));
        return false;
    }
    FileSaveStream stream(fd, temp.string());
    const int error = stream.WriteAt(0, data);
    stream.Close();
    if (error != 0) {
        // The result of the removal is ignored, so the log reports the write error that matters.
        fs::remove(temp, ec);
        if (error == ENOSPC || error == EDQUOT)
            engine::Log::Warning("Not enough disk space to save {}: {}", filePath.string(), ErrnoText(error));
        else
            engine::Log::Error("Can't write {}: {}", temp.string(), ErrnoText(error));
        return false;
    }
    if (::rename(temp.c_str(), filePath.c_str()) != 0) {
        // Saved first, as the removal may overwrite errno.
        const int e = errno;
        fs::remove(temp, ec);
        engine::Log::Error("Can't replace {}: {}", filePath.string(), ErrnoText(e));
        return false;
    }
    return true;
}

// An exception, such as the writer's for a tree it can't write, becomes an empty optional here.
std::optional<std::vector<std::uint8_t>> SavingSystem::SerializeToBytes(const GameProfile& profile) {
    try {
        return legacy::WriteNrbf(legacy::TreeFromProfile(profile));
    } catch (const std::exception& e) {
        engine::Log::Warning("Can't write the profile in the old format: {}", e.what());
        return std::nullopt;
    }
}

std::unique_ptr<FileSaveStream> SavingSystem::CreateFileStream(const fs::path& filePath) {
    if (!HasFolder(filePath)) {
        engine::Log::Error("Can't get directory from {}", filePath.string());
        return nullptr;
    }
    std::error_code ec;
    fs::create_directories(filePath.parent_path(), ec);
    if (ec) {
        engine::Log::Error("Can't create {}: {}", filePath.parent_path().string(), ec.message());
        return nullptr;
    }
    // Opened without truncation, unlike in SaveFile, so existing blocks survive and can be
    // overwritten one at a time.
    const int fd = ::open(filePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::Log::Error("Can't open {}: {}", filePath.string(), ErrnoText(errno));
        return nullptr;
    }
    return std::make_unique<FileSaveStream>(fd, filePath.string());
}

// Writes `data` in place at offsetIndex * blockSize: block 3 of 4096 bytes starts at 12288. The
// data is neither padded nor cut to the block size, so longer data runs into the next block.
bool SavingSystem::TrySaveToStream(SaveStream& stream, std::span<const std::uint8_t> data, std::int64_t offsetIndex,
                                   std::int64_t blockSize) {
    if (!stream.IsOpen()) {
        engine::Log::Warning("Can't save to {}: the stream is closed", stream.Name());
        return false;
    }
    // Dividing the maximum checks the product without overflowing. A block size of 0 skips the
    // division and gives offset 0.
    if (offsetIndex < 0 || blockSize < 0 || (blockSize != 0 && offsetIndex > INT64_MAX / blockSize)) {
        engine::Log::Error("Can't save to {}: block {} of {} bytes is outside any file", stream.Name(), offsetIndex,
                           blockSize);
        return false;
    }
    const int error = stream.WriteAt(static_cast<std::uint64_t>(offsetIndex * blockSize), data);
    if (error == 0) return true;
    // A full disk or quota is only a warning, as in SaveFile.
    if (error == ENOSPC || error == EDQUOT) {
        engine::Log::Warning("Not enough disk space to save {}: {}", stream.Name(), ErrnoText(error));
    } else {
        engine::Log::Error("Can't save to {}: {}", stream.Name(), ErrnoText(error));
    }
    return false;
}

}  // namespace game
