/*
 * Loads JSON assets from a temporary directory tree and checks the records, names and error texts
 * that result. The fixture builds a fresh root for each test, the test writes files below it and
 * loads them by folder and name, and the destructor removes the tree. Errors gather in a
 * RecordErrors object that can span several loads, so counts include what earlier calls added. The
 * last tests use the JSON helpers directly, without an asset root.
 */
#include "engine/serial/Assets.h"
#include "engine/serial/Json.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace asset_records {

struct TapConfig {
    float Rate = 0;
    bool Enabled = false;
};

// It lives in the record's own namespace so that argument-dependent lookup can find it from the
// engine's templates. Both fields are required: a file without one of them fails to load.
void ReadFields(engine::RecordReader& r, TapConfig& c) {
    r.Field("Rate", c.Rate);
    r.Field("Enabled", c.Enabled);
}

// Holds an event, so it cannot be copied.
struct EventfulConfig {
    // The unique_ptr deletes the copy operations, so a loader that copied the record would not
    // even compile with this type.
    std::unique_ptr<int> OnChanged = std::make_unique<int>(0);
    int Value = 0;
};

void ReadFields(engine::RecordReader& r, EventfulConfig& c) {
    r.Field("Value", c.Value);
}

}  // namespace asset_records

namespace {

using asset_records::TapConfig;

class AssetsTest : public ::testing::Test {
protected:
    AssetsTest() {
        // mkdtemp writes the unique name over the trailing X characters, so it needs a writable
        // buffer and not a literal.
        std::string pattern = (fs::temp_directory_path() / "mowland-assets-XXXXXX").string();
        _base = mkdtemp(pattern.data());
        _root = _base / "assets";
        fs::create_directories(_root / "config");
        _assets.SetRoot(_root);
    }
    ~AssetsTest() override {
        // The overload with an error code reports failure without throwing, which matters in a
        // destructor.
        std::error_code ec;
        fs::remove_all(_base, ec);
    }
    void Write(const fs::path& relative, const std::string& text) {
        fs::create_directories((_root / relative).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test reads it.
        std::ofstream(_root / relative) << text;
    }

    fs::path _base;
    fs::path _root;
    engine::Assets _assets;
};

TEST_F(AssetsTest, LoadsARecordByFolderAndName) {
    Write("config/taptic.json", R"({"Rate": 2.5, "Enabled": true})");
    TapConfig c;
    engine::RecordErrors errors;
    ASSERT_TRUE(_assets.LoadRecord("config", "taptic", c, errors)) << errors.Joined();
    EXPECT_FLOAT_EQ(c.Rate, 2.5f);
    EXPECT_TRUE(c.Enabled);
    EXPECT_EQ(_assets.Names("config"), (std::vector<std::string>{"taptic"}));
}

TEST_F(AssetsTest, ErrorsNameTheAssetFile) {
    Write("config/bad.json", "{\n  \"Rate\": 1,\n  \"Enabled\": tru\n}");
    Write("config/typo.json", R"({"Rate": 1, "Enabeld": true})");
    TapConfig c;
    engine::RecordErrors errors;
    EXPECT_FALSE(_assets.LoadRecord("config", "bad", c, errors));
    EXPECT_FALSE(_assets.LoadRecord("config", "typo", c, errors));
    EXPECT_FALSE(_assets.LoadRecord("config", "absent", c, errors));
    // One error comes from the bad syntax, two from the typo and one from the absent file. The
    // misspelt key counts twice, as a missing 'Enabled' and as an unknown 'Enabeld'.
    ASSERT_EQ(errors.Count(), 4u) << errors.Joined();
    EXPECT_TRUE(errors.Contains("assets/config/bad.json: syntax error at line 3")) << errors.Joined();
    EXPECT_TRUE(errors.Contains("assets/config/typo.json: field 'Enabled': missing required field"));
    EXPECT_TRUE(errors.Contains("assets/config/typo.json: field 'Enabeld': unknown field"));
    EXPECT_TRUE(errors.Contains("assets/config/absent.json: missing asset"));
}

TEST_F(AssetsTest, MissingOptionalAssetIsNotAnError) {
    TapConfig c;
    // A marker value: still finding 9 afterwards proves that neither a missing nor an invalid
    // asset wrote to the record.
    c.Rate = 9;
    engine::RecordErrors errors;
    // Missing is kept apart from Invalid so that a caller can carry on with defaults when the file
    // is absent and still report one that is broken.
    EXPECT_EQ(_assets.TryLoadRecord("sdk/Core", "LoggingSettings", c, errors), engine::Assets::LoadResult::Missing);
    EXPECT_TRUE(errors.Empty());
    EXPECT_FLOAT_EQ(c.Rate, 9.0f);

    Write("sdk/Core/LoggingSettings.json", R"({"Rate": "x", "Enabled": true})");
    EXPECT_EQ(_assets.TryLoadRecord("sdk/Core", "LoggingSettings", c, errors), engine::Assets::LoadResult::Invalid);
    EXPECT_FLOAT_EQ(c.Rate, 9.0f);  // a bad asset changes nothing
    EXPECT_TRUE(errors.Contains("assets/sdk/Core/LoggingSettings.json: field 'Rate'"));
}

TEST_F(AssetsTest, RecordsThatCannotBeCopiedLoad) {
    Write("config/eventful.json", R"({"Value": 3})");
    asset_records::EventfulConfig c;
    engine::RecordErrors errors;
    ASSERT_TRUE(_assets.LoadRecord("config", "eventful", c, errors)) << errors.Joined();
    EXPECT_EQ(c.Value, 3);
    EXPECT_NE(c.OnChanged, nullptr);
}

TEST_F(AssetsTest, NamesThatLeaveTheRootAreRefused) {
    // This file exists, and "config/../secret" would lead to it. The refusal therefore comes from
    // the name itself and not from a failed lookup.
    Write("secret.json", "{}");
    nlohmann::json j;
    std::string error;
    // The four cases climb up through the name, climb up through the folder, use an absolute
    // folder and leave the name empty. PathOf answers each with an empty path.
    for (const auto& [folder, name] : std::vector<std::pair<std::string, std::string>>{
             {"config", "../secret"}, {"..", "secret"}, {"/etc", "passwd"}, {"config", ""}}) {
        EXPECT_TRUE(_assets.PathOf(folder, name).empty()) << folder << "/" << name;
        EXPECT_FALSE(_assets.LoadJson(folder, name, j, error)) << folder << "/" << name;
    }
}

TEST_F(AssetsTest, ParseEveryFileReportsEachBrokenFile) {
    Write("config/a.json", "{}");
    Write("config/deep/b.json", "[1, 2]");
    Write("scenes/c.json", "{\"x\": }");
    Write("config/notes.txt", "not json, not checked");
    engine::RecordErrors errors;
    // The result counts the files that parsed, not those looked at: three .json files, one of them
    // broken, give 2. The search goes into subfolders, accepts an array at the top level and
    // passes over the .txt file.
    EXPECT_EQ(_assets.ParseEveryFile(errors), 2);
    ASSERT_EQ(errors.Count(), 1u) << errors.Joined();
    EXPECT_TRUE(errors.Contains("assets/scenes/c.json: syntax error at line 1"));
    engine::RecordErrors configOnly;
    // Limited to config, the broken file under scenes is not visited, so there are no errors.
    EXPECT_EQ(_assets.ParseEveryFile(configOnly, "config"), 2);
    EXPECT_TRUE(configOnly.Empty());
}

TEST_F(AssetsTest, RootComesFromTheEnvironmentFirst) {
    const char* old = std::getenv("MOWLAND_ASSETS");
    // Copied before the variable is changed, because setenv may invalidate the pointer that getenv
    // returned. From here on `old` serves just as a flag for whether there was a value.
    const std::string saved = old ? old : "";
    setenv("MOWLAND_ASSETS", _root.c_str(), 1);
    // The given directory does not lead to the root, so the answer can come only from the
    // variable.
    EXPECT_EQ(engine::Assets::FindRoot("/nowhere/bin"), _root);
    unsetenv("MOWLAND_ASSETS");
    fs::create_directories(_base / "build" / "app");
    EXPECT_EQ(engine::Assets::FindRoot(_base / "build" / "app"), _root);  // <exe dir>/../../assets
    // The environment belongs to the whole process, so the earlier value is put back for tests
    // that run later.
    if (old) setenv("MOWLAND_ASSETS", saved.c_str(), 1);
}

TEST(Json, ParseErrorsGiveLineAndColumn) {
    nlohmann::json j;
    std::string error;
    EXPECT_FALSE(engine::ParseJson("{\n  \"a\": [1,\n  ]\n}", j, error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    EXPECT_TRUE(engine::ParseJson("[1]", j, error));
}

TEST(Json, VectorsRoundTripAsArrays) {
    // Float components keep a decimal point even for whole numbers, while integer vectors print
    // without one.
    EXPECT_EQ(engine::ToJson(glm::vec3(1, 2.5f, -3)).dump(), "[1.0,2.5,-3.0]");
    EXPECT_EQ(engine::ToJson(glm::ivec2(4, 5)).dump(), "[4,5]");
    glm::vec4 colour(0);
    EXPECT_TRUE(engine::FromJson(nlohmann::json::parse("[1, 0.5, 0, 1]"), colour));
    EXPECT_EQ(colour, glm::vec4(1, 0.5f, 0, 1));
    glm::ivec3 cell(7);
    // The 2.5 is refused rather than truncated, and the next call refuses an array that is too
    // short. Neither may leave the target half written, so the leading 1 must not show up in
    // `cell`.
    EXPECT_FALSE(engine::FromJson(nlohmann::json::parse("[1, 2.5, 3]"), cell));
    EXPECT_FALSE(engine::FromJson(nlohmann::json::parse("[1, 2]"), cell));
    EXPECT_EQ(cell, glm::ivec3(7));
}

TEST(Json, SaveJsonFileReplacesWholeFiles) {
    std::string pattern = (fs::temp_directory_path() / "mowland-json-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    std::string error;
    ASSERT_TRUE(engine::SaveJsonFile(dir / "a.json", {{"k", 1}}, error)) << error;
    nlohmann::json back;
    ASSERT_TRUE(engine::LoadJsonFile(dir / "a.json", back, error)) << error;
    EXPECT_EQ(back["k"], 1);
    // Once a save has succeeded, no temporary file may be left beside the target.
    EXPECT_FALSE(fs::exists(dir / "a.json.tmp"));
    fs::remove_all(dir);
}

}  // namespace
