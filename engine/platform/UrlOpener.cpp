/*
 * Checks a link, then passes it to the launcher, which by default spawns a child process and
 * records its pid. Children are collected without blocking at the next OpenUrl and at destruction,
 * so finished ones do not pile up as zombies.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"
#include "engine/text/Uri.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace engine {

UrlOpener::UrlOpener() : _launcher([this](const std::vector<std::string>& argv) { return Spawn(argv); }) {}

UrlOpener::UrlOpener(Launcher launcher) : _launcher(std::move(launcher)) {}

UrlOpener::~UrlOpener() {
    ReapChildren();
}

bool UrlOpener::IsOpenable(std::string_view url) {
    // TryParse fills uri only as a by-product of the check; the scheme test compares against lower
    // case.
    Uri uri;
    if (!Uri::TryParse(url, uri)) return false;
    return (uri.Scheme() == "http" || uri.Scheme() == "https") && uri.HasAuthority() && !uri.Host().empty();
}

bool UrlOpener::OpenUrl(std::string_view url) {
    ReapChildren();
    if (!IsOpenable(url)) {
        // The link may come from remote data: log its length rather than risk a huge line.
        Log::Warning("OpenUrl: refused a link that is not a well-formed http(s) URL ({} characters)", url.size());
        return false;
    }
    Log::Info("OpenUrl: {}", url);
    if (!_launcher({"xdg-open", std::string(url)})) {
        Log::Error("OpenUrl: could not start xdg-open");
        return false;
    }
    return true;
}

bool UrlOpener::Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow from argv's strings, so argv must stay alive and unchanged until the
    // spawn returns. The closing null marks the end of the list.
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // The error code is the return value, not errno, hence strerror(rc) below.
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        Log::Error("OpenUrl: posix_spawnp({}) failed: {}", argv[0], std::strerror(rc));
        return false;
    }
    _children.push_back(pid);
    return true;
}

void UrlOpener::ReapChildren() {
    // Collect finished openers without waiting for the ones still running.
    _children.erase(std::remove_if(_children.begin(), _children.end(),
                                   [](pid_t pid) {
                                       int status = 0;
                                       const pid_t r = waitpid(pid, &status, WNOHANG);
                                       // A result of 0 means still running, so the pid is kept.
                                       // ECHILD means there is no such child left to wait for, so
                                       // the pid is dropped too.
                                       return r == pid || (r < 0 && errno == ECHILD);
                                   }),
                    _children.end());
}

}  // namespace engine
