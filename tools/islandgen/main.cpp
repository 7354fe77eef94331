// mowland-islandgen: runs the island generator over the designers' settings and writes one island
// file per island scene into assets/islands. The generator commands of an island's level
// component map to the flags: no flag regenerates with the stored seed, --seed-plus1,
// --seed-minus1 and --random-seed move the seed first and store the new one in the island's
// level settings. --check regenerates in memory and fails when a stored island differs.

#include "world/gen/GenerationAssets.h"
#include "world/gen/GenerationError.h"
#include "world/gen/IslandData.h"
#include "world/gen/LevelGen.h"

#include "core/config/config_fields.h"
#include "engine/core/Random.h"
#include "engine/serial/Assets.h"
#include "engine/serial/Json.h"

#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class Command { Generate, SeedPlus1, SeedMinus1, RandomSeed };

// An empty assetsRoot means the folder has to be searched for, and an empty island list means the
// ones named in Scenes.json.
struct Options {
    std::string assetsRoot;
    Command command = Command::Generate;
    bool check = false;
    std::vector<std::string> islands;
};

// Goes to stderr, so stdout carries only the line for each island.
void Usage() {
    std::fputs(
        "usage: mowland-islandgen [--assets DIR] [--seed-plus1 | --seed-minus1 | --random-seed] [--check] "
        "[ISLAND...]\n"
        "  Regenerates assets/islands/<ISLAND>.json for the given islands (default: every island of Scenes.json).\n"
        "  Assets: --assets, else $MOWLAND_ASSETS, else the source tree's assets folder.\n",
        stderr);
}

// Returns false when the usage text should be shown, which covers a request for help as well as an
// unknown flag. If several seed flags are given, the last one wins. An --assets with no folder
// after it falls through to the dash test and is refused.
bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc)
            o.assetsRoot = argv[++i];
        else if (a == "--seed-plus1")
            o.command = Command::SeedPlus1;
        else if (a == "--seed-minus1")
            o.command = Command::SeedMinus1;
        else if (a == "--random-seed")
            o.command = Command::RandomSeed;
        else if (a == "--check")
            o.check = true;
        else if (a == "-h" || a == "--help" || a.starts_with("-"))
            return false;
        else
            o.islands.push_back(a);
    }
    // A check compares with what is stored for the current seed, so moving the seed at the same
    // time makes no sense and is refused.
    return !(o.check && o.command != Command::Generate);
}

// Reads in binary so that the check compares exact bytes, line endings included. A file that can't
// be opened gives an empty text, so an island that was never written is reported as different.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream f(file, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

// Returns 2 when the arguments are wrong or no assets folder is found, 1 when settings fail to
// load or an island fails or differs, and 0 otherwise.
int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) {
        Usage();
        return 2;
    }
    // The folder is taken from the first source that gives one: the flag, then the search starting
    // at the program's folder, then the path built in at compile time, if there is one.
    std::filesystem::path root = options.assetsRoot;
    if (root.empty()) root = engine::Assets::FindRoot(engine::Assets::ExeDir());
#ifdef MOWLAND_SOURCE_ASSETS
    if (root.empty()) root = MOWLAND_SOURCE_ASSETS;
#endif
    engine::Assets assets(root);
    if (assets.Root().empty()) {
        std::fputs("mowland-islandgen: no assets folder found (use --assets or MOWLAND_ASSETS)\n", stderr);
        return 2;
    }

    // The loads below add to the same list and it is checked once after them, so one run reports
    // the problems of several files together.
    engine::RecordErrors errors;
    auto generation = std::make_shared<game::GenerationConfig>();
    auto grassTypes = std::make_shared<game::GrassTypesConfig>();
    game::ScenesConfig scenes;
    game::GenerationAssets::LoadGenerationConfig(*generation, errors, assets);
    assets.LoadRecord("config", "GrassTypes", *grassTypes, errors);
    // Scenes.json is read only when no island was named, so a mistake in it doesn't stop a run for
    // a single island.
    if (options.islands.empty()) {
        assets.LoadRecord("config", "Scenes", scenes, errors);
        options.islands = scenes.Islands;
    }
    if (!errors.Empty()) {
        std::fprintf(stderr, "%s\n", errors.Joined().c_str());
        return 1;
    }

    std::random_device entropy;
    int failures = 0;
    for (const std::string& island : options.islands) {
        game::LevelGenSettings settings;
        if (!game::GenerationAssets::LoadLevelGenSettings(island, *generation, settings, errors, assets)) {
            std::fprintf(stderr, "%s\n", errors.Joined().c_str());
            // Emptied so that the next island's message doesn't repeat this one's errors.
            errors = {};
            ++failures;
            continue;
        }
        // A copy, because the generator moves the seed in it. The settings keep the seed as it was
        // loaded, and comparing the two after the run shows whether it changed.
        auto level = std::make_shared<game::LevelGenConfig>(settings.Level);
        // The tool's own generator: same seed and settings give the same island on every run.
        engine::Random random;
        game::LevelGen gen(level, generation, grassTypes, random);
        gen.SetStyleOverride(settings.StyleOverride);
        if (!settings.SchemeOverride.empty()) gen.SetSchemeOverride(*generation->FindScheme(settings.SchemeOverride));
        // A failed island is reported and counted, and the loop goes on with the next, so one bad
        // setting doesn't cost the whole run.
        try {
            switch (options.command) {
                case Command::Generate:
                    gen.Generate();
                    break;
                case Command::SeedPlus1:
                    gen.GenerateSeedPlus1();
                    break;
                case Command::SeedMinus1:
                    gen.GenerateSeedMinus1();
                    break;
                case Command::RandomSeed: {
                    // Each call to the random device gives 32 bits, so two are joined into a
                    // 64-bit seed, the first shifted to the upper half or the lower. This draw
                    // stays apart from the generator's own random source.
                    engine::Random draw((static_cast<uint64_t>(entropy()) << 32) | entropy());
                    gen.GenerateWithSeedDelta(game::LevelGen::DrawSeed(draw));
                    break;
                }
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", island.c_str(), e.what());
            ++failures;
            continue;
        }

        const game::IslandData data = game::MakeIslandData(island, gen);
        const std::filesystem::path file = assets.Root() / game::IslandData::kFolder / (island + ".json");
        // A sorted map keeps the grass types in the same order in the summary, whatever order the
        // blocks come in. A type's count starts at zero when it is first met.
        std::map<game::EGrass, int> counts;
        for (const auto& b : data.GrassBlocks) ++counts[b.Type];
        std::string grass;
        for (const auto& [type, n] : counts) grass += fmt::format(" {} {}", engine::EnumName(type), n);
        const std::string summary = fmt::format("{}: seed {}, {} {} cells of {}x{}, scheme {}, grass{}", island,
                                                data.Level.Seed, engine::EnumName(data.Style), data.IslandCells.size(),
                                                data.DiggerSize.x, data.DiggerSize.y, data.Scheme, grass);
        if (options.check) {
            // The text is built by IslandDataText and compared in memory, so a check writes
            // nothing to disk. Any difference, even in layout, counts as a failure and makes the
            // exit code 1.
            const bool same = ReadText(file) == game::IslandDataText(data);
            std::printf("%s %s\n", same ? "same" : "DIFFERS", summary.c_str());
            failures += same ? 0 : 1;
            continue;
        }

        std::error_code ec;
        // The error code form reports a problem without throwing, which matters here outside the
        // try block. A folder that already exists is not an error, and one that can't be made
        // shows up when the save below fails.
        std::filesystem::create_directories(file.parent_path(), ec);
        std::string error;
        if (!game::SaveIslandData(file, data, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
            continue;
        }
        // Plain regeneration leaves the seed alone, so the settings file is not touched. After a
        // seed flag only the seed is copied over; the other values go back as they were loaded.
        // This comes after the island is saved, so a failed island save leaves the stored seed
        // unchanged.
        if (level->Seed != settings.Level.Seed) {
            settings.Level.Seed = level->Seed;
            if (!engine::SaveJsonFile(game::GenerationAssets::LevelGenSettingsPath(island, assets),
                                      game::ToJson(settings), error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                ++failures;
                continue;
            }
        }
        // Reached only when each save that was needed has worked, so a summary on stdout means the
        // island is on disk.
        std::printf("%s\n", summary.c_str());
    }
    return failures == 0 ? 0 : 1;
}
