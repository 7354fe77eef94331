/*
 * Turns lines of JSON text into input events and checks that they reach Input on the right frames.
 * Parse reads a string and Load a file; on failure both give a result that tests false and leave
 * the reason in the caller's error string. A parsed script is moved into a player, whose Apply
 * feeds Input the events due by the frame number it is given. Within a frame, BeginFrame comes
 * first, then Apply, then the reads, because BeginFrame ends the went-down and went-up edges.
 */
#include "engine/input/InputScript.h"

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptPlayer.h"
#include "tests/support/CaseName.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

using namespace std::string_literals;

// The text also holds an empty line and a line ending in a carriage return, and neither may cause
// an error or an extra event.
TEST(InputScriptTest, ReadsPointerAndKeyLinesSortedByFrame) {
    std::string error;
    const auto script = InputScript::Parse(
        "{\"frame\": 5, \"key\": \"Left\", \"down\": true}\n"
        "\n"
        "{\"frame\": 2, \"pointer\": \"down\", \"x\": 270, \"y\": 700.5}\r\n"
        "{\"frame\": 5, \"key\": \"w\", \"down\": false}\n",
        error);
    ASSERT_TRUE(script) << error;
    const auto& e = script->Events();
    ASSERT_EQ(e.size(), 3u);
    // The lines come as frames 5, 2, 5 and must leave as 2, 5, 5, so the pointer line in the
    // middle of the text moves to the front.
    EXPECT_EQ(e[0].frame, 2);
    EXPECT_EQ(e[0].kind, InputScriptEvent::EKind::Pointer);
    EXPECT_EQ(e[0].phase, EPointerPhase::Down);
    EXPECT_EQ(e[0].position, glm::vec2(270.0f, 700.5f));
    // Same frame keeps file order; names match whatever their case.
    EXPECT_EQ(e[1].key, SDL_SCANCODE_LEFT);
    EXPECT_TRUE(e[1].down);
    EXPECT_EQ(e[2].key, SDL_SCANCODE_W);
    EXPECT_FALSE(e[2].down);
}

struct BadLine {
    const char* what;
    // A std::string and not a char pointer, because two of the cases carry a NUL byte that would
    // cut a C string short.
    std::string line;
    // A fragment that the error has to contain, not its full text.
    std::string message;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
    // instead of the raw bytes of the struct.
    friend void PrintTo(const BadLine& c, std::ostream* os) { *os << c.what; }
};

class InputScriptBadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptBadLineTest, RejectsTheScriptNamingTheLine) {
    std::string error;
    const std::string text = "{\"frame\": 1, \"key\": \"Space\", \"down\": true}\n" + GetParam().line + "\n";
    EXPECT_FALSE(InputScript::Parse(text, error));
    EXPECT_NE(error.find("line 2: "), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The number cases sit at type limits: 1e300 and -1e39 fit a double but not a float, whose largest
// value is about 3.4e38. 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds,
// and 18446744073709551615 is the largest unsigned one. The NUL cases need the s suffix, since a
// plain literal turned into a string would stop at the NUL and lose the rest. The descriptions
// become test names, so they must stay distinct after CaseName has converted them.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptBadLineTest,
    ::testing::Values(
        BadLine{"cut short", "{\"frame\": 3, \"key\": ", "not valid JSON"},
        BadLine{"an array", "[1, 2]", "expected a JSON object"},
        BadLine{"no frame", "{\"key\": \"A\", \"down\": true}", "missing \"frame\""},
        BadLine{"frame zero", "{\"frame\": 0, \"key\": \"A\", \"down\": true}", "1 or more"},
        BadLine{"negative frame", "{\"frame\": -4, \"key\": \"A\", \"down\": true}", "1 or more"},
        BadLine{"fractional frame", "{\"frame\": 2.5, \"key\": \"A\", \"down\": true}", "whole number"},
        BadLine{"frame as text", "{\"frame\": \"3\", \"key\": \"A\", \"down\": true}", "whole number"},
        BadLine{"neither key nor pointer", "{\"frame\": 3}", "exactly one of"},
        BadLine{"both key and pointer", "{\"frame\": 3, \"key\": \"A\", \"down\": true, \"pointer\": \"up\"}",
                "exactly one of"},
        BadLine{"unknown key", "{\"frame\": 3, \"key\": \"Jump\", \"down\": true}", "unknown key \"Jump\""},
        BadLine{"key without down", "{\"frame\": 3, \"key\": \"A\"}", "missing \"down\""},
        BadLine{"down as number", "{\"frame\": 3, \"key\": \"A\", \"down\": 1}", "true or false"},
        BadLine{"unknown pointer phase", "{\"frame\": 3, \"pointer\": \"tap\", \"x\": 1, \"y\": 1}", "not \"tap\""},
        BadLine{"pointer without y", "{\"frame\": 3, \"pointer\": \"down\", \"x\": 1}", "missing \"y\""},
        BadLine{"x as text", "{\"frame\": 3, \"pointer\": \"down\", \"x\": \"1\", \"y\": 1}", "\"x\" must be a number"},
        BadLine{"down on a pointer line", "{\"frame\": 3, \"pointer\": \"up\", \"x\": 1, \"y\": 1, \"down\": true}",
                "belongs to key lines"},
        BadLine{"misspelt field", "{\"frame\": 3, \"frmae\": 4, \"key\": \"A\", \"down\": true}",
                "unknown field \"frmae\""},
        BadLine{"x beyond a float", "{\"frame\": 3, \"pointer\": \"down\", \"x\": 1e300, \"y\": 1}",
                "\"x\" is out of range"},
        BadLine{"y below a float", "{\"frame\": 3, \"pointer\": \"down\", \"x\": 1, \"y\": -1e39}",
                "\"y\" is out of range"},
        BadLine{"frame beyond the signed range", "{\"frame\": 18446744073709551615, \"key\": \"A\", \"down\": true}",
                "too large"},
        BadLine{"frame just beyond the signed range",
                "{\"frame\": 9223372036854775808, \"key\": \"A\", \"down\": true}", "too large"},
        BadLine{"NUL byte", "{\"frame\": 3, \"key\": \"A\", \"down\": true}\0garbage"s, "NUL byte"},
        BadLine{"NUL byte first", "\0{\"frame\": 3}"s, "NUL byte"}),
    [](const auto& info) { return engine::testing::CaseName(info.param.what); });

TEST(InputScriptTest, LoadNamesTheFile) {
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/input.jsonl", error));
    EXPECT_NE(error.find("/nonexistent/input.jsonl"), std::string::npos);
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    // A directory exists but cannot be read as a script, so it needs a message of its own and not
    // the one for a missing path.
    EXPECT_FALSE(InputScript::Load(std::filesystem::temp_directory_path().string(), error));
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;

    const auto path = std::filesystem::temp_directory_path() / "mowland_bad_input.jsonl";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Load opens the file.
    std::ofstream(path) << "{\"frame\": 1, \"key\": \"A\", \"down\": true}\nnope\n";
    EXPECT_FALSE(InputScript::Load(path.string(), error));
    EXPECT_NE(error.find(path.string()), std::string::npos);
    EXPECT_NE(error.find("line 2"), std::string::npos);
    std::filesystem::remove(path);
}

// A script longer than one read buffer, ending one byte past it: every byte counts, the
// last read of a single byte included.
TEST(InputScriptTest, LoadReadsEveryByteOfALongScript) {
    const std::string line = "{\"frame\": 3, \"key\": \"A\", \"down\": true}\n";
    const std::string last = "{\"frame\": 9, \"key\": \"B\", \"down\": true}";
    // A line takes 39 bytes with its newline and the last one 38 without. That makes 1679 lines
    // (65481 bytes), 18 bytes of padding and the final 38, which add up to 65537.
    const size_t total = 65537;
    std::string text;
    size_t lines = 0;
    while (text.size() + line.size() + last.size() <= total) {
        text += line;
        ++lines;
    }
    // The padding is made of empty lines, which give no events, so the count expected below stays
    // at lines + 1.
    text.append(total - text.size() - last.size(), '\n');
    text += last;
    ASSERT_EQ(text.size(), total);

    const auto path = std::filesystem::temp_directory_path() / "mowland_long_input.jsonl";
    // Binary mode keeps newlines as single bytes on every platform; a translated newline would
    // change the exact length the test depends on.
    std::ofstream(path, std::ios::binary) << text;
    std::string error;
    const auto script = InputScript::Load(path.string(), error);
    // Removed before the assertions, because a failing ASSERT returns from the test at once and
    // would leave the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->Events().size(), lines + 1);
    // The very last byte is the closing brace of this line, so losing it would make the JSON
    // invalid and not merely shorten it.
    EXPECT_EQ(script->Events().back().frame, 9);
}

// What Update saw on each frame, recorded through the real frame loop.
struct Seen {
    uint64_t frame;
    bool spaceWentDown, spaceDown, pointerWentDown, pointerWentUp, pointerDown;
    glm::vec2 pointer;
};

TEST(InputScriptPlayerTest, ReplaysEachLineOnItsOwnFrame) {
    std::string error;
    auto script = InputScript::Parse(
        "{\"frame\": 2, \"key\": \"Space\", \"down\": true}\n"
        "{\"frame\": 4, \"key\": \"Space\", \"down\": false}\n"
        "{\"frame\": 3, \"pointer\": \"down\", \"x\": 10, \"y\": 20}\n"
        "{\"frame\": 3, \"pointer\": \"move\", \"x\": 30, \"y\": 40}\n"
        "{\"frame\": 5, \"pointer\": \"up\", \"x\": 50, \"y\": 60}\n",
        error);
    ASSERT_TRUE(script) << error;

    testing::FramePump pump;
    Input input;
    InputScriptPlayer player(std::move(*script));
    Application& app = pump.App();
    HookHandle feed = app.AddStageHook(FrameStage::PlatformEvents, [&] {
        // If this ran after Apply, it would wipe the edges just set before the Update hook could
        // see them.
        input.BeginFrame();
        player.Apply(static_cast<int64_t>(app.GetTime().FrameCount()), input);
    });
    std::vector<Seen> seen;
    HookHandle look = app.AddStageHook(FrameStage::Update, [&] {
        const auto& k = input.Keyboard();
        const auto& p = input.Pointer();
        seen.push_back({app.GetTime().FrameCount(), k.WentDown("Space"), k.IsDown("Space"), p.WentDown(), p.WentUp(),
                        p.IsDown(), p.Position()});
    });
    // One frame more than the script's last line, so the run also shows the final pointer edge
    // ending on frame 6.
    pump.Pump(6);
    ASSERT_EQ(seen.size(), 6u);

    // The frame count is 1 on the first pass, so seen[i] describes frame i + 1.
    EXPECT_EQ(seen[0].frame, 1u);
    EXPECT_FALSE(seen[0].spaceDown);
    EXPECT_TRUE(seen[1].spaceWentDown);  // frame 2
    EXPECT_TRUE(seen[2].spaceDown);
    EXPECT_FALSE(seen[2].spaceWentDown);
    EXPECT_FALSE(seen[3].spaceDown);  // frame 4
    EXPECT_TRUE(seen[2].pointerWentDown);
    EXPECT_EQ(seen[2].pointer, glm::vec2(30, 40));  // both frame-3 lines applied in order
    EXPECT_TRUE(seen[3].pointerDown);
    EXPECT_FALSE(seen[3].pointerWentDown);
    EXPECT_TRUE(seen[4].pointerWentUp);  // frame 5
    EXPECT_FALSE(seen[5].pointerWentUp);
    EXPECT_TRUE(player.Finished());
}

TEST(InputScriptPlayerTest, LinesOfMissedFramesStillApplyInOrder) {
    std::string error;
    auto script = InputScript::Parse(
        "{\"frame\": 1, \"key\": \"A\", \"down\": true}\n{\"frame\": 2, \"key\": \"A\", \"down\": false}\n", error);
    ASSERT_TRUE(script);
    Input input;
    InputScriptPlayer player(std::move(*script));
    // The first call comes at frame 7, when both lines are already due. They are played as down
    // and then up, so the key ends released with its up edge set; matching the frame number
    // exactly would have dropped both.
    player.Apply(7, input);
    EXPECT_FALSE(input.Keyboard().IsDown("A"));
    EXPECT_TRUE(input.Keyboard().WentUp("A"));
    EXPECT_TRUE(player.Finished());
}

}  // namespace
}  // namespace engine
