#pragma once
// Runs the built mowland binary from a test and waits for it: the scripted-run tests share it.

#include <filesystem>
#include <string>
#include <vector>

namespace mowland_test {

// The mowland executable beside the test programs (MOWLAND_BIN overrides).
std::filesystem::path MowlandPath();

// Runs mowland with the arguments, stdout and stderr into `log`; the exit code (128 + signal
// when it was killed).
int RunMowland(const std::vector<std::string>& args, const std::filesystem::path& log);

}  // namespace mowland_test
