#pragma once
// One running game per data folder: an exclusive flock on "mowland.lock" in the folder, held
// for the process's life (the kernel drops it when the process ends, however it ends).

#include <filesystem>
#include <string>

namespace app {

class DataFolderLock {
public:
    static constexpr const char* FileName = "mowland.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // False with a message when another process holds the folder or the file cannot be made.
    bool Acquire(const std::filesystem::path& folder, std::string& error);
    void Release();
    bool IsHeld() const { return _fd >= 0; }

private:
    int _fd = -1;
};

}  // namespace app
