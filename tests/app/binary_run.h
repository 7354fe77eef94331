#pragma once
// Runs the built mowland binary from a test and waits for it: the scripted-run tests share it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mowland_test {

// The mowland executable beside the test programs (MOWLAND_BIN overrides).
std::filesystem::path MowlandPath();

// Runs mowland with the arguments, stdout and stderr into `log`; the exit code (128 + signal
// when it was killed).
int RunMowland(const std::vector<std::string>& args, const std::filesystem::path& log);

// Runs one statement on a saved store; the first column of its first row as text, if any. A
// failure to open or run it fails the calling test.
std::optional<std::string> Sql(const std::filesystem::path& file, const std::string& statement);

}  // namespace mowland_test
