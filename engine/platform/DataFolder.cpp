/*
 * Keeps one folder path and does file work on names inside it. Open resolves, creates and probes
 * the folder, and stores the path only once all of that has worked. The file methods get their
 * path from FilePath, which is empty while no folder is open or when the name is refused, and they
 * then fail. Reading, writing, appending and removing report a failure as false with a message.
 */
#include "engine/platform/DataFolder.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Compares whole path parts, so "a..b" passes while "masks/../x" is refused. A NUL inside the name
// is refused because the C file calls would stop at it and use a shorter name.
bool IsPlainRelative(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    const fs::path p(name);
    if (p.is_absolute() || p.has_root_directory() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == ".." || part == ".") return false;
    return true;
}

// Must be called before another library call can change errno.
std::string Errno() {
    return std::strerror(errno);
}

// Writes all of `content` to `fd`, retrying short writes.
bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            // A signal interrupted the call before it wrote anything, so the same bytes are tried
            // again.
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

fs::path DataFolder::DefaultPath(std::string& error) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative value is invalid and must be ignored.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "mowland";
    const char* home = std::getenv("HOME");
    if (home && *home && fs::path(home).is_absolute()) return fs::path(home) / ".local" / "share" / "mowland";
    error = "no data folder: neither XDG_DATA_HOME nor HOME is set to an absolute path (use --data-dir)";
    return {};
}

bool DataFolder::Open(const fs::path& path, std::string& error) {
    // Cleared first, so a failed Open leaves the object closed even if another folder was open
    // before.
    _path.clear();
    fs::path folder = path;
    if (folder.empty()) {
        folder = DefaultPath(error);
        if (folder.empty()) return false;
    }
    // Made absolute so that a later change of working directory cannot move the folder.
    folder = fs::absolute(folder).lexically_normal();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        error = fmt::format("data folder '{}' is not usable: {}", folder.string(),
                            ec ? ec.message() : std::string("not a folder"));
        return false;
    }
    // Prove it writable now rather than at the first save.
    const fs::path probe = folder / fmt::format(".write-test-{}", ::getpid());
    // The process id in the probe's name keeps two running copies of the program from using the
    // same file.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = fmt::format("data folder '{}' is not usable: cannot create files there ({})", folder.string(), Errno());
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    _path = folder;
    return true;
}

fs::path DataFolder::FilePath(std::string_view name) const {
    if (_path.empty() || !IsPlainRelative(name)) return {};
    return _path / fs::path(name);
}

bool DataFolder::Exists(std::string_view name) const {
    const fs::path file = FilePath(name);
    std::error_code ec;
    // The error_code overload does not throw when the path cannot be examined; that counts as
    // absent, and so does a folder of this name.
    return !file.empty() && fs::is_regular_file(file, ec);
}

bool DataFolder::ReadText(std::string_view name, std::string& out, std::string& error) const {
    const fs::path file = FilePath(name);
    if (file.empty()) {
        error = fmt::format("'{}' is not a file name inside the data folder", name);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be read ({})", file.string(), Errno());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = fmt::format("{}: read failed", file.string());
        return false;
    }
    // Assigned only on success, so a failed read leaves the caller's text as it was.
    out = std::move(text).str();
    return true;
}

bool DataFolder::WriteText(std::string_view name, std::string_view content, std::string& error) const {
    const fs::path file = FilePath(name);
    if (file.empty()) {
        error = fmt::format("'{}' is not a file name inside the data folder", name);
        return false;
    }
    std::error_code ec;
    // The result is not checked here: if the folder could not be made, the open below fails and
    // reports it.
    fs::create_directories(file.parent_path(), ec);
    // The temporary file sits beside its target because a rename replaces a file in one step only
    // within one file system. "masks/a.bin" is first written as "masks/a.bin.tmp".
    const fs::path temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = fmt::format("{}: cannot be written ({})", temp.string(), Errno());
        return false;
    }
    // The flush has to come before the rename; otherwise the new name could reach the disk ahead
    // of the data, and a crash could leave a partial file.
    const bool written = WriteAll(fd, content) && ::fsync(fd) == 0;
    // Saved now because close and unlink may overwrite errno.
    const std::string reason = written ? std::string() : Errno();
    ::close(fd);
    // When writing failed, the rename is skipped, so an incomplete temporary file does not replace
    // the old content.
    if (!written || ::rename(temp.c_str(), file.c_str()) != 0) {
        error = fmt::format("{}: write failed ({})", file.string(), written ? Errno() : reason);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool DataFolder::AppendText(std::string_view name, std::string_view content, std::string& error) const {
    const fs::path file = FilePath(name);
    if (file.empty()) {
        error = fmt::format("'{}' is not a file name inside the data folder", name);
        return false;
    }
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // O_APPEND places each write at the current end of the file. There is no temporary file or
    // flush, so a failure can leave part of the content appended.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = fmt::format("{}: cannot be opened for appending ({})", file.string(), Errno());
        return false;
    }
    const bool ok = WriteAll(fd, content);
    const std::string reason = ok ? std::string() : Errno();
    ::close(fd);
    if (!ok) error = fmt::format("{}: append failed ({})", file.string(), reason);
    return ok;
}

bool DataFolder::Remove(std::string_view name, std::string& error) const {
    const fs::path file = FilePath(name);
    if (file.empty()) {
        error = fmt::format("'{}' is not a file name inside the data folder", name);
        return false;
    }
    std::error_code ec;
    // A missing file is not an error for fs::remove, so removing a name that does not exist
    // succeeds.
    fs::remove(file, ec);
    if (ec) {
        error = fmt::format("{}: cannot be removed ({})", file.string(), ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
