/*
 * Opens a log file in a folder that does not exist yet, writes one line and reads it back from
 * disk.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

TEST(LogFileTest, OpensInANewDataFolderAndAppendsLines) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() /
                   ("mowland_log_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Leftovers of an earlier run would mean the folder is not new.
    fs::remove_all(dir);
    Log::SetConsole(false);
    ASSERT_TRUE(Log::OpenFileInFolder((dir / "nested").string()));
    Log::Info("hello {}", 42);
    // Closed before reading, so nothing is left in a buffer.
    Log::CloseFile();
    Log::SetConsole(true);
    std::ifstream in(dir / "nested" / "mowland.log");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("hello 42"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
