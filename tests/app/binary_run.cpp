#include "tests/app/binary_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace mowland_test {

std::filesystem::path MowlandPath() {
    if (const char* bin = std::getenv("MOWLAND_BIN")) return bin;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "mowland";
}

int RunMowland(const std::vector<std::string>& args, const std::filesystem::path& log) {
    std::vector<std::string> argvText{MowlandPath().string()};
    argvText.insert(argvText.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
        FILE* out = std::freopen(log.c_str(), "w", stdout);
        if (out) dup2(fileno(out), 2);
        std::vector<char*> argv;
        for (std::string& a : argvText) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace mowland_test
