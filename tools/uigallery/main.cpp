// mowland-uigallery: shoots every named state of the interface (tools/uigallery/States.cpp) in a
// real window and writes <out>/<name>.png; with --small also a half-size copy in that folder.
// Fails (exit 1) when a state logs an error or cannot be set up, or when a picture is blank
// (nearly one colour) or the same as another state's.
//
//   mowland-uigallery --out build/uigallery [--small docs/gallery/ui] [--only NAME]... [--list]
//
// It needs a display: run_uigallery.sh runs it under xvfb-run.

#include "core/config/RootConfigLoader.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/serial/Assets.h"
#include "sdk/core/settings/SettingsAssets.h"
#include "tools/uigallery/Gallery.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Filled by Parse and only read afterwards. An empty small means no half-size copies, and an empty
// only means that no state is filtered out.
struct Options {
    std::string out;
    std::string small;
    std::set<std::string> only;
    bool list = false;
};

int Usage() {
    std::fputs("usage: mowland-uigallery --out FOLDER [--small FOLDER] [--only NAME]... [--list]\n", stderr);
    return 2;
}

// Returns false for an unknown argument, and for an option that needs a value but comes last,
// since hasValue is then false and the chain falls through to the final else. A repeated --out or
// --small keeps the last value, while --only gathers names in a set, so duplicates collapse.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--out" && hasValue)
            o.out = argv[++i];
        else if (a == "--small" && hasValue)
            o.small = argv[++i];
        else if (a == "--only" && hasValue)
            o.only.insert(argv[++i]);
        else if (a == "--list")
            o.list = true;
        else
            return false;
    }
    // An output folder is required except with --list, which writes no pictures.
    return o.list || !o.out.empty();
}

// Nearly every sampled pixel the same colour: nothing was drawn over the background.
bool IsBlank(const engine::Image& image) {
    // Samples every fourth pixel in both directions, about one in sixteen, and tracks the highest
    // count while counting, so no second pass over the map is needed. Alpha is left out of the
    // key.
    std::unordered_map<uint32_t, int> counts;
    int total = 0, most = 0;
    for (int y = 0; y < image.Height(); y += 4)
        for (int x = 0; x < image.Width(); x += 4) {
            const engine::Color32 c = image.GetPixel(x, y);
            const uint32_t key = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
            most = std::max(most, ++counts[key]);
            ++total;
        }
    // An image without pixels counts as blank. For 400x400, 10000 samples are taken and the limit
    // is 9900, so 9901 samples of one colour make it blank and 9900 do not.
    return total == 0 || most > total * 99 / 100;
}

// Xor followed by multiply makes the result depend on pixel order as well as on the colours. Alpha
// is ignored, so pictures that differ only there count as the same.
uint64_t Digest(const engine::Image& image) {
    uint64_t h = 1469598103934665603ull;
    for (const engine::Color32& c : image.Pixels())
        for (uint8_t v : {c.r, c.g, c.b}) h = (h ^ v) * 1099511628211ull;
    // The size is mixed in because pixels alone cannot tell shapes apart: 4x2 and 2x4 images of
    // one colour feed the loop the same bytes.
    return h ^ (uint64_t(image.Width()) << 32) ^ uint64_t(image.Height());
}

// A 2x2 box filter: small enough to keep in the repository, sharp enough to read.
engine::Image Half(const engine::Image& image) {
    // Integer division drops the last column or row of an odd size: a width of 101 gives 50, and
    // the highest column read is 2 * 49 + 1 = 99, so reads stay inside the source.
    engine::Image half(image.Width() / 2, image.Height() / 2);
    for (int y = 0; y < half.Height(); ++y)
        for (int x = 0; x < half.Width(); ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const engine::Color32 c = image.GetPixel(2 * x + dx, 2 * y + dy);
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                }
            // Adding 2 before dividing by 4 rounds to nearest: a sum of 7 gives 2, where plain
            // division gives 1. The largest sum, 1020, gives 255, so the cast cannot overflow. The
            // copy is made fully opaque.
            half.SetPixel(x, y,
                          {static_cast<uint8_t>((sum[0] + 2) / 4), static_cast<uint8_t>((sum[1] + 2) / 4),
                           static_cast<uint8_t>((sum[2] + 2) / 4), 255});
        }
    return half;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) return Usage();
    const auto& states = uigallery::States();
    // Listing returns before assets or configuration are touched, so it works without either.
    if (options.list) {
        for (const auto& s : states) std::printf("%s %dx%d\n", s.name.c_str(), s.size.x, s.size.y);
        return 0;
    }
    engine::Log::SetLevel(engine::LogLevel::Warning);

    std::filesystem::path root = engine::Assets::FindRoot(engine::Assets::ExeDir());
    // With no asset root found from the executable's folder, the path compiled in as
    // MOWLAND_SOURCE_ASSETS is used. Both asset classes get the same root before any Stage is
    // built.
    if (root.empty()) root = MOWLAND_SOURCE_ASSETS;
    engine::Assets::Shared().SetRoot(root);
    sdk::SettingsAssets::SetRoot(root.string());
    std::shared_ptr<game::RootConfig> config;
    try {
        config = game::LoadRootConfig(root / "config");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mowland-uigallery: the configuration in %s is not valid:\n%s\n",
                     (root / "config").c_str(), e.what());
        return 1;
    }

    // With an error code these calls do not throw on a file system error. The code is not examined
    // here; pictures that cannot be saved are reported per state below.
    std::error_code ec;
    std::filesystem::create_directories(options.out, ec);
    if (!options.small.empty()) std::filesystem::create_directories(options.small, ec);
    std::vector<std::string> failures;
    std::map<uint64_t, std::string> seen;
    for (const auto& state : states) {
        if (!options.only.empty() && !options.only.count(state.name)) continue;
        engine::Image picture;
        // A state that logs an error shows something other than what it names.
        engine::LogCapture log;
        try {
            uigallery::Stage stage(state.size, state.backdrop, config);
            state.setup(stage);
            picture = stage.Picture();
        } catch (const std::exception& e) {
            // A failed setup ends only this state; the loop goes on, so one run reports every
            // failing state.
            failures.push_back(state.name + ": " + e.what());
            continue;
        }
        for (const engine::LogLine& line : log.Lines())
            if (line.level >= engine::LogLevel::Error)
                failures.push_back(state.name + ": logged an error: " + line.text);
        std::string error;
        const std::string path = (std::filesystem::path(options.out) / (state.name + ".png")).string();
        if (picture.Empty() || !picture.SavePng(path, error)) {
            failures.push_back(state.name + ": no picture written " + error);
            continue;
        }
        // A blank or duplicate picture has already been saved by now, so it can be opened to see
        // what went wrong.
        if (IsBlank(picture)) failures.push_back(state.name + ": the picture is blank");
        const uint64_t digest = Digest(picture);
        if (auto it = seen.find(digest); it != seen.end())
            failures.push_back(state.name + ": the picture is the same as " + it->second + "'s");
        // emplace keeps an existing entry, so if three states match, the second and third are both
        // reported against the first. Only states shot in this run are compared.
        seen.emplace(digest, state.name);
        if (!options.small.empty() &&
            !Half(picture).SavePng((std::filesystem::path(options.small) / (state.name + ".png")).string(), error))
            failures.push_back(state.name + ": no half-size copy written " + error);
        std::printf("%s: %dx%d\n", state.name.c_str(), picture.Width(), picture.Height());
    }
    for (const std::string& f : failures) std::fprintf(stderr, "FAILED %s\n", f.c_str());
    return failures.empty() ? 0 : 1;
}
