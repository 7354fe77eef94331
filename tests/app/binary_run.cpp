/*
 * Starts the game as a child process with its output in a log, waits for it to end, and reads or
 * edits its saved store through SQLite.
 */
#include "tests/app/binary_run.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace mowland_test {

std::filesystem::path MowlandPath() {
    if (const char* bin = std::getenv("MOWLAND_BIN")) return bin;
    // A test at build/tests/x leads to build/app/mowland: one parent drops the file name, the next
    // its folder.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "mowland";
}

int RunMowland(const std::vector<std::string>& args, const std::filesystem::path& log) {
    std::vector<std::string> argvText{MowlandPath().string()};
    argvText.insert(argvText.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
        FILE* out = std::freopen(log.c_str(), "w", stdout);
        // Descriptor 2 becomes a copy of the log's, so both streams share one file position and
        // neither overwrites the other.
        if (out) dup2(fileno(out), 2);
        std::vector<char*> argv;
        for (std::string& a : argvText) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv fails; _exit skips the exit handlers copied from the test process.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::optional<std::string> Sql(const std::filesystem::path& file, const std::string& statement) {
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file;
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, statement.c_str(), -1, &s, nullptr) == SQLITE_OK) {
        // One step is enough: an UPDATE is done after it and leaves the result empty.
        const int step = sqlite3_step(s);
        if (step == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            out = text ? text : "";
        } else if (step != SQLITE_DONE) {
            ADD_FAILURE() << statement << ": " << sqlite3_errmsg(db);
        }
    } else {
        ADD_FAILURE() << statement << ": " << sqlite3_errmsg(db);
    }
    // Finalizing null does nothing, so a failed prepare may pass here too.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

}  // namespace mowland_test
