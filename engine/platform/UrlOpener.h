#pragma once
// Opens web links in the desktop's browser. Only well-formed http(s) URLs are opened; they are
// handed to xdg-open as one argv entry through posix_spawn, never through a shell, so nothing
// in a link can run a command. Any other scheme is refused with a log line.

#include <sys/types.h>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
public:
    // Starts a program from its argv (argv[0] is looked up on PATH); false when it cannot start.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // Launches through posix_spawnp.
    UrlOpener();
    // Tests hand in their own launcher to see the argv without starting anything.
    explicit UrlOpener(Launcher launcher);
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // True when the link was handed to the opener.
    bool OpenUrl(std::string_view url);

    // Whether the link is one OpenUrl would open: http or https, with a host.
    static bool IsOpenable(std::string_view url);

private:
    bool Spawn(const std::vector<std::string>& argv);
    void ReapChildren();

    Launcher _launcher;
    std::vector<pid_t> _children;
};

}  // namespace engine
