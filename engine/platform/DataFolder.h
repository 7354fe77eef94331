#pragma once
// The persistent data folder: the preferences database, the log, saved masks and local service
// logs live here. By default $XDG_DATA_HOME/mowland (~/.local/share/mowland); the app's
// --data-dir replaces it. Opening creates it and proves it writable, so an unusable folder is
// one clear error at start rather than failed saves later.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class DataFolder {
public:
    // $XDG_DATA_HOME/mowland when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/mowland.
    // Empty, with `error` set, when neither variable gives a usable base.
    static std::filesystem::path DefaultPath(std::string& error);

    // Creates `path` (the default when empty) and checks that files can be written there.
    // False with a message naming the folder and the reason.
    bool Open(const std::filesystem::path& path, std::string& error);
    bool IsOpen() const { return !_path.empty(); }
    const std::filesystem::path& Path() const { return _path; }

    // Files by a relative name ("prefs.sqlite3", "masks/Island1.bin"). A name that is absolute or
    // climbs out with ".." is refused: FilePath gives an empty path and the helpers fail.
    std::filesystem::path FilePath(std::string_view name) const;
    bool Exists(std::string_view name) const;
    bool ReadText(std::string_view name, std::string& out, std::string& error) const;
    // Replaces the file through a temporary file, flushed to disk and renamed over it, so a
    // crash leaves either the old or the new content. Creates parent folders.
    bool WriteText(std::string_view name, std::string_view content, std::string& error) const;
    // Appends (creating the file), for line logs.
    bool AppendText(std::string_view name, std::string_view content, std::string& error) const;
    bool Remove(std::string_view name, std::string& error) const;

private:
    std::filesystem::path _path;
};

}  // namespace engine
